/*
 * Keeps a charge grid line's cells consistent as the clerk types, deciding which cells may be
 * edited and what a typed quantity, unit price or amount does to the line. Each entry path checks
 * the text and writes the cell, then usually calls price. price applies the time-rate mark-up to
 * the line's decoded price chain and rewrites the unit price, amount and price steps. A typed
 * amount sets a flag that makes recomputeAmounts leave the line alone. The static functions sum
 * complete lines into the discount and the total for a discount percentage.
 */
#include "ChargeEntry.h"

#include "PricingService.h"
#include "app/SiteSettings.h"

namespace opd::charges {

using app::Money;
using app::Percent;
using app::Quantity;

const QString ChargeEntry::quantityNotPositive = QStringLiteral("Quantity should be greater than Zero!");

namespace {

// A typed amount above 0, or the refusal naming the field.
app::Parsed<Money> positive(const QString& typed, const QString& field) {
    // Parse errors pass through unchanged. A value that parses but is zero or negative gets the
    // field's own message, such as "Unit Price should be greater than Zero!".
    auto parsed = Money::parse(typed, field);
    if (parsed && !parsed->isPositive())
        return {std::nullopt, field + QStringLiteral(" should be greater than Zero!")};
    return parsed;
}

} // namespace

bool ChargeEntry::isLocked(const ChargeLine& line, int currentColumn, int column, bool openRate) const {
    if (column == DescriptionColumn)
        return true;
    // While the cursor is still on the revenue or item column, only the unit price is held back.
    if (currentColumn == RevenueColumn || currentColumn == ItemColumn)
        return column == UnitPriceColumn;
    // An open-rate line takes a typed unit price but no location; a fixed-rate line is the
    // reverse.
    if (column == (openRate ? LocationColumn : UnitPriceColumn))
        return true;
    // The amount can be edited only on doctor lines, or on any line when the site allows OPD
    // charges to change price.
    return column == AmountColumn && !line.isDoctor() && !settings_.IsAllowOPDChargeChangePrice;
}

int ChargeEntry::lastColumn(const ChargeLine& line, bool openRate) const {
    // For doctor lines, and when that client setting holds, the cursor runs on to the amount.
    // Other lines stop at the unit price when the rate is open, and at the quantity otherwise.
    if (settings_.isClient("NOVRA") || line.isDoctor())
        return AmountColumn;
    return openRate ? UnitPriceColumn : QuantityColumn;
}

void ChargeEntry::price(ChargeLine& line, const Quantity& quantity, const TimeRateRules::Moment& at) const {
    const MarkUpLine markUp{line[MarkUpSectionColumn], line[AutoMarkUpColumn] == QLatin1String("Y")};
    // Lines priced elsewhere (a package's lines) may bring their unit price only.
    const Money base =
        Money::ofCell(line[BasePriceColumn].isEmpty() ? line[UnitPriceColumn] : line[BasePriceColumn]);
    const PriceChain chain = PriceChain::decode(base, line[PriceChainColumn]);
    // A laboratory line, and a price the clerk typed, show the price before the mark-up; every other line
    // shows the price it is charged at. The amount is always quantity x the price charged.
    const bool showsBase = !line[MarkUpSectionColumn].isEmpty() || line.revenueId() == QLatin1String("LB") ||
                           line[OpenRateColumn] == QLatin1String("Y");
    // The mark-up depends on the moment passed in, so recomputeAmounts with another moment can
    // change every priced line.
    const Percent rate = PricingService::markUpOf(rules_, PricePath::Charge, markUp, at);
    const Money charged = chain.unitAt(rate);
    line[UnitPriceColumn] = money(showsBase ? chain.unitAt(Percent()) : charged);
    line[AmountColumn] = money(charged.times(quantity));
    // Repricing drops any typed amount, so the computed amount replaces it.
    line[TypedAmountColumn].clear();
    line[PriceStepsColumn] = stepsAsCharged(line[PriceStepsColumn], charged, rate);
}

QString ChargeEntry::enterQuantity(ChargeLine& line, const QString& typed, const TimeRateRules::Moment& at) const {
    // A blank quantity gets the same message as zero, not a parse error.
    if (typed.trimmed().isEmpty())
        return quantityNotPositive;
    const auto quantity = Quantity::parse(typed, QStringLiteral("Quantity"));
    if (!quantity)
        return quantity.error;
    if (!quantity->isPositive())
        return quantityNotPositive;
    line[QuantityColumn] = quantity->plain();
    // Doctor lines keep whatever amount they carry; only their quantity cell changes.
    if (!line.isDoctor())
        price(line, *quantity, at);
    return {};
}

QString ChargeEntry::enterUnitPrice(ChargeLine& line, const QString& typed, const TimeRateRules::Moment& at) const {
    const auto unit = positive(typed, QStringLiteral("Unit Price"));
    if (!unit)
        return unit.error;
    line[UnitPriceColumn] = money(*unit);
    // The typed price becomes the base, and the chain is cleared, so later repricing starts from
    // this number instead of the decoded chain.
    line[BasePriceColumn] = money(*unit);
    line[PriceChainColumn].clear();
    line[PriceStepsColumn] = QStringLiteral("typed price=") + unit->plain();
    const Quantity quantity = Quantity::ofCell(line[QuantityColumn]);
    // With no positive quantity yet, the line is priced for 1 unit.
    price(line, quantity.isPositive() ? quantity : Quantity::units(1), at);
    return {};
}

QString ChargeEntry::enterAmount(ChargeLine& line, const QString& typed) const {
    const auto amount = positive(typed, QStringLiteral("Amount"));
    if (!amount)
        return amount.error;
    line[AmountColumn] = money(*amount);
    // The Y flag keeps this amount through recomputeAmounts until a quantity or unit price is
    // typed again, because price clears it.
    line[TypedAmountColumn] = QStringLiteral("Y");
    return {};
}

void ChargeEntry::recomputeAmounts(QList<ChargeLine>& lines, const TimeRateRules::Moment& at) const {
    for (ChargeLine& line : lines) {
        // Skipped lines are doctor lines, lines with no unit price or no quantity yet, and lines
        // whose amount the clerk typed.
        if (line.isDoctor() || line[UnitPriceColumn].trimmed().isEmpty() ||
            line[QuantityColumn].trimmed().isEmpty() || line[TypedAmountColumn] == QLatin1String("Y"))
            continue;
        price(line, Quantity::ofCell(line[QuantityColumn]), at);
    }
}

Money ChargeEntry::discountOf(const ChargeLine& line, const Percent& rate) {
    if (line.isDoctor())
        return {};
    if (line[UnitPriceColumn].trimmed().isEmpty())
        return gross(line).percentOf(rate); // a line that came with its amount only
    // Otherwise the percentage is worked from the unit price cell and the quantity, not from the
    // amount cell.
    return Money::ofCell(line[UnitPriceColumn]).percentOf(rate, Quantity::ofCell(line[QuantityColumn]));
}

void ChargeEntry::applyDiscount(QList<ChargeLine>& lines, std::optional<Percent> rate) {
    // Incomplete lines keep their discount cell as it is.
    for (ChargeLine& line : lines)
        if (line.isComplete())
            line[DiscountColumn] = money(rate ? discountOf(line, *rate) : gross(line));
}

Money ChargeEntry::discountAmount(const QList<ChargeLine>& lines, std::optional<Percent> rate) {
    if (!rate)
        return {};
    Money sum;
    for (const ChargeLine& line : lines)
        if (line.isComplete())
            sum += discountOf(line, *rate);
    return sum;
}

Money ChargeEntry::total(const QList<ChargeLine>& lines, std::optional<Percent> rate) {
    Money sum;
    for (const ChargeLine& line : lines)
        if (line.isComplete())
            sum += gross(line);
    // Incomplete lines add nothing. For example, two complete lines of 100 and 200, each at
    // quantity 1, with 10% give 300 - 30 = 270.
    return sum - discountAmount(lines, rate);
}

} // namespace opd::charges
