// A new patient and visit registered on the measured database, with real commits: the counters, the
// master file, the visit and its history row in one transaction. What each sample wrote is removed
// again afterwards (not timed), so the database is left as it was.
#include "Bench.h"

#include "components/registration/RegistrationService.h"
#include "db/DbError.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 30;

Measurement registerNew(Context& context) {
    db::Connection& c = context.connection;
    const QString service = c.scalar(QStringLiteral("SELECT ServiceID FROM build_file.tbCoService LIMIT 1")).toString();
    if (service.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no service"));
    const auto counters = c.query(QStringLiteral("SELECT HospNum, OPDIDNum FROM patient_data.tbAdmNewLastNumber"));
    if (counters.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no number counters"));
    components::RegistrationService registration(c);
    QStringList hospNums, idNums;
    int sample = 0;
    Measurement m;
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
            const auto result = registration.registerVisit(p, v);
            hospNums << result.hospNum;
            idNums << result.idNum;
        });
    } catch (const std::exception& e) {
        m = Measurement::skip(QString::fromUtf8(e.what()));
    }
    // Leave the database as it was: the rows and the counters.
    db::TransactionGuard cleanup(c);
    for (const QString& id : idNums) {
        c.execute(QStringLiteral("DELETE FROM patient_data.tbOutPatientHistory WHERE IDNum = ?"), {id});
        c.execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = ?"), {id});
    }
    for (const QString& hosp : hospNums) {
        c.execute(QStringLiteral("DELETE FROM patient_data.tbMaster2 WHERE HospNum = ?"), {hosp});
        c.execute(QStringLiteral("DELETE FROM patient_data.tbMaster WHERE HospNum = ?"), {hosp});
    }
    c.execute(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = ?, OPDIDNum = ? WHERE CounterID = 1"),
              {counters.first().integer(QStringLiteral("HospNum")), counters.first().integer(QStringLiteral("OPDIDNum"))});
    cleanup.commit();
    return m;
}

const Registration newRegistration("register.new", registerNew);

} // namespace

} // namespace opd::bench
