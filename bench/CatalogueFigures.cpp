// Figures of the price lists that charge entry looks items up in: an examination or a medicine found by
// its code, and the first page of the pick list for the first two letters of a name, over the whole
// catalogue of examinations and services and over the pharmacy's items. The codes and names come from
// items spread over the lists, one per sample.
#include "Bench.h"

#include "app/SiteSettings.h"
#include "charges/PricingService.h"
#include "charges/StockPricing.h"
#include "db/ResultSet.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/Inventory.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 50;
constexpr int pageRows = 20;

struct Sample {
    int listing = 0; // 0: a medicine or supply
    QString code;
    QString name;
};

// Every step-th examination of the catalogue and every step-th pharmacy item.
std::vector<Sample> samples(db::Connection& c, int count, const QString& pharmacy) {
    std::vector<Sample> all;
    for (const db::catalogue::ExamTable& t : db::catalogue::examTables) {
        const auto rows =
            c.query(QStringLiteral("SELECT %1 AS Code, %2 AS Name FROM build_file.%3 ORDER BY %1")
                        .arg(QLatin1String(t.idColumn), QLatin1String(t.nameColumn), QLatin1String(t.table)));
        for (const auto row : rows)
            all.push_back({t.listing, row.text(QStringLiteral("Code")), row.text(QStringLiteral("Name"))});
    }
    const auto stock =
        c.query(QStringLiteral("SELECT m.ItemID, m.ItemName FROM inventory.tbInvMaster m JOIN"
                               " inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ?"
                               " ORDER BY m.ItemID"),
                {pharmacy});
    const size_t exams = all.size();
    for (const auto row : stock)
        all.push_back({0, row.text(QStringLiteral("ItemID")), row.text(QStringLiteral("ItemName"))});
    std::vector<Sample> chosen;
    if (all.empty() || exams == 0 || exams == all.size())
        return chosen;
    // Half examinations, half stock items.
    for (int i = 0; i < count; ++i) {
        const size_t index = i % 2 == 0 ? exams * size_t(i) / size_t(count)
                                        : exams + (all.size() - exams) * size_t(i) / size_t(count);
        chosen.push_back(all[index]);
    }
    return chosen;
}

QString pharmacyLocation(db::Connection& c) {
    const auto rows =
        c.query(QStringLiteral("SELECT LocationID FROM build_file.tbCoRevenueCode WHERE RevenueID = 'PH'"));
    return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("LocationID"));
}

// Every pricing rule on, so that a priced lookup reads all it may read.
app::SiteSettings allRulesOn() {
    app::SiteSettings s;
    s.isAllowNewOPStatRate = s.isPostChargeMarkUp = s.isAllowAfterFivePMRate = s.isAllowAfterSixPMRate = true;
    s.isAllowWeekendRate = s.isAllowAfterFiveAllRevenues = s.isAllowTamblor = true;
    s.isAllowOPDAssessmentCompanyRate = s.IsAllowCheckIfInternational = s.AllowZeroOnHand = true;
    return s;
}

// A visit that every account check is asked about (Tamblor, a company, VA, international), as a priced
// lookup of a real visit would ask.
charges::VisitPricing benchVisit() {
    charges::VisitPricing visit;
    visit.tamblor = true;
    visit.idNum = QStringLiteral("BENCH");
    visit.accountNumber = QStringLiteral("BENCH");
    return visit;
}

// The description column of a listing's records.
QString descriptionOf(int listing) {
    const db::catalogue::ExamTable* t = db::catalogue::examTable(listing);
    return t ? QString::fromLatin1(t->nameColumn) : QString();
}

