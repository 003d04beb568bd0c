/*
 * Prices assessment lines, which are rows of text cells. Each line converts to and from a
 * charges::ChargeLine so that the shared pricing code can work on it. AssessmentEntry recomputes
 * amounts, applies or clears a discount and sums the totals. Amounts come from the price chain
 * decoded from the base price, at a mark-up chosen either by the time-rate rules or by the stat
 * flag and the typed mark-up. Only lines with a department count in the totals.
 */
#include "AssessmentEntry.h"

#include "app/EntryLines.h"
#include "charges/PricingService.h"
#include "app/SiteSettings.h"

namespace opd::assessment {

charges::ChargeLine AssessmentLine::toChargeLine() const {
    charges::ChargeLine c;
    c[charges::RevenueColumn] = cells[DepartmentColumn];
    c[charges::ItemColumn] = cells[CodeColumn];
    c[charges::DescriptionColumn] = cells[ParticularColumn];
    c[charges::QuantityColumn] = cells[QuantityColumn];
    c[charges::UnitPriceColumn] = cells[PriceColumn];
    // A line with no base price of its own uses its price as the base.
    c[charges::BasePriceColumn] = cells[BasePriceColumn].isEmpty() ? cells[PriceColumn] : cells[BasePriceColumn];
    c[charges::PriceChainColumn] = cells[PriceChainColumn];
    c[charges::PriceStepsColumn] = cells[PriceStepsColumn];
    c[charges::AmountColumn] = cells[AmountColumn];
    c[charges::LocationColumn] = cells[LocationColumn];
    c[charges::SpecimenColumn] = cells[SpecimenColumn];
    c[charges::MarkUpSectionColumn] = cells[LabSectionColumn];
    c[charges::AutoMarkUpColumn] = cells[AutoMarkUpColumn];
    c[charges::PackageIdColumn] = cells[PackageIdColumn];
    c[charges::OpenRateColumn] = cells[OpenRateColumn];
    return c;
}

void AssessmentLine::takeFromChargeLine(const charges::ChargeLine& c) {
    cells[DepartmentColumn] = c[charges::RevenueColumn];
    cells[CodeColumn] = c[charges::ItemColumn];
    cells[ParticularColumn] = c[charges::DescriptionColumn];
    // The assessment shows the price before any time mark-up (the lookup prices on the assessment's
    // path): the mark-up goes into the amount.
    cells[PriceColumn] = c[charges::UnitPriceColumn];
    cells[BasePriceColumn] = c[charges::BasePriceColumn];
    cells[PriceChainColumn] = c[charges::PriceChainColumn];
    cells[PriceStepsColumn] = c[charges::PriceStepsColumn];
    cells[AmountColumn] = c[charges::AmountColumn];
    cells[LocationColumn] = c[charges::LocationColumn];
    cells[SpecimenColumn] = c[charges::SpecimenColumn];
    cells[LabSectionColumn] = c[charges::MarkUpSectionColumn];
    cells[AutoMarkUpColumn] = c[charges::AutoMarkUpColumn];
    cells[OpenRateColumn] = c[charges::OpenRateColumn];
    // "Y" marks a coded, non-doctor line whose price is zero. A blank code or a doctor line always
    // gets "N".
    cells[ZeroPriceColumn] = !cells[CodeColumn].trimmed().isEmpty() && !isDoctor() &&
                                     app::Money::ofCell(cells[PriceColumn]).isZero()
                                 ? QStringLiteral("Y")
                                 : QStringLiteral("N");
}

// The amount at a mark-up, and the line's steps brought up to it.
app::Money AssessmentEntry::chargedAt(AssessmentLine& line, const charges::PriceChain& chain, const app::Percent& rate,
                                      bool stat, const app::Quantity& quantity) {
    // The unit price comes from the chain at the given rate, and the steps cell is rewritten to
    // end at that unit, tagged "(stat)" for a stat charge. For example, unit 150 and quantity 2
    // give an amount of 300.
    const app::Money unit = chain.unitAt(rate);
    line[PriceStepsColumn] =
        charges::stepsAsCharged(line[PriceStepsColumn], unit, rate, stat ? QStringLiteral("(stat)") : QString());
    return unit.times(quantity);
}

app::Money AssessmentEntry::amountOf(AssessmentLine& line, bool stat, const app::Percent& markUp,
                                     const charges::TimeRateRules::Moment& at) const {
    const app::Quantity quantity = app::Quantity::ofCell(line[QuantityColumn]);
    const app::Money base = app::Money::ofCell(line[BasePriceColumn].isEmpty() ? line[PriceColumn] : line[BasePriceColumn]);
    const charges::PriceChain chain = charges::PriceChain::decode(base, line[PriceChainColumn]);
    const charges::MarkUpLine markUpLine{line[LabSectionColumn], line[AutoMarkUpColumn] == QLatin1String("Y")};
    // When the rules mark up, they choose the rate from the line's section, its auto mark-up flag,
    // the moment and stat. The typed mark-up is not used on this path.
    if (rules_.assessmentMarksUp())
        return chargedAt(line, chain,
                         charges::PricingService::markUpOf(rules_, charges::PricePath::Assessment, markUpLine, at, stat),
                         stat, quantity);
    if (!stat)
        return chargedAt(line, chain, {}, false, quantity);
    // The mark-up typed in the box ("Mark Up"), half the price at the site that always adds half.
    app::Percent rate = settings_.isClient("VEK") ? app::Percent::whole(50) : markUp;
    // When the section check is on, lab lines in a section other than "H" or "2" get no stat
    // mark-up unless the line's own Stat cell is "Y". For example, a typed 20 % on section "1"
    // gives 0 %.
    if (line.isLaboratory()) {
        const QString section = line[LabSectionColumn].trimmed();
        const bool sectionMarksUp = section == QLatin1String("H") || section == QLatin1String("2") ||
                                    !settings_.IsAllowOPDCheckLabSection;
        if (!sectionMarksUp && line[StatColumn] != QLatin1String("Y"))
            rate = {};
    }
    return chargedAt(line, chain, rate, true, quantity);
}

void AssessmentEntry::recompute(QList<AssessmentLine>& lines, bool stat, const app::Percent& markUp,
                                const charges::TimeRateRules::Moment& at) const {
    for (AssessmentLine& line : lines) {
        if (line.code().isEmpty())
            continue;
        // A doctor line keeps the amount typed into it; the amount is only reformatted.
        if (line.isDoctor()) {
            line[AmountColumn] = money(app::Money::ofCell(line[AmountColumn]));
            continue;
        }
        // A line without a quantity keeps its amount unchanged.
        if (line[QuantityColumn].trimmed().isEmpty())
            continue;
        line[AmountColumn] = money(amountOf(line, stat, markUp, at));
        // Only the rules path records the stat choice in the line.
        if (rules_.assessmentMarksUp())
            line[StatColumn] = stat ? QStringLiteral("Y") : QStringLiteral("N");
    }
}

QString AssessmentEntry::applyDiscount(QList<AssessmentLine>& lines, const DiscountRateOf& rateOf) {
    QList<app::Percent> rates;
    // Every rate is checked before any line is written, so a bad rate returns the message and
    // leaves all lines as they were.
    for (const AssessmentLine& line : lines) {
        // Lines without a department, doctor lines and calls without rateOf get a default Percent
        // instead of asking rateOf.
        const app::Percent rate = line.hasDepartment() && !line.isDoctor() && rateOf ? rateOf(line) : app::Percent();
        if (!rate.isDiscountRate())
            return QStringLiteral("The discount rate of department %1 is %2 %, which cannot be used. Correct "
                                  "the discount rates of this discount type first.")
                .arg(line.department(), rate.plain());
        rates << rate;
    }
    for (int i = 0; i < lines.size(); ++i) {
        AssessmentLine& line = lines[i];
        if (!line.hasDepartment())
            continue;
        // rates lines up with lines by index, because the first pass added exactly one rate per
        // line.
        line[DiscountRateColumn] = rates[i].plain() + QStringLiteral(" %");
        // Price x quantity x rate / 100: the rate applies to the price, not to a mark-up in the amount.
        const app::Quantity quantity = app::Quantity::ofCell(line[QuantityColumn]);
        // For example, price 100, quantity 2 and 10 % give a discount of 20; a doctor line gets a
        // zero discount.
        line[DiscountAmountColumn] =
            money(line.isDoctor() ? app::Money() : app::Money::ofCell(line[PriceColumn]).percentOf(rates[i], quantity));
    }
    // An empty string means success.
    return {};
}

void AssessmentEntry::clearDiscount(QList<AssessmentLine>& lines) {
    for (AssessmentLine& line : lines) {
        line[DiscountRateColumn].clear();
        line[DiscountAmountColumn].clear();
    }
}

// Lines without a department, such as blank rows, are left out of this total and the discount
// total.
app::Money AssessmentEntry::gross(const QList<AssessmentLine>& lines) {
    app::Money sum;
    for (const AssessmentLine& line : lines)
        if (line.hasDepartment())
            sum += app::Money::ofCell(line[AmountColumn]);
    return sum;
}

app::Money AssessmentEntry::discount(const QList<AssessmentLine>& lines) {
    app::Money sum;
    for (const AssessmentLine& line : lines)
        if (line.hasDepartment())
            sum += app::Money::ofCell(line[DiscountAmountColumn]);
    return sum;
}

AssessmentLine AssessmentEntry::packageLine(const charges::PackageItem& item) {
    AssessmentLine line;
    line[DepartmentColumn] = item.revenueId;
    line[CodeColumn] = item.code;
    line[ParticularColumn] = item.description;
    line[QuantityColumn] = item.quantity.plain();
    line[AmountColumn] = money(item.amount);
    line[PriceColumn] = money(item.unitPrice());
    // The base is set equal to the price, so a later recompute starts from the package's unit
    // price.
    line[BasePriceColumn] = line[PriceColumn];
    line[SpecimenColumn] = item.specimenId;
    line[LocationColumn] = item.locationId;
    line[LabSectionColumn] = item.labSectionId;
    line[PackageIdColumn] = item.packageId;
    line[ZeroPriceColumn] = QStringLiteral("N");
    line[StatColumn] = QStringLiteral("N");
    return line;
}

} // namespace opd::assessment
