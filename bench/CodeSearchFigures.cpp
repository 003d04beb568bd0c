// Figures of the code search's pick lists as a clerk opens them: the first page of a list for the first
// two letters of a name, in every list the code search keeps (departments' items, doctors, services,
// addresses, civil statuses, dosages), and the first page of the pharmacy's drug list.
#include "Bench.h"

#include "components/codesearch/CodeListing.h"
#include "components/drugs/clsListDrugs.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 150;
constexpr int page = 100; // rows the pick lists ask for at a time (PickListDialog::pageSize)

struct Opening {
    int kind; // -1: the pharmacy's drug list
    QString text;
};

// Two letters of a name of each list, taken from names spread over the list, and no letter at all.
std::vector<Opening> openings(db::Connection& c, const QString& pharmacy) {
    std::vector<Opening> all;
    const components::CodeListing listing(c);
    for (const components::CodeKind& k : components::CodeListing::kinds()) {
        const auto rows = listing.list(k.number, QString(), QString(), 1000);
        all.push_back({k.number, QString()}); // the whole list: a full first page
        for (int i = 0; i < rows.size(); i += std::max<qsizetype>(1, rows.size() / 8))
            all.push_back({k.number, rows[i].text(k.nameProperty).left(2)});
    }
    const auto drugs =
        components::clsListDrugs::rows(c, {QString(), pharmacy, QString(), false, false}, 1000);
    all.push_back({-1, QString()});
    for (int i = 0; i < drugs.size(); i += std::max(1, drugs.size() / 8))
        all.push_back({-1, drugs.row(i).text(QStringLiteral("DrugName")).left(2)});
    return all;
}

Measurement measure(Context& context) {
    db::Connection& c = context.connection;
    const auto location =
        c.query(QStringLiteral("SELECT LocationID FROM build_file.tbCoRevenueCode WHERE RevenueID = 'PH'"));
    const QString pharmacy =
        location.isEmpty() ? QString() : location.first().text(QStringLiteral("LocationID"));
    const std::vector<Opening> chosen = openings(c, pharmacy);
    if (components::CodeListing(c).list(18, QString(), QString(), 1).isEmpty())
        return Measurement::skip(
            QStringLiteral("the database holds no code lists (opd-admin demo writes them)"));
    const components::CodeListing listing(c);
    const int n = context.samples(defaultSamples);
    Measurement m;
    qint64 rows = 0;
    for (int i = 0; i < n; ++i) {
        const Opening& o = chosen[size_t(i) * chosen.size() / size_t(n) % chosen.size()];
        m.samplesMs.push_back(timeMs([&] {
            // What SearchListing does before the list opens, then the list's first page.
            if (o.kind < 0) {
                const components::DrugListRequest r{o.text, pharmacy, QString(), false, false};
                if (!components::clsListDrugs::rows(c, r, 1).isEmpty())
                    rows += components::clsListDrugs::rows(c, r, page).size();
            } else if (!listing.find(o.kind, o.text) && listing.anyBeginsWith(o.kind, o.text)) {
                rows += listing.list(o.kind, o.text, QString(), page).size();
            }
        }));
    }
    context.note(QStringLiteral("%1 lists opened over %2 kinds, %3 rows on the first page on average")
                     .arg(n)
                     .arg(components::CodeListing::kinds().size() + 1)
                     .arg(double(rows) / n));
    return m;
}

} // namespace

// The first page of a code search or drug list for the first two letters of a name.
Registration firstPage("codesearch.first_page", [](Context& context) { return measure(context); });

} // namespace opd::bench
