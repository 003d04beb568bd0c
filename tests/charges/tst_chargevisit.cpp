// The visit a charge window is opened for: its header, and the rate class and account it prices by.
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AccountChecks.h"
#include "app/SiteSettings.h"
#include "charges/ChargeVisit.h"

#include <QtTest>

using opd::charges::ChargeVisit;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Checks how a visit's charge header and pricing terms are loaded from the patient, visit, company
// and doctor tables. init gives each test a fresh database with one patient and three of that
// patient's visits. The first visit is on an HMO account with tamblor set, the second on a company
// account with its own item rate list, and the third has neither account nor doctor. Each load
// builds an AccountChecks over the same connection and messages, so a failed account check lands
// in messages. Each load also passes the current settings, which pricing changes per row before
// loading.
class TestChargeVisit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset in init; pricing sets its three switches before each load, so one row's switches never
    // carry into the next test.
    opd::app::SiteSettings settings;
    ScriptedMessages messages;

    // Writes one visit of patient 100 with a fixed admission moment; an invalid QVariant for
    // doctor stores no doctor, and tamblor is stored as 1 or 0.
    void addVisit(const char* idNum, const char* account, const QVariant& doctor, bool tamblor) {
        auto& c = db->connection();
        c.insertRow(QStringLiteral("patient_data.tbOutPatient"),
                    {{QStringLiteral("IDNum"), QString::fromLatin1(idNum)},
                     {QStringLiteral("HospNum"), QStringLiteral("100")},
                     {QStringLiteral("AdmDate"), QDateTime(QDate(2026, 12, 1), QTime(9, 30))},
                     {QStringLiteral("AccountNum"), QString::fromLatin1(account)},
                     {QStringLiteral("Age"), QStringLiteral("36")},
                     {QStringLiteral("DoctorID1"), doctor},
                     {QStringLiteral("Tamblor"), tamblor ? 1 : 0}});
    }

    // Loads the given visit for hospital number 100; an unknown number gives an empty optional,
    // which header's V-NONE check relies on.
    std::optional<ChargeVisit> load(const char* idNum) {
        opd::app::AccountChecks checks(db->connection(), messages);
        return ChargeVisit::load(db->connection(), settings, checks, QString::fromLatin1(idNum),
                                 QStringLiteral("100"));
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = opd::app::SiteSettings();
        messages = ScriptedMessages();
        auto& c = db->connection();
        // The last name is kept with a trailing blank, which header expects to survive into the
        // displayed name before the comma.
        c.insertRow(QStringLiteral("patient_data.tbMaster"),
                    {{QStringLiteral("HospNum"), QStringLiteral("100")},
                     {QStringLiteral("LastName"), QStringLiteral("SANTOS ")},
                     {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                     {QStringLiteral("MiddleName"), QStringLiteral("REYES")},
                     {QStringLiteral("Sex"), QStringLiteral("F")},
                     {QStringLiteral("BirthDate"), QDateTime(QDate(1990, 3, 4), {})}});
        // HMO1 is flagged as an HMO and CO1 is not; the flag decides between the H and SA classes
        // for V-HMO.
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, IsHMO) VALUES "
                                 "('HMO1', 'CARE HMO', 1), ('CO1', 'ACME CORP', 0)"));
        // This single item rate is what gives CO1 a list of its own for the specializedCompany
        // rows.
        c.execute(QStringLiteral(
            "INSERT INTO build_file.tbCoCompanyItemRate (AccountNum, RevenueID, ItemID, RateA) "
            "VALUES ('CO1', 'XR', 'XR0001', 700)"));
        // D8 is stored with stray blanks and no middle name, to show that the doctor's name is
        // trimmed when it is built.
        c.execute(
            QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) "
                           "VALUES ('D7', 'CRUZ', 'JUAN', 'M'), ('D8', 'LIM ', ' ROSA', NULL)"));
        addVisit("V-HMO", "HMO1", QStringLiteral("D7"), true);
        addVisit("V-CO", "CO1", QStringLiteral("D8"), false);
        addVisit("V-OWN", "", QVariant(), false);
    }
    void cleanup() { db.reset(); }

    void header() {
        const auto v = load("V-HMO");
        QVERIFY(v);
        // The stored blank after the last name stays, the comma joins without a space, and the
        // first and middle names are joined by one blank.
        QCOMPARE(v->patientName, QStringLiteral("SANTOS ,ANA REYES"));
        // Both dates are shown as month, day and year, separated by slashes.
        QCOMPARE(v->birthDate, QStringLiteral("03/04/1990"));
        QCOMPARE(v->consultationDate, QStringLiteral("12/01/2026"));
        QCOMPARE(v->room, QStringLiteral("ER/OPD"));
        QCOMPARE(v->company, QStringLiteral("CARE HMO"));
        // No discharge is stored, so the discharge date is empty.
        QCOMPARE(v->dischargeDate, QString());
        QCOMPARE(v->requestingDoctorId, QStringLiteral("D7"));
        // The requesting doctor reads last name, comma, first and middle name; the attending
        // doctor reads first name then last name.
        QCOMPARE(v->requestingDoctor, QStringLiteral("DR. CRUZ, JUAN M"));
        QCOMPARE(v->attendingDoctor, QStringLiteral("DR. JUAN CRUZ"));
        QVERIFY(!load("V-NONE"));
        QCOMPARE(load("V-OWN")->requestingDoctor, QString()); // no doctor: no "DR. ," either
        // Stored with blanks and without a middle name: no blank is left over.
        QCOMPARE(load("V-CO")->requestingDoctor, QStringLiteral("DR. LIM, ROSA"));
    }

    void pricing_data() {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<bool>("socialized");
        QTest::addColumn<bool>("specialized");
        QTest::addColumn<bool>("tamblor");
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<bool>("specializedCompany");
        QTest::addColumn<bool>("tamblorFlag");
        // With no account, even all three switches on leave the ordinary class A and neither flag.
        QTest::newRow("own account") << "V-OWN" << true << true << true << "A" << false << false;
        // An HMO account with socialising off is priced at class H.
        QTest::newRow("HMO at H") << "V-HMO" << false << false << false << "H" << false << false;
        // Socialising on turns the HMO class into SA, and tamblor on together with the visit's
        // stored 1 sets the flag.
        QTest::newRow("HMO socialized") << "V-HMO" << true << false << true << "SA" << false << true;
        // A company with its own rate rows keeps class A and is marked specializedCompany only
        // while the setting allows it.
        QTest::newRow("company's own list") << "V-CO" << false << true << false << "A" << true << false;
        QTest::newRow("company list switched off")
            << "V-CO" << false << false << false << "A" << false << false;
    }
    void pricing() {
        QFETCH(QString, visit);
        QFETCH(bool, socialized);
        QFETCH(bool, specialized);
        QFETCH(bool, tamblor);
        settings.isAllowSocializeHMORate = socialized;
        settings.isAllowSpecializedCompanyRate = specialized;
        settings.isAllowTamblor = tamblor;
        // Converted because load takes the visit number as a C string.
        const auto v = load(visit.toLatin1().constData());
        QVERIFY(v);
        QTEST(v->pricing.rateClass, "rateClass");
        QTEST(v->pricing.specializedCompany, "specializedCompany");
        QTEST(v->pricing.tamblor, "tamblorFlag");
        // The pricing terms carry the visit number they were loaded for.
        QCOMPARE(v->pricing.idNum, visit);
    }

    // An account that cannot be checked is never priced as an ordinary account: the window does not open.
    void failedAccountCheck() {
        // Removing the HMO flag column makes the account check's query fail.
        db->connection().execute(QStringLiteral("ALTER TABLE build_file.tbCoCompany DROP COLUMN IsHMO"));
        // The failure surfaces as AccountCheckFailed, with a single Application Error message,
        // instead of a visit priced as an ordinary account.
        QVERIFY_THROWS_EXCEPTION(opd::charges::AccountCheckFailed, load("V-HMO"));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, QStringLiteral("Application Error"));
    }
};

// The GUI-less main is enough because only the loader is exercised, not a window.
QTEST_GUILESS_MAIN(TestChargeVisit)
#include "tst_chargevisit.moc"
