// Saving an assessment: what is refused before anything is written, the lines under one number in one
// transaction, a failure on the third line writing nothing and leaving the counter, and two desks that
// never share a number.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "assessment/AssessmentSave.h"
#include "db/DbError.h"

#include <QSet>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace opd::assessment;
using opd::db::Connection;
using opd::test::TestDatabase;

namespace {

// Builds a saved-ready line whose price and amount hold the same text. An empty quantity is used
// for a doctor's fee.
AssessmentLine line(const QString& department, const QString& code, const QString& amount,
                    const QString& quantity = QStringLiteral("1")) {
    AssessmentLine l;
    l[DepartmentColumn] = department;
    l[CodeColumn] = code;
    l[ParticularColumn] = QStringLiteral("ITEM ") + code;
    l[PriceColumn] = amount;
    l[QuantityColumn] = quantity;
    l[AmountColumn] = amount;
    return l;
}

// The header's doctor "0" passes the doctor check, as the refusal rows using "0" show.
AssessmentHeader header() {
    AssessmentHeader h;
    h.patientName = QStringLiteral("SANTOS, ANA");
    h.idNum = QStringLiteral("V1");
    h.hospNum = QStringLiteral("100");
    h.doctorId = QStringLiteral("0");
    h.employeeCode = QStringLiteral("E1");
    return h;
}

// Reads the assessment number counter. It is 0 before any save and rises by one for each saved
// assessment.
int counter(Connection& c) {
    return c.scalar(QStringLiteral("SELECT AssessmentNum FROM billing.tbAssessmentNum")).toInt();
}

int rows(Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")).toInt();
}

} // namespace

