#pragma once

#include "ChargeLine.h"
#include "TimeRateRules.h"
#include "app/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace opd::app {
struct SiteSettings;
}

namespace opd::charges {

// The rules of keying the lines of one charge slip that are not about widgets: which cells take typing,
// where a line ends, how a line is priced once its quantity, price or amount is typed, the discount and
// the total. A line's amount is always its gross: quantity x the marked-up price of its base; the
// discount is kept beside it (column 9) and worked out again from the chosen rate whenever it matters,
// so the money never depends on the order in which the clerk did things.
class ChargeEntry {
  public:
    ChargeEntry(const app::SiteSettings& settings, const TimeRateRules& rules)
        : settings_(settings), rules_(rules) {}

    // Whether the entry box skips a column of the line: the description always; the unit price unless
    // the item is an open-rate item (then the location instead); the amount of a line that is no doctor's
    // unless the site lets the price be changed. On the department and item columns only the first two
    // apply (the line has no item yet).
    bool isLocked(const ChargeLine& line, int currentColumn, int column, bool openRate) const;
    // The last column of a line that takes typing.
    int lastColumn(const ChargeLine& line, bool openRate) const;

    static const QString quantityNotPositive;

    // A quantity typed on a line with an item: the refusal, or "" when the line was priced. A quantity
    // of 0 or less, or one that is not a plain number ("1/2", "1e5"), is refused.
    QString enterQuantity(ChargeLine& line, const QString& typed, const TimeRateRules::Moment& at) const;
    // A unit price typed for an open-rate item: the line is priced from it; the refusal, or "".
    QString enterUnitPrice(ChargeLine& line, const QString& typed, const TimeRateRules::Moment& at) const;
    // An amount typed (a doctor's line, or where the site lets the price be changed): kept as typed; the
    // refusal of an amount that is no amount or not above 0, or "".
    QString enterAmount(ChargeLine& line, const QString& typed) const;

    // Every line with a price gets the amount of its quantity and price again (after each pick), but a
    // typed amount is kept.
    void recomputeAmounts(QList<ChargeLine>& lines, const TimeRateRules::Moment& at) const;

    // The discount of a line at a rate: unit price x quantity x rate / 100, rounded once; a doctor's fee
    // gets none.
    static app::Money discountOf(const ChargeLine& line, const app::Percent& rate);
    // Column 9 of every complete line: the discount at the rate chosen, or the gross when none is.
    static void applyDiscount(QList<ChargeLine>& lines, std::optional<app::Percent> rate);
    // The sum of the complete lines' discounts at the rate (0 without one).
    static app::Money discountAmount(const QList<ChargeLine>& lines, std::optional<app::Percent> rate);
    // The complete lines' gross, less the discount at the rate chosen.
    static app::Money total(const QList<ChargeLine>& lines, std::optional<app::Percent> rate);
    static app::Money gross(const ChargeLine& line) { return app::Money::ofCell(line[AmountColumn]); }

    static QString money(const app::Money& value) { return value.plain(); }

  private:
    void price(ChargeLine& line, const app::Quantity& quantity, const TimeRateRules::Moment& at) const;

    const app::SiteSettings& settings_;
    const TimeRateRules& rules_;
};

} // namespace opd::charges
