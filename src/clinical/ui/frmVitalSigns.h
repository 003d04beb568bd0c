#pragma once

#include "clinical/VitalSigns.h"

#include <QWidget>
#include <functional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The vital signs of one out-patient visit: the readings listed newest first, a new reading or the
// correction of a listed one, the deletion of a reading, and the visit's height and weight.
class frmVitalSigns : public QWidget {
    Q_OBJECT
  public:
    frmVitalSigns(db::Connection& connection, app::Messages& messages, const QString& employeeCode,
                  QWidget* parent = nullptr);

    // Set by the opener before Form_Load.
    QString IdNumber;
    QString HospNumber;
    QString PxName;
    // Told after every reading saved or deleted, with the visit's number.
    std::function<void(const QString&)> onChanged;

    void Form_Load();
    void LoadVitalSigns();
    QString action() const;

  protected:
    void showEvent(QShowEvent* event) override;
    // A reading typed and not saved is not lost without a question.
    void closeEvent(QCloseEvent* event) override;

  private:
    // The entry boxes as they stand, and as they stood when last loaded or saved.
    QString entryText() const;
    QString settled_;
    void createControls();
    void clearEntries();
    void editReading();
    void saveReading();
    void deleteReading();
    void updateButtons();
    qint64 currentTransNum() const;
    QLineEdit* boxOf(VitalField field) const;
    VitalEntry entry() const;
    bool passes(const QList<VitalCheck>& checks);

    db::Connection& connection_;
    app::Messages& messages_;
    VitalSigns vitals_;
    QString employeeCode_;
    QDateTime admission_;

    QLabel* lblPxName_ = nullptr;
    QLabel* lblHospNum_ = nullptr;
    QLabel* lblIdNum_ = nullptr;
    QTableWidget* mshflexVitalSigns_ = nullptr;
    QLineEdit* txtAction_ = nullptr;
    QLineEdit* txtTransNum_ = nullptr;
    QLineEdit* txtBP_[2] = {};
    QLineEdit* txtTemperature_ = nullptr;
    QLineEdit* txtPR_ = nullptr;
    QLineEdit* txtRespRate_ = nullptr;
    QLineEdit* txtO2Sat_ = nullptr;
    QLineEdit* txtHeight_ = nullptr;
    QLineEdit* txtWeight_ = nullptr;
    QDateTimeEdit* dtpStart_ = nullptr;
    QDateTimeEdit* dtpEnd_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
};

} // namespace opd::clinical
