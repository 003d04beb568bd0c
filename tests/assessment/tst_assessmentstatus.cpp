// The saved assessments: listed and searched with their state; a pending one revoked once, a paid one
// never (even when it was paid at the cashier a moment before); credit memos for a paid one: nothing
// chosen, a doctor's fee without quantity, a line credited twice, more than was paid, a failure half-way.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "assessment/AssessmentSave.h"
#include "assessment/AssessmentStatus.h"
#include "db/DbError.h"

#include "MoneyValues.h"

#include <QtTest>

using namespace opd::assessment;
using opd::db::Connection;
using opd::test::TestDatabase;

namespace {

// Builds a line whose price and amount hold the same text. An empty quantity marks a doctor's fee.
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

} // namespace

class TestAssessmentStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    opd::app::SiteSettings settings;

    Connection& c() { return db->connection(); }

    // Saves the lines under a fixed header for the given visit and name, and returns the
    // assessment number.
    QString assess(const QString& idNum, const QString& name, const QList<AssessmentLine>& lines) {
        AssessmentHeader h;
        h.patientName = name;
        h.idNum = idNum;
        h.hospNum = QStringLiteral("100");
        h.doctorId = QStringLiteral("0");
        h.employeeCode = QStringLiteral("E1");
        return AssessmentSave(c(), settings).save(h, lines);
    }
    // The cashier collects at another desk.
    void pay(const QString& number, const QString& reference) {
        // The update goes through a second connection, so the status object's connection sees the
        // payment only by reading the rows again.
        auto cashier = db->openAnother();
        cashier->execute(
            QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'P', PaymentRef = ?, "
                           "PaidDate = CURRENT_TIMESTAMP WHERE AssessNum = ?"),
            {reference, number});
    }
    // Reads the credit memo counter, which stays 0 while every memo is refused.
    int memoCounter() {
        return c().scalar(QStringLiteral("SELECT CMAdvisenum FROM billing.tbAssessmentNum")).toInt();
    }
    int adviceRows() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCMAdvise")).toInt();
    }
    // Collects the line ids that creditMemoLines reports for one assessment, to be passed back as
    // the lines to credit.
    QList<qint64> ids(const QString& number) {
        QList<qint64> all;
        for (const CreditMemoLine& l : AssessmentStatus(c()).creditMemoLines(number))
            all << l.assessmentId;
        return all;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = opd::app::SiteSettings();
    }
    void cleanup() { db.reset(); }

    // Assessment a has two lines, 100 + 250 = 350, and stays pending. Assessment b has one line
    // and is paid.
    void listedAndSearched() {
        const QString a = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                 {line("XR", "X1", "100.00"), line("LB", "L1", "250.00")});
        const QString b =
            assess(QStringLiteral("V2"), QStringLiteral("REYES, JOSE"), {line("XR", "X1", "100.00")});
        pay(b, QStringLiteral("OR-77"));
        AssessmentStatus status(c());
        const auto ofV1 = status.ofVisit(QStringLiteral("V1"));
        // Visit V1 lists one entry per assessment, not per line, with the lines summed to 350.
        QCOMPARE(ofV1.size(), 1);
        QCOMPARE(ofV1[0].assessNum, a);
        QCOMPARE(ofV1[0].amount, opd::app::Money::pesos(350));
        QCOMPARE(ofV1[0].state, QStringLiteral("PENDING"));
        // An empty visit lists every assessment, here 2.
        QCOMPARE(status.ofVisit(QString()).size(), 2);
        // The lowercase fragment "rey" finds REYES. A paid assessment shows its payment reference
        // as its state.
        const auto paid = status.search(QString(), QString(), QStringLiteral("rey"));
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid[0].state, QStringLiteral("OR-77"));
        QVERIFY(paid[0].isPaid());
        QCOMPARE(status.search(b, QString(), QString()).size(), 1);
        QCOMPARE(status.search(QStringLiteral("ZZ"), QString(), QString()).size(), 0);
        // A filter picks assessments, not lines: the amount is the whole assessment's whatever matched.
        for (const auto& found : {status.search(a, QString(), QString()),
                                  status.search(QString(), QStringLiteral("V1"), QString()),
                                  status.search(QString(), QString(), QStringLiteral("ITEM L1")),
                                  status.search(QString(), QString(), QStringLiteral("SANTOS"))}) {
            QCOMPARE(found.size(), 1);
            QCOMPARE(found[0].assessNum, a);
            QCOMPARE(found[0].amount, opd::app::Money::pesos(350));
        }
    }

    // A pending assessment is revoked once. The second revoke sees it already revoked and is
    // refused.
    void pendingRevokedOnce() {
        const QString a =
            assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"), {line("XR", "X1", "100.00")});
        AssessmentStatus status(c());
        status.revoke(a, QStringLiteral("E2"));
        QCOMPARE(status.ofVisit(QStringLiteral("V1"))[0].state, QStringLiteral("REVOKED"));
        // Only one row exists, so the scalar reads that line's RevokedBy.
        QCOMPARE(c().scalar(QStringLiteral("SELECT RevokedBy FROM billing.tbCashAssessment")).toString(),
                 QStringLiteral("E2"));
        QVERIFY_THROWS_EXCEPTION(StatusRefused, status.revoke(a, QStringLiteral("E2")));
    }

    // The list still shows it pending; the cashier took the money meanwhile: the revoke is refused and
    // the assessment stays paid.
    void paidAMomentAgoIsNotRevoked() {
        const QString a = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                 {line("XR", "X1", "100.00"), line("LB", "L1", "50.00")});
        AssessmentStatus status(c());
        QVERIFY(status.ofVisit(QStringLiteral("V1"))[0].isPending());
        // Payment lands after the list was read, through the other connection.
        pay(a, QStringLiteral("OR-1"));
        QVERIFY_THROWS_EXCEPTION(StatusRefused, status.revoke(a, QStringLiteral("E2")));
        // Both lines of the assessment are still marked paid after the refused revoke.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RecordStatus = 'P'"))
                     .toInt(),
                 2);
    }

    // A professional fee has no quantity: its unit amount is its amount. The memo's lines are shown
    // written afterwards, under the memo's number.
    void creditMemoWithADoctorsFee() {
        const QString a = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                 {line("XR", "X1", "100.00", "2"), line("MD", "D1", "500.00", QString())});
        pay(a, QStringLiteral("OR-9"));
        AssessmentStatus status(c());
        const QString memo =
            status.saveCreditMemo(a, QStringLiteral("SANTOS, ANA"), ids(a), QStringLiteral("E2"));
        // This is the first memo, so it takes the number OP1.
        QCOMPARE(memo, QStringLiteral("OP1"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT UnitAmount FROM billing.tbCashCMAdvise WHERE RevenueID = 'MD'"))
                .toDouble(),
            500.0);
        // The XR line's unit amount is its amount over its quantity: 100 / 2 = 50.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT UnitAmount FROM billing.tbCashCMAdvise WHERE RevenueID = 'XR'"))
                .toDouble(),
            50.0);
        // The advice rows carry the assessment's payment reference.
        QCOMPARE(c().scalar(QStringLiteral("SELECT MIN(PaymentRef) FROM billing.tbCashCMAdvise")).toString(),
                 QStringLiteral("OR-9"));
        for (const CreditMemoLine& l : status.creditMemoLines(a)) {
            // Each credited line reports state "2" and the memo's number.
            QCOMPARE(l.state, QStringLiteral("2"));
            QCOMPARE(l.memoNumber, memo);
        }
    }

    void creditMemoRefusals() {
        // Both assessments belong to V1, but only the second is paid.
        const QString pending =
            assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"), {line("XR", "X1", "100.00")});
        const QString paid = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                    {line("XR", "X1", "100.00"), line("LB", "L1", "50.00")});
        pay(paid, QStringLiteral("OR-2"));
        AssessmentStatus status(c());
        const QList<qint64> lines = ids(paid);
        // Nothing chosen; not paid; a line of another assessment; the same line twice.
        QVERIFY_THROWS_EXCEPTION(StatusRefused,
                                 status.saveCreditMemo(paid, QString(), {}, QStringLiteral("E2")));
        QVERIFY_THROWS_EXCEPTION(
            StatusRefused, status.saveCreditMemo(pending, QString(), ids(pending), QStringLiteral("E2")));
        QVERIFY_THROWS_EXCEPTION(StatusRefused,
                                 status.saveCreditMemo(paid, QString(), ids(pending), QStringLiteral("E2")));
        QVERIFY_THROWS_EXCEPTION(StatusRefused, status.saveCreditMemo(paid, QString(), {lines[0], lines[0]},
                                                                      QStringLiteral("E2")));
        // Every refusal above wrote nothing, so neither the counter nor the advice table moved.
        QCOMPARE(memoCounter(), 0);
        QCOMPARE(adviceRows(), 0);

        // Credited at another desk meanwhile: the second memo for the same line is refused whole.
        status.saveCreditMemo(paid, QString(), {lines[0]}, QStringLiteral("E2"));
        QVERIFY_THROWS_EXCEPTION(StatusRefused,
                                 status.saveCreditMemo(paid, QString(), lines, QStringLiteral("E2")));
        // The refused memo added nothing: one memo and one advice row remain from the first.
        QCOMPARE(memoCounter(), 1);
        QCOMPARE(adviceRows(), 1);
    }

    // The cashier's payment was less than the assessment (a line refunded at the desk): a memo of more
    // than was paid is refused.
    void noMemoAboveWhatWasPaid() {
        const QString paid = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                    {line("XR", "X1", "100.00"), line("LB", "L1", "50.00")});
        pay(paid, QStringLiteral("OR-3"));
        // An earlier advice already credits 120 of the 150 paid, leaving 30. A memo of all 150
        // would exceed what was paid.
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCashCMAdvise (CMNum, AssessNum, AssessmentID, UnitAmount, "
                           "Quantity, Amount) VALUES ('OLD', ?, -1, 120, 1, 120)"),
            {paid});
        AssessmentStatus status(c());
        QVERIFY_THROWS_EXCEPTION(StatusRefused,
                                 status.saveCreditMemo(paid, QString(), ids(paid), QStringLiteral("E2")));
        QCOMPARE(memoCounter(), 0);
        // The one row left is the earlier advice inserted by the test.
        QCOMPARE(adviceRows(), 1);
    }

    // The second advice row fails: no row stays and the memo counter is where it was.
    void failureHalfWayWritesNothing() {
        const QString paid = assess(QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"),
                                    {line("XR", "X1", "100.00"), line("LB", "L1", "50.00")});
        pay(paid, QStringLiteral("OR-4"));
        const QList<qint64> lines = ids(paid);
        // Another desk's advice already holds the second line's key under a different assessment.
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCashCMAdvise (CMNum, AssessNum, AssessmentID, UnitAmount, "
                           "Quantity, Amount) VALUES ('X', 'ELSEWHERE', ?, 0, 1, 0)"),
            {lines[1]});
        AssessmentStatus status(c());
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 status.saveCreditMemo(paid, QString(), lines, QStringLiteral("E2")));
        QCOMPARE(memoCounter(), 0);
        QCOMPARE(adviceRows(), 1);
        // The failure rolled back fully: no counter step, no new advice row and no open
        // transaction.
        QCOMPARE(c().transactionDepth(), 0);
    }

    void unitAmounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unit");
        // 300 / 2 = 150.
        QTest::newRow("two units") << 300.0 << 2.0 << 150.0;
        // With no quantity the unit amount is the whole amount, 500.
        QTest::newRow("no quantity") << 500.0 << 0.0 << 500.0;
        // 100 / 3 is expected as 33.33, to the cent.
        QTest::newRow("thirds") << 100.0 << 3.0 << 33.33;
    }
    void unitAmounts() {
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, unit);
        // moneyOf and quantityOf turn the double columns into the Money and Quantity that
        // unitAmount takes.
        QCOMPARE(AssessmentStatus::unitAmount(opd::test::moneyOf(amount), opd::test::quantityOf(quantity)),
                 opd::test::moneyOf(unit));
    }
};

QTEST_MAIN(TestAssessmentStatus)
#include "tst_assessmentstatus.moc"
