/*
 * Reads a visit's laboratory results for a charge slip from the database and turns each row into a
 * display line with a formatted reference range and an H/L flag. load runs one query joining
 * results to their measured values and to the examination and section names. The static helpers
 * flag, range and number each work on a single value and need no connection. Bounds and values
 * arrive as QVariants and pass through isNumber before any comparison, so a null or textual bound
 * does not limit.
 */
#include "LabResultInquiry.h"

#include "db/Connection.h"

#include <QLocale>
#include <QRegularExpression>

namespace opd::components {

namespace {

// A bound as it reads: no trailing zeros ("3.50" reads 3.5).
QString bound(const QVariant& v) {
    // The C locale keeps the point as the decimal separator, and 'g' with 10 significant digits
    // drops trailing zeros: 3.50 gives "3.5", 110.0 gives "110".
    return QLocale::c().toString(v.toDouble(), 'g', 10);
}

bool isNumber(const QVariant& v) {
    // A null or invalid variant is not a number; otherwise its whole text must parse as a double.
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    v.toString().toDouble(&ok);
    return ok;
}

} // namespace

QList<LabValueLine> LabResultInquiry::load(const QString& idNum, const QString& csNumber,
                                           const QString& requestNum) const {
    const QString request = requestNum.trimmed();
    QList<LabValueLine> lines;
    // The LEFT JOIN on values keeps a result with no value rows, whose Analyte then comes back
    // null. The COALESCE lets an empty csNumber match results with no reference, and request is
    // bound twice because the request filter applies only when it is non-empty. The ORDER BY keeps
    // each section's lines together, which the viewer's heading rows depend on.
    for (const auto row : c_.query(
             QStringLiteral(
                 "SELECT r.RequestNum, r.Reference, r.ResultDate, r.Result, r.NormalValue, "
                 "COALESCE(e.LabExam, r.LabExamID) AS Exam, COALESCE(s.LabSection, '') AS Section, "
                 "v.Analyte, v.ResultValue, v.NumericValue, v.Unit, v.LowValue, v.HighValue, v.ReferenceText "
                 "FROM laboratory.tbLabResult r "
                 "LEFT JOIN laboratory.tbLabResultValue v ON v.ResultID = r.ResultID "
                 "LEFT JOIN build_file.tbCoLabExam e ON e.LabExamID = r.LabExamID "
                 "LEFT JOIN build_file.tbCoLabSection s ON s.LabSectionID = e.LabSectionID "
                 "WHERE r.IDNum = ? AND COALESCE(r.Reference, '') = COALESCE(?, '') "
                 "AND (COALESCE(?, '') = '' OR r.RequestNum = ?) "
                 "ORDER BY Section, Exam, r.ResultDate, r.ResultID, v.LineNo"),
             {idNum.trimmed(), csNumber.trimmed(), request, request})) {
        LabValueLine line;
        line.section = row.text(QStringLiteral("Section")).trimmed();
        line.exam = row.text(QStringLiteral("Exam")).trimmed();
        line.requestNum = row.text(QStringLiteral("RequestNum")).trimmed();
        line.reference = row.text(QStringLiteral("Reference")).trimmed();
        line.resultDate = row.dateTime(QStringLiteral("ResultDate"));
        // Setting the analyte to the exam name is what lets the viewer treat such a result as a
        // single-value line.
        if (row.isNull(QStringLiteral("Analyte"))) {
            line.analyte = line.exam;
            line.value = row.text(QStringLiteral("Result")).trimmed();
            line.range = row.text(QStringLiteral("NormalValue")).trimmed();
        } else {
            const QVariant low = row.value(QStringLiteral("LowValue"));
            const QVariant high = row.value(QStringLiteral("HighValue"));
            line.analyte = row.text(QStringLiteral("Analyte")).trimmed();
            line.value = row.text(QStringLiteral("ResultValue")).trimmed();
            line.unit = row.text(QStringLiteral("Unit")).trimmed();
            line.range = range(low, high, row.text(QStringLiteral("ReferenceText")).trimmed());
            // The flag uses NumericValue, not the ResultValue text shown, against the bounds.
            line.flag = flag(row.value(QStringLiteral("NumericValue")), low, high);
        }
        lines << line;
    }
    return lines;
}

QString LabResultInquiry::flag(const QVariant& value, const QVariant& low, const QVariant& high) {
    if (!isNumber(value))
        return QString();
    // Compared through text so a numeric string works too: value 5.2 with low 3.5 and high 5.0 is
    // not below 3.5 but is above 5.0, so "H".
    const double v = value.toString().toDouble();
    // Low is tested first, so with inverted bounds a value below low reports L even when it is
    // also above high.
    if (isNumber(low) && v < low.toString().toDouble())
        return QStringLiteral("L");
    if (isNumber(high) && v > high.toString().toDouble())
        return QStringLiteral("H");
    return QString();
}

std::optional<double> LabResultInquiry::number(const QString& text) {
    // Accepts an optional sign, then digits either grouped by commas in threes or ungrouped, then
    // an optional fraction: "1,250.5" and "-12" match; "1,25", "5." and "1e3" do not.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    QString digits = t;
    digits.remove(QLatin1Char(','));
    return digits.toDouble();
}

QString LabResultInquiry::range(const QVariant& low, const QVariant& high, const QString& text) {
    // The laboratory's own text wins, trimmed, even when bounds exist.
    if (!text.trimmed().isEmpty())
        return text.trimmed();
    const bool hasLow = isNumber(low), hasHigh = isNumber(high);
    // Low 70 and high 110 give "70 - 110"; only a high of 200 gives "< 200".
    if (hasLow && hasHigh)
        return bound(low) + QStringLiteral(" - ") + bound(high);
    if (hasHigh)
        return QStringLiteral("< ") + bound(high);
    if (hasLow)
        return QStringLiteral("> ") + bound(low);
    // Reached with blank text and no numeric bound, so the range reads blank.
    return text;
}

} // namespace opd::components
