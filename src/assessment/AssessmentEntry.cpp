#include "AssessmentEntry.h"

#include "app/EntryLines.h"
#include "app/SiteSettings.h"

namespace opd::assessment {

charges::ChargeLine AssessmentLine::toChargeLine() const {
    charges::ChargeLine c;
    c[charges::RevenueColumn] = cells[DepartmentColumn];
    c[charges::ItemColumn] = cells[CodeColumn];
    c[charges::DescriptionColumn] = cells[ParticularColumn];
    c[charges::QuantityColumn] = cells[QuantityColumn];
    c[charges::UnitPriceColumn] = cells[PriceColumn];
    c[charges::BasePriceColumn] = cells[PriceColumn];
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
    // The assessment keeps the price before any time mark-up: the mark-up goes into the amount.
    cells[PriceColumn] =
        c[charges::BasePriceColumn].isEmpty() ? c[charges::UnitPriceColumn] : c[charges::BasePriceColumn];
    cells[AmountColumn] = c[charges::AmountColumn];
    cells[LocationColumn] = c[charges::LocationColumn];
    cells[SpecimenColumn] = c[charges::SpecimenColumn];
    cells[LabSectionColumn] = c[charges::MarkUpSectionColumn];
    cells[AutoMarkUpColumn] = c[charges::AutoMarkUpColumn];
    cells[OpenRateColumn] = c[charges::OpenRateColumn];
    const double price = app::leadingNumber(cells[PriceColumn]);
    cells[ZeroPriceColumn] = !cells[CodeColumn].trimmed().isEmpty() && !isDoctor() && price == 0
                                 ? QStringLiteral("Y")
                                 : QStringLiteral("N");
}

double AssessmentEntry::amountOf(const AssessmentLine& line, bool stat, double markUp,
                                 const charges::TimeRateRules::Moment& at) const {
    const double quantity = app::leadingNumber(line[QuantityColumn]);
    const double price = app::leadingNumber(line[PriceColumn]);
    const charges::MarkUpLine markUpLine{line[LabSectionColumn],
                                         line[AutoMarkUpColumn] == QLatin1String("Y")};
    if (rules_.assessmentMarksUp())
        return rules_.assessmentAmount(quantity, price, stat, at, markUpLine);
    if (!stat)
        return roundMoney(quantity * price);
    // The mark-up typed in the box ("Mark Up"), half the price at the site that always adds half.
    double rate = settings_.ClientName.trimmed().compare(QLatin1String("VEK"), Qt::CaseInsensitive) == 0
                      ? 0.5
                      : markUp / 100.0;
    if (line.isLaboratory()) {
        const QString section = line[LabSectionColumn].trimmed();
        const bool sectionMarksUp = section == QLatin1String("H") || section == QLatin1String("2") ||
                                    !settings_.IsAllowOPDCheckLabSection;
        if (!sectionMarksUp && line[StatColumn] != QLatin1String("Y"))
            rate = 0;
    }
    return roundMoney(quantity * price * (1.0 + rate));
}

void AssessmentEntry::recompute(QList<AssessmentLine>& lines, bool stat, double markUp,
                                const charges::TimeRateRules::Moment& at) const {
    for (AssessmentLine& line : lines) {
        if (line.code().isEmpty())
            continue;
        if (line.isDoctor()) {
            line[AmountColumn] = money(app::leadingNumber(line[AmountColumn]));
            continue;
        }
        if (line[QuantityColumn].trimmed().isEmpty())
            continue;
        line[AmountColumn] = money(amountOf(line, stat, markUp, at));
        if (rules_.assessmentMarksUp())
            line[StatColumn] = stat ? QStringLiteral("Y") : QStringLiteral("N");
    }
}

QString AssessmentEntry::applyDiscount(QList<AssessmentLine>& lines, const DiscountRateOf& rateOf) {
    QList<double> rates;
    for (const AssessmentLine& line : lines) {
        const double rate = line.hasDepartment() && rateOf ? rateOf(line) : 0;
        if (rate < 0 || rate > 100)
            return QStringLiteral("The discount rate of department %1 is %2 %, which cannot be used. Correct "
                                  "the discount rates of this discount type first.")
                .arg(line.department(), QString::number(rate));
        rates << rate;
    }
    for (int i = 0; i < lines.size(); ++i) {
        AssessmentLine& line = lines[i];
        if (!line.hasDepartment())
            continue;
        line[DiscountRateColumn] = QString::number(rates[i]) + QStringLiteral(" %");
        line[DiscountAmountColumn] = money(app::leadingNumber(line[AmountColumn]) * rates[i] / 100.0);
    }
    return {};
}

void AssessmentEntry::clearDiscount(QList<AssessmentLine>& lines) {
    for (AssessmentLine& line : lines) {
        line[DiscountRateColumn].clear();
        line[DiscountAmountColumn].clear();
    }
}

double AssessmentEntry::gross(const QList<AssessmentLine>& lines) {
    double sum = 0;
    for (const AssessmentLine& line : lines)
        if (line.hasDepartment())
            sum += app::leadingNumber(line[AmountColumn]);
    return roundMoney(sum);
}

double AssessmentEntry::discount(const QList<AssessmentLine>& lines) {
    double sum = 0;
    for (const AssessmentLine& line : lines)
        if (line.hasDepartment())
            sum += app::leadingNumber(line[DiscountAmountColumn]);
    return roundMoney(sum);
}

AssessmentLine AssessmentEntry::packageLine(const charges::PackageItem& item) {
    AssessmentLine line;
    line[DepartmentColumn] = item.revenueId;
    line[CodeColumn] = item.code;
    line[ParticularColumn] = item.description;
    line[QuantityColumn] = QString::number(item.quantity);
    line[AmountColumn] = money(item.amount);
    line[PriceColumn] = money(item.unitPrice());
    line[SpecimenColumn] = item.specimenId;
    line[LocationColumn] = item.locationId;
    line[LabSectionColumn] = item.labSectionId;
    line[PackageIdColumn] = item.packageId;
    line[ZeroPriceColumn] = QStringLiteral("N");
    line[StatColumn] = QStringLiteral("N");
    return line;
}

} // namespace opd::assessment
