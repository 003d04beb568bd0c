/*
 * Tests the registration service against a fresh test database: new and returning patients with
 * their visits, rollback of a failed write, validation messages, admission numbers drawn from two
 * connections at once, the edit window, number formats, how names are stored, and the patient_data
 * search and name procedures. init builds a new TestDatabase before every slot and data row, and
 * cleanup drops it, so each case starts from the same empty state. The helpers patient() and
 * visit() give one valid baseline, and each test changes only the fields it is about. Results are
 * checked by reading the tables with count() or plain SQL, not only by what the service returns.
 */
#include "TestDatabase.h"
#include "components/registration/RegistrationService.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

#include <QThread>
#include <QtTest>

using opd::components::PatientRecord;
using opd::components::RegistrationService;
using opd::components::VisitRecord;
using opd::test::TestDatabase;
namespace pd = opd::db::patient_data;

namespace {

// Baseline patient that passes validation. Only the last and first names vary by argument, so a
// test that changes one field isolates it. The occupation is lower case here and must come back as
// TEACHER, which shows the service upper-cases what it stores.
PatientRecord patient(const QString& last = QStringLiteral("DELA CRUZ"), const QString& first = QStringLiteral("JUAN")) {
    PatientRecord p;
    p.lastName = last;
    p.firstName = first;
    p.middleName = QStringLiteral("SANTOS");
    p.sex = QStringLiteral("M");
    p.birthDate = QDate(1980, 5, 7);
    p.town = QStringLiteral("QUEZON CITY");
    p.province = QStringLiteral("METRO MANILA");
    p.zipCode = QStringLiteral("1100");
    p.occupation = QStringLiteral("teacher");
    return p;
}

// Baseline visit with one service and one doctor. The service list matters because
// entriesAreChecked shows that an empty list fails validation.
VisitRecord visit() {
    VisitRecord v;
    v.registrationType = 2;
    v.serviceIds = {QStringLiteral("IM")};
    v.doctorIds = {QStringLiteral("D1")};
    v.chiefComplaint = QStringLiteral("FEVER");
    v.userId = QStringLiteral("CLERK");
    v.hostName = QStringLiteral("OPD-WS01");
    return v;
}

} // namespace

