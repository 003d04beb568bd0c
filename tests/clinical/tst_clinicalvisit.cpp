// The visit of the nurse's window: its header, doctor and ward record, and its rate class with the
// order in which the account rules override each other.
#include "ClinicalFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "clinical/ClinicalVisit.h"

#include <QtTest>

using opd::app::AccountCheck;
using opd::app::AccountChecks;
using opd::app::SiteSettings;
using opd::clinical::ClinicalVisit;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Registers AccountCheck with the meta-type system so it can be a column type in rateClass_data
// and be read back by QFETCH in rateClass.
Q_DECLARE_METATYPE(AccountCheck)

namespace {

// Switches by letter: T company tag rate allowed, H HMO rates, S socialized HMO rate, R company rate as H.
SiteSettings switches(const QString& on) {
    // Each switch is set true only when its letter appears and false otherwise, so letter order
    // does not matter and other letters are ignored; for example "HR" turns on isHMORate and
    // IsAllowCompanyRateAsRateH and sets the company-tag and socialized switches false.
    SiteSettings s;
    s.isAllowOPDAssessmentCompanyRate = on.contains(QLatin1Char('T'));
    s.isHMORate = on.contains(QLatin1Char('H'));
    s.isAllowSocializeHMORate = on.contains(QLatin1Char('S'));
    s.IsAllowCompanyRateAsRateH = on.contains(QLatin1Char('R'));
    return s;
}

} // namespace

