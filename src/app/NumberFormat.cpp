/*
 * Builds registration numbers from a site format and completes typed ones. The constructor splits
 * the format once into literal text and tokens for the running number, year and month. operator()
 * walks those parts to write a number, and completeTyped walks the same parts to pad a typed
 * number. The static helpers read the site's hospital-number format from the counters table. They
 * complete a typed number only when no patient already holds it as typed.
 */
#include "NumberFormat.h"

#include "db/Connection.h"

#include <QRegularExpression>

namespace opd::app {

namespace {

// Pads with zeros on the left to at least width digits and never cuts a longer value:
// padded(123456789, 8) gives "123456789".
QString padded(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

NumberFormat::NumberFormat(const QString& format) {
    // Only {seq}, {seq:N}, {yyyy}, {yy} and {mm} are tokens, and any other braces stay literal.
    // For example, "{yy}{seq:6}B" gives ShortYear, then Sequence with width 6, then Literal "B".
    static const QRegularExpression token(QStringLiteral("\\{(seq(?::(\\d+))?|yyyy|yy|mm)\\}"));
    qsizetype last = 0;
    auto it = token.globalMatch(format);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > last)
            parts_.push_back({Literal, 0, format.mid(last, m.capturedStart() - last)});
        const QString name = m.captured(1);
        // A plain {seq} has no second capture, so toInt gives 0 and the number is written with no
        // padding.
        if (name.startsWith(QLatin1String("seq")))
            parts_.push_back({Sequence, m.captured(2).toInt(), {}});
        else
            parts_.push_back({name == QLatin1String("yyyy") ? Year
                              : name == QLatin1String("yy") ? ShortYear
                                                            : Month,
                              0,
                              {}});
        last = m.capturedEnd();
    }
    if (last < format.size())
        parts_.push_back({Literal, 0, format.mid(last)});
}

QString NumberFormat::operator()(qint64 sequence, int year, int month) const {
    QString out;
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Literal:
            out += part.text;
            break;
        case Sequence:
            out += padded(sequence, part.width);
            break;
        case Year:
            out += padded(year, 4);
            break;
        case ShortYear:
            // Keeps the last two digits: 2025 gives "25" and 2005 gives "05".
            out += padded(year % 100, 2);
            break;
        case Month:
            out += padded(month, 2);
            break;
        }
    }
    return out;
}

QString NumberFormat::completeTyped(const QString& typed) const {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return text;
    // Only ASCII digits are completed, so text such as "A-12" or non-ASCII digits comes back
    // trimmed.
    for (const QChar ch : text)
        if (!ch.isDigit() || ch.unicode() > 127)
            return text;
    QString prefix, suffix;
    int width = -1;
    // Literals before the running number form the prefix and literals after it form the suffix.
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Literal:
            (width < 0 ? prefix : suffix) += part.text;
            break;
        case Sequence:
            if (width >= 0)
                return text; // two running numbers
            width = part.width;
            break;
        case Year:
        case ShortYear:
        case Month:
            return text;
        }
    }
    // With "{seq:8}", typed "1928" becomes "00001928". Typed "123456789" already reaches the width
    // and stays as it is.
    if (width < 0 || text.size() >= width)
        return text;
    return prefix + text.rightJustified(width, QLatin1Char('0')) + suffix;
}

QString NumberFormat::hospitalNumberFormat(db::Connection& connection) {
    const QVariant format = connection.scalar(
        QStringLiteral("SELECT HospNumFormat FROM patient_data.tbAdmNewLastNumber WHERE CounterID = ?"), {1});
    const QString text = format.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("{seq:8}") : text;
}

QString NumberFormat::completeHospitalNumber(db::Connection& connection, const QString& typed) {
    const QString complete = NumberFormat(hospitalNumberFormat(connection)).completeTyped(typed);
    // Nothing was added, so there is no need to look the number up.
    if (complete == typed.trimmed())
        return complete;
    // A typed number that is already some patient's HospNum keeps its own spelling instead of the
    // padded form.
    const bool typedExists =
        connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster WHERE HospNum = ?"),
                    {typed.trimmed()})
            .toInt() > 0;
    return typedExists ? typed.trimmed() : complete;
}

} // namespace opd::app
