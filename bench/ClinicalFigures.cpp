// The nurse's window opened for a visit, without its widgets: the header, the attending doctor, the
// diet, the rate class with every account rule switched on, and the three request lists, for a visit
// with 50 earlier requests. The requests are written inside a transaction that is rolled back at the
// end, so the measured database never keeps a row of the bench.
#include "Bench.h"

#include "app/AccountChecks.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "clinical/ClinicalVisit.h"
#include "clinical/RequestLog.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 30;
constexpr int earlierRequests = 50;

// The window's messages; a check that fails is counted, not shown.
class CountedMessages : public app::Messages {
  public:
    int shown = 0;
    Answer show(const Message&) override {
        ++shown;
        return Answer::Ok;
    }
};

const Registration open("clinical.open", [](Context& context) {
    db::Connection& c = context.connection;
    // The newest visit of an account (an HMO's where there is one), so that every account check runs.
    const db::ResultSet picked =
        c.query(QStringLiteral("SELECT o.IDNum, o.HospNum FROM patient_data.tbOutPatient o"
                               " LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = o.AccountNum"
                               " WHERE o.OPDStatus <> 'R' ORDER BY CASE WHEN c.IsHMO <> 0 THEN 0 ELSE 1 END, "
                               "o.AdmDate DESC LIMIT 1"));
    if (picked.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no visit"));
    const QString idNum = picked.first().text(QStringLiteral("IDNum"));
    const QString hospNum = picked.first().text(QStringLiteral("HospNum"));

    db::TransactionGuard sandbox(c); // never committed
    const QDateTime start = c.serverNow().addDays(-1);
    for (int i = 0; i < earlierRequests; ++i) {
        const QDateTime at = start.addSecs(i * 300);
        const int state = i % 4; // pending, processed, resulted, revoked
        c.execute(
            QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID,"
                           " Description, Quantity, RecordStatus, UserID, TransDate, ProcessDate, ProcessBy,"
                           " ResultDate, ResultBy, Remarks) VALUES (?, ?, ?, ?, ?, 1, ?, 'NURSE', ?, ?, ?, ?,"
                           " ?, ?)"),
            {idNum, hospNum, i % 2 ? QStringLiteral("LB") : QStringLiteral("XR"),
             QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("BENCH EXAMINATION %1").arg(i),
             state == 0 ? QVariant() : QVariant(state == 3 ? QStringLiteral("R") : QStringLiteral("P")), at,
             state == 1 || state == 2 ? QVariant(at.addSecs(600)) : QVariant(),
             state == 1 || state == 2 ? QVariant(QStringLiteral("MEDTECH1")) : QVariant(),
             state == 2 ? QVariant(at.addSecs(3600)) : QVariant(),
             state == 2 ? QVariant(QStringLiteral("MEDTECH1")) : QVariant(), QStringLiteral("BENCH")});
    }
    app::SiteSettings settings;
    settings.isAllowOPDAssessmentCompanyRate = true;
    settings.isHMORate = true;
    settings.IsAllowCompanyRateAsRateH = true;
    CountedMessages messages;
    app::AccountChecks checks(c, messages);
    qint64 rows = 0;
    QString rate;
    const auto load = [&] {
        const clinical::ClinicalVisit visit =
            clinical::ClinicalVisit::load(c, settings, checks, messages, idNum, hospNum);
        rate = visit.order.pricing.rateClass;
        clinical::RequestLog log(c);
        rows = 0;
        for (const QString& kind : {clinical::RequestLog::pending, clinical::RequestLog::processed,
                                    clinical::RequestLog::withResults})
            rows += log.GetRequests(idNum, kind).size();
    };
    load(); // once beforehand, as a workstation that has read before
    Measurement m;
    m.samplesMs = repeat(context.samples(defaultSamples), load);
    context.note(
        QStringLiteral("visit %1: rate class %2, %3 requests listed (its own and %4 written here, the "
                       "cancelled ones not listed), %5 messages")
            .arg(idNum, rate)
            .arg(rows)
            .arg(earlierRequests)
            .arg(messages.shown));
    return m;
});

} // namespace

} // namespace opd::bench
