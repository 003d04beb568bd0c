// Figures of the out-patient list: the listing (query and filling the list's model) for each kind of
// search. Each sample takes the next of a few search values found in the data, so that a figure shows
// the spread between common and rare values, and the database sees changing parameters of one
// prepared statement, as a workstation does. The bare figure is the same statement alone, read into
// a result without the model, measured between the samples. The note line adds the first search of
// each value on a new screen.
#include "Bench.h"

#include "db/ResultSet.h"
#include "registry/OutPatientListModel.h"
#include "registry/OutPatientListing.h"

#include <functional>

namespace opd::bench {

namespace {

using registry::OutPatientFilter;
using registry::OutPatientListing;

constexpr int defaultSamples = 30;
// Both halves of the list: the heavier case, when the site lists emergency-room visits too.
constexpr bool withEmergencyRoom = true;

QStringList texts(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    QStringList list;
    for (const auto row : c.query(sql, params))
        list << db::ResultSet::toText(row.at(0));
    return list;
}

Measurement measure(Context& context, const std::vector<OutPatientFilter>& filters) {
    if (filters.empty())
        return Measurement::skip(QStringLiteral("the database holds no value to search for"));
    db::Connection& c = context.connection;
    registry::OutPatientListModel model;
    const int n = context.samples(defaultSamples);

    // Each value once beforehand, so that the samples measure a workstation that has listed before.
    OutPatientListing listing(c);
    for (const auto& filter : filters)
        model.load(listing.list(filter, withEmergencyRoom));

    // A value searched for the first time on a screen.
    std::vector<double> firstSamples;
    for (int i = 0; i < n; ++i) {
        OutPatientListing fresh(c);
        const OutPatientFilter& filter = filters[static_cast<size_t>(i) % filters.size()];
        firstSamples.push_back(timeMs([&] { model.load(fresh.list(filter, withEmergencyRoom)); }));
    }

    Measurement m;
    std::vector<double> bareSamples;
    qint64 rows = 0;
    for (int i = 0; i < n; ++i) {
        const OutPatientFilter& filter = filters[static_cast<size_t>(i) % filters.size()];
        m.samplesMs.push_back(timeMs([&] {
            model.load(listing.list(filter, withEmergencyRoom));
            model.setColourIncompleteVitalSigns(true);
        }));
        rows += model.rowCount();
        if (filter.revoked) {
            bareSamples.push_back(timeMs([&] { listing.list(filter, withEmergencyRoom); }));
            continue;
        }
        const auto s = OutPatientListing::statement(c.dialect(), filter, withEmergencyRoom,
                                                    OutPatientListing::chooseAccess(filter));
        bareSamples.push_back(timeMs([&] { c.query(s.sql, s.params); }));
    }
    m.bareMs = median(bareSamples);
    context.note(
        QStringLiteral("%1 search values, %2 rows on average; bare p95 %3 ms; first search of a value:"
                       " median %4 ms, p95 %5 ms")
            .arg(filters.size())
            .arg(n ? rows / n : 0)
            .arg(percentile(bareSamples, 95), 0, 'f', 2)
            .arg(median(firstSamples), 0, 'f', 2)
            .arg(percentile(firstSamples, 95), 0, 'f', 2));
    return m;
}

// Figures that search by values taken from the data.
Registration figure(const char* name, std::function<std::vector<OutPatientFilter>(db::Connection&)> filters) {
    return Registration(
        name, [filters](Context& context) { return measure(context, filters(context.connection)); });
}

// Patients and visits of the newest active visits, where card, number and admission searches start.
const QString newestActive = QStringLiteral(
    "SELECT %1 FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"
    " WHERE o.DcrDate IS NULL AND o.OPDStatus <> 'R' AND %2 ORDER BY o.AdmDate DESC LIMIT 10");

Registration active =
    figure("list.active", [](db::Connection&) { return std::vector<OutPatientFilter>{{}}; });

Registration lastName = figure("list.lastname", [](db::Connection&) {
    // Common and rare surnames, a surname with a blank and one with Ñ, and a short prefix.
    std::vector<OutPatientFilter> filters;
    for (const char* prefix : {"SANTOS", "DELA CRUZ", "PE\u00D1A", "GATCHALIAN", "VILLA", "SIAZON", "MAG"}) {
        OutPatientFilter f;
        f.lastName = QString::fromUtf8(prefix);
        filters.push_back(f);
    }
    return filters;
});

Registration card = figure("list.card", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    for (const QString& number : texts(c, newestActive.arg(QStringLiteral("m.CardNumber"),
                                                           QStringLiteral("m.CardNumber IS NOT NULL")))) {
        OutPatientFilter f;
        f.lastName = number;
        filters.push_back(f);
    }
    return filters;
});

Registration hospNum = figure("list.hospnum", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    for (const QString& number :
         texts(c, newestActive.arg(QStringLiteral("o.HospNum"), QStringLiteral("1 = 1")))) {
        OutPatientFilter f;
        f.hospNum = number;
        filters.push_back(f);
    }
    return filters;
});

