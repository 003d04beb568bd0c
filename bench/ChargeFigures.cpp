// Figures of the charge entry window: one line keyed by its code, as the clerk's Enter on the item code
// and on the quantity run it — the item found through the code search or the pharmacy's stock, priced
// with every rule on, its quantity taken, every line's amount recomputed and the slip totalled.
#include "Bench.h"

#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "charges/ChargeEntry.h"
#include "charges/ItemLookup.h"
#include "charges/ui/ChargePickers.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"
#include "db/ResultSet.h"
#include "db/procs/Catalogue.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 50;
constexpr int slipLines = 8; // lines already on the slip when the measured one is keyed

struct Keyed {
    QString revenueId;
    QString code;
};

// Items of the departments the desk charges most, spread over their lists, and medicines of the pharmacy.
std::vector<Keyed> items(db::Connection& c, int count) {
    std::vector<Keyed> all;
    for (const char* revenue : {"LB", "XR", "US", "CT", "HS"}) {
        const db::catalogue::ExamTable* t =
            db::catalogue::examTableOfDepartment(QString::fromLatin1(revenue));
        const auto rows =
            c.query(QStringLiteral("SELECT %1 AS Code FROM build_file.%2 WHERE Status = 'A' ORDER BY %1")
                        .arg(QLatin1String(t->idColumn), QLatin1String(t->table)));
        for (int i = 0; i < rows.size(); i += 7)
            all.push_back({QString::fromLatin1(revenue), rows.row(i).text(QStringLiteral("Code"))});
    }
    const auto stock =
        c.query(QStringLiteral("SELECT i.ItemID FROM inventory.tbinvent i JOIN build_file.tbCoRevenueCode r"
                               " ON r.RevenueID = 'PH' AND r.LocationID = i.LocationID"
                               " WHERE i.OnHand > 10 ORDER BY i.ItemID"));
    for (int i = 0; i < stock.size(); i += 97)
        all.push_back({QStringLiteral("PH"), stock.row(i).text(QStringLiteral("ItemID"))});
    // Spread over the lists, each item once (a slip never holds the same item twice).
    std::vector<Keyed> chosen;
    for (size_t i = 0; i < all.size() && int(chosen.size()) < count; ++i)
        chosen.push_back(all[(i * 7919) % all.size()]);
    return chosen;
}

// Nothing is asked: the measured keys are codes, which the lists take without showing themselves.
class SilentMessages : public app::Messages {
  public:
    Answer show(const Message&) override { return Answer::Ok; }
};

Measurement keyLine(Context& context) {
    db::Connection& c = context.connection;
    const int n = context.samples(defaultSamples);
    const std::vector<Keyed> chosen = items(c, n + slipLines);
    if (chosen.size() < size_t(slipLines) + 1)
        return Measurement::skip(
            QStringLiteral("the database holds no price lists (opd-admin demo writes them)"));

    app::SiteSettings settings;
    settings.isAllowNewOPStatRate = settings.isPostChargeMarkUp = settings.isAllowAfterFivePMRate = true;
    settings.isAllowAfterSixPMRate = settings.isAllowWeekendRate = settings.isAllowAfterFiveAllRevenues =
        true;
    settings.isAllowTamblor = settings.isAllowOPDAssessmentCompanyRate = true;
    settings.IsAllowCheckIfInternational = settings.AllowZeroOnHand = true;
    const charges::TimeRateRules rules(settings, charges::TimeRateRules::databaseSources(c));
    const charges::ChargeEntry entry(settings, rules);
    components::clsCodeSearch itemSearch;
    components::clsCodeSearch doctorSearch;
    components::clsListDrugs drugList;
    itemSearch.InitConnection(&c);
    doctorSearch.InitConnection(&c);
    drugList.InitConnection(&c);
    charges::ChargePickers pickers(c, itemSearch, doctorSearch, drugList);
    SilentMessages messages;
    charges::ItemLookup lookup(c, settings, rules, messages, pickers);
    charges::VisitPricing visit;
    visit.idNum = QStringLiteral("BENCH");
    visit.accountNumber = QStringLiteral("BENCH");
    visit.tamblor = true;

    // A slip of earlier lines, keyed once before measuring.
    QList<charges::ChargeLine> slip;
    const auto keyOne = [&](const Keyed& k) {
        charges::ChargeLine line;
        line[charges::RevenueColumn] = k.revenueId;
        slip.append(line);
        const int current = int(slip.size()) - 1;
        const auto at = rules.moment();
        const auto outcome = lookup.lookUp(slip, current, k.code, visit, at);
        if (outcome.result == charges::LookupOutcome::Result::Filled)
            (void)entry.enterQuantity(slip[current], QStringLiteral("1"), at);
        entry.recomputeAmounts(slip, at);
        (void)charges::ChargeEntry::total(slip, std::nullopt);
        return outcome.result == charges::LookupOutcome::Result::Filled;
    };
    for (int i = 0; i < slipLines; ++i)
        keyOne(chosen[size_t(i)]);

    Measurement m;
    int filled = 0;
    for (int i = 0; i < n; ++i) {
        const Keyed& k = chosen[size_t(slipLines) + size_t(i) % (chosen.size() - size_t(slipLines))];
        m.samplesMs.push_back(timeMs([&] { filled += keyOne(k) ? 1 : 0; }));
        slip.removeLast();
    }
    context.note(
        QStringLiteral("%1 lines keyed on a slip of %2, %3 filled").arg(n).arg(slipLines).arg(filled));
    return m;
}

// One charge line keyed by its code: lookup, price, mark-up, quantity, amounts and total.
Registration keyLineFigure("charge.key_line", keyLine);

} // namespace

} // namespace opd::bench
