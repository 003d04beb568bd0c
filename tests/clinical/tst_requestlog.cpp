// The nursing log book as the nurse's window reads it: the three request lists, cancelling a pending
// request, and the visit's small tests (department clearance, own medicines, diet, discharge notice).
#include "ClinicalFixture.h"
#include "TestDatabase.h"
#include "clinical/RequestLog.h"
#include "db/DbError.h"

#include <QtTest>

using opd::clinical::RequestLog;
using opd::clinical::RequestRow;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::TestDatabase;
using State = ClinicalFixture::State;

namespace {

const QString visit = QStringLiteral("V-1");
const QString other = QStringLiteral("V-2");

QStringList codes(const QList<RequestRow>& rows) {
    QStringList list;
    for (const RequestRow& r : rows)
        list << r.department + QLatin1Char('/') + r.code;
    return list;
}

} // namespace

class TestRequestLog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ClinicalFixture> fixture;
    QHash<QString, qint64> keys;

    QString statusOf(qint64 key) {
        return db->connection()
            .scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM station.tbNurseCommunicationFile"
                                   " WHERE CommunicationID = ?"),
                    {key})
            .toString();
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        fixture = std::make_unique<ClinicalFixture>(db->connection());
        fixture->patient(QStringLiteral("P1"), QStringLiteral("REYES"), QStringLiteral("ANA"));
        fixture->visit(visit, QStringLiteral("P1"), at(2024, 5, 2, 8));
        fixture->visit(other, QStringLiteral("P1"), at(2024, 5, 1, 8));
        fixture->employee(QStringLiteral("N1"), QStringLiteral("SANTOS"), QStringLiteral("LINA"));
        fixture->employee(QStringLiteral("T1"), QStringLiteral("LIM"), QStringLiteral("TEO"));
        keys.clear();
        // Requests of the visit in every state, and of LB 0012 and XR 0012 (the same code in two
        // departments), plus another visit's pending request.
        keys[QStringLiteral("LB/0012")] =
            fixture->request(visit, QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("CBC"),
                             State::Pending, at(2024, 5, 2, 9));
        keys[QStringLiteral("XR/0012")] =
            fixture->request(visit, QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("CHEST PA"),
                             State::Pending, at(2024, 5, 2, 9, 5), {{QStringLiteral("Quantity"), 2}});
        keys[QStringLiteral("US/0100")] =
            fixture->request(visit, QStringLiteral("US"), QStringLiteral("0100"),
                             QStringLiteral("WHOLE ABDOMEN"), State::Processed, at(2024, 5, 2, 8, 30));
        keys[QStringLiteral("LB/0001")] =
            fixture->request(visit, QStringLiteral("LB"), QStringLiteral("0001"),
                             QStringLiteral("URINALYSIS"), State::Resulted, at(2024, 5, 2, 8, 10));
        keys[QStringLiteral("LB/0002")] =
            fixture->request(visit, QStringLiteral("LB"), QStringLiteral("0002"), QStringLiteral("FBS"),
                             State::Revoked, at(2024, 5, 2, 8, 20));
        fixture->request(other, QStringLiteral("LB"), QStringLiteral("0003"), QStringLiteral("LIPID"),
                         State::Pending, at(2024, 5, 1, 9));
    }
    void cleanup() {
        fixture.reset();
        db.reset();
    }

    // Each list holds the visit's requests of its state only, oldest first; a revoked one is in none.
    void kinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("processed") << RequestLog::processed << QStringList{QStringLiteral("US/0100")};
        QTest::newRow("pending") << RequestLog::pending
                                 << QStringList{QStringLiteral("LB/0012"), QStringLiteral("XR/0012")};
        QTest::newRow("with results") << RequestLog::withResults << QStringList{QStringLiteral("LB/0001")};
    }
    void kinds() {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QCOMPARE(codes(RequestLog(db->connection()).GetRequests(visit, kind)), expected);
    }

    void unknownKindIsRefused() {
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 RequestLog(db->connection()).GetRequests(visit, QStringLiteral("9")));
    }

    // The columns of the lists: names of the employees, dates as the lists show them, the quantity.
    void columnsOfARow() {
        const auto processed = RequestLog(db->connection()).GetRequests(visit, RequestLog::processed);
        QCOMPARE(processed.size(), 1);
        QCOMPARE(processed[0].columns(),
                 (QStringList{QStringLiteral("WHOLE ABDOMEN"), QStringLiteral("1"), QStringLiteral("US"),
                              QStringLiteral("05/02/2024 08:30 AM"), QStringLiteral("0100"),
                              QStringLiteral("SANTOS, LINA"), QStringLiteral("05/02/2024 08:40 AM"),
                              QStringLiteral("LIM, TEO"), QString(), QString(), QString(), QString()}));
        const auto pending = RequestLog(db->connection()).GetRequests(visit, RequestLog::pending);
        QCOMPARE(pending[1].quantity, QStringLiteral("2"));
        // A result taken by someone who is no employee of this system shows the code as written.
        const auto resulted = RequestLog(db->connection()).GetRequests(visit, RequestLog::withResults);
        QCOMPARE(resulted[0].resultBy, QStringLiteral("T2"));
        QCOMPARE(resulted[0].resultDate, QStringLiteral("05/02/2024 09:10 AM"));
    }

    // Cancelling one of two lines with the same code in two departments cancels that line only.
    void revokeCancelsThatLineOnly() {
        RequestLog log(db->connection());
        QCOMPARE(log.revoke(visit, keys[QStringLiteral("XR/0012")], QStringLiteral("N1")),
                 RequestLog::Revoke::Revoked);
        QCOMPARE(statusOf(keys[QStringLiteral("XR/0012")]), QStringLiteral("R"));
        QCOMPARE(statusOf(keys[QStringLiteral("LB/0012")]), QString());
        const auto who = db->connection().query(
            QStringLiteral("SELECT RevokedBy, RevokedDate FROM station.tbNurseCommunicationFile WHERE "
                           "CommunicationID = ?"),
            {keys[QStringLiteral("XR/0012")]});
        QCOMPARE(who.first().text(QStringLiteral("RevokedBy")), QStringLiteral("N1"));
        QVERIFY(!who.first().isNull(QStringLiteral("RevokedDate")));
        QCOMPARE(codes(log.GetRequests(visit, RequestLog::pending)), QStringList{QStringLiteral("LB/0012")});
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    // A department took the request at another desk after the list was read: nothing is cancelled.
    void revokeRefusesARequestTakenMeanwhile() {
        RequestLog log(db->connection());
        const qint64 key = keys[QStringLiteral("LB/0012")];
        QCOMPARE(log.GetRequests(visit, RequestLog::pending).size(), 2);
        auto laboratory = db->openAnother();
        laboratory->execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P',"
                                           " ProcessBy = 'T1', ProcessDate = ? WHERE CommunicationID = ?"),
                            {at(2024, 5, 2, 10), key});
        QCOMPARE(log.revoke(visit, key, QStringLiteral("N1")), RequestLog::Revoke::NoLongerPending);
        QCOMPARE(statusOf(key), QStringLiteral("P"));
        // A request cancelled already, one of another visit, and one that does not exist.
        QCOMPARE(log.revoke(visit, keys[QStringLiteral("LB/0002")], QStringLiteral("N1")),
                 RequestLog::Revoke::NoLongerPending);
        QCOMPARE(log.revoke(other, keys[QStringLiteral("XR/0012")], QStringLiteral("N1")),
                 RequestLog::Revoke::NotFound);
        QCOMPARE(statusOf(keys[QStringLiteral("XR/0012")]), QString());
        QCOMPARE(log.revoke(visit, 999999, QStringLiteral("N1")), RequestLog::Revoke::NotFound);
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    void pendingOfAVisit() {
        RequestLog log(db->connection());
        QVERIFY(log.hasPending(visit));
        for (const QString& k : {QStringLiteral("LB/0012"), QStringLiteral("XR/0012")})
            log.revoke(visit, keys[k], QStringLiteral("N1"));
        QVERIFY(!log.hasPending(visit));
        QVERIFY(log.hasPending(other));
    }

    // A department clears a visit with a date; a row without one is no clearance.
    void clearedDepartment() {
        fixture->cleared(visit, QStringLiteral("PH"), at(2024, 5, 2, 11));
        fixture->cleared(visit, QStringLiteral("CS"), QVariant());
        RequestLog log(db->connection());
        QVERIFY(log.Check_Cleared_Department(QStringLiteral(" V-1 "), QStringLiteral("PH ")));
        QVERIFY(!log.Check_Cleared_Department(visit, QStringLiteral("CS")));
        QVERIFY(!log.Check_Cleared_Department(visit, QStringLiteral("ER")));
        QVERIFY(!log.Check_Cleared_Department(other, QStringLiteral("PH")));
    }

    void wardRecord() {
        fixture->diet(QStringLiteral("D1"), QStringLiteral("SOFT DIET"));
        fixture->wardRecord(visit, QStringLiteral("D1"), true);
        fixture->wardRecord(other, QStringLiteral("D9"), false);
        RequestLog log(db->connection());
        QVERIFY(log.IsOnPatientsMedicine(visit));
        QVERIFY(!log.IsOnPatientsMedicine(other));
        QVERIFY(!log.IsOnPatientsMedicine(QStringLiteral("NONE")));
        QCOMPARE(log.diet(visit), QStringLiteral("SOFT DIET"));
        QCOMPARE(log.diet(other), QString()); // a diet code the list does not know
        QCOMPARE(log.diet(QStringLiteral("NONE")), QString());
    }

    // A revoked discharge order is no longer in force.
    void dischargeNotice() {
        fixture->dischargeNotice(visit, QStringLiteral("R"));
        RequestLog log(db->connection());
        QVERIFY(!log.hasDischargeNotice(visit));
        fixture->dischargeNotice(visit, QStringLiteral("S"));
        QVERIFY(log.hasDischargeNotice(visit));
        QVERIFY(!log.hasDischargeNotice(other));
    }
};

QTEST_GUILESS_MAIN(TestRequestLog)
#include "tst_requestlog.moc"