Measurement measure(Context& context, bool byName, bool priced) {
    db::Connection& c = context.connection;
    const int n = context.samples(defaultSamples);
    const QString pharmacy = pharmacyLocation(c);
    const std::vector<Sample> chosen = samples(c, n, pharmacy);
    if (chosen.empty())
        return Measurement::skip(
            QStringLiteral("the database holds no price lists (opd-admin demo writes them)"));
    const app::SiteSettings settings = allRulesOn();
    const charges::TimeRateRules rules(settings, charges::TimeRateRules::databaseSources(c));
    const charges::PricingService pricing(c, settings, rules);
    const charges::StockPricing stock(c, settings);
    const charges::VisitPricing visit = benchVisit();
    Measurement m;
    qint64 rows = 0;
    for (int i = 0; i < n; ++i) {
        const Sample& s = chosen[size_t(i) % chosen.size()];
        m.samplesMs.push_back(timeMs([&] {
            db::ResultSet found;
            if (byName) {
                const QString prefix = s.name.left(2);
                found = s.listing == 0 ? db::inventory::ShowList(c, prefix, pharmacy, {}, false, pageRows)
                                       : db::build_file::global_SearchCatalogue(c, prefix, pageRows);
            } else {
                found = s.listing == 0 ? db::inventory::SearchDrug(c, s.code, pharmacy)
                                       : db::build_file::global_FindExam(c, s.listing, s.code, {});
            }
            rows += found.size();
            if (!priced || found.isEmpty())
                return;
            // The first row is the one the clerk takes; it is priced as charge entry prices it.
            if (s.listing == 0) {
                if (const auto item = stock.find(s.code, pharmacy)) {
                    (void)pricing.stockQuote(item->code, item->sellingPriceOut, QStringLiteral("SellingPriceOut"),
                                             visit, item->location);
                    (void)stock.refusalAtPick(*item);
                }
            } else if (!byName) {
                const auto record = charges::ItemRecord::fromListing(s.listing, {}, descriptionOf(s.listing),
                                                                     found.values(0), found.columns());
                (void)pricing.quote(record, visit, charges::PricePath::Charge, rules.moment());
            } else {
                const auto record = charges::ItemRecord::fromListing(
                    0, found.first().text(QStringLiteral("RevenueID")), QStringLiteral("Description"),
                    found.values(0), found.columns());
                (void)pricing.quote(record, visit, charges::PricePath::Charge, rules.moment());
            }
        }));
    }
    context.note(QStringLiteral("%1 items looked up, %2 rows found on average").arg(n).arg(double(rows) / n));
    return m;
}

// An examination by its code in its listing, or a medicine or supply by its code at the pharmacy.
Registration byCode("catalogue.lookup_code", [](Context& context) { return measure(context, false, false); });
// The first page of the pick list for the first two letters of an item's name.
Registration byName("catalogue.lookup_name2", [](Context& context) { return measure(context, true, false); });
// The same, with the item priced as charge entry prices it, every rule on (the clock, holidays, rates,
// company, VA and international checks).
Registration pricedByCode("price.lookup_code",
                          [](Context& context) { return measure(context, false, true); });
Registration pricedByName("price.lookup_name", [](Context& context) { return measure(context, true, true); });

// Why an examination costs what it does, as opd-admin price and the price tooltips show it: found by its
// department and code, priced on the charge path with every rule on, its steps written out.
Registration explained("price.explain", [](Context& context) {
    db::Connection& c = context.connection;
    const int n = context.samples(defaultSamples);
    std::vector<Sample> exams;
    for (const Sample& s : samples(c, n * 2, pharmacyLocation(c))) {
        const db::catalogue::ExamTable* t = db::catalogue::examTable(s.listing);
        if (t && *t->revenueId)
            exams.push_back(s);
    }
    if (exams.empty())
        return Measurement::skip(QStringLiteral("the database holds no price lists (opd-admin demo writes them)"));
    const app::SiteSettings settings = allRulesOn();
    const charges::TimeRateRules rules(settings, charges::TimeRateRules::databaseSources(c));
    const charges::PricingService pricing(c, settings, rules);
    const charges::VisitPricing visit = benchVisit();
    Measurement m;
    qint64 steps = 0;
    for (int i = 0; i < n; ++i) {
        const Sample& s = exams[size_t(i) % exams.size()];
        const QString dept = QString::fromLatin1(db::catalogue::examTable(s.listing)->revenueId);
        m.samplesMs.push_back(timeMs([&] {
            if (const auto quote = pricing.quote(dept, s.code, visit, charges::PricePath::Charge, rules.moment()))
                steps += quote->explanation().size();
        }));
    }
    context.note(QStringLiteral("%1 examinations explained, %2 steps on average").arg(n).arg(double(steps) / n));
    return m;
});

} // namespace

} // namespace opd::bench
