/*
 * Lays out a visit's laboratory results as examinations against days. load() reads the span of
 * result dates and the result rows ordered by section, examination and date, then hands them to
 * layout(), which needs no database and turns them into a header, lines and column widths. The
 * columns are the examination, its normal value, one per day from the first result date, and a
 * last, hidden column holding the examination code.
 */
#include "clsLaboratoryTabular.h"

#include "db/Connection.h"

#include <algorithm>

namespace opd::clinical {

namespace {

const QString dateFormat = QStringLiteral("MM/dd/yy");
// Pixel widths of the examination column, the normal-value column and each date column.
constexpr int examWidth = 233, normalWidth = 133, dateWidth = 53; // 3500, 2000 and 800 twips

} // namespace

clsLaboratoryTabular::Layout clsLaboratoryTabular::layout(const QList<LabResultRow>& rows, int dateColumns,
                                                          const QDate& startDate) {
    Layout out;
    // Two leading columns plus the hidden code column: 5 date columns make 8 columns.
    const int columns = dateColumns + 3;
    out.header = QStringList(columns, QString());
    out.widths = QList<int>(columns, dateWidth);
    out.widths[0] = examWidth;
    out.widths[1] = normalWidth;
    // Width 0 hides the examination code column.
    out.widths[columns - 1] = 0;
    // With no rows the header stays blank and two blank lines come back; the grid loader takes the
    // empty first heading as "no results".
    if (rows.isEmpty()) {
        out.lines = QList<QStringList>(2, QStringList(columns, QString()));
        return out;
    }
    out.header[0] = QStringLiteral("             EXAMINATION");
    out.header[1] = QStringLiteral("NORMAL VALUES");
    // An invalid start date leaves every date heading empty, so no result finds a column and all
    // are skipped.
    for (int k = 0; k < dateColumns && startDate.isValid(); ++k)
        out.header[2 + k] = startDate.addDays(k).toString(dateFormat);

    QString section, exam;
    for (const LabResultRow& row : rows) {
        // A section line starts whenever the trimmed section changes; clearing exam makes the
        // section's first examination get its own line even when its name equals the previous
        // section's last one.
        if (out.lines.isEmpty() || row.section.trimmed() != section) {
            section = row.section.trimmed();
            QStringList line(columns, QString());
            line[0] = section;
            out.lines << line;
            exam.clear();
        }
        // Consecutive rows of one examination share a line, so its results on different days fill
        // that line's date columns.
        if (row.exam != exam) {
            exam = row.exam;
            QStringList line(columns, QString());
            line[0] = row.exam + QLatin1Char(' ');
            line[1] = row.normalValue;
            line[columns - 1] = row.labExamId;
            out.lines << line;
        }
        QStringList& line = out.lines.last();
        // The column is found by matching the result's day text against the headings from column 2
        // on; a day outside the span gives -1 and the result is dropped.
        const int column = out.header.indexOf(row.resultDate.date().toString(dateFormat), 2);
        if (column < 2 || column >= columns - 1)
            continue;
        const QString result = row.result.trimmed();
        // Two results on the same day join as "a, b".
        line[column] = line[column].isEmpty() ? result : line[column] + QStringLiteral(", ") + result;
    }
    // Dates without a result take no room.
    for (int c = 2; c < columns - 1; ++c) {
        bool filled = false;
        for (const QStringList& line : out.lines)
            filled = filled || !line[c].isEmpty();
        if (!filled)
            out.widths[c] = 0;
    }
    return out;
}

clsLaboratoryTabular::Layout clsLaboratoryTabular::load(db::Connection& c) const {
    const QString idNum = AdmissionNumber.trimmed();
    const db::ResultSet span = c.query(
        QStringLiteral(
            "SELECT MIN(ResultDate) AS StartDate, MAX(ResultDate) AS EndDate FROM laboratory.tbLabResult "
            "WHERE IDNum = ?"),
        {idNum});
    QDate start, end;
    if (!span.isEmpty()) {
        start = span.first().date(QStringLiteral("StartDate"));
        end = span.first().date(QStringLiteral("EndDate"));
    }
    // The span counts both ends: a first result on one day and the last two days later give 3
    // columns. It is capped at 366, and results past that have no heading.
    const int days = start.isValid() && end.isValid() ? int(std::min<qint64>(start.daysTo(end) + 1, 366)) : 0;
    QList<LabResultRow> rows;
    // Rows come sorted the way layout() groups them; an examination without a section groups under
    // an empty section name.
    for (const auto& row : c.query(
             QStringLiteral("SELECT COALESCE(s.LabSection, '') AS Section, e.LabExam AS Exam, r.NormalValue, "
                            "r.Result, r.ResultDate, r.LabExamID FROM laboratory.tbLabResult r "
                            "JOIN build_file.tbCoLabExam e ON e.LabExamID = r.LabExamID "
                            "LEFT JOIN build_file.tbCoLabSection s ON s.LabSectionID = e.LabSectionID "
                            "WHERE r.IDNum = ? ORDER BY Section, Exam, r.ResultDate, r.ResultID"),
             {idNum}))
        rows << LabResultRow{row.text(QStringLiteral("Section")),
                             row.text(QStringLiteral("Exam")).trimmed(),
                             row.text(QStringLiteral("NormalValue")).trimmed(),
                             row.text(QStringLiteral("Result")),
                             row.dateTime(QStringLiteral("ResultDate")),
                             row.text(QStringLiteral("LabExamID")).trimmed()};
    return layout(rows, days, start);
}

} // namespace opd::clinical
