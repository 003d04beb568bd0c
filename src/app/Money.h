#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>
#include <stdexcept>

// Exact money, quantities and percentages. Every price, amount, discount and total the program works
// out is a Money: a count of centavos, rounded half-up (away from zero) in one place, read and written
// in one place. The database columns stay NUMERIC; values cross into SQL and back through toDb() and
// fromDb().
namespace opd::app {

class Quantity;
class Percent;

// A typed or imported value that could not be taken; the text names the field and says why.
class ValueRefused : public std::runtime_error {
  public:
    explicit ValueRefused(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// What reading a typed value gave: the value, or the refusal naming the field.
template <class T> struct Parsed {
    std::optional<T> value;
    QString error;
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
    // The value, or ValueRefused with the refusal.
    const T& orThrow() const {
        if (!value)
            throw ValueRefused(error);
        return *value;
    }
};

class Money {
  public:
    // The largest amount a money column holds (NUMERIC(14,2)): 999,999,999,999.99.
    static constexpr qint64 columnLimit = 99'999'999'999'999LL;

    constexpr Money() = default;
    static constexpr Money fromCentavos(qint64 centavos) { return Money(centavos); }
    // Whole pesos (tests, constants).
    static constexpr Money pesos(qint64 pesos) { return Money(pesos * 100); }

    constexpr qint64 centavos() const { return c_; }
    constexpr bool isZero() const { return c_ == 0; }
    constexpr bool isNegative() const { return c_ < 0; }
    constexpr bool isPositive() const { return c_ > 0; }
    // Whether a money column can hold it.
    constexpr bool fitsColumn() const { return c_ <= columnLimit && c_ >= -columnLimit; }

    // "1250.50", "-3.00": what cells, files and SQL text carry.
    QString plain() const;
    // "1,250.50": what screens and slips show.
    QString formatted() const;

    // Read a typed or imported amount: digits with at most two decimals, thousands separated by commas
    // in groups of three ("1,250.50"), an optional leading minus. Refused, with `field` named: blanks,
    // fractions, exponents, NaN and infinities, more than two decimals, amounts beyond the column.
    static Parsed<Money> parse(const QString& text, const QString& field);
    // The same, throwing ValueRefused.
    static Money parsed(const QString& text, const QString& field);
    // A cell's text that the program itself wrote ("0.00", "1250.50", or blank for nothing): 0 when
    // the text is blank or is not an amount.
    static Money ofCell(const QString& text);

    // A value read from the database: an exact decimal text, or a binary number, which is taken at the
    // nearest centavo. NULL reads 0.
    static Money fromDb(const QVariant& value);
    // What goes to SQL as a bound value: the number of the exact decimal (every money column is NUMERIC
    // with two decimals, so the number in transit stands for this amount exactly).
    QVariant toDb() const;

    constexpr Money operator-() const { return Money(-c_); }
    constexpr Money operator+(Money o) const { return Money(c_ + o.c_); }
    constexpr Money operator-(Money o) const { return Money(c_ - o.c_); }
    Money& operator+=(Money o) {
        c_ += o.c_;
        return *this;
    }
    Money& operator-=(Money o) {
        c_ -= o.c_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // This price times a quantity, rounded half-up once.
    Money times(const Quantity& quantity) const;
    // rate % of this, rounded half-up once.
    Money percentOf(const Percent& rate) const;
    // rate % of (this x quantity), rounded once: price x quantity x rate / 100.
    Money percentOf(const Percent& rate, const Quantity& quantity) const;
    // This in the proportion part / whole, rounded half-up (a line's share of a slip's discount); 0 when
    // the whole is 0.
    Money shareOf(const Money& part, const Money& whole) const;
    // The price of one unit of an amount for a whole quantity, rounded half-up; 0 for no quantity.
    Money per(const Quantity& quantity) const;
    // This raised by rate %, rounded once: this + this x rate / 100.
    Money raisedBy(const Percent& rate) const;
    // (this x quantity) raised by rate %, rounded once.
    Money raisedBy(const Percent& rate, const Quantity& quantity) const;

  private:
    constexpr explicit Money(qint64 c) : c_(c) {}
    qint64 c_ = 0;
};

// A quantity of a charge, request or stock line: exact hundredths (a half tablet is 0.5).
class Quantity {
  public:
    // The most one line may carry.
    static constexpr qint64 limit = 99'999'999LL; // 999,999.99

    constexpr Quantity() = default;
    static constexpr Quantity units(qint64 units) { return Quantity(units * 100); }
    static constexpr Quantity fromHundredths(qint64 h) { return Quantity(h); }
    constexpr qint64 hundredths() const { return h_; }
    constexpr bool isPositive() const { return h_ > 0; }
    constexpr bool isWhole() const { return h_ % 100 == 0; }

    // "2", "0.5", "1,200": at most two decimals; refused as Money::parse refuses, and beyond 999,999.99.
    static Parsed<Quantity> parse(const QString& text, const QString& field);
    static Quantity parsed(const QString& text, const QString& field);
    // A cell the program wrote: 0 when blank or not a quantity.
    static Quantity ofCell(const QString& text);
    static Quantity fromDb(const QVariant& value);

    // "2", "0.5", "12.25": the shortest exact text.
    QString plain() const;
    QVariant toDb() const;

    constexpr auto operator<=>(const Quantity&) const = default;

  private:
    constexpr explicit Quantity(qint64 h) : h_(h) {}
    qint64 h_ = 0;
};

// A percentage (a discount rate, a mark-up): exact to 1/10,000 of a percent.
class Percent {
  public:
    static constexpr qint64 scale = 10'000;

    constexpr Percent() = default;
    static constexpr Percent whole(qint64 percent) { return Percent(percent * scale); }
    static constexpr Percent fromUnits(qint64 units) { return Percent(units); }
    constexpr qint64 units() const { return u_; }
    constexpr bool isZero() const { return u_ == 0; }

    // A stored rate (a NUMERIC or number column), at the nearest 1/10,000.
    static Percent fromDb(const QVariant& value);
    // "20", "12.5", "45": the shortest exact text.
    QString plain() const;
    QVariant toDb() const;
    // Whether it lies within 0 .. 100 %.
    constexpr bool isDiscountRate() const { return u_ >= 0 && u_ <= 100 * scale; }

    constexpr Percent operator+(Percent o) const { return Percent(u_ + o.u_); }
    constexpr auto operator<=>(const Percent&) const = default;

  private:
    constexpr explicit Percent(qint64 u) : u_(u) {}
    qint64 u_ = 0;
};

} // namespace opd::app
