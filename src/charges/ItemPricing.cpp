#include "ItemPricing.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/PatientData.h"

namespace opd::charges {

namespace {

constexpr int laboratoryListing = 18;

} // namespace

ItemRecord ItemRecord::fromListing(int listing, const QString& revenueId, const QString& descriptionColumn,
                                   const QVariantList& values, const QStringList& columns) {
    ItemRecord item;
    item.listing = listing;
    item.revenueId = revenueId.trimmed();
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString column = columns[i];
        const QVariant value = values[i];
        if (column.compare(QLatin1String("ResultCode"), Qt::CaseInsensitive) == 0)
            item.itemCode = value.toString().trimmed();
        else if (column.compare(descriptionColumn, Qt::CaseInsensitive) == 0)
            item.description = value.toString();
        else if (column.compare(QLatin1String("LabSectionID"), Qt::CaseInsensitive) == 0)
            item.labSection = value.toString().trimmed();
        else if (column.startsWith(QLatin1String("Rate"), Qt::CaseInsensitive) && !value.isNull()) {
            // Rate columns by their property names: RateA .. RateI, RateSA, RateF.
            const QString suffix = column.mid(4).toUpper();
            item.rates.insert(QStringLiteral("Rate") + suffix, value.toDouble());
        }
    }
    return item;
}

QString ItemPricing::rateProperty(const QString& rateClass) {
    static const QStringList known = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("H"),
                                      QStringLiteral("I"), QStringLiteral("SA")};
    const QString c = rateClass.trimmed().toUpper();
    return QStringLiteral("Rate") + (known.contains(c) ? c : QStringLiteral("A"));
}

PricedItem ItemPricing::price(const ItemRecord& item, const VisitPricing& visit,
                              const TimeRateRules::Moment& at) const {
    db::Connection& c = connection_;
    PricedItem p;
    const QString property = rateProperty(visit.rateClass);
    p.hasRate = item.rates.contains(property);
    double price = item.rates.value(property, 0);
    p.patientCard = db::billing::IsPatientCardItem(c, item.revenueId, item.itemCode);

    if (settings_.isAllowTamblor && visit.tamblor) {
        const auto rows = db::patient_data::spOPD_Get_RateF(c, item.revenueId, item.itemCode);
        price = rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("RateF"));
    }
    if (visit.specializedCompany) {
        const auto rows =
            db::build_file::spBuild_GetItemRate(c, visit.accountNumber, item.revenueId, item.itemCode);
        const double companyRate = rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("RateA"));
        if (companyRate != 0)
            price = companyRate;
    }

    // The time mark-up: other lines show the marked-up price; a laboratory line keeps its base and
    // brings its section and automatic flag for the amount.
    p.basePrice = TimeRateRules::roundMoney(price);
    if (item.listing == laboratoryListing)
        p.markUp = markUpLineOf(c, QStringLiteral("LB"), item.itemCode);
    if (rules_.chargeEntryMarksUp() && item.listing != laboratoryListing)
        price = rules_.ComputeMarkUpPrice(price, at, MarkUpLine{});

    if (settings_.isAllowOPDAssessmentCompanyRate &&
        !db::patient_data::spAOPD_CheckLearCompany(c, visit.idNum, visit.hospNum).isEmpty())
        price = item.rates.value(QStringLiteral("RateF"), 0);
    if (!visit.accountNumber.trimmed().isEmpty() &&
        !db::patient_data::spAOPD_CheckVAAccount(c, visit.accountNumber).isEmpty()) {
        const auto rows = db::patient_data::spAOPD_GetVARate(c, visit.accountNumber, item.revenueId,
                                                             item.itemCode, QString());
        price = rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("VARate"));
    }
    if (settings_.IsAllowCheckIfInternational &&
        !db::patient_data::sp_AOPD_CheckIfInternational(c, visit.idNum).isEmpty())
        price *= 1.1;
    p.unitPrice = TimeRateRules::roundMoney(price);
    return p;
}

} // namespace opd::charges
