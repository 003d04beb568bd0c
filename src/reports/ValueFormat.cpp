/*
 * Turns query values into display text and into typed values for report columns. format() picks
 * its path from the format string: empty means a default per value type, "upper" and "lower"
 * change case, a pattern made of 0, #, comma and point goes through number(), and anything else is
 * tried as a date pattern on dateTimeOf(). column() and typed() add the column type on top, and
 * each path falls back to ResultSet::toText when a value does not parse.
 */
#include "ValueFormat.h"

#include "db/ResultSet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace opd::reports::ValueFormat {

namespace {

bool isNumberPattern(const QString& f) {
    if (f.isEmpty())
        return false;
    for (QChar c : f)
        if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    // A pattern of only commas or points is not a number pattern.
    return f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#'));
}

QString number(double n, const QString& pattern) {
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    // Decimals are the characters after the point: "0.00" gives 2.
    const int decimals = dot < 0 ? 0 : static_cast<int>(pattern.size() - dot - 1);
    QString text = QString::number(n, 'f', decimals);
    if (pattern.contains(QLatin1Char(','))) {
        QLocale c = QLocale::c();
        // The C locale omits group separators by default; the default options turn them on, so
        // 1234.5 with "#,##0.00" gives "1,234.50". Zero padding is not applied on this path.
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        text = c.toString(n, 'f', decimals);
    } else {
        // "0000": at least as many digits before the point as the pattern has zeros there.
        const QString whole = dot < 0 ? pattern : pattern.left(dot);
        const qsizetype digits = whole.count(QLatin1Char('0'));
        const bool negative = text.startsWith(QLatin1Char('-'));
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        // Counts integer digits without the sign: -5 with "000" has 1 digit, so "00" goes in after
        // the sign, giving "-005".
        const qsizetype have = (point < 0 ? text.size() : point) - (negative ? 1 : 0);
        if (have < digits)
            text.insert(negative ? 1 : 0, QString(digits - have, QLatin1Char('0')));
    }
    return text;
}

// SQLite hands timestamps over as text "yyyy-MM-dd hh:mm:ss"; read by hand, as a report reads
// thousands of them and the general parser is slow.
QDateTime dateTimeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        const auto digits = [&t](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const int d = t[i].unicode() - '0';
                // A non-digit makes the part -1, which gives an invalid date or time, so the text
                // falls through to the general parser.
                if (d < 0 || d > 9)
                    return -1;
                n = n * 10 + d;
            }
            return n;
        };
        // Only this exact shape is read here; other shapes, such as a 'T' separator or fractional
        // seconds, go to ResultSet::toDateTime.
        if (t.size() == 19 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') &&
            t[10] == QLatin1Char(' ') && t[13] == QLatin1Char(':') && t[16] == QLatin1Char(':')) {
            const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
            const QTime tm(digits(11, 2), digits(14, 2), digits(17, 2));
            if (d.isValid() && tm.isValid())
                return QDateTime(d, tm);
        }
    }
    return db::ResultSet::toDateTime(value);
}

QString plainNumber(double n) {
    // Whole numbers under 1e15 print without a point, which also keeps the cast to qint64 in
    // range: 3.0 gives "3", 2.5 gives "2.50".
    return std::floor(n) == n && std::abs(n) < 1e15 ? QString::number(static_cast<qint64>(n))
                                                    : QString::number(n, 'f', 2);
}

} // namespace

QString defaultFormat(ColumnType type) {
    switch (type) {
    case ColumnType::Date:
        return QStringLiteral("MM/dd/yyyy");
    case ColumnType::DateTime:
        return QStringLiteral("MM/dd/yyyy hh:mm AP");
    case ColumnType::Time:
        return QStringLiteral("hh:mm AP");
    case ColumnType::Number:
    case ColumnType::Text:
        break;
    }
    return {};
}

QString format(const QVariant& value, const QString& f) {
    if (value.isNull())
        return {};
    if (f.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return plainNumber(value.toDouble());
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        default:
            return db::ResultSet::toText(value);
        }
    }
    if (f == QLatin1String("upper"))
        return db::ResultSet::toText(value).toUpper();
    if (f == QLatin1String("lower"))
        return db::ResultSet::toText(value).toLower();
    if (isNumberPattern(f)) {
        bool ok = false;
        const double n = value.toString().trimmed().toDouble(&ok);
        return ok ? number(n, f) : db::ResultSet::toText(value);
    }
    // Any other format string is read as a date-time pattern; a value that is no date prints as
    // its text.
    const QDateTime dt = dateTimeOf(value);
    return dt.isValid() ? dt.toString(f) : db::ResultSet::toText(value);
}

QString column(const QVariant& value, const Column& c) {
    // An unformatted number column parses the value's text, so "12" and 12.0 both print as "12".
    if (c.type == ColumnType::Number && c.format.isEmpty()) {
        bool ok = false;
        const double n = value.toString().trimmed().toDouble(&ok);
        return ok ? plainNumber(n) : db::ResultSet::toText(value);
    }
    return format(value, c.format.isEmpty() ? defaultFormat(c.type) : c.format);
}

QVariant typed(const QVariant& value, ColumnType type) {
    if (value.isNull())
        return {};
    switch (type) {
    case ColumnType::Number: {
        bool ok = false;
        const QString text = value.toString().trimmed();
        // Blank text becomes null rather than zero; text that is no number is kept as text.
        if (text.isEmpty())
            return {};
        const double n = text.toDouble(&ok);
        return ok ? QVariant(n) : QVariant(text);
    }
    case ColumnType::Date:
    case ColumnType::DateTime:
    case ColumnType::Time: {
        const QDateTime dt = dateTimeOf(value);
        if (dt.isValid())
            return dt;
        const QString text = db::ResultSet::toText(value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ColumnType::Text:
        break;
    }
    return db::ResultSet::toText(value);
}

} // namespace opd::reports::ValueFormat
