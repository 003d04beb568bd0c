#include "ChargeEntry.h"

#include "app/EntryLines.h"
#include "app/SiteSettings.h"

namespace opd::charges {

const QString ChargeEntry::quantityNotPositive = QStringLiteral("Quantity should be greater than Zero!");

namespace {

double numberIn(const ChargeLine& line, int column) {
    return app::leadingNumber(line[column]);
}

bool isClient(const app::SiteSettings& settings, const char* client) {
    return settings.ClientName.trimmed().compare(QLatin1String(client), Qt::CaseInsensitive) == 0;
}

double gross(const ChargeLine& line) {
    return numberIn(line, AmountColumn);
}

double discountOf(const ChargeLine& line, double rate) {
    return TimeRateRules::roundMoney(gross(line) * rate / 100.0);
}

} // namespace

bool ChargeEntry::isLocked(const ChargeLine& line, int currentColumn, int column, bool openRate) const {
    if (column == DescriptionColumn)
        return true;
    if (currentColumn == RevenueColumn || currentColumn == ItemColumn)
        return column == UnitPriceColumn;
    if (column == (openRate ? LocationColumn : UnitPriceColumn))
        return true;
    return column == AmountColumn && !line.isDoctor() && !settings_.IsAllowOPDChargeChangePrice;
}

int ChargeEntry::lastColumn(const ChargeLine& line, bool openRate) const {
    if (isClient(settings_, "NOVRA") || line.isDoctor())
        return AmountColumn;
    return openRate ? UnitPriceColumn : QuantityColumn;
}

void ChargeEntry::price(ChargeLine& line, double quantity, const TimeRateRules::Moment& at) const {
    const MarkUpLine markUp{line[MarkUpSectionColumn], line[AutoMarkUpColumn] == QLatin1String("Y")};
    // Lines priced elsewhere (a package's lines) may bring their unit price only.
    const double base = numberIn(line, line[BasePriceColumn].isEmpty() ? UnitPriceColumn : BasePriceColumn);
    line[AmountColumn] = money(rules_.chargeAmount(TimeRateRules::roundMoney(quantity), base, at, markUp));
    line[TypedAmountColumn].clear();
}

QString ChargeEntry::enterQuantity(ChargeLine& line, const QString& typed,
                                   const TimeRateRules::Moment& at) const {
    const double quantity = app::leadingNumber(typed);
    if (quantity <= 0)
        return quantityNotPositive;
    line[QuantityColumn] = typed.trimmed();
    if (!line.isDoctor())
        price(line, quantity, at);
    return {};
}

void ChargeEntry::enterUnitPrice(ChargeLine& line, const QString& typed,
                                 const TimeRateRules::Moment& at) const {
    const double unit = TimeRateRules::roundMoney(app::leadingNumber(typed));
    line[UnitPriceColumn] = money(unit);
    line[BasePriceColumn] = money(unit);
    price(line, numberIn(line, QuantityColumn), at);
}

void ChargeEntry::enterAmount(ChargeLine& line, const QString& typed) const {
    line[AmountColumn] = money(TimeRateRules::roundMoney(app::leadingNumber(typed)));
    line[TypedAmountColumn] = QStringLiteral("Y");
}

void ChargeEntry::recomputeAmounts(QList<ChargeLine>& lines, const TimeRateRules::Moment& at) const {
    for (ChargeLine& line : lines) {
        if (line.isDoctor() || line[UnitPriceColumn].trimmed().isEmpty() ||
            line[QuantityColumn].trimmed().isEmpty() || line[TypedAmountColumn] == QLatin1String("Y"))
            continue;
        price(line, numberIn(line, QuantityColumn), at);
    }
}

void ChargeEntry::applyDiscount(QList<ChargeLine>& lines, std::optional<double> rate) {
    for (ChargeLine& line : lines)
        if (line.isComplete())
            line[DiscountColumn] = money(rate ? discountOf(line, *rate) : gross(line));
}

double ChargeEntry::discountAmount(const QList<ChargeLine>& lines, std::optional<double> rate) {
    if (!rate)
        return 0;
    double sum = 0;
    for (const ChargeLine& line : lines)
        if (line.isComplete())
            sum += discountOf(line, *rate);
    return TimeRateRules::roundMoney(sum);
}

double ChargeEntry::total(const QList<ChargeLine>& lines, std::optional<double> rate) {
    double sum = 0;
    for (const ChargeLine& line : lines)
        if (line.isComplete())
            sum += gross(line);
    return TimeRateRules::roundMoney(sum - discountAmount(lines, rate));
}

} // namespace opd::charges
