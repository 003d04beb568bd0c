// A new patient and visit registered on the measured database: the counters, the master file, the visit
// and its history row, each sample in its own unit of work. All samples run inside one transaction
// that is rolled back at the end, so the measured database never keeps a row or a counter step of the
// bench, and a desk registering meanwhile only waits a moment for the counters (never gets a number
// twice). The figure leaves out the flush of a real commit.
#include "Bench.h"

#include "components/registration/RegistrationService.h"
#include "db/DbError.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 30;

Measurement registerNew(Context& context) {
    db::Connection& c = context.connection;
    const QString service =
        c.scalar(QStringLiteral("SELECT ServiceID FROM build_file.tbCoService LIMIT 1")).toString();
    if (service.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no service"));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbAdmNewLastNumber")).toInt() == 0)
        return Measurement::skip(QStringLiteral("the database holds no number counters"));
    components::RegistrationService registration(c);
    int sample = 0;
    Measurement m;
    db::TransactionGuard sandbox(c); // never committed
    try {
        m.samplesMs = repeat(context.samples(defaultSamples), [&] {
            components::PatientRecord p;
            p.lastName = QStringLiteral("BENCHMARK");
            p.firstName = QStringLiteral("SAMPLE %1").arg(++sample);
            p.sex = QStringLiteral("F");
            p.birthDate = QDate(1980, 1, 1).addDays(sample);
            components::VisitRecord v;
            v.registrationType = 2;
            v.serviceIds = {service};
            v.userId = QStringLiteral("BENCH");
            registration.registerVisit(p, v);
        });
    } catch (const std::exception& e) {
        m = Measurement::skip(QString::fromUtf8(e.what()));
    }
    return m;
}

const Registration newRegistration("register.new", registerNew);

} // namespace

} // namespace opd::bench
