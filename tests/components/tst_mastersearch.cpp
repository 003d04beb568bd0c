/*
 * Tests the master patient search at two levels. masterSearchFor turns the screen's entries into
 * the command's arguments, and its rules for trimming, tabs, birth-date filters and ages are
 * checked field by field without a database. The remaining tests build patient and visit rows in a
 * fresh TestDatabase and hand its connection to clsPatientSearch in init. They then read visits
 * and master records back through patientclass, OpenOutPatient, Refresh and PatientMaster. cleanup
 * resets the search object before the database, because the search was given a pointer to the
 * database's connection.
 */
#include "TestDatabase.h"
#include "components/ComponentRegistry.h"
#include "components/mastersearch/MasterSearchCriteria.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "db/DbError.h"

#include <QtTest>

using opd::components::clsOutPatient;
using opd::components::clsPatientSearch;
using opd::components::ComponentRegistry;
using opd::components::MasterSearchEntries;
using opd::components::masterSearchFor;
using opd::test::TestDatabase;
namespace command = opd::components::command;

using Mode = MasterSearchEntries::Mode;
using AgeOption = MasterSearchEntries::AgeOption;

// Registers both types with the meta-type system so that they can serve as data-table columns in
// searchArguments_data.
Q_DECLARE_METATYPE(MasterSearchEntries)
Q_DECLARE_METATYPE(command::MasterPatientSearch)

namespace {

// Builds entries with only the name fields set; every other field keeps its default, and the rows
// below show that the default mode is not the number tab.
MasterSearchEntries names(const QString& last, const QString& first = {}, const QString& middle = {}) {
    MasterSearchEntries e;
    e.lastName = last;
    e.firstName = first;
    e.middleName = middle;
    return e;
}

// Lists the expected arguments in the aggregate's member order: the three names, sex, hospital
// number, birth-date filter, then the lower and upper age.
command::MasterPatientSearch call(const QString& last, const QString& first, const QString& middle,
                                  const QString& sex, const QString& hospNum, const QString& birth, int lower,
                                  int upper) {
    return {last, first, middle, sex, hospNum, birth, lower, upper};
}

} // namespace

class TestMasterSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<clsPatientSearch> search;

    // Every patient gets the same middle name, sex and civil status, and its account number equals
    // its hospital number, which patientMaster checks.
    void addPatient(const QString& hospNum, const QString& last, const QString& first, const QDate& born) {
        db->connection().insertRow(QStringLiteral("patient_data.tbMaster"),
                                   {{QStringLiteral("HospNum"), hospNum},
                                    {QStringLiteral("LastName"), last},
                                    {QStringLiteral("FirstName"), first},
                                    {QStringLiteral("MiddleName"), QStringLiteral("REYES")},
                                    {QStringLiteral("Sex"), QStringLiteral("F")},
                                    {QStringLiteral("CivilStatus"), QStringLiteral("MARRIED")},
                                    {QStringLiteral("BirthDate"), born.startOfDay()},
                                    {QStringLiteral("AccountNum"), hospNum}});
    }
    // DoctorID1 is fixed at D7, which openOutPatientDescribesTheVisit reads back as the first
    // attending doctor.
    void addVisit(const QString& idNum, const QString& hospNum, const QDateTime& admitted,
                  const QString& account, const QString& age) {
        db->connection().insertRow(QStringLiteral("patient_data.tbOutPatient"),
                                   {{QStringLiteral("IDNum"), idNum},
                                    {QStringLiteral("HospNum"), hospNum},
                                    {QStringLiteral("AdmDate"), admitted},
                                    {QStringLiteral("AccountNum"), account},
                                    {QStringLiteral("Age"), age},
                                    {QStringLiteral("DoctorID1"), QStringLiteral("D7")}});
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        search = std::make_unique<clsPatientSearch>();
        // QVERIFY inside init fails the current test when the connection is refused.
        QVERIFY(search->InitConnection(&db->connection()));
    }
    void cleanup() {
        search.reset();
        db.reset();
    }

    // --- The call the screen's entries make --------------------------------------------------------

    void searchArguments_data() {
        QTest::addColumn<MasterSearchEntries>("entries");
        QTest::addColumn<command::MasterPatientSearch>("expected");

        // Only the outer blanks go; the space inside DELA CRUZ stays.
        QTest::newRow("names trimmed") << names(" DELA CRUZ ", " JUAN", "SANTOS ")
                                       << call("DELA CRUZ", "JUAN", "SANTOS", "", "", "", 0, 0);
        MasterSearchEntries e = names(QStringLiteral("CRUZ"));
        e.sex = QStringLiteral("F");
        QTest::newRow("the sex chosen") << e << call("CRUZ", "", "", "F", "", "", 0, 0);

        e = names(QStringLiteral("CRUZ"));
        e.hospNum = QStringLiteral(" 00012 ");
        // The hospital number is sent only in Number mode, and on the names tab it comes out empty
        // even though it was typed. In Number mode it is trimmed too: " 00012 " becomes "00012",
        // with its leading zeros kept.
        QTest::newRow("hospital number left out on the names tab")
            << e << call("CRUZ", "", "", "", "", "", 0, 0);
        e.mode = Mode::Number;
        QTest::newRow("hospital number on its tab") << e << call("CRUZ", "", "", "", "00012", "", 0, 0);

        e = {};
        e.birthYear = QStringLiteral(" 1980 ");
        e.birthMonth = QStringLiteral("5");
        e.birthDay = QStringLiteral("7");
        // The filter is year.month.day, with the year trimmed and the month and day padded to two
        // digits: " 1980 ", "5", "7" gives 1980.05.07.
        QTest::newRow("whole birth date") << e << call("", "", "", "", "", "1980.05.07", 0, 0);
        e.birthDay.clear();
        QTest::newRow("year and month") << e << call("", "", "", "", "", "1980.05", 0, 0);
        e.birthMonth.clear();
        e.birthDay = QStringLiteral("7");
        // A day without a month is dropped, which leaves only the year.
        QTest::newRow("a day needs a month") << e << call("", "", "", "", "", "1980", 0, 0);

        e = {};
        e.ageOption = AgeOption::EqualTo;
        e.age = QStringLiteral("30");
        e.ageFrom = QStringLiteral("10");
        e.ageTo = QStringLiteral("20");
        // With EqualTo the single age box fills both bounds, and the From and To boxes are
        // ignored.
        QTest::newRow("equal to: the same age twice") << e << call("", "", "", "", "", "", 30, 30);
        e.ageOption = AgeOption::Between;
        QTest::newRow("between: the two boxes") << e << call("", "", "", "", "", "", 10, 20);
        e.ageFrom = QStringLiteral("-12");
        e.ageTo = QStringLiteral("15.8");
        // Each bound is read as a whole number of years without sign: -12 becomes 12 and 15.8
        // becomes 15.
        QTest::newRow("between: absolute whole years") << e << call("", "", "", "", "", "", 12, 15);
        e.ageFrom = QStringLiteral("X");
        e.ageTo = QString();
        // A box with no number gives 0, and 0 for both bounds means no age filter at all, as the
        // None row shows.
        QTest::newRow("between: no number is 0") << e << call("", "", "", "", "", "", 0, 0);
        e.ageOption = AgeOption::None;
        e.ageFrom = QStringLiteral("10");
        e.ageTo = QStringLiteral("20");
        QTest::newRow("no age option: any age") << e << call("", "", "", "", "", "", 0, 0);
        e.ageOption = AgeOption::EqualTo;
        e.age = QStringLiteral("99999999999");
        // An age too large for an int is capped at 200 for both bounds. The search then matches no
        // one, instead of falling to 0 and matching every age.
        QTest::newRow("an impossible age finds nobody, not everybody")
            << e << call("", "", "", "", "", "", 200, 200);
    }
    void searchArguments() {
        QFETCH(MasterSearchEntries, entries);
        QFETCH(command::MasterPatientSearch, expected);
        // Each member is compared on its own, so a failure names the argument that differs.
        const command::MasterPatientSearch actual = masterSearchFor(entries);
        QCOMPARE(actual.lastName, expected.lastName);
        QCOMPARE(actual.firstName, expected.firstName);
        QCOMPARE(actual.middleName, expected.middleName);
        QCOMPARE(actual.sex, expected.sex);
        QCOMPARE(actual.hospNum, expected.hospNum);
        QCOMPARE(actual.birthDateFilter, expected.birthDateFilter);
        QCOMPARE(actual.lowerAge, expected.lowerAge);
        QCOMPARE(actual.upperAge, expected.upperAge);
    }

    void birthYearCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("acceptable");
        // Accepted years run from 1800 to the current year inclusive; empty counts as acceptable,
        // and any non-digit refuses the entry. The year is read both here and in the test, so the
        // rows follow the calendar.
        const int thisYear = QDate::currentDate().year();
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("1800") << QStringLiteral("1800") << true;
        QTest::newRow("1799") << QStringLiteral("1799") << false;
        QTest::newRow("this year") << QString::number(thisYear) << true;
        QTest::newRow("next year") << QString::number(thisYear + 1) << false;
        QTest::newRow("letters") << QStringLiteral("19A0") << false;
    }
    void birthYearCheck() {
        QFETCH(QString, typed);
        QFETCH(bool, acceptable);
        QCOMPARE(opd::components::isAcceptableBirthYear(typed, QDate::currentDate().year()), acceptable);
    }

    // --- The module -----------------------------------------------------------------------------

    void startUpHandsOverItsValues() {
        // The module is made by name from the registry after addTo, as the application would make
        // it, and is cast back to check its type.
        ComponentRegistry registry = ComponentRegistry::standard();
        clsPatientSearch::addTo(registry);
        auto module = registry.create(QStringLiteral("MasterSearch.clsPatientSearch"));
        auto* made = qobject_cast<clsPatientSearch*>(module.get());
        QVERIFY(made);
        // setProperty returns true only for declared properties. These checks therefore prove that
        // EXEName and RegisterWithNewHospNum are Q_PROPERTYs that write the public members.
        QVERIFY(made->setProperty("EXEName", QStringLiteral("OPD")));
        QVERIFY(made->setProperty("RegisterWithNewHospNum", true));
        QCOMPARE(made->EXEName, QStringLiteral("OPD"));
        QVERIFY(made->RegisterWithNewHospNum);
        // InitConnection was never called on this module, and patientclass throws DbError instead
        // of returning a visit without a database.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, made->patientclass());
    }

    void openOutPatientDescribesTheVisit() {
        addPatient(QStringLiteral("100"), QStringLiteral("SANTOS"), QStringLiteral("ANA"), QDate(1990, 3, 4));
        // This company row is what fills Account.Company for a visit whose account number is HMO1.
        db->connection().insertRow(QStringLiteral("build_file.tbCoCompany"),
                                   {{QStringLiteral("AccountNum"), QStringLiteral("HMO1")},
                                    {QStringLiteral("Company"), QStringLiteral("CARE HMO")},
                                    {QStringLiteral("IsHMO"), 1}});
        const QDateTime admitted(QDate(2024, 2, 1), QTime(9, 30));
        addVisit(QStringLiteral("24000001B"), QStringLiteral("100"), admitted, QStringLiteral("HMO1"),
                 QStringLiteral("33"));

        auto visit = search->patientclass();
        QVERIFY(visit->OpenOutPatient(QStringLiteral("24000001B"), QStringLiteral("100")));
        QCOMPARE(visit->AdmissionDate, admitted);
        // The discharge and billing dates stay invalid when the visit row has none.
        QVERIFY(!visit->dischargeDate.isValid());
        QVERIFY(!visit->BillingDate.isValid());
        QCOMPARE(visit->Patient.LastName, QStringLiteral("SANTOS"));
        QCOMPARE(visit->Patient.Sex, QStringLiteral("F"));
        QCOMPARE(visit->Patient.CivilStatus, QStringLiteral("MARRIED"));
        QCOMPARE(visit->Patient.BirthDate, QDate(1990, 3, 4));
        QCOMPARE(visit->Patient.Age, QStringLiteral("33"));
        QCOMPARE(visit->Account.Company, QStringLiteral("CARE HMO"));
        QCOMPARE(visit->Account.AccountNumber, QStringLiteral("HMO1"));
        QCOMPARE(visit->Admission.AttendingDoctor1, QStringLiteral("D7"));

        // A visit of another patient under that admission number does not exist.
        auto other = search->patientclass();
        // The admission number and the hospital number must both match; a mismatch returns false
        // and leaves the patient and account fields empty.
        QVERIFY(!other->OpenOutPatient(QStringLiteral("24000001B"), QStringLiteral("999")));
        QVERIFY(other->Patient.LastName.isEmpty());
        QVERIFY(other->Account.AccountNumber.isEmpty());
    }

    void eachWindowKeepsItsOwnVisit() {
        addPatient(QStringLiteral("100"), QStringLiteral("SANTOS"), QStringLiteral("ANA"), QDate(1990, 3, 4));
        addPatient(QStringLiteral("200"), QStringLiteral("REYES"), QStringLiteral("LUZ"), QDate(1970, 1, 1));
        const QDateTime now = QDateTime::currentDateTime();
        addVisit(QStringLiteral("V1"), QStringLiteral("100"), now, QStringLiteral("100"),
                 QStringLiteral("34"));
        addVisit(QStringLiteral("V2"), QStringLiteral("200"), now, QStringLiteral("200"),
                 QStringLiteral("54"));

        // Two visit objects come from one search object, standing for two windows; opening one
        // does not change the other.
        auto charges = search->patientclass();
        auto clinical = search->patientclass();
        QVERIFY(charges->OpenOutPatient(QStringLiteral("V1"), QStringLiteral("100")));
        QVERIFY(clinical->OpenOutPatient(QStringLiteral("V2"), QStringLiteral("200")));
        QCOMPARE(charges->Patient.LastName, QStringLiteral("SANTOS"));
        QCOMPARE(charges->Account.AccountNumber, QStringLiteral("100"));

        // A bill arriving later is seen on Refresh, by the window that asks.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET BillingDate = ? WHERE IDNum = 'V1'"), {now});
        // Refresh rereads only this object's visit, and the new billing date appears both on the
        // visit and in its Admission part.
        QVERIFY(charges->Refresh());
        QVERIFY(charges->BillingDate.isValid());
        QVERIFY(charges->Admission.BillingDate.isValid());
        // clinical was never refreshed, so it keeps its own visit V2 and no billing date.
        QVERIFY(!clinical->BillingDate.isValid());
        QCOMPARE(clinical->IDNum, QStringLiteral("V2"));
    }

    void patientMaster() {
        // Born exactly forty years ago today, so the computed Age is 40 on any run date.
        const QDate born = QDate::currentDate().addYears(-40);
        addPatient(QStringLiteral("100"), QStringLiteral("SANTOS"), QStringLiteral("ANA"), born);
        // The blanks around the number are trimmed before the lookup.
        const auto found = search->PatientMaster(QStringLiteral(" 100 "));
        QVERIFY(found);
        QCOMPARE(found->FirstName, QStringLiteral("ANA"));
        QCOMPARE(found->Age, QStringLiteral("40"));
        QCOMPARE(found->AccountNumber, QStringLiteral("100"));
        QVERIFY(!search->PatientMaster(QStringLiteral("101")));
        // A hospital number shaped like a query fragment is treated as a plain value and matches
        // nobody.
        QVERIFY(!search->PatientMaster(QStringLiteral("' OR 1=1 --")));
    }
};

QTEST_GUILESS_MAIN(TestMasterSearch)
#include "tst_mastersearch.moc"
