#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One laboratory result of a visit, as the tabular view reads it.
struct LabResultRow {
    QString section, exam, normalValue, result;
    QDateTime resultDate;
    QString labExamId;
};

// A visit's laboratory results laid out as examinations against result dates: a header row, then per
// section a row with its name followed by one row per examination (name, normal value, the results
// under their dates, the examination code in the hidden last column). Every section's examinations,
// the first included, show their results.
class clsLaboratoryTabular {
  public:
    QString AdmissionNumber;
    QString LabExamID;

    struct Layout {
        QStringList header;       // every column
        QList<QStringList> lines; // below the header; each as wide as the header
        QList<int> widths;        // per column, in pixels; 0 hides it
    };

    // The layout of result rows ordered by section and examination; dates run by day from startDate
    // over `dateColumns` columns.
    static Layout layout(const QList<LabResultRow>& rows, int dateColumns, const QDate& startDate);

    // The visit's results (AdmissionNumber) from the database, laid out.
    Layout load(db::Connection& c) const;
    // Fills a grid with the visit's results (ui/LabTabularGrid.cpp).
    void Load_Results(db::Connection& c, QTableWidget& grid) const;
};

} // namespace opd::clinical
