// The request entry by code: Enter on a line holding the first two letters of an examination's name, in
// every department the nurse orders by code (laboratory, X-ray, ultrasound and the other departments, each
// in its own listing), up to the first page of the pick list: the code test, the test that some name begins
// so, and the page. The prefixes come from names spread over each department's list, one per sample.
#include "Bench.h"

#include "clinical/RequestEntry.h"
#include "components/PickListDialog.h"
#include "components/codesearch/CodeListing.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 200;

struct Lookup {
    clinical::RequestListing listing;
    QString text;
};

std::vector<Lookup> lookups(db::Connection& c) {
    std::vector<Lookup> all;
    const components::CodeListing codes(c);
    for (const char* dept :
         {"LB", "XR", "US", "CT", "HS", "NU", "PT", "PA", "AU", "WC", "LR", "NE", "EY", "MI", "MM"}) {
        const clinical::RequestListing l = clinical::RequestEntry::listingOf(QString::fromLatin1(dept));
        const auto rows = codes.list(l.listing, QString(), l.sectionId, 1000);
        for (int i = 0; i < rows.size(); i += std::max<qsizetype>(1, rows.size() / 6))
            all.push_back({l, rows[i].text(l.nameProperty).left(2)});
    }
    return all;
}

Measurement measure(Context& context) {
    db::Connection& c = context.connection;
    const std::vector<Lookup> chosen = lookups(c);
    if (chosen.empty())
        return Measurement::skip(
            QStringLiteral("the database holds no examinations (opd-admin demo writes them)"));
    const components::CodeListing codes(c);
    const int n = context.samples(defaultSamples);
    qint64 rows = 0;
    Measurement m;
    for (int i = 0; i < n; ++i) {
        const Lookup& l = chosen[size_t(i) % chosen.size()];
        m.samplesMs.push_back(timeMs([&] {
            if (!codes.find(l.listing.listing, l.text, l.listing.sectionId) &&
                codes.anyBeginsWith(l.listing.listing, l.text, l.listing.sectionId))
                rows += codes
                            .list(l.listing.listing, l.text, l.listing.sectionId,
                                  components::PickListDialog::pageSize)
                            .size();
        }));
    }
    context.note(
        QStringLiteral("%1 lookups over %2 prefixes of 15 departments, %3 rows on the first page on average")
            .arg(n)
            .arg(chosen.size())
            .arg(double(rows) / n));
    return m;
}

} // namespace

const Registration codeLookup("request.code_lookup", measure);

} // namespace opd::bench
