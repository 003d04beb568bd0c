// Requests saved and committed, on a scratch database of the measured server (never on the measured
// database itself): one save of ten order lines of mixed departments, the same with the laboratory and
// X-ray charging their lines at once, and several desks saving at once, each on its own connection, counting
// transaction numbers given twice and log-book lines that went missing.
#include "Bench.h"
#include "Desks.h"

#include "app/SiteSettings.h"
#include "clinical/RequestSaving.h"
#include "db/DbError.h"


namespace opd::bench {

namespace {

constexpr int saveSamples = 30;
constexpr int savesPerDesk = 100;

const char* const departments[] = {"LB", "XR", "US", "CT", "HS"};

// directCharging: the laboratory and X-ray charge their lines at once (a billing line and the
// department's own row for each).
void fillScratch(db::Connection& c, int desks, bool directCharging = false) {
    c.insertRow(QStringLiteral("patient_data.tbHospitalInfo"),
                {{QStringLiteral("HospitalID"), QStringLiteral("BENCH")},
                 {QStringLiteral("IsLBDirectCharging"), directCharging ? 1 : 0},
                 {QStringLiteral("IsXRDirectCharging"), directCharging ? 1 : 0}});
    for (int d = 0; d < desks; ++d) {
        const QString hospNum = QStringLiteral("B%1").arg(d, 7, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES (?, 'BENCH')"),
                  {hospNum});
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {QStringLiteral("BV%1").arg(d), hospNum, QDateTime::currentDateTime()});
    }
}

clinical::RequestSave request(int desk, int lines) {
    clinical::RequestSave s;
    s.hospNum = QStringLiteral("B%1").arg(desk, 7, 10, QLatin1Char('0'));
    s.idNum = QStringLiteral("BV%1").arg(desk);
    s.doctorId = QStringLiteral("0");
    s.doctorName = QStringLiteral("DR. BENCH");
    s.employeeCode = QStringLiteral("BENCH%1").arg(desk);
    s.stationCode = QStringLiteral("OPD");
    for (int i = 0; i < lines; ++i) {
        clinical::OrderLine l;
        l[clinical::DeptColumn] = QString::fromLatin1(departments[i % std::size(departments)]);
        l[clinical::CodeColumn] = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        l[clinical::DescriptionColumn] = QStringLiteral("BENCH EXAM %1").arg(i);
        l[clinical::QtyColumn] = QStringLiteral("1");
        l[clinical::AmountColumn] = QStringLiteral("250.00");
        l[clinical::StatColumn] = QStringLiteral("N");
        l[clinical::SpecimenColumn] = QStringLiteral("0");
        l[clinical::AmPickupColumn] = QStringLiteral("0");
        s.lines << l;
    }
    return s;
}

qint64 logBookLines(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toLongLong();
}

Measurement save10(Context& context, bool directCharging) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    fillScratch(scratch->connection(), 1, directCharging);
    app::SiteSettings settings;
    settings.isAllowMultipleRequest = true; // the same lines are saved again at every sample
    clinical::RequestSaving saving(scratch->connection(), settings);
    const clinical::RequestSave in = request(0, 10);
    Measurement m;
    m.samplesMs = repeat(context.samples(saveSamples), [&] { saving.SaveRequest(in); });
    return m;
}

Measurement concurrent(Context& context) {
    const int desks = context.url.backend == db::Backend::Sqlite ? 4 : 8;
    const int saves = context.samplesOverride.value_or(savesPerDesk);
    constexpr int linesPerSave = 5;
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    fillScratch(scratch->connection(), desks);

    app::SiteSettings settings;
    settings.isAllowMultipleRequest = true;
    const DeskRun run =
        runDesks(desks, scratch->url(), [&](int which, db::Connection& own, const DeskRecord& record) {
            clinical::RequestSaving saving(own, settings);
            const clinical::RequestSave in = request(which, linesPerSave);
            for (int i = 0; i < saves; ++i) {
                qint64 number = 0;
                const double ms = timeMs([&] { number = saving.SaveRequest(in).transNum; });
                record(QString::number(number), ms);
            }
        });
    const qint64 lost = qint64(run.numbers.size()) * linesPerSave - logBookLines(scratch->connection());
    Measurement m;
    m.samplesMs = run.samplesMs;
    m.extra = run.summary(QStringLiteral("saves"), lost);
    if (!run.failures.isEmpty())
        context.note(QStringLiteral("a desk stopped: %1").arg(run.failures.first()));
    return m;
}

const Registration saveTen("orders.save10", [](Context& c) { return save10(c, false); });
const Registration saveTenDirect("orders.save10_direct", [](Context& c) { return save10(c, true); });
const Registration concurrent8("orders.concurrent8", concurrent);

} // namespace

} // namespace opd::bench
