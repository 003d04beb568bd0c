// Saving a visit's orders as requests: the refusals before anything is written, every log-book row read
// back, one transaction number per save taken atomically, nothing written when a line fails half-way,
// a missing counter refused, departments charged directly when the site says so, and two desks that
// never share a transaction number.
#include "OrderFixture.h"
#include "charges/ChargeCancellation.h"
#include "clinical/RequestSaving.h"
#include "db/procs/Station.h"
#include "db/DbError.h"

#include <QSet>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace opd::clinical;
using opd::db::Connection;
using opd::test::TestDatabase;

namespace {

// Builds one priced order line with quantity 1, stat "N", specimen and AM pickup "0", and the
// description "EXAM " + dept + code. For example, line("XR", "0013", ...) gets "EXAM XR0013",
// which is the text the zero-amount and pending messages below quote. The section is empty unless
// one is given.
OrderLine line(const QString& dept, const QString& code, const QString& amount, const QString& section = {}) {
    OrderLine l;
    l[DeptColumn] = dept;
    l[CodeColumn] = code;
    l[DescriptionColumn] = QStringLiteral("EXAM ") + dept + code;
    l[QtyColumn] = QStringLiteral("1");
    l[AmountColumn] = amount;
    l[SectionColumn] = section;
    l[StatColumn] = QStringLiteral("N");
    l[SpecimenColumn] = QStringLiteral("0");
    l[AmPickupColumn] = QStringLiteral("0");
    return l;
}

// The table name is pasted into the SQL text, so only the fixed table names of this file are
// passed here.
int count(Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Reads the single counter row that saves draw transaction numbers from. After init it reads 0,
// and it reads 42 after one save that started from 41, so it holds the last number handed out.
qint64 transCounter(Connection& c) {
    return c.scalar(QStringLiteral("SELECT TransNum FROM patient_data.tbAdmLastNumber")).toLongLong();
}

// Every table a save may write.
const QStringList writtenTables = {QStringLiteral("station.tbNurseCommunicationFile"),
                                   QStringLiteral("station.tbNurse_StatRequest"),
                                   QStringLiteral("station.tbNurse_DepartmentCharging"),
                                   QStringLiteral("billing.tbBillOPDailyOut"),
                                   QStringLiteral("laboratory.tbLabMaster"),
                                   QStringLiteral("radiology.tbRadioOutCharge"),
                                   QStringLiteral("cardio.tbHrtRequest")};

// Adds up the row counts of every table a save may write. A total of 0 shows a refused or failed
// save left nothing in any of them, wherever it stopped.
int rowsWritten(Connection& c) {
    int n = 0;
    for (const QString& t : writtenTables)
        n += count(c, t);
    return n;
}

} // namespace

// Each slot gets a fresh database and default settings from init, so a setting switched on by one
// test never reaches the next.
class TestRequestSaving : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Passed to every RequestSaving. sameVisitAtTwoDesks changes it after the savers are built and
    // expects the next save to follow the new value.
    opd::app::SiteSettings settings;

    Connection& c() { return db->connection(); }

    // Fills a save for the fixture's visit with a fixed doctor, employee N100, station OPD,
    // transplant code "1" and dialysis code "2". saveReadsBackEveryRow expects each of these
    // values back in the log-book row.
    RequestSave request(const QList<OrderLine>& lines) {
        RequestSave s;
        s.hospNum = opd::test::orderHospNum;
        s.idNum = opd::test::orderVisitId;
        s.lines = lines;
        s.doctorId = QStringLiteral("D01");
        s.doctorName = QStringLiteral("DR. JOSE SANTOS");
        s.employeeCode = QStringLiteral("N100");
        s.stationCode = QStringLiteral("OPD");
        s.transplantCode = QStringLiteral("1");
        s.dialysisCode = QStringLiteral("2");
        return s;
    }
    // Writes one tbHospitalInfo row with a flag column set to 1 for each department named. For
    // example, {"LB", "XR"} sets IsLBDirectCharging and IsXRDirectCharging. A department not named
    // gets no flag and is not charged directly.
    void directCharging(const QStringList& departments) {
        QVariantMap info{{QStringLiteral("HospitalID"), QStringLiteral("H")}};
        for (const QString& d : departments)
            info.insert(QStringLiteral("Is%1DirectCharging").arg(d), 1);
        c().insertRow(QStringLiteral("patient_data.tbHospitalInfo"), info);
    }