// Each test slot gets a fresh database and fixture from init, so data written by one test never
// reaches the next; cleanup fails a test that drew a message the script did not expect.
class TestClinicalVisit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ClinicalFixture> fixture;
    // Passed to every AccountChecks and ClinicalVisit::load call made through load, so messages
    // from a failing check land here for the tests to read.
    ScriptedMessages messages;

    // Builds a new AccountChecks for each call on the same connection and messages, so no check
    // result carries over from an earlier load.
    ClinicalVisit load(const SiteSettings& settings, const QString& idNum, const QString& hospNum) {
        AccountChecks checks(db->connection(), messages);
        return ClinicalVisit::load(db->connection(), settings, checks, messages, idNum, hospNum);
    }

  private Q_SLOTS:
    // The rows pin the order in which the rules override each other. With its switch on, an HMO
    // account outranks a company tag, and the socialized switch turns the HMO's H into SA. The
    // company-rate-H rule comes last and wins over both. A failed check leaves the visit unpriced
    // only when its own switch is on.
    void rateClass_data() {
        QTest::addColumn<QString>("on");
        QTest::addColumn<AccountCheck>("tag");
        QTest::addColumn<AccountCheck>("hmo");
        QTest::addColumn<AccountCheck>("rateH");
        QTest::addColumn<QString>("expected"); // "-": not priced
        const auto no = AccountCheck::No;
        const auto yes = AccountCheck::Yes;
        const auto failed = AccountCheck::Failed;
        // All four switches are on but every check is No, so switches alone never move an account
        // off rate A.
        QTest::newRow("ordinary account") << "THSR" << no << no << no << "A";
        QTest::newRow("company tag") << "T" << yes << no << no << "F";
        // The tag is Yes but T is off, so the tag is ignored and the default A stands.
        QTest::newRow("company tag, its rate not allowed") << "HR" << yes << no << no << "A";
        QTest::newRow("HMO") << "H" << no << yes << no << "H";
        QTest::newRow("HMO socialized") << "HS" << no << yes << no << "SA";
        // S alone cannot price an HMO: without H the HMO check is ignored even with S on, giving
        // A.
        QTest::newRow("HMO without HMO rates") << "TSR" << no << yes << no << "A";
        QTest::newRow("company at rate H") << "R" << no << no << yes << "H";
        QTest::newRow("company at rate H, not allowed") << "TH" << no << no << yes << "A";
        QTest::newRow("tagged HMO ends HMO") << "TH" << yes << yes << no << "H";
        QTest::newRow("tagged socialized HMO") << "THS" << yes << yes << no << "SA";
        QTest::newRow("tagged company at rate H") << "TR" << yes << no << yes << "H";
        // H and S would give SA, but the company-rate-H check is also Yes with R on, and it
        // overrides to H.
        QTest::newRow("socialized HMO, company rate H last") << "HSR" << no << yes << yes << "H";
        QTest::newRow("failed HMO check") << "H" << no << failed << no << "-";
        // The HMO check failed, yet H is off, so that check is not consulted and the visit is
        // priced at A.
        QTest::newRow("failed HMO check, no HMO rates") << "R" << no << failed << no << "A";
        QTest::newRow("failed tag check") << "T" << failed << no << no << "-";
        QTest::newRow("failed rate H check") << "R" << no << no << failed << "-";
    }
    // rateClassOf returns an optional that is empty for an unpriced visit. value_or maps that to
    // "-" so it compares with the data column. The three checks are passed as tag, HMO, rate H.
    void rateClass() {
        QFETCH(QString, on);
        QFETCH(AccountCheck, tag);
        QFETCH(AccountCheck, hmo);
        QFETCH(AccountCheck, rateH);
        QFETCH(QString, expected);
        const auto rate = ClinicalVisit::rateClassOf(switches(on), {tag, hmo, rateH});
        QCOMPARE(rate.value_or(QStringLiteral("-")), expected);
    }

    // Sets up doctor D1, companies HMO1 and CO1, and patient P1. Visit V-HMO is undischarged, on
    // HMO1, with doctor and age. Visit V-CO is on CO1, discharged the same day, with no doctor.
    void init() {
        db = std::make_unique<TestDatabase>();
        fixture = std::make_unique<ClinicalFixture>(db->connection());
        // Reset per test so shown and unexpected start empty.
        messages = ScriptedMessages();
        fixture->doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"),
                        QStringLiteral("LIM"));
        fixture->company(QStringLiteral("HMO1"), QStringLiteral("MEDI HMO"), true, false);
        fixture->company(QStringLiteral("CO1"), QStringLiteral("ACME CORP"), false, true);
        // The last name keeps its trailing blank, and so does the header's patientName, giving
        // "REYES ,ANA DIAZ".
        fixture->patient(QStringLiteral("P1"), QStringLiteral("REYES "), QStringLiteral("ANA"),
                         {{QStringLiteral("MiddleName"), QStringLiteral("DIAZ")},
                          {QStringLiteral("Sex"), QStringLiteral("F")},
                          {QStringLiteral("CivilStatus"), QStringLiteral("SINGLE")},
                          {QStringLiteral("BirthDate"), at(1990, 3, 4, 0)}});
        fixture->visit(QStringLiteral("V-HMO"), QStringLiteral("P1"), at(2024, 5, 2, 8),
                       {{QStringLiteral("AccountNum"), QStringLiteral("HMO1")},
                        {QStringLiteral("DoctorID1"), QStringLiteral("D1")},
                        {QStringLiteral("Age"), QStringLiteral("34")}});
        // DcrDate makes this visit discharged, and with no DoctorID1 it has no doctor in the
        // header or on the order.
        fixture->visit(QStringLiteral("V-CO"), QStringLiteral("P1"), at(2024, 5, 3, 8),
                       {{QStringLiteral("AccountNum"), QStringLiteral("CO1")},
                        {QStringLiteral("DcrDate"), at(2024, 5, 3, 11)}});
        fixture->diet(QStringLiteral("D1"), QStringLiteral("LOW SALT"));
        // Links V-HMO to D1 in the ward record; with the diet above, this gives V-HMO's header the
        // diet "LOW SALT" that header expects.
        fixture->wardRecord(QStringLiteral("V-HMO"), QStringLiteral("D1"), false);
    }
    void cleanup() {
        // Joins any unexpected message texts with '|' into the failure text; the fixture is reset
        // before the database it was built on.
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        fixture.reset();
        db.reset();
    }

    // Dates come back as MM/dd/yyyy: the birth date 1990-03-04 reads "03/04/1990" and the visit of
    // 2024-05-02 08:00 reads "05/02/2024". The fixture sets no room, admission type or membership,
    // yet load fills them as "OPD", "OPD" and "NON-MEMBER".
    void header() {
        const ClinicalVisit v =
            load(switches(QStringLiteral("H")), QStringLiteral("V-HMO"), QStringLiteral("P1"));
        QVERIFY(v.found);
        QCOMPARE(v.patientName, QStringLiteral("REYES ,ANA DIAZ")); // a blank before the comma
        QCOMPARE(v.sex, QStringLiteral("F"));
        QCOMPARE(v.civilStatus, QStringLiteral("SINGLE"));
        QCOMPARE(v.birthDate, QStringLiteral("03/04/1990"));
        QCOMPARE(v.age, QStringLiteral("34"));
        QCOMPARE(v.room, QStringLiteral("OPD"));
        QCOMPARE(v.admitted, QStringLiteral("05/02/2024"));
        QCOMPARE(v.discharged, QString());
        QCOMPARE(v.company, QStringLiteral("MEDI HMO"));
        QCOMPARE(v.doctor.id, QStringLiteral("D1"));
        QCOMPARE(v.doctor.name, QStringLiteral("DR. CRUZ, JOSE LIM"));
        QCOMPARE(v.diet, QStringLiteral("LOW SALT"));
        QCOMPARE(v.admissionType, QStringLiteral("OPD"));
        QCOMPARE(v.membership, QStringLiteral("NON-MEMBER"));
        QCOMPARE(v.order.attendingDoctor, v.doctor.name);
        QCOMPARE(v.order.accountNumber, QStringLiteral("HMO1"));
        QVERIFY(v.order.priced);
        QCOMPARE(v.order.pricing.rateClass, QStringLiteral("H"));

        // The company visit under switches H and R has no doctor, so the order's attending doctor
        // is empty too, and the account is priced at rate H.
        const ClinicalVisit discharged =
            load(switches(QStringLiteral("HR")), QStringLiteral("V-CO"), QStringLiteral("P1"));
        QCOMPARE(discharged.discharged, QStringLiteral("05/03/2024"));
        QCOMPARE(discharged.doctor.id, QString());
        QCOMPARE(discharged.order.attendingDoctor, QString());
        QCOMPARE(discharged.order.pricing.rateClass, QStringLiteral("H"));

        // The visit's doctor as the charge window names him: blanks and a missing middle name leave none.
        fixture->doctor(QStringLiteral("D2"), QStringLiteral("LIM "), QStringLiteral(" ROSA"), QString());
        // Sets V-CO's doctor straight in the table, and attendingDoctorOf reads it from there. It
        // trims "LIM " and " ROSA", whereas patientName keeps its blank.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET DoctorID1 = 'D2' WHERE IDNum = 'V-CO'"));
        QCOMPARE(ClinicalVisit::attendingDoctorOf(db->connection(), QStringLiteral("V-CO")).name,
                 QStringLiteral("DR. LIM, ROSA"));
    }

    // The company tag is read for the window's own visit: another visit of the same patient is not tagged.
    void companyTagOfTheWindowsVisit() {
        // Only V-CO is tagged, so with T on that visit is F. V-HMO of the same patient stays A
        // because H is off, so its HMO account is not consulted either.
        fixture->companyTag(QStringLiteral("V-CO"), QStringLiteral("P1"), QStringLiteral("CO1"));
        QCOMPARE(load(switches(QStringLiteral("T")), QStringLiteral("V-CO"), QStringLiteral("P1"))
                     .order.pricing.rateClass,
                 QStringLiteral("F"));
        QCOMPARE(load(switches(QStringLiteral("T")), QStringLiteral("V-HMO"), QStringLiteral("P1"))
                     .order.pricing.rateClass,
                 QStringLiteral("A"));
    }

    // A visit that cannot be opened keeps an empty header, yet its rate class is worked out.
    void unknownVisit() {
        // V-NONE is not in the fixture, so found is false and the header fields stay empty. With
        // all switches on and all checks No, the class is still A.
        const ClinicalVisit v =
            load(switches(QStringLiteral("THSR")), QStringLiteral("V-NONE"), QStringLiteral("P1"));
        QVERIFY(!v.found);
        QCOMPARE(v.patientName, QString());
        QVERIFY(v.order.priced);
        QCOMPARE(v.order.pricing.rateClass, QStringLiteral("A"));
    }

    // A company-tag check that fails is told and leaves the visit unpriced, never priced at rate A;
    // the header is there.
    void failedCheckLeavesTheVisitUnpriced() {
        // Renaming the tag table makes the company-tag check fail; with T on, that leaves the
        // order unpriced while the header still loads.
        db->connection().execute(
            QStringLiteral("ALTER TABLE patient_data.tbOPDCompanyTag RENAME TO tbOPDCompanyTagGone"));
        const ClinicalVisit v =
            load(switches(QStringLiteral("T")), QStringLiteral("V-HMO"), QStringLiteral("P1"));
        QCOMPARE(v.patientName, QStringLiteral("REYES ,ANA DIAZ"));
        QVERIFY(!v.order.priced);
        QVERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
    }
};

// GUI-less main: these tests build no widgets.
QTEST_GUILESS_MAIN(TestClinicalVisit)
#include "tst_clinicalvisit.moc"