class TestAssessmentSave : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    opd::app::SiteSettings settings;

    Connection& c() { return db->connection(); }

    // Five lines worth 100 + 200 + 300 + 400 + 500. The last is a doctor's fee with an empty
    // quantity.
    QList<AssessmentLine> fiveLines() {
        return {line("XR", "X1", "100.00"), line("LB", "L1", "200.00"), line("LB", "L2", "300.00"),
                line("US", "U1", "400.00"), line("MD", "D1", "500.00", QString())};
    }

  private Q_SLOTS:
    // Each test gets a fresh database. Doctor D1 is inserted so that "D1" is accepted and "D9" is
    // refused as unknown.
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = opd::app::SiteSettings();
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                   "('D1', 'CRUZ', 'JUAN')"));
    }
    void cleanup() { db.reset(); }

    void refusals_data() {
        QTest::addColumn<QList<AssessmentLine>>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("refusal");
        // The line has a department and a particular but no code, which is refused as blankFields.
        AssessmentLine half;
        half[DepartmentColumn] = QStringLiteral("XR");
        half[ParticularColumn] = QStringLiteral("X-RAY");
        // A fee of 0.00 is refused with a message that quotes its particular.
        AssessmentLine fee0 = line("MD", "D1", "0.00", QString());
        fee0[ParticularColumn] = QStringLiteral("(PF) DR. CRUZ, JUAN");
        const QList<AssessmentLine> one{line("XR", "X1", "100.00")};
        QTest::newRow("department without item") << QList<AssessmentLine>{half} << "SANTOS, ANA"
                                                 << "0" << AssessmentSave::blankFields;
        // A name with only a comma and spaces has no last name.
        QTest::newRow("no name") << one << " , "
                                 << "0" << AssessmentSave::noLastName;
        QTest::newRow("unknown doctor") << one << "SANTOS, ANA"
                                        << "D9" << AssessmentSave::noDoctor;
        // An entirely empty line alone makes the assessment blank.
        QTest::newRow("blank") << QList<AssessmentLine>{AssessmentLine()} << "SANTOS, ANA"
                               << "0" << AssessmentSave::blankAssessment;
        QTest::newRow("doctor's fee of 0") << QList<AssessmentLine>{fee0} << "SANTOS, ANA"
                                           << "D1"
                                           << "Please enter the quantity for the exam (PF) DR. CRUZ, JUAN.";
        QTest::newRow("fine") << one << "SANTOS, ANA"
                              << "D1" << QString();
    }
    void refusals() {
        QFETCH(QList<AssessmentLine>, lines);
        QFETCH(QString, name);
        QFETCH(QString, doctor);
        QFETCH(QString, refusal);
        AssessmentHeader h = header();
        h.patientName = name;
        h.doctorId = doctor;
        AssessmentSave save(c(), settings);
        // The refusal is first asked without saving. When it is non-empty, save must throw
        // AssessmentRefused and leave both the table and the counter untouched.
        QCOMPARE(save.refusal(h, lines), refusal);
        if (!refusal.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AssessmentRefused, save.save(h, lines));
            QCOMPARE(rows(c()), 0);
            QCOMPARE(counter(c()), 0);
        }
    }

    void savedUnderOneNumber() {
        AssessmentSave save(c(), settings);
        AssessmentHeader h = header();
        h.discountType = QStringLiteral("SC");
        QList<AssessmentLine> lines = fiveLines();
        lines[0][DiscountAmountColumn] = QStringLiteral("20.00");
        // The trailing empty line is skipped, which is why only 5 rows are expected under OP1.
        lines.append(AssessmentLine()); // the grid's empty last line
        // Consecutive saves take consecutive numbers, OP1 and then OP2.
        QCOMPARE(save.save(h, lines), QStringLiteral("OP1"));
        QCOMPARE(save.save(header(), fiveLines()), QStringLiteral("OP2"));
        // Every saved row has a blank record status and the department OP.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM billing.tbCashAssessment WHERE AssessNum = 'OP1' AND "
                                "COALESCE(RecordStatus, '') = '' AND DepartmentID = 'OP'"))
                     .toInt(),
                 5);
        // The only discount written is the 20.00 set on the first line.
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(DiscountAmount) FROM billing.tbCashAssessment WHERE "
                                           "AssessNum = 'OP1'"))
                     .toDouble(),
                 20.0);
        // A doctor's fee with an empty quantity is still stored at its full 500.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Amount FROM billing.tbCashAssessment WHERE AssessNum = 'OP2' "
                                      "AND RevenueID = 'MD'"))
                .toDouble(),
            500.0);
    }

    void taxRegisteredSeries() {
        // With isAllowBIRChargeslipSetting on, the number takes the OPD prefix instead of OP.
        settings.isAllowBIRChargeslipSetting = true;
        QCOMPARE(AssessmentSave(c(), settings).save(header(), fiveLines()), QStringLiteral("OPD1"));
    }

    // The third line fails: no line of the assessment stays, the counter is where it was, and the same
    // lines save whole once the fault is gone.
    void failureOnTheThirdLineWritesNothing() {
        // The trigger aborts an insert when two rows already hold that number, so the third line
        // of the save fails. SQLite takes the condition inline.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            c().execute(QStringLiteral("CREATE TRIGGER billing.third_line_fails BEFORE INSERT ON "
                                       "tbCashAssessment WHEN (SELECT COUNT(*) "
                                       "FROM tbCashAssessment WHERE AssessNum = NEW.AssessNum) = 2 BEGIN "
                                       "SELECT RAISE(ABORT, 'injected'); "
                                       "END"));
        } else {
            // Outside SQLite, the PL/pgSQL trigger function must exist before the trigger that
            // calls it.
            c().execute(QStringLiteral("CREATE FUNCTION billing.third_line_fails() RETURNS trigger LANGUAGE "
                                       "plpgsql AS $$ BEGIN IF (SELECT "
                                       "COUNT(*) FROM billing.tbCashAssessment WHERE AssessNum = "
                                       "NEW.AssessNum) = 2 THEN RAISE EXCEPTION "
                                       "'injected'; END IF; RETURN NEW; END $$"));
            c().execute(
                QStringLiteral("CREATE TRIGGER third_line_fails BEFORE INSERT ON billing.tbCashAssessment "
                               "FOR EACH ROW EXECUTE FUNCTION billing.third_line_fails()"));
        }
        AssessmentSave save(c(), settings);
        // The database error passes out of save unchanged.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, save.save(header(), fiveLines()));
        QCOMPARE(rows(c()), 0);
        QCOMPARE(counter(c()), 0);
        // A depth of 0 shows the failed save left no transaction open on the connection.
        QCOMPARE(c().transactionDepth(), 0);

        // DROP TRIGGER needs the table name on the non-SQLite backend.
        c().execute(QStringLiteral("DROP TRIGGER ") +
                    (TestDatabase::backend() == opd::db::Backend::Sqlite
                         ? QStringLiteral("billing.third_line_fails")
                         : QStringLiteral("third_line_fails ON billing.tbCashAssessment")));
        // The counter did not move, so the retry gets OP1 again and writes all five rows.
        QCOMPARE(save.save(header(), fiveLines()), QStringLiteral("OP1"));
        QCOMPARE(rows(c()), 5);
    }

    void twoDesksNeverShareANumber() {
        constexpr int perDesk = 15;
        // Each thread appends only to its own list, so the lists need no lock.
        QStringList numbers[2];
        std::atomic<int> failures{0};
        auto desk = [&](int which) {
            try {
                // Each desk opens its own connection by the database URL, rather than sharing the
                // test's connection.
                auto own = Connection::open(db->url());
                AssessmentSave save(*own, settings);
                for (int i = 0; i < perDesk; ++i)
                    numbers[which] << save.save(header(), fiveLines());
            } catch (...) {
                ++failures;
            }
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        // 30 distinct numbers across both lists means no number was handed out twice.
        QSet<QString> distinct(numbers[0].begin(), numbers[0].end());
        distinct.unite(QSet<QString>(numbers[1].begin(), numbers[1].end()));
        QCOMPARE(distinct.size(), 2 * perDesk);
        // 2 desks x 15 saves x 5 lines = 150 rows, with the counter at 30.
        QCOMPARE(rows(c()), 2 * perDesk * 5);
        QCOMPARE(counter(c()), 2 * perDesk);
    }
};

QTEST_MAIN(TestAssessmentSave)
#include "tst_assessmentsave.moc"