  private Q_SLOTS:
    // The order hospital fixture must be filled before any save, because the save reads the
    // counter row and the visit it provides.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillOrderHospital(c());
        settings = {};
    }
    void cleanup() { db.reset(); }

    // Each row's lines take codes 0012 and 0013 in order, so a refused second line is described as
    // "EXAM XR0013". An empty amount, zeros written three ways and text that is no number are all
    // expected to count as a zero amount. "0.50" is expected to pass.
    void refusals_data() {
        QTest::addColumn<QStringList>("amounts"); // one line per amount; "blank" for an empty line
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no line") << QStringList{} << RequestSaving::blankRequest;
        // A default OrderLine with no department or code is refused with the same message as a
        // request with no lines at all.
        QTest::newRow("blank first line") << QStringList{"blank"} << RequestSaving::blankRequest;
        for (const char* zero : {"", "0", "0.00", "0.0", "abc"})
            QTest::newRow(qPrintable(QStringLiteral("amount \"%1\"").arg(QLatin1String(zero))))
                << QStringList{"100.00", zero}
                << RequestSaving::zeroAmountMessage(QStringLiteral("EXAM XR0013"));
        QTest::newRow("priced lines") << QStringList{"100.00", "0.50"} << QString();
    }
    // The static refusal is checked first. Then, for each refused case, SaveRequest must throw,
    // write no row and leave the counter at 0, which shows the refusal comes before a transaction
    // number is taken.
    void refusals() {
        QFETCH(QStringList, amounts);
        QFETCH(QString, refusal);
        QList<OrderLine> lines;
        const QStringList codes = {QStringLiteral("0012"), QStringLiteral("0013")};
        // Only two codes exist, so a data row may give at most two amounts.
        for (int i = 0; i < amounts.size(); ++i)
            lines << (amounts[i] == QLatin1String("blank")
                          ? OrderLine{}
                          : line(QStringLiteral("XR"), codes[i], amounts[i]));
        // The priced row expects an empty refusal and skips the save below.
        QCOMPARE(RequestSaving::refusal(lines), refusal);
        if (!refusal.isEmpty()) {
            RequestSaving saving(c(), settings);
            QVERIFY_THROWS_EXCEPTION(opd::db::DbError, saving.SaveRequest(request(lines)));
            QCOMPARE(rowsWritten(c()), 0);
            QCOMPARE(transCounter(c()), 0);
        }
    }

    // The log book holds XR/0012 with no status and LB/0020 with status "R". Only the XR line is
    // expected to be named. The revoked LB/0020 does not block, and LB/0012 shares its code with
    // the pending XR row but not its department, so a match needs both department and code.
    void pendingLinesAreNamed() {
        opd::test::logBookRow(c(), QStringLiteral("XR"), QStringLiteral("0012"), {});
        opd::test::logBookRow(c(), QStringLiteral("LB"), QStringLiteral("0020"), QStringLiteral("R"));
        RequestSaving saving(c(), settings);
        // Only the first of two lines is pending: the request is refused, naming that line.
        QCOMPARE(saving.SameRequestPending(
                     opd::test::orderVisitId,
                     {line(QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("300")),
                      line(QStringLiteral("LB"), QStringLiteral("0020"), QStringLiteral("120")),
                      line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150"))}),
                 QStringList{RequestSaving::pendingMessage(QStringLiteral("EXAM XR0012"))});
    }

    // Both checks run before either save, so both find nothing. The second save must then find the
    // first desk's request inside the save itself and throw the pending message.
    void sameVisitAtTwoDesks() {
        // Both desks checked before either saved; the second save finds the first desk's request.
        auto other = db->openAnother();
        RequestSaving first(c(), settings), second(*other, settings);
        const QList<OrderLine> lines = {
            line(QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("300"))};
        // An empty list from SameRequestPending means no line of the request is pending.
        QVERIFY(first.SameRequestPending(opd::test::orderVisitId, lines).isEmpty());
        QVERIFY(second.SameRequestPending(opd::test::orderVisitId, lines).isEmpty());
        first.SaveRequest(request(lines));
        try {
            second.SaveRequest(request(lines));
            QFAIL("the same examination was requested twice");
        } catch (const opd::db::DbError& e) {
            QCOMPARE(e.message(), RequestSaving::pendingMessage(QStringLiteral("EXAM XR0012")));
        }
        // One log-book row and a counter of 1 show the refused second save neither wrote a row nor
        // kept a transaction number.
        QCOMPARE(count(c(), QStringLiteral("station.tbNurseCommunicationFile")), 1);
        QCOMPARE(transCounter(c()), 1);
        // A site that allows repeated requests takes both.
        settings.isAllowMultipleRequest = true;
        second.SaveRequest(request(lines));
        QCOMPARE(count(c(), QStringLiteral("station.tbNurseCommunicationFile")), 2);
    }

    // Renaming the log-book table makes the pending check's query fail. The check must throw
    // rather than return an empty list, which would read as "nothing pending" and let a duplicate
    // through.
    void failingPendingCheckRefuses() {
        c().execute(QStringLiteral(
            "ALTER TABLE station.tbNurseCommunicationFile RENAME TO tbNurseCommunicationAway"));
        RequestSaving saving(c(), settings);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 saving.SameRequestPending(opd::test::orderVisitId,
                                                           {line(QStringLiteral("XR"), QStringLiteral("0012"),
                                                                 QStringLiteral("300"))}));
    }

    // The counter is set to 41 so this save draws 42. Request numbers are the transaction number
    // and the one-based line position, giving 42-1 and 42-2.
    void saveReadsBackEveryRow() {
        settings.isAllowPromptApprovalNumEntry = true;
        // The visit's approval-letter row must exist for the approval number to be written onto it
        // at 442.
        c().execute(QStringLiteral("INSERT INTO patient_data.tbOpdHMOLOA (IDNum, LOANum) VALUES (?, 'LOA1')"),
                    {opd::test::orderVisitId});
        c().execute(QStringLiteral("UPDATE patient_data.tbAdmLastNumber SET TransNum = 41"));
        // The 25-character prefix plus 1975 X's makes 2000 characters. The apostrophe and double
        // quotes must reach the column unchanged, and the full length must be stored without
        // cutting.
        const QString remark =
            QStringLiteral("PATIENT'S \"OWN\" REQUEST; ") + QString(1975, QLatin1Char('X'));
        QCOMPARE(remark.size(), 2000);
        OrderLine lab =
            line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150.00"), QStringLiteral("H"));
        lab[StatColumn] = QStringLiteral("Y");
        lab[RemarksColumn] = remark;
        lab[SpecimenColumn] = QStringLiteral("BLD");
        lab[AmPickupColumn] = QStringLiteral("1");
        OrderLine xray = line(QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("300.00"));
        xray[ProcedureReasonColumn] = QStringLiteral("R/O KOCH'S");
        RequestSave save = request({lab, xray});
        // The padding is expected to be trimmed: the stored and reported approval number is
        // "AP-77".
        save.approvalNumber = QStringLiteral(" AP-77 ");

        RequestSaving saving(c(), settings);
        const SavedRequests saved = saving.SaveRequest(save);
        QCOMPARE(saved.transNum, 42);
        QCOMPARE(transCounter(c()), 42);
        QCOMPARE(saved.requestNums, (QStringList{QStringLiteral("42-1"), QStringLiteral("42-2")}));
        // No department is charged directly in this test, so no charge slip reference is made.
        QVERIFY(saved.referenceNum.isEmpty());

        const auto rows =
            c().query(QStringLiteral("SELECT * FROM station.tbNurseCommunicationFile ORDER BY RequestNum"));
        QCOMPARE(rows.size(), 2);
        const auto r = rows.row(0);
        const QList<QPair<const char*, QString>> expected = {{"HospNum", opd::test::orderHospNum},
                                                             {"IDNum", opd::test::orderVisitId},
                                                             {"TransType", "O"},
                                                             {"ItemID", "0012"},
                                                             {"RevenueID", "LB"},
                                                             {"SectionID", "H"},
                                                             {"DoctorID", "D01"},
                                                             {"DoctorName", "DR. JOSE SANTOS"},
                                                             {"UserID", "N100"},
                                                             {"Remarks", remark},
                                                             {"Description", "EXAM LB0012"},
                                                             {"StationID", "OPD"},
                                                             {"Stat", "Y"},
                                                             {"Specimen", "BLD"},
                                                             {"TransplantCode", "1"},
                                                             {"DialysisCode", "2"},
                                                             {"AMPickup", "1"},
                                                             {"RequestNum", "42-1"},
                                                             {"RecordStatus", ""}};
        // RecordStatus is compared as text "" here, while 430 shows the column itself is NULL, so
        // text() reads a NULL as empty.
        for (const auto& [column, value] : expected)
            QVERIFY2(r.text(QLatin1String(column)) == value, column);
        QCOMPARE(r.number(QStringLiteral("Amount")), 150.0);
        QCOMPARE(r.number(QStringLiteral("Quantity")), 1.0);
        QCOMPARE(r.integer(QStringLiteral("TransNum")), 42);
        QVERIFY(r.isNull(QStringLiteral("RecordStatus")));
        QVERIFY(r.dateTime(QStringLiteral("TransDate")).isValid());
        QCOMPARE(rows.row(1).text(QStringLiteral("ProcedureReason")), QStringLiteral("R/O KOCH'S"));
        QCOMPARE(rows.row(1).integer(QStringLiteral("TransNum")), 42);

        // The laboratory line's stat request; the approval number on the visit and its letter.
        const auto stat = c().query(QStringLiteral("SELECT * FROM station.tbNurse_StatRequest"));
        // Only the laboratory line is marked stat, so exactly one stat row is expected.
        QCOMPARE(stat.size(), 1);
        QCOMPARE(stat.first().text(QStringLiteral("UserID")), QStringLiteral("N100"));
        QCOMPARE(stat.first().text(QStringLiteral("ItemID")), QStringLiteral("0012"));
        QCOMPARE(stat.first().text(QStringLiteral("SpecimenID")), QStringLiteral("BLD"));
        QCOMPARE(stat.first().text(QStringLiteral("Stat")), QStringLiteral("Y"));
        QCOMPARE(saving.currentApprovalNumber(opd::test::orderVisitId), QStringLiteral("AP-77"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT ApprovalNo FROM patient_data.tbOpdHMOLOA")).toString(),
                 QStringLiteral("AP-77"));

        // The next save: the next number; the user's stat work rows are those of this save only.
        QCOMPARE(saving
                     .SaveRequest(
                         request({line(QStringLiteral("LB"), QStringLiteral("0040"), QStringLiteral("80"))}))
                     .transNum,
                 43);
        // The second save's line is not stat, and the stat table still holds one row. No billing
        // line exists in either save, because no department is flagged for direct charging.
        QCOMPARE(count(c(), QStringLiteral("station.tbNurse_StatRequest")), 1);
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut")), 0);
    }

    // A database trigger makes the insert of the second line (code 0013) fail. SQLite and
    // PostgreSQL need different syntax: SQLite takes a trigger body inline, while PostgreSQL needs
    // a plpgsql function and a trigger that calls it.
    void failureOnLineTwoOfFiveWritesNothing() {
        // The log book refuses the second line (a trigger of the database stands in for any failure).
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            c().execute(QStringLiteral("CREATE TRIGGER station.refuse_second BEFORE INSERT ON "
                                       "tbNurseCommunicationFile WHEN NEW.ItemID = "
                                       "'0013' BEGIN SELECT RAISE(ABORT, 'refused by the log book'); END"));
        } else {
            c().execute(QStringLiteral(
                "CREATE FUNCTION station.refuse_second() RETURNS trigger AS $$ BEGIN IF NEW.ItemID = '0013' "
                "THEN "
                "RAISE EXCEPTION 'refused by the log book'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            c().execute(QStringLiteral(
                "CREATE TRIGGER refuse_second BEFORE INSERT ON station.tbNurseCommunicationFile "
                "FOR EACH ROW EXECUTE FUNCTION station.refuse_second()"));
        }
        // With LB and XR charged directly, the first line would already have written billing and
        // department rows. The zero total at 481 therefore shows those writes were undone too.
        directCharging({QStringLiteral("LB"), QStringLiteral("XR")});
        const QList<OrderLine> lines = {
            line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150")),
            line(QStringLiteral("XR"), QStringLiteral("0013"), QStringLiteral("400")),
            line(QStringLiteral("US"), QStringLiteral("0050"), QStringLiteral("1500")),
            line(QStringLiteral("LB"), QStringLiteral("0040"), QStringLiteral("80")),
            line(QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("300"))};
        const RequestSave save = request(lines);
        RequestSaving saving(c(), settings);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, saving.SaveRequest(save));
        QCOMPARE(rowsWritten(c()), 0);
        // A counter still at 0 shows the transaction number taken for the failed save was rolled
        // back with the rows.
        QCOMPARE(transCounter(c()), 0);
        // A depth of 0 shows the failed save left no transaction open on the connection.
        QCOMPARE(c().transactionDepth(), 0);
        // The same save object is kept and sent again at 490 once the trigger is gone.
        QCOMPARE(save.lines.size(), 5); // what the nurse keyed is still there to save again

        // Dropping the trigger also needs backend-specific syntax; on PostgreSQL the trigger is
        // named together with its table.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite)
            c().execute(QStringLiteral("DROP TRIGGER station.refuse_second"));
        else
            c().execute(QStringLiteral("DROP TRIGGER refuse_second ON station.tbNurseCommunicationFile"));
        // The save draws 1, because the failed attempt's increment was rolled back, and all five
        // lines are written.
        QCOMPARE(saving.SaveRequest(save).transNum, 1);
        QCOMPARE(count(c(), QStringLiteral("station.tbNurseCommunicationFile")), 5);
    }

    // With the counter row deleted, the save must fail with a message containing "counter is
    // missing" and write nothing, rather than invent a number.
    void missingCounterRefusesTheSave() {
        c().execute(QStringLiteral("DELETE FROM patient_data.tbAdmLastNumber"));
        RequestSaving saving(c(), settings);
        try {
            saving.SaveRequest(
                request({line(QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("300"))}));
            QFAIL("a save without its counter went through");
        } catch (const opd::db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("counter is missing")), qPrintable(e.message()));
        }
        QCOMPARE(rowsWritten(c()), 0);
    }

    // HS is flagged but has no line, and US has a line but no flag. So only LB and XR are expected
    // to be charged, listed in the order of their lines.
    void departmentsChargedDirectly() {
        directCharging({QStringLiteral("LB"), QStringLiteral("XR"), QStringLiteral("HS")});
        RequestSaving saving(c(), settings);
        const SavedRequests saved = saving.SaveRequest(
            request({line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150")),
                     line(QStringLiteral("XR"), QStringLiteral("0013"), QStringLiteral("400")),
                     line(QStringLiteral("US"), QStringLiteral("0050"), QStringLiteral("1500"))}));
        QCOMPARE(saved.referenceNum, QStringLiteral("C1V"));
        QCOMPARE(saved.chargedDepartments, (QStringList{QStringLiteral("LB"), QStringLiteral("XR")}));
        // One billing line per charged line, totalling 150 + 400 = 550 under the slip's reference.
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut")), 2);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT SUM(Amount) FROM billing.tbBillOPDailyOut WHERE RefNum = 'C1V'"))
                     .toDouble(),
                 550.0);
        // Each charged line also writes its department's own row: a laboratory master row for LB
        // and a radiology charge row for XR. No cardiology request is written.
        QCOMPARE(count(c(), QStringLiteral("laboratory.tbLabMaster")), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT RadioType FROM radiology.tbRadioOutCharge")).toString(),
                 QStringLiteral("2"));
        QCOMPARE(count(c(), QStringLiteral("cardio.tbHrtRequest")), 0);
        QCOMPARE(count(c(), QStringLiteral("station.tbNurse_DepartmentCharging")), 2);
        // The charged rows name their slip; the ultrasound, not charged directly, names none. All stay
        // pending until their departments take them.
        const auto rows = c().query(QStringLiteral(
            "SELECT RevenueID, COALESCE(ReferenceNum, '') AS Ref, COALESCE(RecordStatus, '') AS Status FROM "
            "station.tbNurseCommunicationFile ORDER BY RequestNum"));
        // Each entry is department, "=", reference and status run together. So "LB=C1V" shows the
        // slip reference with an empty status, and "US=" shows neither.
        QStringList seen;
        for (const auto& r : rows)
            seen << r.text(QStringLiteral("RevenueID")) + QLatin1Char('=') + r.text(QStringLiteral("Ref")) +
                        r.text(QStringLiteral("Status"));
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("LB=C1V"), QStringLiteral("XR=C1V"), QStringLiteral("US=")}));
    }

    // An examination charged directly writes its billing line and the department's own row: the
    // charges list shows it once, and cancelling it reverses that one charge.
    void directChargeListedOnceAndCancelledOnce() {
        // Saves 150 for LB and 485 for XR, both charged directly, so the charges list should show
        // 635.00 in two lines, with no line doubled by the department rows.
        directCharging({QStringLiteral("LB"), QStringLiteral("XR")});
        RequestSaving(c(), settings)
            .SaveRequest(request({line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150")),
                                  line(QStringLiteral("XR"), QStringLiteral("0013"), QStringLiteral("485"))}));
        // Reads the visit's charges list through the station procedure and turns each row into a
        // PostedCharge.
        auto listed = [this] {
            const auto rows = opd::db::station::Opd_List_AllCharges(c(), opd::test::orderHospNum,
                                                                     opd::test::orderVisitId, QStringLiteral("OPD"));
            QList<opd::charges::PostedCharge> out;
            for (int i = 0; i < rows.size(); ++i)
                out << opd::charges::PostedCharge::fromListRow(rows, i);
            return out;
        };
        // Adds the amounts as Money and prints them as plain text, for example "635.00".
        auto total = [](const QList<opd::charges::PostedCharge>& lines) {
            opd::app::Money sum;
            for (const auto& l : lines)
                sum += l.amount;
            return sum.plain();
        };
        QList<opd::charges::PostedCharge> lines = listed();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(total(lines), QStringLiteral("635.00"));
        const auto xray = std::find_if(lines.begin(), lines.end(),
                                       [](const auto& l) { return l.revenueId == QLatin1String("XR"); });
        QVERIFY(xray != lines.end());

        // Cancelling the XR charge must write one credit of 485. The list then has three lines,
        // the original two plus the reversal, and totals 635 - 485 = 150.00.
        opd::charges::ChargeCancellation cancelling(c());
        const opd::charges::CancelDesk desk{QStringLiteral("E200"), QStringLiteral("OPD-2"), QStringLiteral("OPD")};
        // Before the cancellation the XR charge has no refusal; afterwards every listed XR line
        // must be refused as already cancelled.
        QVERIFY(!cancelling.refusal(*xray));
        cancelling.CancelCharge(*xray, desk);
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C'"))
                     .toDouble(),
                 485.0);
        lines = listed();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(total(lines), QStringLiteral("150.00"));
        for (const auto& l : lines)
            if (l.revenueId == QLatin1String("XR")) {
                QVERIFY(cancelling.refusal(l));
                QCOMPARE(cancelling.refusal(l)->text, opd::charges::ChargeCancellation::alreadyCancelled);
            }
    }

    // Two threads, each with its own connection, save the same two-line request 12 times. Repeated
    // requests are allowed so that the pending check never refuses a save.
    void twoDesksNeverShareATransactionNumber() {
        constexpr int perDesk = 12;
        settings.isAllowMultipleRequest = true; // each desk orders the same examinations again and again
        // Each thread appends only to its own list, so the lists need no lock.
        QList<qint64> numbers[2];
        std::atomic<int> failures{0};
        auto desk = [&](int which) {
            try {
                auto own = Connection::open(db->url());
                RequestSaving saving(*own, settings);
                RequestSave save =
                    request({line(QStringLiteral("LB"), QStringLiteral("0012"), QStringLiteral("150")),
                             line(QStringLiteral("XR"), QStringLiteral("0013"), QStringLiteral("400"))});
                save.employeeCode = QStringLiteral("N%1").arg(which);
                for (int i = 0; i < perDesk; ++i)
                    numbers[which] << saving.SaveRequest(save).transNum;
            } catch (...) {
                ++failures;
            }
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        // 24 distinct numbers prove no number was handed out twice. A counter of 24 proves none
        // was skipped.
        QSet<qint64> distinct(numbers[0].begin(), numbers[0].end());
        distinct.unite(QSet<qint64>(numbers[1].begin(), numbers[1].end()));
        QCOMPARE(distinct.size(), 2 * perDesk);
        QCOMPARE(transCounter(c()), 2 * perDesk);
        // Two lines per save give 48 rows, and 24 distinct TransNum values among them show both
        // lines of a save share one number.
        QCOMPARE(count(c(), QStringLiteral("station.tbNurseCommunicationFile")), 2 * 2 * perDesk);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(DISTINCT TransNum) FROM station.tbNurseCommunicationFile"))
                     .toInt(),
                 2 * perDesk);
    }
};

// The test runs without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRequestSaving)
#include "tst_requestsaving.moc"
