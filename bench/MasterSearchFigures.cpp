// Figures of the master patient search: one search as the screen sends it (through the module's fixed
// command) and read completely, for each way the clerk searches. The values come from patients spread
// over the whole master file, one per sample, so that common and rare names both count.
#include "Bench.h"

#include "components/mastersearch/MasterSearchCriteria.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "db/ResultSet.h"

#include <functional>

namespace opd::bench {

namespace {

using components::MasterSearchEntries;

constexpr int defaultSamples = 30;

struct SamplePatient {
    QString hospNum;
    QString last;
    QString first;
    QString middle;
    QDate born;
};

std::vector<SamplePatient> samplePatients(db::Connection& c, int count) {
    const qint64 total = c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toLongLong();
    std::vector<SamplePatient> patients;
    for (int i = 0; i < count && total > 0; ++i) {
        const qint64 offset = total * i / count;
        const db::ResultSet rows =
            c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate"
                                   " FROM patient_data.tbMaster ORDER BY HospNum LIMIT 1 OFFSET ?"),
                    {offset});
        if (rows.isEmpty())
            continue;
        const auto row = rows.first();
        patients.push_back({row.text(QStringLiteral("HospNum")), row.text(QStringLiteral("LastName")),
                            row.text(QStringLiteral("FirstName")), row.text(QStringLiteral("MiddleName")),
                            row.date(QStringLiteral("BirthDate"))});
    }
    return patients;
}

Measurement measure(Context& context,
                    const std::function<MasterSearchEntries(const SamplePatient&)>& entriesFor) {
    const int n = context.samples(defaultSamples);
    const std::vector<SamplePatient> patients = samplePatients(context.connection, n);
    if (patients.empty())
        return Measurement::skip(QStringLiteral("the database holds no patient"));
    components::clsPatientSearch search;
    search.InitConnection(&context.connection);
    // Once beforehand, so that the samples measure a workstation that has searched before.
    search.ExecuteCommand(masterSearchFor(entriesFor(patients.front())));

    Measurement m;
    qint64 rows = 0;
    for (int i = 0; i < n; ++i) {
        const auto command = masterSearchFor(entriesFor(patients[static_cast<size_t>(i) % patients.size()]));
        m.samplesMs.push_back(timeMs([&] { rows += search.ExecuteCommand(command).size(); }));
    }
    context.note(QStringLiteral("%1 patients searched for, %2 rows found on average")
                     .arg(patients.size())
                     .arg(rows / n));
    return m;
}

Registration figure(const char* name, std::function<MasterSearchEntries(const SamplePatient&)> entriesFor) {
    return Registration(name, [entriesFor](Context& context) { return measure(context, entriesFor); });
}

// The whole last name, as the clerk types it first.
Registration lastName = figure("mastersearch.lastname", [](const SamplePatient& p) {
    MasterSearchEntries e;
    e.lastName = p.last;
    return e;
});

Registration fullName = figure("mastersearch.fullname", [](const SamplePatient& p) {
    MasterSearchEntries e;
    e.lastName = p.last;
    e.firstName = p.first;
    e.middleName = p.middle;
    return e;
});

Registration hospNum = figure("mastersearch.hospnum", [](const SamplePatient& p) {
    MasterSearchEntries e;
    e.mode = MasterSearchEntries::Mode::Number;
    e.hospNum = p.hospNum;
    return e;
});

// Year, month and day of birth, on the birth-date tab.
Registration birthDate = figure("mastersearch.birthdate", [](const SamplePatient& p) {
    MasterSearchEntries e;
    e.birthYear = QString::number(p.born.year());
    e.birthMonth = QString::number(p.born.month());
    e.birthDay = QString::number(p.born.day());
    return e;
});

} // namespace

} // namespace opd::bench
