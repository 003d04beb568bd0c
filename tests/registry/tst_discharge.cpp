// Closing a visit: the discharge entry's record, its refusals, the save in one transaction (refused when
// another desk got there first), and the discharge order's states.
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "db/DbError.h"
#include "registry/Discharge.h"
#include "registry/DischargeOrder.h"

#include <QtTest>

using opd::registry::DischargeOrder;
using opd::registry::DischargeRecord;
using opd::registry::DischargeService;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Each test starts from a fresh database seeded by init: patient 100, service IM, doctor D7, an
// open visit V1 admitted two days before server time, and a visit V2 closed a day after admission;
// cleanup drops the database after every test.
class TestDischarge : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Collects the messages the services show and holds scripted answers; init reassigns it so
    // texts from one test never reach the next.
    ScriptedMessages messages;
    // Reset to defaults in init; pendingWorkAllowed turns on isAllowDischargeWithPending part-way
    // through.
    opd::app::SiteSettings settings;
    // Read from the database server in init; every fixture date and every expected date is an
    // offset from it.
    QDateTime now;

    opd::db::Connection& c() { return db->connection(); }
    // Used for COUNT(*) checks: runs a scalar query and reads the result as an int.
    int count(const QString& sql, const QVariantList& params = {}) { return c().scalar(sql, params).toInt(); }
    // A new service on each call, all sharing one connection, settings and message sink, so a
    // settings change applies to the next call.
    DischargeService service() { return DischargeService(c(), settings, messages); }
    // A complete record of visit V1, ready to be discharged an hour ago.
    DischargeRecord ready() {
        // Dereferenced without a check, because init always creates patient 100 with visit V1.
        auto record = service().load(QStringLiteral("V1"), QStringLiteral("100"));
        // Fills the fields a save needs, so each refusal case can break exactly one of them.
        record->classification = 1;
        // An hour before server time is after the admission two days back and not in the future,
        // so the date check passes.
        record->discharged = now.addSecs(-3600);
        record->findings = QStringLiteral("ACUTE GASTROENTERITIS");
        record->initialDiagnosis = QStringLiteral("AGE, R/O TYPHOID");
        return *record;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        settings = opd::app::SiteSettings();
        // Taken before seeding, so the visit dates below share the clock that the service's checks
        // use.
        now = c().serverNow();
        RegistryFixture f(c());
        f.patient(QStringLiteral("100"), QStringLiteral("SANTOS"), QStringLiteral("ANA"),
                  {{QStringLiteral("Sex"), QStringLiteral("F")}});
        f.service(QStringLiteral("IM"), QStringLiteral("INTERNAL MEDICINE"));
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                   "('D7', 'CRUZ', 'JUAN')"));
        // V1 has no DcrDate, so it is open; its referral reason is read back and saved unchanged
        // in savesTheDischarge.
        f.visit(QStringLiteral("V1"), QStringLiteral("100"), now.addDays(-2),
                {{QStringLiteral("DoctorID1"), QStringLiteral("D7")},
                 {QStringLiteral("ServiceID1"), QStringLiteral("IM")},
                 {QStringLiteral("ChiefComplaint"), QStringLiteral("COUGH")},
                 {QStringLiteral("ReasonOfReferral"), QStringLiteral("FOR CO-MANAGEMENT")}});
        // V2 was closed the day after admission with status A and a blank classification;
        // loadsTheVisit expects category 2 and classification 0 from it.
        f.visit(QStringLiteral("V2"), QStringLiteral("100"), now.addDays(-40),
                {{QStringLiteral("DcrDate"), now.addDays(-39)},
                 {QStringLiteral("OPDStatus"), QStringLiteral("A")},
                 {QStringLiteral("OPClassification"), QString()}});
    }
    void cleanup() { db.reset(); }

    void loadsTheVisit() {
        const auto open = service().load(QStringLiteral("V1"), QStringLiteral("100"));
        QVERIFY(open);
        QCOMPARE(open->lastName, QStringLiteral("SANTOS"));
        // Doctor names are expected as last name, a blank, a comma, then the first name.
        QCOMPARE(open->doctorNames[0], QStringLiteral("CRUZ ,JUAN"));
        QCOMPARE(open->serviceNames[0], QStringLiteral("INTERNAL MEDICINE"));
        QCOMPARE(open->chiefComplaints, QStringLiteral("COUGH")); // as registered
        QCOMPARE(open->category, 0); // a visit being seen has no category yet, whatever its status letter
        // -1 marks no classification chosen; refusals sets it back to -1 to get the classification
        // message.
        QCOMPARE(open->classification, -1);
        QVERIFY(!open->discharged.isValid());
        const auto closed = service().load(QStringLiteral("V2"), QStringLiteral("100"));
        QCOMPARE(closed->category, 2); // "A": sent for admission
        QCOMPARE(closed->classification, 0);
        QVERIFY(closed->discharged.isValid());
        // Visit V1 does not belong to hospital number 999, so nothing is loaded.
        QVERIFY(!service().load(QStringLiteral("V1"), QStringLiteral("999")));
    }

    // Each offset is taken from server time, with admission exactly two days earlier: admission
    // itself and now are accepted, one minute ahead is refused, and three days and a minute back
    // is refused.
    void dischargeDate_data() {
        QTest::addColumn<int>("secondsFromNow");
        QTest::addColumn<bool>("valid");
        QTest::newRow("an hour ago") << -3600 << true;
        QTest::newRow("now") << 0 << true;
        QTest::newRow("in a minute") << 60 << false;
        QTest::newRow("the day of admission") << -2 * 86400 << true;
        QTest::newRow("the day before admission") << -3 * 86400 - 60 << false;
    }
    void dischargeDate() {
        QFETCH(int, secondsFromNow);
        const QDateTime admitted = now.addDays(-2);
        QTEST(DischargeService::isValidDischarge(now.addSecs(secondsFromNow), admitted, now), "valid");
        // An unset discharge date is always refused, whatever the other two values.
        QVERIFY(!DischargeService::isValidDischarge(QDateTime(), admitted, now));
    }

    // Each refusal names what is missing and writes nothing.
    void refusals_data() {
        // change names the single field or row altered from a ready record; message is the first
        // text the save must show.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no classification") << "classification"
                                           << "Please Indicate the OPD Classification of the Patient !";
        QTest::newRow("referred without a reason") << "referral"
                                                   << "Please Indicate the Reason of Referral!";
        QTest::newRow("referred from nowhere") << "referralReason"
                                               << "Please Indicate from where the Patient was referred!";
        QTest::newRow("for admission without a date") << "admissionNoDate"
                                                      << "Invalid discharge date!";
        QTest::newRow("discharged tomorrow") << "future"
                                             << "Invalid discharge date!";
        // A nurse communication row for V1 with no RecordStatus counts as a pending exam; the next
        // row shows a status of one blank counts as well.
        QTest::newRow("pending examination")
            << "pendingExam"
            << "There are pending exam request, please cancel it first before discharging consultation.";
        QTest::newRow("pending examination, blank status")
            << "pendingExamBlank"
            << "There are pending exam request, please cancel it first before discharging consultation.";
        QTest::newRow("pending assessment")
            << "pendingAssessment"
            << "There are pending cash assesstment, please cancel it first before discharging consultation.";
        QTest::newRow("no name") << "noName"
                                 << "Can't Save Incomplete Data!!!";
    }
    void refusals() {
        QFETCH(QString, change);
        DischargeRecord r = ready();
        if (change == "classification")
            r.classification = -1;
        else if (change == "referral") {
            // A referred classification needs both a reason and an origin: this case clears the
            // reason, the next gives a reason but leaves the origin empty.
            r.classification = DischargeRecord::referredClassification;
            r.reasonOfReferral.clear();
        } else if (change == "referralReason") {
            r.classification = DischargeRecord::referredClassification;
            r.reasonOfReferral = QStringLiteral("FOR CT SCAN");
        } else if (change == "admissionNoDate") {
            // Category 2 (for admission) with no discharge date is refused as an invalid date,
            // even though pendingWorkAllowed shows an undated save passing in other categories.
            r.category = 2;
            r.discharged = QDateTime();
        } else if (change == "future")
            r.discharged = now.addDays(1);
        else if (change == "pendingExam")
            c().execute(QStringLiteral(
                "INSERT INTO station.tbNurseCommunicationFile (IDNum, RevenueID, ItemID) VALUES "
                "('V1', 'LB', 'LB0001')"));
        else if (change == "pendingExamBlank")
            c().execute(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, RevenueID, "
                                       "ItemID, RecordStatus) VALUES "
                                       "('V1', 'LB', 'LB0001', ' ')"));
        else if (change == "pendingAssessment")
            c().execute(QStringLiteral(
                "INSERT INTO billing.tbCashAssessment (IDNum, DepartmentID) VALUES ('V1', 'OP')"));
        else if (change == "noName")
            r.lastName.clear();
        else if (change == "doctor")
            r.doctorIds[3] = QStringLiteral("D9");
        else if (change == "service")
            r.serviceIds[4] = QStringLiteral("X'1");
        // Every refusal makes save return false, and the checks below confirm the visit and its
        // history were not written.
        QVERIFY(!service().save(r, QStringLiteral("NURSE")));
        // Only the first message is compared; value(0) yields an empty string when nothing was
        // shown, so the compare then fails.
        QTEST(messages.texts().value(0), "message");
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IDNum = 'V1' AND DcrDate IS NOT "
                     "NULL")),
                 0);
        // Any history row counts here, since the seeded data starts with none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatientHistory")), 0);
    }

    // Pending work does not stop a save without a discharge date, nor a site that allows it.
    void pendingWorkAllowed() {
        c().execute(
            QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, RevenueID, ItemID) VALUES "
                           "('V1', 'LB', 'LB0001')"));
        DischargeRecord r = ready();
        // With no discharge date the pending exam is not checked, so the save passes while DcrDate
        // stays null.
        r.discharged = QDateTime();
        QVERIFY(service().save(r, QStringLiteral("NURSE")));
        settings.isAllowDischargeWithPending = true;
        // With the site setting on, the same pending exam no longer blocks a dated save; the count
        // of one comes from this second save alone.
        QVERIFY(service().save(ready(), QStringLiteral("NURSE")));
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IDNum = 'V1' AND DcrDate IS NOT "
                     "NULL")),
                 1);
    }

    // The visit and its history are written together; "For Admission" today tells the admitting office.
    void savesTheDischarge() {
        DischargeRecord r = ready();
        // Category 2 is saved as status letter A, as the OPDStatus check below expects.
        r.category = 2;
        // Index 1 of doctorIds is written to the DoctorID2 column.
        r.doctorIds[1] = QStringLiteral("D7");
        QVERIFY(service().save(r, QStringLiteral("NURSE")));
        QCOMPARE(messages.texts(), QStringList{DischargeService::savedMessage});
        const auto rows =
            c().query(QStringLiteral("SELECT OPDStatus, OPClassification, DoctorID2, DcrDate FROM "
                                     "patient_data.tbOutPatient WHERE IDNum = 'V1'"));
        const auto row = rows.first();
        QCOMPARE(row.text(QStringLiteral("OPDStatus")), QStringLiteral("A"));
        // The classification number is read back as text.
        QCOMPARE(row.text(QStringLiteral("OPClassification")), QStringLiteral("1"));
        QCOMPARE(row.text(QStringLiteral("DoctorID2")), QStringLiteral("D7"));
        // The referral texts are written as the entry holds them (here as they were read).
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE ReasonOfReferral = "
                                 "'FOR CO-MANAGEMENT'")),
            1);
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatientHistory WHERE IDNum = 'V1' AND "
                     "AdmDiagnosis = 'AGE, R/O TYPHOID'")),
                 1);
        // A notice is expected only when the discharge date falls on the server's current date:
        // ready() uses an hour ago, so a run shortly after midnight expects none.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbERAdmittingCommunication WHERE IDNum = 'V1'")),
                 r.discharged.date() == now.date() ? 1 : 0);
        // Saved again (a correction): one history row still.
        auto again = service().load(QStringLiteral("V1"), QStringLiteral("100"));
        // The reloaded visit already has a discharge date, so saving it again must not add a
        // second history row.
        again->findings = QStringLiteral("TYPHOID FEVER");
        QVERIFY(service().save(*again, QStringLiteral("NURSE")));
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatientHistory WHERE IDNum = 'V1'")),
            1);
    }

    // Two desks discharge the same visit: the first wins, the second is told and writes nothing.
    void secondDeskIsTold() {
        // Both records are loaded before either save, so the second desk still sees the visit as
        // open.
        const DischargeRecord first = ready();
        DischargeRecord second = ready();
        second.findings = QStringLiteral("SECOND DESK");
        QVERIFY(service().save(first, QStringLiteral("NURSE1")));
        // Cleared so that value(0) below reads the second save's message.
        messages = ScriptedMessages();
        QVERIFY(!service().save(second, QStringLiteral("NURSE2")));
        QVERIFY(messages.texts().value(0).startsWith(QStringLiteral("Another workstation has discharged")));
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatientHistory WHERE Findings = 'SECOND "
                     "DESK'")),
                 0);
    }

    // A step failing half-way leaves the visit as it was and shows no success.
    void failureRollsBack() {
        // Dropping the history table makes a step of the save throw; the exception leaves save, no
        // message is shown, and the visit is not left discharged.
        c().execute(QStringLiteral("DROP TABLE patient_data.tbOutPatientHistory"));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, service().save(ready(), QStringLiteral("NURSE")));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IDNum = 'V1' AND DcrDate IS NOT "
                     "NULL")),
                 0);
    }

    // A discharge order that names no visit writes neither a notice nor an audit row.
    void dischargeOrderWithoutAVisit() {
        // A visit number of only blanks is treated as naming no visit.
        DischargeOrder order(c(), messages, QString(), QStringLiteral("  "), QString());
        const auto yes = [] { return true; };
        QVERIFY(!order.save({}, QStringLiteral("N1"), yes));
        QVERIFY(!order.sendFinal({}, QStringLiteral("N1"), yes));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseDischargeNotice")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbAdmpatientInfoupdate")), 0);
        // One message for each refused call.
        QCOMPARE(messages.shown.size(), 2);
    }

    // Saved, then final, then revoked; each step refused where the order says so, audited only when done.
    void dischargeOrder() {
        DischargeOrder order(c(), messages, QStringLiteral("100"), QStringLiteral("V1"),
                             QStringLiteral("SANTOS, ANA"));
        DischargeOrder::Notice notice;
        notice.finalDiagnosis = QStringLiteral("PNEUMONIA");
        const auto yes = [] { return true; };
        const auto audits = [&] {
            return count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbAdmpatientInfoupdate"));
        };

        // Each Yes is queued before the call that asks; this confirmation is answered Yes, but the
        // last argument returns false, so nothing is written.
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY(!order.save(notice, QStringLiteral("N1"), [] { return false; })); // someone else at the desk
        QCOMPARE(audits(), 0);
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY(order.save(notice, QStringLiteral("N1"), yes));
        // A saved order has status S.
        QVERIFY(order.hasStatus(QStringLiteral("S")));
        // Procedures left empty in the notice read back as NONE.
        QCOMPARE(order.load().procedures, QStringLiteral("NONE"));
        // Saving again once the order is saved is refused.
        QVERIFY(!order.save(notice, QStringLiteral("N1"), yes));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Patient has already saved a Clearance")));
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY(order.sendFinal(notice, QStringLiteral("N1"), yes));
        QVERIFY(!order.sendFinal(notice, QStringLiteral("N1"), yes));
        QCOMPARE(messages.last().text, QStringLiteral("Patient has already sent a Clearance!"));
        // Two audit rows, one from the save and one from the send; none of the refused calls wrote
        // one.
        QCOMPARE(audits(), 2);

        // A blank reason is refused with no answer queued; unexpected staying empty at the end
        // shows no question was asked for it.
        QVERIFY(!order.revoke(QStringLiteral(" "), notice.finalDiagnosis, QStringLiteral("N1"), yes));
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY(
            order.revoke(QStringLiteral("WRONG PATIENT"), notice.finalDiagnosis, QStringLiteral("N1"), yes));
        // The revoke adds the third audit row.
        QCOMPARE(audits(), 3);
        // After revoking, the order no longer has status F.
        QVERIFY(!order.hasStatus(QStringLiteral("F")));
        // With nothing final left, a second revoke is refused.
        QVERIFY(!order.revoke(QStringLiteral("AGAIN"), notice.finalDiagnosis, QStringLiteral("N1"), yes));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Unable to Revoke")));

        // A printed notice cannot be revoked.
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY(order.sendFinal(notice, QStringLiteral("N1"), yes));
        // Marks the final notice as printed (status P) directly in the table; mayRevoke must then
        // refuse.
        c().execute(QStringLiteral(
            "UPDATE station.tbNurseDischargeNotice SET RecordStatus = 'P' WHERE RecordStatus = 'F'"));
        QVERIFY(!order.mayRevoke());
        // Every question asked during the test had a queued answer.
        QVERIFY(messages.unexpected.isEmpty());
    }

    // A notice that cannot be written leaves no audit row behind.
    void dischargeOrderFailure() {
        DischargeOrder order(c(), messages, QStringLiteral("100"), QStringLiteral("V1"),
                             QStringLiteral("SANTOS, ANA"));
        // Without the audit table the save throws, and the notice count of zero shows the notice
        // row did not survive the failure.
        c().execute(QStringLiteral("DROP TABLE patient_data.tbAdmpatientInfoupdate"));
        messages.answer(opd::app::Messages::Answer::Yes);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, order.save({}, QStringLiteral("N1"), [] { return true; }));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseDischargeNotice")), 0);
    }
};

// Runs without a GUI, since only services are exercised.
QTEST_GUILESS_MAIN(TestDischarge)
#include "tst_discharge.moc"
