/*
 * Implements fixed-point money, quantity and percent values held in 64-bit integers: Money in
 * hundredths, Quantity in hundredths, and Percent in units of 1/Percent::scale. Typed text goes
 * through one strict reader into hundredths, and a refusal comes back as a message naming the
 * field. Database values, which arrive as doubles or strings, are rounded to the nearest unit of
 * their scale, and an unreadable one throws ValueRefused. Products and quotients are carried in a
 * 128-bit intermediate and rounded half away from zero once, at the end.
 */
#include "Money.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace opd::app {

namespace {

using Wide = __int128;

// n / d rounded half away from zero (d > 0).
qint64 roundedDivision(Wide n, Wide d) {
    // The magnitude is rounded and then the sign is restored, so halves move away from zero: n =
    // -5 and d = 2 give q = 2 with remainder 1, and since 1 × 2 >= 2, q becomes 3, returned as -3.
    const bool negative = n < 0;
    Wide a = negative ? -n : n;
    Wide q = a / d;
    if ((a % d) * 2 >= d)
        ++q;
    return static_cast<qint64>(negative ? -q : q);
}

// None means the text was read; each other value picks its refusal text in faultText.
enum class DecimalFault { None, Blank, NotNumber, TooManyDecimals, TooLarge };

// A decimal text as a count of 1/100: digits, thousands in groups of three after commas, one point and
// at most two decimals, an optional leading minus. Nothing else: no exponent, no "nan", no "1/2".
DecimalFault readHundredths(const QString& typed, qint64 limit, qint64& out) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return DecimalFault::Blank;
    int i = 0;
    bool negative = false;
    // One leading sign is allowed, and "+" is simply dropped.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    Wide whole = 0;
    int digits = 0;      // digits of the whole part
    int groupDigits = -1; // digits since the last comma; -1 before any comma
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The unicode() < 128 test keeps out digits of other scripts, which isDigit accepts.
        if (ch.isDigit() && ch.unicode() < 128) {
            whole = whole * 10 + (ch.unicode() - '0');
            // Checked at each digit so the running whole cannot grow without bound on a long digit
            // string; the exact limit is checked once the decimals are added.
            if (whole > Wide(limit) * 10)
                return DecimalFault::TooLarge;
            ++digits;
            // groupDigits counts digits since the latest comma, so a fourth one, as in "1,2345",
            // is refused.
            if (groupDigits >= 0 && ++groupDigits > 3)
                return DecimalFault::NotNumber;
        } else if (ch == QLatin1Char(',')) {
            // A comma separates thousands: after one to three digits first, then after exactly three.
            if (digits == 0 || (groupDigits < 0 && digits > 3) || (groupDigits >= 0 && groupDigits != 3))
                return DecimalFault::NotNumber;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group must also have three digits: "1,25" is refused, while "1,250" is taken.
    if (groupDigits >= 0 && groupDigits != 3)
        return DecimalFault::NotNumber;
    Wide fraction = 0;
    int decimals = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        for (; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (!(ch.isDigit() && ch.unicode() < 128))
                break;
            if (++decimals > 2) {
                // Trailing zeros past the second decimal add nothing ("1.500").
                if (ch != QLatin1Char('0'))
                    return DecimalFault::TooManyDecimals;
                continue;
            }
            fraction = fraction * 10 + (ch.unicode() - '0');
        }
    }
    // Anything left unread, as in "12abc", "1e5" or "1/2", refuses the whole text, and so does a
    // sign or a point with no digit; "5." is taken as 5.
    if (i != text.size() || (digits == 0 && decimals == 0))
        return DecimalFault::NotNumber;
    // A single decimal is tenths: "1.5" gives fraction 5, scaled to 50, for 150 in all.
    if (decimals == 1)
        fraction *= 10;
    const Wide value = whole * 100 + fraction;
    // The limit bounds the magnitude, so negative values meet the same limit.
    if (value > limit)
        return DecimalFault::TooLarge;
    out = static_cast<qint64>(negative ? -value : value);
    return DecimalFault::None;
}