class TestRegistration : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Row count of a schema-qualified table, read on the same connection the service writes
    // through.
    int count(const QString& table) {
        return db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

  private Q_SLOTS:
    // QtTest calls init before, and cleanup after, every slot and every data row, so no test sees
    // another test's rows or counters.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void newPatientAndVisitAreWrittenTogether() {
        RegistrationService service(db->connection());
        // A lower-case name with an apostrophe checks name cleaning on the new-patient path.
        const auto result = service.registerVisit(patient(QStringLiteral("o'brien")), visit());
        QVERIFY(result.newPatient);
        // The first registration in an empty database takes sequence 1 for both numbers. The
        // hospital number is eight digits. The admission number is the two-digit year of the
        // admission date, then six digits, then B, so an admission in 2026 gives 26000001B.
        QCOMPARE(result.hospNum, QStringLiteral("00000001"));
        QCOMPARE(result.idNum, result.admDate.date().toString(QStringLiteral("yy")) + QStringLiteral("000001B"));
        // One row in each of the four tables shows that the patient, the visit and its history
        // were all written.
        QCOMPARE(count(QStringLiteral("patient_data.tbMaster")), 1);
        QCOMPARE(count(QStringLiteral("patient_data.tbMaster2")), 1);
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatient")), 1);
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatientHistory")), 1);
        const auto stored = service.loadPatient(result.hospNum);
        QVERIFY(stored.has_value());
        // The apostrophe stays out of names, as other modules read them.
        QCOMPARE(stored->lastName, QStringLiteral("OBRIEN"));
        QCOMPARE(stored->occupation, QStringLiteral("TEACHER"));
        const auto v = service.loadVisit(result.idNum);
        QVERIFY(v.has_value());
        QCOMPARE(v->hospNum, result.hospNum);
        QCOMPARE(v->serviceIds, QStringList{QStringLiteral("IM")});
        // A new visit defaults to a Personal account, and the tbOutPatient row stores the
        // patient's hospital number as its AccountNum.
        QCOMPARE(v->account, VisitRecord::Account::Personal);
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT AccountNum FROM patient_data.tbOutPatient")).toString(),
                 result.hospNum);
        // A second visit of the same patient keeps the hospital number.
        PatientRecord known = *stored;
        // Changing one field on a known patient checks that a returning visit updates the master
        // row rather than inserting a second one.
        known.contactNumber = QStringLiteral("09171234567");
        const auto again = service.registerVisit(known, visit());
        QVERIFY(!again.newPatient);
        QCOMPARE(again.hospNum, result.hospNum);
        // For a returning patient, the hospital number is reused but a new admission number is
        // drawn, and tbMaster still holds a single row.
        QVERIFY(again.idNum != result.idNum);
        QCOMPARE(count(QStringLiteral("patient_data.tbMaster")), 1);
        QCOMPARE(service.loadPatient(result.hospNum)->contactNumber, QStringLiteral("09171234567"));
    }

    // A failure half-way leaves nothing: no patient, no visit, no number used up.
    void failingWriteLeavesNothing() {
        // Dropping the history table makes the registration fail partway through its writes, so
        // the checks below prove that everything before the failure was undone.
        db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbOutPatientHistory"));
        RegistrationService service(db->connection());
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, service.registerVisit(patient(), visit()));
        QCOMPARE(count(QStringLiteral("patient_data.tbMaster")), 0);
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatient")), 0);
        // The sum of both counters must still be zero: the numbers drawn inside the failed
        // transaction are given back along with the rows.
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT HospNum + OPDIDNum FROM patient_data.tbAdmNewLastNumber")).toInt(), 0);
        // Depth zero means the service left no transaction open on the connection after the throw.
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    // Each row pairs one input with the single message validate must return for it. An empty
    // problem means the entry is valid and must register.
    void entriesAreChecked_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<bool>("withService");
        QTest::addColumn<QString>("problem"); // empty: accepted
        const QDate ok(1990, 1, 1);
        QTest::newRow("plain") << "SANTOS" << "MARIA" << ok << true << "";
        QTest::newRow("hyphen and enye") << "DELA CRUZ-PEÑA" << "MA. LUISA" << ok << true << "";
        // IVES begins with the letters IV yet must be accepted. Only a separate suffix word, as in
        // SANTOS JR, is refused.
        QTest::newRow("name like a suffix") << "IVES" << "ANA" << ok << true << "";
        QTest::newRow("empty last") << "  " << "ANA" << ok << true << "Last name cannot be left blank.";
        QTest::newRow("empty first") << "CRUZ" << "" << ok << true << "First name cannot be left blank.";
        QTest::newRow("suffix in last name") << "SANTOS JR" << "JOSE" << ok << true
                                             << "Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname...";
        QTest::newRow("double blank") << "DELA  CRUZ" << "JOSE" << ok << true << "Double spaces are not allowed.";
        // The last day of 1799 is refused as a year of birth.
        QTest::newRow("born 1799") << "CRUZ" << "JOSE" << QDate(1799, 12, 31) << true << "Invalid year of birth...";
        // Built from today's date, which is also the reference date passed to validate, so this
        // birth date is in the future on any day the test runs.
        QTest::newRow("born tomorrow") << "CRUZ" << "JOSE" << QDate::currentDate().addDays(1) << true
                                       << "The birth date cannot be in the future.";
        QTest::newRow("no service") << "CRUZ" << "JOSE" << ok << false << "Please choose at least one service.";
    }
    void entriesAreChecked() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QDate, born);
        QFETCH(bool, withService);
        QFETCH(QString, problem);
        PatientRecord p = patient(last, first);
        p.birthDate = born;
        VisitRecord v = visit();
        if (!withService)
            v.serviceIds.clear();
        RegistrationService service(db->connection());
        // validate takes the reference date as an argument and returns every problem found.
        // registerVisit applies the same rules and throws std::invalid_argument, so both paths are
        // checked for each row.
        const QStringList problems = service.validate(p, v, QDate::currentDate());
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('|'))));
            QVERIFY(!service.registerVisit(p, v).idNum.isEmpty());
        } else {
            QCOMPARE(problems, QStringList{problem});
            // A refused registration must not leave a patient in tbMaster.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, service.registerVisit(p, v));
            QCOMPARE(count(QStringLiteral("patient_data.tbMaster")), 0);
        }
    }

    // Two workstations register the same patient at the same moment: both succeed, every admission
    // number differs, nothing is lost.
    void concurrentRegistrationsGetDistinctNumbers() {
        // One patient is registered first, so both desks register visits for the same known master
        // row, which is where they could collide.
        RegistrationService service(db->connection());
        const QString hospNum = service.registerVisit(patient(), visit()).hospNum;
        const auto known = *service.loadPatient(hospNum);
        const auto url = db->url();
        constexpr int perDesk = 12;
        QStringList numbers[2];
        QString failures[2];
        auto desk = [&](int index) {
            // Each thread opens its own connection from the URL, because a connection belongs to
            // the thread that made it. index is captured by value so each desk writes only its own
            // slot of numbers and failures.
            return QThread::create([&, index] {
                try {
                    auto connection = opd::db::Connection::open(url);
                    RegistrationService mine(*connection);
                    for (int i = 0; i < perDesk; ++i)
                        numbers[index] << mine.registerVisit(known, visit()).idNum;
                } catch (const std::exception& e) {
                    // An exception cannot cross the thread boundary, so its text is kept and
                    // checked after both threads finish.
                    failures[index] = QString::fromUtf8(e.what());
                }
            });
        };
        std::unique_ptr<QThread> a(desk(0)), b(desk(1));
        a->start();
        b->start();
        // A two-minute limit turns a deadlock into a failed check instead of a run that hangs.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable(failures[0] + failures[1]));
        QSet<QString> all;
        for (const auto& list : numbers)
            for (const auto& n : list)
                all.insert(n);
        // 24 distinct admission numbers prove that no two visits shared one. tbOutPatient holds
        // those 24 plus the first visit, and tbMaster still holds one patient.
        QCOMPARE(all.size(), 2 * perDesk);
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatient")), 2 * perDesk + 1);
        QCOMPARE(count(QStringLiteral("patient_data.tbMaster")), 1);
    }

    void editingIsLimitedToTheDayAndTheNext_data() {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("today") << 0 << true;
        QTest::newRow("yesterday") << 1 << true;
        QTest::newRow("two days ago") << 2 << false;
        QTest::newRow("last year") << 400 << false;
    }
    void editingIsLimitedToTheDayAndTheNext() {
        QFETCH(int, daysAgo);
        QFETCH(bool, allowed);
        RegistrationService service(db->connection());
        const auto result = service.registerVisit(patient(), visit());
        // Moving the stored admission date back makes the visit look older to updateVisit. The
        // same dates are also passed directly to mayEdit.
        db->connection().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET AdmDate = ? WHERE IDNum = ?"),
                                 {result.admDate.addDays(-daysAgo), result.idNum});
        // mayEdit(admission date, today) is true for 0 or 1 day back and false from 2 days on. For
        // example, today minus 2 gives false.
        QCOMPARE(RegistrationService::mayEdit(result.admDate.date().addDays(-daysAgo), result.admDate.date()), allowed);
        auto v = *service.loadVisit(result.idNum);
        v.chiefComplaint = QStringLiteral("COUGH");
        v.serviceIds = {QStringLiteral("PED"), QStringLiteral("IM")};
        const auto p = *service.loadPatient(result.hospNum);
        if (allowed) {
            service.updateVisit(p, v);
            QCOMPARE(service.loadVisit(result.idNum)->chiefComplaint, QStringLiteral("COUGH"));
            // A permitted edit writes one row to tbAdmpatientInfoupdate.
            QCOMPARE(count(QStringLiteral("patient_data.tbAdmpatientInfoupdate")), 1);
        } else {
            // Outside the window the update throws, and the stored complaint is still FEVER.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, service.updateVisit(p, v));
            QCOMPARE(service.loadVisit(result.idNum)->chiefComplaint, QStringLiteral("FEVER"));
        }
    }

    // In a format, {seq:N} pads the sequence with zeros to N digits, {yy} and {yyyy} take the year
    // of the given date, and other text is copied. For example, {yy}{seq:6}B with 123 in 2026
    // gives 26, 000123 and B.
    void numbersFollowTheirFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("sequence");
        QTest::addColumn<QString>("number");
        QTest::newRow("hospital") << "{seq:8}" << qint64(42) << "00000042";
        QTest::newRow("admission") << "{yy}{seq:6}B" << qint64(123) << "26000123B";
        // The width is a minimum: 12345 in {seq:3} is kept whole, not cut to three digits.
        QTest::newRow("grows past its width") << "{seq:3}" << qint64(12345) << "12345";
        QTest::newRow("literal text") << "ER-{yyyy}-{seq:4}" << qint64(7) << "ER-2026-0007";
    }
    void numbersFollowTheirFormat() {
        QFETCH(QString, format);
        QFETCH(qint64, sequence);
        QFETCH(QString, number);
        QCOMPARE(RegistrationService::formatNumber(format, sequence, QDate(2026, 12, 12)), number);
    }

    // The service keeps one spelling of names whatever it is handed (an import calls it too).
    void namesAreStoredInOneSpelling_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("storedLast");
        QTest::addColumn<QString>("storedFirst");
        // Accents are removed from letters other than Ñ, which is kept, and everything is
        // upper-cased: Peña becomes PEÑA and José María becomes JOSE MARIA.
        QTest::newRow("accents") << QStringLiteral("Peña") << QStringLiteral("José María") << QStringLiteral("PEÑA")
                                 << QStringLiteral("JOSE MARIA");
        // The apostrophe is removed, the tab becomes one space, and the trailing CR LF is trimmed.
        QTest::newRow("apostrophe, tab and line break")
            << QStringLiteral("d'Angelo") << QStringLiteral("ANA\tMARIE\r\n") << QStringLiteral("DANGELO")
            << QStringLiteral("ANA MARIE");
        // The bell character and the zero-width space are dropped without leaving a space in their
        // place.
        QTest::newRow("control characters") << QStringLiteral("SAN\u0007TOS") << QStringLiteral("LUZ\u200B")
                                            << QStringLiteral("SANTOS") << QStringLiteral("LUZ");
    }
    void namesAreStoredInOneSpelling() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, storedLast);
        QFETCH(QString, storedFirst);
        RegistrationService service(db->connection());
        const auto result = service.registerVisit(patient(last, first), visit());
        const auto stored = service.loadPatient(result.hospNum);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->lastName, storedLast);
        QCOMPARE(stored->firstName, storedFirst);
    }

    void masterSearchFilters_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("born");
        QTest::addColumn<int>("lowAge");
        QTest::addColumn<int>("highAge");
        QTest::addColumn<QStringList>("names");
        // The last name matches as a case-insensitive prefix. The expected lists are in name
        // order.
        QTest::newRow("last prefix") << "dela" << "" << "" << "" << 0 << 0
                                     << QStringList{QStringLiteral("DELA CRUZ, JUAN SANTOS"), QStringLiteral("DELA PAZ, ANA SANTOS")};
        QTest::newRow("and first") << "DELA" << "AN" << "" << "" << 0 << 0
                                   << QStringList{QStringLiteral("DELA PAZ, ANA SANTOS")};
        QTest::newRow("sex") << ""
                             << ""
                             << "F"
                             << "" << 0 << 0
                             << QStringList{QStringLiteral("DELA PAZ, ANA SANTOS"),
                                            QStringLiteral("ONEIL, MARIA SANTOS")};
        QTest::newRow("birth year") << "" << "" << "" << "1980" << 0 << 0 << QStringList{QStringLiteral("DELA CRUZ, JUAN SANTOS")};
        // The birth filter takes a year alone or year.month: 1980 matches JUAN, and 2001.03
        // matches ANA, born in March 2001.
        QTest::newRow("birth month") << "" << "" << "" << "2001.03" << 0 << 0 << QStringList{QStringLiteral("DELA PAZ, ANA SANTOS")};
        // The registration keeps the apostrophe out of the name.
        QTest::newRow("apostrophe kept out")
            << "ON"
            << ""
            << ""
            << "" << 0 << 0 << QStringList{QStringLiteral("ONEIL, MARIA SANTOS")};
        QTest::newRow("nothing") << "ZZZ" << "" << "" << "" << 0 << 0 << QStringList();
    }
    void masterSearchFilters() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, sex);
        QFETCH(QString, born);
        QFETCH(int, lowAge);
        QFETCH(int, highAge);
        QFETCH(QStringList, names);
        RegistrationService service(db->connection());
        // Three patients are stored: JUAN DELA CRUZ, male, born 1980; ANA DELA PAZ, female, born
        // 2001-03-15; and MARIA O'NEIL, female, born 1955-08-01.
        service.registerVisit(patient(), visit());
        PatientRecord ana = patient(QStringLiteral("DELA PAZ"), QStringLiteral("ANA"));
        ana.sex = QStringLiteral("F");
        ana.birthDate = QDate(2001, 3, 15);
        service.registerVisit(ana, visit());
        PatientRecord maria = patient(QStringLiteral("O'NEIL"), QStringLiteral("MARIA"));
        maria.sex = QStringLiteral("F");
        maria.birthDate = QDate(1955, 8, 1);
        service.registerVisit(maria, visit());
        // Empty strings, and age bounds of 0 and 0, leave those filters off, as the rows that
        // return adults show. Patient Name reads LAST, FIRST MIDDLE.
        const auto rows = pd::sp_Adm_MasterPatientSearch(db->connection(), last, first, QString(), sex, QString(), born,
                                                         lowAge, highAge);
        QStringList found;
        for (const auto row : rows)
            found << row.text(QStringLiteral("Patient Name"));
        QCOMPARE(found, names);
        if (!rows.isEmpty()) {
            // HospNum is the second column of the result, and LastVisit is filled because every
            // patient here has a visit.
            QCOMPARE(rows.columns().at(1), QStringLiteral("HospNum"));
            QVERIFY(!rows.first().text(QStringLiteral("LastVisit")).isEmpty());
        }
    }

    void ageRangeFindsTheRightPatients() {
        RegistrationService service(db->connection());
        const QDate today = QDate::currentDate();
        // A birthday exactly ten years ago counts as 10, and one day later is still 9, so age is
        // the whole years reached by today.
        PatientRecord ten = patient(QStringLiteral("TEN"), QStringLiteral("YEARS"));
        ten.birthDate = today.addYears(-10);          // ten today
        PatientRecord almost = patient(QStringLiteral("ALMOST"), QStringLiteral("TEN"));
        almost.birthDate = today.addYears(-10).addDays(1); // still nine
        service.registerVisit(ten, visit());
        service.registerVisit(almost, visit());
        const auto exactlyTen = pd::sp_Adm_MasterPatientSearch(db->connection(), {}, {}, {}, {}, {}, {}, 10, 10);
        QCOMPARE(exactlyTen.size(), 1);
        QCOMPARE(exactlyTen.first().text(QStringLiteral("Patient Name")), QStringLiteral("TEN, YEARS SANTOS"));
        QCOMPARE(exactlyTen.first().text(QStringLiteral("Age")), QStringLiteral("10"));
        // The range 9 to 10 includes both ends and returns both patients.
        QCOMPARE(pd::sp_Adm_MasterPatientSearch(db->connection(), {}, {}, {}, {}, {}, {}, 9, 10).size(), 2);
    }

    void nameProceduresFindAndChange() {
        RegistrationService service(db->connection());
        const auto first = service.registerVisit(patient(), visit());
        service.registerVisit(patient(QStringLiteral("REYES"), QStringLiteral("ANA")), visit());
        auto& c = db->connection();
        // The duplicate search ignores case and compares all three names: with an empty middle
        // name, REYES ANA SANTOS is not matched.
        QCOMPARE(pd::sp_aopd_search_duplicate_name(c, QStringLiteral("reyes"), QStringLiteral("ana"), QStringLiteral("santos")).size(), 1);
        QCOMPARE(pd::sp_aopd_search_duplicate_name(c, QStringLiteral("REYES"), QStringLiteral("ANA"), QString()).size(), 0);
        // change_name returns the number of rows changed and stores the last name upper-cased,
        // keeping Ñ and the hyphen.
        QCOMPARE(pd::sp_aopd_change_name(c, QStringLiteral("dela cruz-peña"), QStringLiteral("juan"), QString(), first.hospNum), 1);
        QCOMPARE(pd::sp_aopd_search_tbmaster(c, first.hospNum).first().text(QStringLiteral("LastName")), QStringLiteral("DELA CRUZ-PEÑA"));
        // The registration search lists the patient's single visit, typed O.
        const auto visits = pd::sp_AOPD_Search_Inpatient_And_Outpatient_Registration(c, first.hospNum);
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().text(QStringLiteral("PatientType")), QStringLiteral("O"));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI. The moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