Registration idNum = figure("list.idnum", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    for (const QString& number :
         texts(c, newestActive.arg(QStringLiteral("o.IDNum"), QStringLiteral("1 = 1")))) {
        OutPatientFilter f;
        f.idNum = number;
        filters.push_back(f);
    }
    return filters;
});

Registration locale = figure("list.locale", [](db::Connection& c) {
    // Every locale of the drop-down, from the most to the least common.
    std::vector<OutPatientFilter> filters;
    for (const QString& zip :
         texts(c, QStringLiteral("SELECT ZipCode FROM patient_data.tbMaster"
                                 " WHERE ZipCode IS NOT NULL GROUP BY ZipCode ORDER BY COUNT(*) DESC"))) {
        OutPatientFilter f;
        f.zipCode = zip;
        filters.push_back(f);
    }
    return filters;
});

Registration service = figure("list.service", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    for (const QString& id :
         texts(c, QStringLiteral("SELECT ServiceID FROM build_file.tbCoService ORDER BY ServiceID"))) {
        OutPatientFilter f;
        f.serviceId = id;
        filters.push_back(f);
    }
    return filters;
});

// The days before the newest visit's.
QDate newestDay(db::Connection& c) {
    return db::ResultSet::toDateTime(
               c.scalar(QStringLiteral("SELECT MAX(AdmDate) FROM patient_data.tbOutPatient")))
        .date();
}

Registration dischargedDay = figure("list.discharged_day", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    const QDate newest = newestDay(c);
    for (int back = 1; newest.isValid() && back <= 10; ++back) {
        OutPatientFilter f;
        f.discharged = true;
        f.sortByDate = true;
        f.startDate = newest.addDays(-back);
        filters.push_back(f);
    }
    return filters;
});

Registration dischargedPeriod = figure("list.discharged_period", [](db::Connection& c) {
    std::vector<OutPatientFilter> filters;
    const QDate newest = newestDay(c);
    for (int back = 1; newest.isValid() && back <= 6; ++back) {
        const QDate first = QDate(newest.year(), newest.month(), 1).addMonths(-back);
        OutPatientFilter f;
        f.discharged = true;
        f.sortByDate = true;
        f.byPeriod = true;
        f.startDate = first;
        f.endDate = first.addMonths(1).addDays(-1);
        filters.push_back(f);
    }
    return filters;
});

Registration revoked = figure("list.revoked", [](db::Connection&) {
    std::vector<OutPatientFilter> filters;
    for (const char* prefix : {"", "SANTOS", "DELA"}) {
        OutPatientFilter f;
        f.revoked = true;
        f.lastName = QString::fromUtf8(prefix);
        filters.push_back(f);
    }
    return filters;
});

} // namespace

} // namespace opd::bench