QString hundredthsText(qint64 value, bool grouped, bool trimZeros) {
    const bool negative = value < 0;
    // Negating value + 1 and then adding 1 back in unsigned arithmetic gives the magnitude even
    // for the most negative qint64.
    const quint64 a = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    QString whole = QString::number(a / 100);
    if (grouped)
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    QString fraction = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    if (trimZeros) {
        // Trimming can remove the whole fraction: 1200 hundredths prints "12", and 1250 prints
        // "12.5".
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    QString out = negative ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

QString faultText(DecimalFault fault, const QString& field, const QString& text, const QString& limit,
                  const QString& example) {
    // NotNumber and None both fall through to the general "must be a number" text.
    switch (fault) {
    case DecimalFault::Blank:
        return QStringLiteral("%1 is blank; please enter a number such as %2.").arg(field, example);
    case DecimalFault::TooManyDecimals:
        return QStringLiteral("%1 takes at most two decimals; \"%2\" has more.").arg(field, text.trimmed());
    case DecimalFault::TooLarge:
        return QStringLiteral("%1 may not be more than %2; \"%3\" is too large.").arg(field, limit, text.trimmed());
    case DecimalFault::NotNumber:
    case DecimalFault::None:
        break;
    }
    return QStringLiteral("%1 must be a number such as %2; \"%3\" is not.").arg(field, example, text.trimmed());
}

// A stored number to the nearest 1/scale, without the error of binary fractions (514.045 stored as
// 514.04499999 is still 514.045 to the column's precision).
std::optional<qint64> scaledFromDb(const QVariant& value, qint64 scale) {
    // An absent or null value reads as zero instead of being refused.
    if (value.isNull() || !value.isValid())
        return qint64(0);
    double d = 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return qint64(0);
        bool ok = false;
        d = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Hundredths strings are first read exactly by the text reader, without going through the
        // double; a string it refuses keeps the double already parsed.
        if (scale == 100) {
            qint64 exact = 0;
            if (readHundredths(text, std::numeric_limits<qint64>::max() / 1000, exact) == DecimalFault::None)
                return exact;
        }
    } else {
        bool ok = false;
        d = value.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The bound keeps the scaled value well inside qint64 before llround.
    if (!std::isfinite(d) || std::fabs(d) * double(scale) > 9.0e17)
        return std::nullopt;
    // Round the decimal the double stands for: 15 significant digits first, then to the scale.
    const double cleaned = std::stod(QString::number(d * double(scale), 'g', 15).toStdString());
    // Example: 514.045 × 100 comes out just under 51404.5, prints as "51404.5" at 15 significant
    // digits, and llround gives 51405.
    return static_cast<qint64>(std::llround(cleaned));
}

// A typed value in hundredths, or the refusal naming the field.
Parsed<qint64> readField(const QString& text, const QString& field, qint64 limit, const QString& limitText,
                         const QString& example) {
    qint64 h = 0;
    const DecimalFault fault = readHundredths(text, limit, h);
    if (fault != DecimalFault::None)
        return {std::nullopt, faultText(fault, field, text, limitText, example)};
    return {h, {}};
}

// A stored value in hundredths; a value that is no number (a NaN that an old import let in) is refused.
qint64 hundredthsFromDb(const QVariant& value, const QString& what) {
    const auto h = scaledFromDb(value, 100);
    // An unreadable stored value throws ValueRefused carrying the text read; null and blank values
    // have already read as zero.
    if (!h)
        throw ValueRefused(
            QStringLiteral("%1 read from the database (\"%2\") is not a number.").arg(what, value.toString()));
    return *h;
}

} // namespace

QString Money::plain() const {
    return hundredthsText(c_, false, false);
}

QString Money::formatted() const {
    return hundredthsText(c_, true, false);
}

Parsed<Money> Money::parse(const QString& text, const QString& field) {
    // The refusal message states the limit as formatted money, with "1,250.50" as the example.
    const auto c = readField(text, field, columnLimit, Money::fromCentavos(columnLimit).formatted(),
                             QStringLiteral("1,250.50"));
    return c ? Parsed<Money>{Money(*c), {}} : Parsed<Money>{std::nullopt, c.error};
}

Money Money::parsed(const QString& text, const QString& field) {
    return parse(text, field).orThrow();
}

Money Money::ofCell(const QString& text) {
    qint64 c = 0;
    // A grid cell is read leniently: any refused text, blank included, becomes zero with no
    // message.
    return readHundredths(text, columnLimit, c) == DecimalFault::None ? Money(c) : Money();
}

Money Money::fromDb(const QVariant& value) {
    return Money(hundredthsFromDb(value, QStringLiteral("An amount")));
}

QVariant Money::toDb() const {
    return QVariant(double(c_) / 100.0);
}

Money Money::times(const Quantity& q) const {
    // The quantity is in hundredths, so a single division by 100 gives centavos: 12.50 (1250)
    // times 2.5 (250) is 312500 / 100 = 3125, or 31.25.
    return Money(roundedDivision(Wide(c_) * q.hundredths(), 100));
}

Money Money::percentOf(const Percent& rate) const {
    // Example: 10.00 at 12 percent is 1000 × 12·scale / (100·scale) = 120 centavos.
    return Money(roundedDivision(Wide(c_) * rate.units(), Wide(100) * Percent::scale));
}

Money Money::percentOf(const Percent& rate, const Quantity& q) const {
    // Quantity and rate are both multiplied in before the one rounding, so the result is off by at
    // most half a centavo.
    return Money(roundedDivision(Wide(c_) * q.hundredths() * rate.units(), Wide(100) * 100 * Percent::scale));
}

Money Money::shareOf(const Money& part, const Money& whole) const {
    // A zero whole gives zero instead of dividing by zero.
    if (whole.c_ == 0)
        return {};
    // This amount times part over whole: 10.00 split as 1.00 of 3.00 is 1000 × 100 / 300 = 333.33,
    // rounded to 333.
    const Wide n = Wide(c_) * part.c_;
    // The sign is moved into the numerator so that roundedDivision gets the positive divisor it
    // needs.
    return Money(whole.c_ < 0 ? roundedDivision(-n, -Wide(whole.c_)) : roundedDivision(n, whole.c_));
}

Money Money::per(const Quantity& q) const {
    if (q.hundredths() == 0)
        return {};
    // Multiplying by 100 cancels the quantity's hundredths: 10.00 per 4 is 1000 × 100 / 400 = 250,
    // or 2.50.
    const Wide n = Wide(c_) * 100;
    const Wide d = q.hundredths();
    return Money(d < 0 ? roundedDivision(-n, -d) : roundedDivision(n, d));
}

Money Money::raisedBy(const Percent& rate) const {
    return raisedBy(rate, Quantity::units(1));
}

Money Money::raisedBy(const Percent& rate, const Quantity& q) const {
    // The last factor is one plus the rate in units: 10.00 raised by 12 percent for a quantity of
    // 1 is 1000 × 100 × 112·scale / (100 × 100 × scale) = 1120.
    const Wide n = Wide(c_) * q.hundredths() * (Wide(100) * Percent::scale + rate.units());
    return Money(roundedDivision(n, Wide(100) * 100 * Percent::scale));
}

Parsed<Quantity> Quantity::parse(const QString& text, const QString& field) {
    const auto h = readField(text, field, limit, Quantity::fromHundredths(limit).plain(), QStringLiteral("2 or 0.5"));
    return h ? Parsed<Quantity>{Quantity(*h), {}} : Parsed<Quantity>{std::nullopt, h.error};
}

Quantity Quantity::parsed(const QString& text, const QString& field) {
    return parse(text, field).orThrow();
}

Quantity Quantity::ofCell(const QString& text) {
    qint64 h = 0;
    return readHundredths(text, limit, h) == DecimalFault::None ? Quantity(h) : Quantity();
}

Quantity Quantity::fromDb(const QVariant& value) {
    return Quantity(hundredthsFromDb(value, QStringLiteral("A quantity")));
}

QString Quantity::plain() const {
    // Trailing zeros are trimmed: 250 hundredths prints "2.5", and 200 prints "2".
    return hundredthsText(h_, false, true);
}

QVariant Quantity::toDb() const {
    // A whole quantity is stored as an integer (300 hundredths as 3), any other as a double.
    if (isWhole())
        return QVariant(h_ / 100);
    return QVariant(double(h_) / 100.0);
}

Percent Percent::fromDb(const QVariant& value) {
    // Rates are rounded to the percent's own scale and always go through the double, since the
    // exact text path serves only hundredths.
    const auto u = scaledFromDb(value, scale);
    if (!u)
        throw ValueRefused(QStringLiteral("A rate read from the database (\"%1\") is not a number.")
                               .arg(value.toString()));
    return Percent(*u);
}

QString Percent::plain() const {
    const bool negative = u_ < 0;
    const qint64 a = negative ? -u_ : u_;
    // The remainder is zero-padded to four places before trailing zeros are dropped, so a whole
    // rate prints without a point.
    QString fraction = QStringLiteral("%1").arg(a % scale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = (negative ? QStringLiteral("-") : QString()) + QString::number(a / scale);
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

QVariant Percent::toDb() const {
    return QVariant(double(u_) / double(scale));
}

} // namespace opd::app
