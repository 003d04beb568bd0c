#pragma once

#include "AssessmentLine.h"
#include "charges/Packages.h"
#include "charges/PricingService.h"
#include "charges/TimeRateRules.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace opd::app {
struct SiteSettings;
}

namespace opd::assessment {

// The pricing of an assessment's lines, without widgets: the amounts with and without "Stat" (by the
// time rules when the site marks assessments up, else by the mark-up typed in the box), the discount
// of each line by its department's rate, the total. Every amount is worked out again from the line's
// price and quantity whenever anything changes, so it never depends on the order of actions; a
// doctor's fee keeps the amount it was given.
class AssessmentEntry {
  public:
    AssessmentEntry(const app::SiteSettings& settings, const charges::TimeRateRules& rules)
        : settings_(settings), rules_(rules) {}

    // The amount of every line with an item: "Stat" ticked or not, `markUp` the box's percentage for
    // the site that marks up by hand. Column 11 tells whether the line went at the stat rate.
    void recompute(QList<AssessmentLine>& lines, bool stat, const app::Percent& markUp,
                   const charges::TimeRateRules::Moment& at) const;

    // The discount rate of a department for the chosen type (0 without one).
    using DiscountRateOf = std::function<app::Percent(const AssessmentLine& line)>;
    // Columns 13 and 14 of every line with a department: the rate and the discount, price x quantity x
    // rate / 100 (a doctor's fee gets none); the refusal when a rate is outside 0 .. 100 (then no line is
    // discounted).
    static QString applyDiscount(QList<AssessmentLine>& lines, const DiscountRateOf& rateOf);
    static void clearDiscount(QList<AssessmentLine>& lines);

    static app::Money gross(const QList<AssessmentLine>& lines);
    static app::Money discount(const QList<AssessmentLine>& lines);
    static app::Money total(const QList<AssessmentLine>& lines) { return gross(lines) - discount(lines); }

    // A package's item as an assessment line: department, code, description, quantity, amount and the
    // unit price of the package.
    static AssessmentLine packageLine(const charges::PackageItem& item);

    static QString money(const app::Money& v) { return v.plain(); }

  private:
    app::Money amountOf(AssessmentLine& line, bool stat, const app::Percent& markUp,
                        const charges::TimeRateRules::Moment& at) const;
    static app::Money chargedAt(AssessmentLine& line, const charges::PriceChain& chain, const app::Percent& rate,
                                bool stat, const app::Quantity& quantity);

    const app::SiteSettings& settings_;
    const charges::TimeRateRules& rules_;
};

} // namespace opd::assessment
