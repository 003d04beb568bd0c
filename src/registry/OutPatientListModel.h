#pragma once

#include "OutPatientVisit.h"
#include "db/ResultSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <array>
#include <vector>

namespace opd::registry {

// The rows of the out-patient list: thirteen text columns and the discharged list's two, the consultation time behind them for
// ordering, and the orange colour of visits whose vital signs are incomplete.
class OutPatientListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        HospitalNumber,
        AdmissionNumber,
        PatientName,
        ConsultationDate,
        Expiration,
        BillingDate,
        FileNum,
        Service,
        CompleteVitalSigns,
        RegisteredBy,
        HostName,
        ErNum,
        Registration,
        // The discharged list's: when the visit was discharged, and how (the patient category).
        DischargeDate,
        Disposition,
        ColumnCount
    };

    struct Row {
        std::array<QString, ColumnCount> text;
        // Date columns order by these timestamps ("yyyy-MM-dd hh:mm:ss", empty when none), not by
        // their text.
        QString admDate;
        QString expiration;
        QString billing;
        QString discharge;
    };

    static const QColor incompleteVitalSignsColour;

    explicit OutPatientListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    static QString header(int column);
    // The column's width in twips; 0 keeps it hidden.
    static int widthTwips(int column);
    // The discharged list's columns, shown only while it lists discharged visits.
    static bool isDischargeColumn(int column) { return column == DischargeDate || column == Disposition; }
    // The patient category a discharge recorded (OPDStatus), as the discharge entry names it.
    static QString disposition(const QString& opdStatus);

    // Replaces the rows by a listing's result, in the order it came.
    void load(const db::ResultSet& rows);
    void clear();
    // Visits with incomplete vital signs are shown orange, the others black, while this is on.
    void setColourIncompleteVitalSigns(bool on);
    bool colourIncompleteVitalSigns() const { return colour_; }
    bool hasIncompleteVitalSigns(int row) const;
    // A visit's readings changed at a desk: its row takes the new completeness (and colour).
    void setCompleteVitalSigns(const QString& idNum, bool complete);

    const Row& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    OutPatientVisit visit(int index) const;

    // The list's order: a column and a direction. Column 1 (the admission number) orders by the
    // consultation date, as the list always has; date columns order by time.
    void defaultOrder();
    // A click on a header: that column becomes the key and the direction flips.
    void headerClicked(int column);
    int sortKey() const { return sortKey_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    std::vector<Row> rows_;
    bool colour_ = false;
    int sortKey_ = AdmissionNumber;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

} // namespace opd::registry
