/*
 * Exercises AccountChecks over a fresh TestDatabase per test, with ScriptedMessages recording each
 * message and supplying scripted Yes or No answers. The checks covered are HMO and rate-H lookups
 * by account number, the Failed answer and error report when a lookup cannot run, patient-name
 * validation, the birth-date filter text, and the unpaid-bill notice. Most tests are data-driven:
 * a _data function lists rows that QFETCH reads back, with helpers seeding companies, patients and
 * bills first.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AccountChecks.h"

#include <QtTest>

using opd::app::AccountCheck;
using opd::app::AccountChecks;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Registered so that AccountCheck and Answer values can be used as test-data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(opd::app::AccountCheck)
Q_DECLARE_METATYPE(opd::app::Messages::Answer)

namespace {
// Bills of a patient: amount billed and amount paid.
using Bills = QList<QPair<double, double>>;
} // namespace

class TestAccountChecks : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::db::Connection& c() { return db->connection(); }

    // Adds a company whose IsHMO and IsRateH flags are what the two account checks report.
    void company(const QString& account, bool hmo, bool rateH) {
        c().insertRow(QStringLiteral("build_file.tbCoCompany"),
                      {{QStringLiteral("AccountNum"), account},
                       {QStringLiteral("Company"), QStringLiteral("COMPANY ") + account},
                       {QStringLiteral("IsHMO"), hmo},
                       {QStringLiteral("IsRateH"), rateH}});
    }
    // Stores a patient by last name only; names stored here count as known spellings in
    // patientNames.
    void patient(const QString& hospNum, const QString& lastName) {
        c().insertRow(QStringLiteral("patient_data.tbMaster"),
                      {{QStringLiteral("HospNum"), hospNum}, {QStringLiteral("LastName"), lastName}});
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
    }
    void cleanup() { db.reset(); }

    void companyAccounts_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<AccountCheck>("hmo");
        QTest::addColumn<AccountCheck>("rateH");
        QTest::newRow("HMO") << "HMO1" << AccountCheck::Yes << AccountCheck::No;
        QTest::newRow("company at rate H") << "CO1" << AccountCheck::No << AccountCheck::Yes;
        QTest::newRow("unknown account") << "NOPE" << AccountCheck::No << AccountCheck::No;
        // A number carrying a quote and an OR clause must answer No for both checks, not match
        // HMO1.
        QTest::newRow("quote in the number") << "HMO1' OR '1'='1" << AccountCheck::No << AccountCheck::No;
    }
    void companyAccounts() {
        QFETCH(QString, account);
        QFETCH(AccountCheck, hmo);
        QFETCH(AccountCheck, rateH);
        // HMO1 is an HMO only and CO1 is rated H only, so each row tells the two checks apart.
        company(QStringLiteral("HMO1"), true, false);
        company(QStringLiteral("CO1"), false, true);
        AccountChecks checks(c(), messages);
        QCOMPARE(checks.CheckHMOAccount(account), hmo);
        QCOMPARE(checks.CheckCompanyAccount(account), rateH);
        QVERIFY(messages.shown.isEmpty());
    }

    // A check that cannot run is reported and answers Failed, never "not an HMO".
    void failedCheckIsNotNo() {
        company(QStringLiteral("HMO1"), true, false);
        // Renaming the table makes both lookups fail at the database.
        c().execute(QStringLiteral("ALTER TABLE build_file.tbCoCompany RENAME TO tbCoCompanyGone"));
        AccountChecks checks(c(), messages);
        QCOMPARE(checks.CheckHMOAccount(QStringLiteral("HMO1")), AccountCheck::Failed);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        // The report text names the module and the check that failed, followed by a line number.
        QVERIFY(messages.last().text.contains(
            QLatin1String("\nin prjOPDRegistration.mod_RegOPDFunc.CheckHMOAccount at line ")));
        // The second check also answers Failed and names itself in its own report.
        QCOMPARE(checks.CheckCompanyAccount(QStringLiteral("HMO1")), AccountCheck::Failed);
        QVERIFY(messages.last().text.contains(QLatin1String("mod_RegOPDFunc.CheckCompanyAccount ")));
    }

    // emptyAllowed decides whether a blank name passes, lastName picks 'last' or 'middle' in the
    // question, answers are the scripted replies to that question, and message is the one text
    // expected, empty meaning none.
    void patientNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("emptyAllowed");
        QTest::addColumn<bool>("lastName");
        QTest::addColumn<QList<Messages::Answer>>("answers");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message"); // empty: no message
        const QList<Messages::Answer> none;
        const QString suffix = AccountChecks::suffixMessage;
        // Blanks only count as empty: refused without a message when empty is not allowed.
        QTest::newRow("empty last name") << "  " << false << true << none << false << "";
        QTest::newRow("empty middle name") << "" << true << false << none << true << "";
        QTest::newRow("known name") << "SANTOS" << false << true << none << true << "";
        // Case and surrounding blanks are ignored, so ' santos ' matches the stored SANTOS.
        QTest::newRow("known name in small letters and blanks")
            << " santos " << false << true << none << true << "";
        // A suffix is refused before any spelling check: no question follows.
        QTest::newRow("junior at the end") << "CRUZ JR" << false << true << none << false << suffix;
        QTest::newRow("senior in the middle") << "CRUZ SR DIAZ" << false << true << none << false << suffix;
        QTest::newRow("the third") << "SANTOS III" << false << true << none << false << suffix;
        QTest::newRow("the fourth") << "CRUZ IV" << false << true << none << false << suffix;
        QTest::newRow("the second, small letters") << "cruz ii" << false << true << none << false << suffix;
        // IV counts as a suffix only as a whole word; IVES, not stored, gets the spelling question
        // instead and Yes accepts it.
        QTest::newRow("a name beginning with IV")
            << "IVES" << false << true << QList{Messages::Answer::Yes} << true
            << "The last name ' IVES ' may not be spelled correctly. Select the "
               "'Yes' botton if correct or 'No' botton if not...";
        // IIGAN as a middle name, answered No, is refused, and the question says 'middle name'.
        QTest::newRow("a name beginning with II")
            << "IIGAN" << false << false << QList{Messages::Answer::No} << false
            << "The middle name ' IIGAN ' may not be spelled correctly. Select "
               "the 'Yes' botton if correct or 'No' botton if not...";
        QTest::newRow("JR inside a word")
            << "JRUZ" << false << true << QList{Messages::Answer::Yes} << true
            << "The last name ' JRUZ ' may not be spelled correctly. Select the 'Yes' "
               "botton if correct or 'No' botton if not...";
        // O'BRIEN is stored with its apostrophe and is matched without a question.
        QTest::newRow("apostrophe") << "O'BRIEN" << false << true << none << true << "";
    }
    void patientNames() {
        QFETCH(QString, name);
        QFETCH(bool, emptyAllowed);
        QFETCH(bool, lastName);
        QFETCH(QList<Messages::Answer>, answers);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        patient(QStringLiteral("H1"), QStringLiteral("SANTOS"));
        patient(QStringLiteral("H2"), QStringLiteral("O'BRIEN"));
        messages.answers = answers;
        QCOMPARE(AccountChecks(c(), messages).ValidatePatientName(name, emptyAllowed, lastName), valid);
        QVERIFY(messages.unexpected.isEmpty());
        // messages.answers must end empty, so each scripted reply was taken by a question.
        QVERIFY(messages.answers.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, message);
        // Refusals and questions both use the Critical icon; a plain refusal has only OK, a
        // question Yes and No.
        QCOMPARE(messages.last().icon, Messages::Icon::Critical);
        QCOMPARE(messages.last().buttons,
                 answers.isEmpty() ? Messages::Buttons::Ok : Messages::Buttons::YesNo);
    }

    // Trace: '1980', '5', '7' gives '1980.05.07', with parts trimmed and month and day padded to
    // two digits. The filter stops at the first missing or out-of-range part, so month 13 drops
    // the valid day too and gives '1980', while day 32 keeps '1980.05'.
    void birthDateFilter_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("filter");
        QTest::newRow("whole date") << "1980"
                                    << "5"
                                    << "7"
                                    << "1980.05.07";
        QTest::newRow("two-digit month and day") << "1980"
                                                 << "12"
                                                 << "31"
                                                 << "1980.12.31";
        QTest::newRow("typed with a zero") << "1980"
                                           << "05"
                                           << "07"
                                           << "1980.05.07";
        QTest::newRow("blanks around") << " 1980 "
                                       << " 5 "
                                       << " 7 "
                                       << "1980.05.07";
        QTest::newRow("no month") << "1980"
                                  << ""
                                  << "7"
                                  << "1980";
        QTest::newRow("month out of range") << "1980"
                                            << "13"
                                            << "7"
                                            << "1980";
        QTest::newRow("month zero") << "1980"
                                    << "0"
                                    << "7"
                                    << "1980";
        QTest::newRow("no day") << "1980"
                                << "5"
                                << ""
                                << "1980.05";
        QTest::newRow("day out of range") << "1980"
                                          << "5"
                                          << "32"
                                          << "1980.05";
        // A month that is not a number is treated like a missing one.
        QTest::newRow("not a number") << "1980"
                                      << "MAY"
                                      << "7"
                                      << "1980";
    }
    void birthDateFilter() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, filter);
        QCOMPARE(AccountChecks::BuildBirthDateFilter(year, month, day), filter);
    }

    // Each bill adds its unpaid part and an overpaid bill adds nothing. Traces: 1500.5 minus 250
    // is 1250.5, plus 0 for the settled bill, shown as '1250.50' with two decimals; 100 minus 0,
    // plus nothing for the 50 bill paid 80, gives 100.00, not 70.
    void unpaidBills_data() {
        QTest::addColumn<Bills>("bills"); // amount, paid
        QTest::addColumn<QString>("message");
        QTest::newRow("no bill") << Bills{} << "";
        QTest::newRow("paid in full") << Bills{{500.0, 500.0}} << "";
        QTest::newRow("owes part") << Bills{{1500.5, 250.0}, {300.0, 300.0}}
                                   << "The patient has unpaid bill of 1250.50";
        QTest::newRow("overpaid bill offsets nothing")
            << Bills{{100.0, 0.0}, {50.0, 80.0}} << "The patient has unpaid bill of 100.00";
    }
    void unpaidBills() {
        QFETCH(Bills, bills);
        QFETCH(QString, message);
        // Every bill of the row is for patient H1, visit V1, on the same date.
        for (const auto& [amount, paid] : bills)
            c().insertRow(QStringLiteral("billing.tbPatientBill"),
                          {{QStringLiteral("HospNum"), QStringLiteral("H1")},
                           {QStringLiteral("IDNum"), QStringLiteral("V1")},
                           {QStringLiteral("BillDate"), QDateTime(QDate(2024, 1, 5), QTime(9, 0))},
                           {QStringLiteral("Amount"), amount},
                           {QStringLiteral("AmountPaid"), paid}});
        // Another patient's debt is not this one's.
        c().insertRow(QStringLiteral("billing.tbPatientBill"),
                      {{QStringLiteral("HospNum"), QStringLiteral("H2")},
                       {QStringLiteral("IDNum"), QStringLiteral("V2")},
                       {QStringLiteral("BillDate"), QDateTime(QDate(2024, 1, 5), QTime(9, 0))},
                       {QStringLiteral("Amount"), 999.0},
                       {QStringLiteral("AmountPaid"), 0.0}});
        // The return value says whether the notice was shown, so it must match whether a message
        // is expected.
        const bool shown = AccountChecks(c(), messages).CheckUnpaidBills(QStringLiteral("H1"));
        QCOMPARE(shown, !message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        QCOMPARE(messages.last().text, message);
        QCOMPARE(messages.last().caption, QStringLiteral("Message"));
        QCOMPARE(messages.last().icon, Messages::Icon::Information);
    }
};

// Runs without widgets, under a QCoreApplication.
QTEST_GUILESS_MAIN(TestAccountChecks)
#include "tst_accountchecks.moc"
