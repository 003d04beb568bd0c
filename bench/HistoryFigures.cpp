// A patient's registration history as the history screen reads it (the identity, the consultations
// and the confinements with discharge records, every value turned into the text its grid shows), for
// an ordinary patient of the measured database and for one with 2,000 earlier visits. The long
// history is written inside a transaction that is rolled back at the end, so the measured database
// never keeps a row of the bench.
#include "Bench.h"

#include "clinical/ClinicalInformation.h"
#include "registry/RegistrationHistory.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 20;
constexpr int longHistory = 2000;

// The full load of the history screen; returns the lines read.
qint64 loadHistory(db::Connection& c, const QString& idNum, const QString& hospNum) {
    registry::RegistrationHistory history(c);
    qint64 lines = history.identity(idNum) ? 1 : 0;
    lines += history.consultations(hospNum).rows.size();
    lines += history.confinements(hospNum).rows.size();
    return lines;
}

Measurement measure(Context& context, bool withLongHistory) {
    db::Connection& c = context.connection;
    // The patient with the most confinements with discharge records, so that both lists have lines.
    const db::ResultSet picked =
        c.query(QStringLiteral("SELECT o.HospNum, MAX(o.IDNum) AS IDNum FROM patient_data.tbOutPatient o"
                               " WHERE o.HospNum = (SELECT a.HospNum FROM patient_data.tbPatient a"
                               "   JOIN station.tbNurseDischargeInstructions i ON i.IDNum = a.IDNum"
                               "   GROUP BY a.HospNum ORDER BY COUNT(*) DESC, a.HospNum LIMIT 1)"
                               " GROUP BY o.HospNum"));
    if (picked.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no confined patient with a visit"));
    const QString hospNum = picked.first().text(QStringLiteral("HospNum"));
    const QString idNum = picked.first().text(QStringLiteral("IDNum"));

    db::TransactionGuard sandbox(c); // never committed
    if (withLongHistory) {
        const QDateTime first = QDateTime(QDate(2015, 1, 5), QTime(8, 0));
        for (int i = 0; i < longHistory; ++i) {
            const QString id = QStringLiteral("BENCH%1").arg(i, 6, 10, QLatin1Char('0'));
            const QDateTime at = first.addDays(i);
            c.execute(
                QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, DcrDate)"
                               " VALUES (?, ?, ?, ?)"),
                {id, hospNum, at, at.addSecs(7200)});
            c.execute(
                QStringLiteral("INSERT INTO patient_data.tbOutPatientHistory (IDNum, HospNum, AdmDiagnosis,"
                               " Findings, Transdate) VALUES (?, ?, ?, ?, ?)"),
                {id, hospNum, QStringLiteral("ACUTE UPPER RESPIRATORY TRACT INFECTION"),
                 QStringLiteral("STABLE, AMBULATORY"), at.addSecs(1800)});
        }
    }
    loadHistory(c, idNum, hospNum); // once beforehand, as a workstation that has read before
    Measurement m;
    qint64 lines = 0;
    m.samplesMs = repeat(context.samples(defaultSamples), [&] { lines = loadHistory(c, idNum, hospNum); });
    context.note(QStringLiteral("patient %1: %2 lines (identity, consultations, confinements)")
                     .arg(hospNum)
                     .arg(lines));
    return m;
}

const Registration ordinary("history.load", [](Context& context) { return measure(context, false); });
const Registration twoThousand("history.load_2000_visits",
                               [](Context& context) { return measure(context, true); });

// The clinical information window's two reads for the same long history.
const Registration clinical("history.clinical_info_2000_visits", [](Context& context) {
    db::Connection& c = context.connection;
    const QString hospNum =
        c.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbMaster ORDER BY HospNum LIMIT 1"))
            .toString();
    if (hospNum.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no patient"));
    db::TransactionGuard sandbox(c); // never committed
    const QDateTime first = QDateTime(QDate(2015, 1, 5), QTime(8, 0));
    for (int i = 0; i < longHistory; ++i)
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {QStringLiteral("BENCH%1").arg(i, 6, 10, QLatin1Char('0')), hospNum, first.addDays(i)});
    clinical::ClinicalInformation information(c);
    Measurement m;
    m.samplesMs = repeat(context.samples(defaultSamples), [&] {
        information.identity(hospNum);
        information.consultations(hospNum);
    });
    return m;
});

} // namespace

} // namespace opd::bench
