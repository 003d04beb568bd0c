/*
 * Checks the patient_data procedures, and the SQL-expression twins whose names end in _sql,
 * against a TestDatabase rebuilt before each test function and data row. The _sql functions return
 * an expression for a given column reference, to be pasted into a larger SELECT, and the tests run
 * that text through Connection::scalar to show it agrees with the direct call. Helpers insert
 * patients, visits, vital signs and bills, and value() turns the "<null>" marker into a NULL so
 * data tables can tell a missing value from an empty one. addRegistry builds the shared fixture
 * for the revoked-registration search: five patients and six visits, only V2 of them active. Other
 * tests cover doctor names, company account flags, last-name checks and totals of old accounts.
 */
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

#include <QtTest>

using namespace opd::db::patient_data;
using opd::db::Connection;
using opd::db::DbError;
using opd::db::ResultSet;
using opd::db::TransactionGuard;
using opd::test::TestDatabase;

namespace {

// A statement that would drop the visit table, passed as ids, names or numbers. Tests then count
// the visit table to show the text was treated only as a value.
const QString dropVisits = QStringLiteral("'; DROP TABLE patient_data.tbOutPatient; --");
// Marks a value that is stored as NULL in the tables of cases.
const QString null = QStringLiteral("<null>");

// Only the exact marker becomes NULL. Any other text, including an empty string, is stored as
// given, which lets data rows set "missing" and "empty" apart.
QVariant value(const QString& text) {
    return text == null ? QVariant() : QVariant(text);
}

// One field's text per row, in result order, so a QCOMPARE also checks ordering.
QStringList column(const ResultSet& rows, const QString& field) {
    QStringList list;
    for (const auto row : rows)
        list << row.text(field);
    return list;
}

// Bills of a patient: amount billed and amount paid.
using Bills = QList<QPair<double, double>>;

// The status defaults to "R". addRegistry's revoked visits use that default, while V2 sets "A" and
// is never listed by the revoked search.
struct Visit {
    QString idNum;
    QString hospNum;
    QDateTime admDate;
    QString status = QStringLiteral("R");
};

} // namespace

class TestProcsPatientData : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    Connection& c() { return db->connection(); }

    // The file number is derived as "F-" plus the hospital number; for example H1 gets F-H1, which
    // the column test expects. An empty account is stored as NULL, and the first and middle names
    // go through value().
    void addPatient(const QString& hospNum, const QString& last, const QString& first, const QString& middle,
                    const QString& account = {}) {
        c().insertRow(QStringLiteral("patient_data.tbMaster"),
                      {{QStringLiteral("HospNum"), hospNum},
                       {QStringLiteral("LastName"), last},
                       {QStringLiteral("FirstName"), value(first)},
                       {QStringLiteral("MiddleName"), value(middle)},
                       {QStringLiteral("FileNum"), QStringLiteral("F-") + hospNum},
                       {QStringLiteral("AccountNum"), account.isEmpty() ? QVariant() : QVariant(account)}});
    }
    // The four Visit fields are inserted after the extra columns, so they replace any same-named
    // keys in more.
    void addVisit(const Visit& v, const QVariantMap& more = {}) {
        QVariantMap row = more;
        row.insert(QStringLiteral("IDNum"), v.idNum);
        row.insert(QStringLiteral("HospNum"), v.hospNum);
        row.insert(QStringLiteral("AdmDate"), v.admDate);
        row.insert(QStringLiteral("OPDStatus"), v.status);
        c().insertRow(QStringLiteral("patient_data.tbOutPatient"), row);
    }
    // Reading entries go in the order blood pressure, temperature, pulse rate, respiratory rate,
    // each passed through value() so "<null>" stores NULL.
    void addVitalSigns(const QString& idNum, const QStringList& reading) {
        c().insertRow(QStringLiteral("station.tbNurseVitalSigns"),
                      {{QStringLiteral("Idnum"), idNum},
                       {QStringLiteral("BP"), value(reading.value(0))},
                       {QStringLiteral("Temperature"), value(reading.value(1))},
                       {QStringLiteral("PulseRate"), value(reading.value(2))},
                       {QStringLiteral("RespRate"), value(reading.value(3))}});
    }
    int count(const QString& table) {
        // Only fixed table names from the tests reach this pasted statement.
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Patients whose names begin alike, and their visits; all but V2 are revoked.
    void addRegistry() {
        // Service S1 lets V1's Service column read PEDIATRICS.
        c().insertRow(QStringLiteral("build_file.tbCoService"),
                      {{QStringLiteral("ServiceID"), QStringLiteral("S1")},
                       {QStringLiteral("Service"), QStringLiteral("PEDIATRICS")}});
        // The table is emptied first so that code 2 maps only to "On-Site" in the listing.
        c().execute(QStringLiteral("DELETE FROM build_file.tbCoRegistrationType"));
        c().insertRow(QStringLiteral("build_file.tbCoRegistrationType"),
                      {{QStringLiteral("Code"), 2}, {QStringLiteral("Name"), QStringLiteral("On-Site")}});
        // E1 has a middle name and E2 has none, giving "REYES, ANA M" and "LIM, JOSE" in the
        // Registered By column.
        c().insertRow(QStringLiteral("password.tbPasswordMaster"),
                      {{QStringLiteral("EmployeeID"), QStringLiteral("E1")},
                       {QStringLiteral("LastName"), QStringLiteral("REYES")},
                       {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                       {QStringLiteral("MiddleName"), QStringLiteral("M")}});
        c().insertRow(QStringLiteral("password.tbPasswordMaster"),
                      {{QStringLiteral("EmployeeID"), QStringLiteral("E2")},
                       {QStringLiteral("LastName"), QStringLiteral("LIM")},
                       {QStringLiteral("FirstName"), QStringLiteral("JOSE")}});
        addPatient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"),
                   QStringLiteral("DELA"), QStringLiteral("A-1"));
        // H2's middle name is NULL and H3's is empty. Both show as blanks after the first name in
        // the listing.
        addPatient(QStringLiteral("H2"), QStringLiteral("SANCHEZ"), QStringLiteral("MARIA"), null);
        addPatient(QStringLiteral("H3"), QStringLiteral("O'BRIEN"), QStringLiteral("PAT"), QString());
        // ASAN contains "SAN" but does not begin with it, so last-name prefix searches must skip
        // it.
        addPatient(QStringLiteral("H4"), QStringLiteral("ASAN"), QStringLiteral("LEE"), QString());
        // Stored in mixed case, to check that prefix search ignores case.
        addPatient(QStringLiteral("H5"), QStringLiteral("Santiago"), QStringLiteral("Rosa"), QString());
        const QDate jan5(2024, 1, 5);
        // V1 fills every optional column, so the column test can see each value.
        addVisit({QStringLiteral("V1"), QStringLiteral("H1"), QDateTime(jan5, QTime(9, 5))},
                 {{QStringLiteral("ServiceID1"), QStringLiteral("S1")},
                  {QStringLiteral("UserID"), QStringLiteral("E1")},
                  {QStringLiteral("RegistrationType"), 2},
                  {QStringLiteral("HostName"), QStringLiteral("DESK1")},
                  {QStringLiteral("ExpirationDate"), QDateTime(jan5.addDays(1), QTime(9, 5))},
                  {QStringLiteral("BillingDate"), QDateTime(jan5, QTime(17, 0))}});
        // V2 is the only active visit; it is the one visit the revoked search must never list.
        addVisit({QStringLiteral("V2"), QStringLiteral("H1"), QDateTime(QDate(2024, 2, 1), QTime(8, 0)),
                  QStringLiteral("A")});
        // V3 is the newest visit, in the evening, with a user and an ER number but no service.
        addVisit({QStringLiteral("V3"), QStringLiteral("H2"), QDateTime(QDate(2024, 12, 20), QTime(22, 30))},
                 {{QStringLiteral("UserID"), QStringLiteral("E2")},
                  {QStringLiteral("ERNum"), QStringLiteral("ER-7")}});
        // V4 is the oldest visit, fifteen minutes after midnight, which checks the 12 o'clock AM
        // display.
        addVisit({QStringLiteral("V4"), QStringLiteral("H3"), QDateTime(QDate(2023, 6, 1), QTime(0, 15))});
        addVisit({QStringLiteral("V5"), QStringLiteral("H4"), QDateTime(QDate(2024, 3, 3), QTime(12, 0))});
        addVisit({QStringLiteral("V6"), QStringLiteral("H5"), QDateTime(QDate(2024, 5, 5), QTime(10, 45))});
        // Only V1 gets a reading, and it is complete, so V1 lists CompleteVitalSigns 1 and the
        // others 0.
        addVitalSigns(QStringLiteral("V1"), {QStringLiteral("120/80"), QStringLiteral("36.5"),
                                             QStringLiteral("72"), QStringLiteral("18")});
    }

  private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // --- vital signs --------------------------------------------------------------------------------

    void vitalSignsCompleteness_data() {
        // Each row holds readings for V1 as four-text lists, and the expected result as the text
        // "0" or "1".
        QTest::addColumn<QList<QStringList>>("readings");
        QTest::addColumn<QString>("complete");
        const QStringList full{"120/80", "36.5", "72", "18"};
        QTest::newRow("no reading") << QList<QStringList>{} << "0";
        QTest::newRow("complete reading") << QList<QStringList>{full} << "1";
        // A reading is complete only when all four values are present and not blank. Empty, NULL,
        // blanks alone, or a blood pressure of just a slash with or without blanks all count as
        // missing.
        QTest::newRow("blood pressure empty") << QList<QStringList>{{"", "36.5", "72", "18"}} << "0";
        QTest::newRow("blood pressure missing") << QList<QStringList>{{null, "36.5", "72", "18"}} << "0";
        QTest::newRow("blood pressure a bare slash") << QList<QStringList>{{"/", "36.5", "72", "18"}} << "0";
        QTest::newRow("blood pressure a slash in blanks")
            << QList<QStringList>{{" / ", "36.5", "72", "18"}} << "0";
        QTest::newRow("temperature missing") << QList<QStringList>{{"120/80", null, "72", "18"}} << "0";
        QTest::newRow("pulse rate blank") << QList<QStringList>{{"120/80", "36.5", "  ", "18"}} << "0";
        QTest::newRow("respiratory rate empty") << QList<QStringList>{{"120/80", "36.5", "72", ""}} << "0";
        // One complete reading among incomplete ones is enough.
        QTest::newRow("one complete reading among others")
            << QList<QStringList>{{"/", "36.5", "", ""}, full, {"", "", "", ""}} << "1";
        // Values from different readings never combine: two halves, each with two values filled,
        // still give "0".
        QTest::newRow("halves of a reading do not add up")
            << QList<QStringList>{{"120/80", "36.5", "", ""}, {"", "", "72", "18"}} << "0";
    }
    void vitalSignsCompleteness() {
        QFETCH(QList<QStringList>, readings);
        QFETCH(QString, complete);
        addPatient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"), QString());
        addVisit({QStringLiteral("V1"), QStringLiteral("H1"), QDateTime(QDate(2024, 1, 5), QTime(9, 0)),
                  QStringLiteral("A")});
        addVisit({QStringLiteral("V2"), QStringLiteral("H1"), QDateTime(QDate(2024, 1, 6), QTime(9, 0)),
                  QStringLiteral("A")});
        // The readings go to V1; V2 gets its own complete reading just below.
        for (const QStringList& reading : readings)
            addVitalSigns(QStringLiteral("V1"), reading);
        // Another visit's complete reading never counts.
        addVitalSigns(QStringLiteral("V2"), {QStringLiteral("110/70"), QStringLiteral("37"),
                                             QStringLiteral("80"), QStringLiteral("20")});

        // The direct call takes a visit id. The next query pastes the twin's expression with the
        // column o.IDNum, so both paths must give the same text.
        QCOMPARE(fn_WithCompleteVitalSigns(c(), QStringLiteral("V1")), complete);
        const QString inList = ResultSet::toText(c().scalar(
            QStringLiteral(
                "SELECT %1 AS CompleteVitalSigns FROM patient_data.tbOutPatient o WHERE o.IDNum = ?")
                .arg(fn_WithCompleteVitalSigns_sql(QStringLiteral("o.IDNum"))),
            {QStringLiteral("V1")}));
        QCOMPARE(inList, complete);
    }

    void vitalSignsOfUnknownVisits() {
        // An empty id and statement text both give "0" rather than an error. The visit count of 0
        // shows that nothing was added and that the table still exists.
        QCOMPARE(fn_WithCompleteVitalSigns(c(), QString()), QStringLiteral("0"));
        QCOMPARE(fn_WithCompleteVitalSigns(c(), dropVisits), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatient")), 0);
    }

    // The _sql twins accept only a plain column reference. A statement fragment, a quoted literal
    // or an empty string makes them throw DbError, and as they take no connection, nothing reaches
    // the database.
    void sqlTwinsTakeOnlyColumnNames_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("statement") << QStringLiteral("o.IDNum) OR 1=1 --");
        QTest::newRow("quoted value") << QStringLiteral("'V1'");
        QTest::newRow("empty") << QString();
    }
    void sqlTwinsTakeOnlyColumnNames() {
        QFETCH(QString, column);
        QVERIFY_THROWS_EXCEPTION(DbError, fn_WithCompleteVitalSigns_sql(column));
        QVERIFY_THROWS_EXCEPTION(DbError, fn_GetDrName_sql(column));
    }

    // --- doctors' names -----------------------------------------------------------------------------

    void doctorName_data() {
        // Names are built as "LAST, FIRST MIDDLE". Each part is trimmed, and a NULL or blank part
        // is dropped together with its separator.
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("name");
        QTest::newRow("whole name") << "CRUZ"
                                    << "JUAN"
                                    << "DELA"
                                    << "CRUZ, JUAN DELA";
        QTest::newRow("blanks around parts") << " CRUZ "
                                             << " JUAN "
                                             << " DELA "
                                             << "CRUZ, JUAN DELA";
        QTest::newRow("no middle name") << "CRUZ"
                                        << "JUAN" << null << "CRUZ, JUAN";
        QTest::newRow("blank middle name") << "CRUZ"
                                           << "JUAN"
                                           << "  "
                                           << "CRUZ, JUAN";
        // With only a last name there is no trailing comma.
        QTest::newRow("last name only") << "CRUZ" << null << null << "CRUZ";
        // Without a last name the comma goes too, leaving "JUAN DELA".
        QTest::newRow("no last name") << null << "JUAN"
                                      << "DELA"
                                      << "JUAN DELA";
        QTest::newRow("apostrophe") << "O'BRIEN"
                                    << "PAT"
                                    << ""
                                    << "O'BRIEN, PAT";
    }
    void doctorName() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, name);
        c().insertRow(QStringLiteral("build_file.tbCoDoctor"),
                      {{QStringLiteral("DoctorID"), QStringLiteral("D1")},
                       {QStringLiteral("LastName"), value(last)},
                       {QStringLiteral("FirstName"), value(first)},
                       {QStringLiteral("MiddleName"), value(middle)}});
        addPatient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"), QString());
        addVisit({QStringLiteral("V1"), QStringLiteral("H1"), QDateTime(QDate(2024, 1, 5), QTime(9, 0)),
                  QStringLiteral("A")},
                 {{QStringLiteral("DoctorID1"), QStringLiteral("D1")}});

        // The direct call takes the doctor id. The slip query passes the visit's DoctorID1 column
        // to the twin, and both must produce the same name.
        QCOMPARE(fn_GetDrName(c(), QStringLiteral("D1")), name);
        // As the queue slip reads it, beside the visit's doctor.
        const QString inSlip = ResultSet::toText(c().scalar(
            QStringLiteral("SELECT %1 AS DrName FROM patient_data.tbOutPatient a WHERE a.IDNum = ?")
                .arg(fn_GetDrName_sql(QStringLiteral("a.DoctorID1"))),
            {QStringLiteral("V1")}));
        QCOMPARE(inSlip, name);
    }

    void unknownDoctorHasNoName_data() {
        QTest::addColumn<QString>("doctorId");
        QTest::newRow("unknown code") << QStringLiteral("D9");
        QTest::newRow("no code") << QString();
        QTest::newRow("statement as code") << dropVisits;
    }
    void unknownDoctorHasNoName() {
        QFETCH(QString, doctorId);
        c().insertRow(QStringLiteral("build_file.tbCoDoctor"),
                      {{QStringLiteral("DoctorID"), QStringLiteral("D1")},
                       {QStringLiteral("LastName"), QStringLiteral("CRUZ")}});
        // An unknown, empty or statement-shaped code gives empty text, and the doctor table still
        // holds its one row.
        QCOMPARE(fn_GetDrName(c(), doctorId), QString());
        QCOMPARE(count(QStringLiteral("build_file.tbCoDoctor")), 1);
    }

    // A visit with no DoctorID1 gets empty text in the slip rather than NULL, so the name column
    // is never NULL there.
    void visitWithoutDoctorHasNoNameInTheSlip() {
        addPatient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"), QString());
        addVisit({QStringLiteral("V1"), QStringLiteral("H1"), QDateTime(QDate(2024, 1, 5), QTime(9, 0)),
                  QStringLiteral("A")});
        const QVariant name = c().scalar(
            QStringLiteral("SELECT %1 AS DrName FROM patient_data.tbOutPatient a WHERE a.IDNum = ?")
                .arg(fn_GetDrName_sql(QStringLiteral("a.DoctorID1"))),
            {QStringLiteral("V1")});
        QVERIFY(!name.isNull());
        QCOMPARE(name.toString(), QString());
    }

    // --- revoked registrations ----------------------------------------------------------------------

    void revokedSearchFilters_data() {
        // The filters are a last-name prefix, an exact hospital number and an exact admission
        // number; empty means no filter, and the ones given must all match.
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QStringList>("visits");
        // Newest admission first: V3 (20 Dec 2024), V6 (5 May 2024), V5 (3 Mar 2024), V1 (5 Jan
        // 2024), V4 (1 Jun 2023). Active V2 is left out.
        QTest::newRow("no filter: every revoked visit, newest first")
            << ""
            << ""
            << "" << QStringList{"V3", "V6", "V5", "V1", "V4"};
        // SAN matches SANCHEZ, Santiago and SANTOS, but not ASAN, whose "SAN" is not at the start.
        QTest::newRow("last-name prefix, regardless of case") << "SAN"
                                                              << ""
                                                              << "" << QStringList{"V3", "V6", "V1"};
        QTest::newRow("prefix in small letters") << "san"
                                                 << ""
                                                 << "" << QStringList{"V3", "V6", "V1"};
        // Trimmed to "SANT", which keeps Santiago and SANTOS and drops SANCHEZ.
        QTest::newRow("blanks around the prefix") << " SANT "
                                                  << ""
                                                  << "" << QStringList{"V6", "V1"};
        QTest::newRow("whole last name") << "SANTOS"
                                         << ""
                                         << "" << QStringList{"V1"};
        QTest::newRow("apostrophe in the name") << "O'BRIEN"
                                                << ""
                                                << "" << QStringList{"V4"};
        // H1 has V1 and V2, but only revoked V1 is listed.
        QTest::newRow("hospital number; active visit left out") << ""
                                                                << "H1"
                                                                << "" << QStringList{"V1"};
        // "H" is no prefix match for H1 to H5.
        QTest::newRow("hospital number is exact") << ""
                                                  << "H"
                                                  << "" << QStringList{};
        QTest::newRow("admission number") << ""
                                          << ""
                                          << "V3" << QStringList{"V3"};
        QTest::newRow("admission number of an active visit") << ""
                                                             << ""
                                                             << "V2" << QStringList{};
        QTest::newRow("all three agree") << "SAN"
                                         << "H1"
                                         << "V1" << QStringList{"V1"};
        // V1 belongs to H1, so asking for H2 as well finds nothing.
        QTest::newRow("filters that disagree") << "SAN"
                                               << "H2"
                                               << "V1" << QStringList{};
        QTest::newRow("statement as a name") << dropVisits << ""
                                             << "" << QStringList{};
        QTest::newRow("statement as numbers") << "" << dropVisits << dropVisits << QStringList{};
    }
    void revokedSearchFilters() {
        QFETCH(QString, lastName);
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(QStringList, visits);
        addRegistry();
        const ResultSet rows = sp_AOPD_Search_RevokedOutPatients(c(), lastName, hospNum, idNum);
        QCOMPARE(column(rows, QStringLiteral("Admission #")), visits);
        // All six visits remain after every search.
        QCOMPARE(count(QStringLiteral("patient_data.tbOutPatient")), 6);
    }

    void revokedSearchListColumns_data() {
        QTest::addColumn<QString>("idNum");
        // Only the fields listed in a row are checked, each against the text of the single visit
        // found.
        QTest::addColumn<QStringList>("expected"); // field=value
        // Patient Name puts two blanks before the middle name. Admission Date is month/day/year
        // with the hour padded by a blank, as in " 9:05AM". Expiration and billing dates come back
        // as "yyyy-MM-dd HH:mm:ss". Registered By is the user's name built from E1.
        QTest::newRow("visit with everything") << "V1"
                                               << QStringList{"Hospital #=H1",
                                                              "Patient Name=SANTOS, JUAN  DELA",
                                                              "Admission Date=01/05/2024  9:05AM",
                                                              "ExpirationDate=2024-01-06 09:05:00",
                                                              "BillingDate=2024-01-05 17:00:00",
                                                              "FileNum=F-H1",
                                                              "Service=PEDIATRICS",
                                                              "CompleteVitalSigns=1",
                                                              "Registered By=REYES, ANA M",
                                                              "HostName=DESK1",
                                                              "ErNum=",
                                                              "RegistrationType=On-Site",
                                                              "account=A-1",
                                                              "OPDStatus=R"};
        // NULL columns read as empty text. With no middle name, the two blanks remain after MARIA.
        // 22:30 shows as 10:30PM.
        QTest::newRow("evening visit with little") << "V3"
                                                   << QStringList{"Patient Name=SANCHEZ, MARIA  ",
                                                                  "Admission Date=12/20/2024 10:30PM",
                                                                  "ExpirationDate=",
                                                                  "BillingDate=",
                                                                  "Service=",
                                                                  "CompleteVitalSigns=0",
                                                                  "Registered By=LIM, JOSE",
                                                                  "HostName=",
                                                                  "ErNum=ER-7",
                                                                  "RegistrationType="};
        // 00:15 shows as 12:15AM, and 12:00 shows as 12:00PM.
        QTest::newRow("just after midnight") << "V4" << QStringList{"Admission Date=06/01/2023 12:15AM"};
        QTest::newRow("noon") << "V5" << QStringList{"Admission Date=03/03/2024 12:00PM"};
    }
    void revokedSearchListColumns() {
        QFETCH(QString, idNum);
        QFETCH(QStringList, expected);
        addRegistry();
        const ResultSet rows = sp_AOPD_Search_RevokedOutPatients(c(), QString(), QString(), idNum);
        QCOMPARE(rows.size(), 1);
        for (const QString& pair : expected) {
            // The field name is the text before the first '='. Comparing the rebuilt pair puts the
            // field name into any failure message.
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(field + QLatin1Char('=') + rows.first().text(field), pair);
        }
    }

    void revokedSearchHasTheListsColumns() {
        addRegistry();
        const ResultSet rows =
            sp_AOPD_Search_RevokedOutPatients(c(), QString(), QString(), QStringLiteral("V1"));
        // Only the column names are checked here, not their values; Admission # is among them.
        for (const char* field : {"Hospital #", "Admission #", "Patient Name", "Admission Date",
                                  "ExpirationDate", "BillingDate", "FileNum", "Service", "CompleteVitalSigns",
                                  "Registered By", "HostName", "ErNum", "RegistrationType"})
            QVERIFY2(rows.hasColumn(QString::fromLatin1(field)), field);
    }

    void revokedSearchKeepsTheNewest() {
        // More revoked visits than the list holds, across a new year: admission numbers run against
        // the dates, and December's text sorts above January's.
        addPatient(QStringLiteral("H9"), QStringLiteral("REYES"), QStringLiteral("LINA"), QString());
        // Twenty more visits than revokedSearchLimit, so the twenty oldest must be dropped.
        const int visits = revokedSearchLimit + 20;
        const QDateTime first(QDate(2023, 11, 1), QTime(8, 0));
        {
            TransactionGuard unit(c());
            // Visit i gets id R(9000 - i) and a date 4 hours after visit i - 1. Ids therefore fall
            // as dates rise: R9000 is at 08:00 on 1 Nov 2023, R8999 at 12:00. Sorting by id or
            // date text would give a different order.
            for (int i = 0; i < visits; ++i)
                addVisit({QStringLiteral("R%1").arg(9000 - i), QStringLiteral("H9"),
                          first.addSecs(qint64(i) * 4 * 3600)});
            unit.commit();
        }
        const ResultSet rows =
            sp_AOPD_Search_RevokedOutPatients(c(), QString(), QStringLiteral("H9"), QString());
        QCOMPARE(rows.size(), revokedSearchLimit);
        // The first row is the last visit inserted, i = visits - 1, the newest date.
        QCOMPARE(rows.first().dateTime(QStringLiteral("AdmDate")),
                 first.addSecs(qint64(visits - 1) * 4 * 3600));
        // Each later row is strictly older than the one before it.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.row(i - 1).dateTime(QStringLiteral("AdmDate")) >
                    rows.row(i).dateTime(QStringLiteral("AdmDate")));
        // The last row kept is visit i = visits - revokedSearchLimit, so exactly the first twenty
        // inserted are gone.
        QCOMPARE(rows.row(rows.size() - 1).dateTime(QStringLiteral("AdmDate")),
                 first.addSecs(qint64(visits - revokedSearchLimit) * 4 * 3600));
    }

    // --- company accounts ---------------------------------------------------------------------------

    void companyAccountChecks_data() {
        QTest::addColumn<QString>("account");
        // The HMO flag and the rate-H flag are independent, so each account's expected pair
        // follows its row in companies below.
        QTest::addColumn<bool>("hmo");
        QTest::addColumn<bool>("rateH");
        QTest::newRow("HMO account") << "HMO1" << true << false;
        QTest::newRow("company at rate H") << "CORP1" << false << true;
        QTest::newRow("both") << "BOTH1" << true << true;
        QTest::newRow("plain company") << "PLAIN1" << false << false;
        // O'NEIL carries an apostrophe and is an HMO account, so it must be found like any other.
        QTest::newRow("apostrophe") << "O'NEIL" << true << false;
        QTest::newRow("unknown account") << "NONE" << false << false;
        QTest::newRow("no account") << "" << false << false;
        QTest::newRow("statement as account") << "' OR '1'='1" << false << false;
    }
    void companyAccountChecks() {
        QFETCH(QString, account);
        QFETCH(bool, hmo);
        QFETCH(bool, rateH);
        // Each tuple is account number, IsHMO and IsRateH; the company name repeats the number.
        const QList<std::tuple<QString, int, int>> companies = {{QStringLiteral("HMO1"), 1, 0},
                                                                {QStringLiteral("CORP1"), 0, 1},
                                                                {QStringLiteral("BOTH1"), 1, 1},
                                                                {QStringLiteral("PLAIN1"), 0, 0},
                                                                {QStringLiteral("O'NEIL"), 1, 0}};
        for (const auto& [number, isHmo, isRateH] : companies)
            c().insertRow(QStringLiteral("build_file.tbCoCompany"), {{QStringLiteral("AccountNum"), number},
                                                                     {QStringLiteral("Company"), number},
                                                                     {QStringLiteral("IsHMO"), isHmo},
                                                                     {QStringLiteral("IsRateH"), isRateH}});
        // Each check returns rows only for an account with its own flag set. Unknown, empty and
        // statement-shaped accounts give none.
        QCOMPARE(!SP_AOPD_CheckCompanyAccount(c(), account).isEmpty(), hmo);
        QCOMPARE(!SP_AOPD_CheckCompanyAccount_RateH(c(), account).isEmpty(), rateH);
    }

    // --- last names ---------------------------------------------------------------------------------

    void validateLastName_data() {
        // A name is known only if it equals a stored last name, ignoring case (including ñ against
        // Ñ). A beginning or a longer text does not count.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("known name") << "SANTOS" << true;
        QTest::newRow("typed in small letters") << "santos" << true;
        // Stored as "dela Cruz" and typed in capitals, so case is ignored on both sides.
        QTest::newRow("stored in small letters") << "DELA CRUZ" << true;
        QTest::newRow("enye") << QStringLiteral("peña") << true;
        QTest::newRow("apostrophe") << "O'BRIEN" << true;
        QTest::newRow("beginning of a name") << "SANT" << false;
        QTest::newRow("longer than a name") << "SANTOSA" << false;
        QTest::newRow("no name") << "" << false;
        QTest::newRow("statement as name") << "' OR '1'='1" << false;
    }
    void validateLastName() {
        QFETCH(QString, name);
        QFETCH(bool, known);
        addPatient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"), QString());
        addPatient(QStringLiteral("H2"), QStringLiteral("dela Cruz"), QStringLiteral("ANA"), QString());
        addPatient(QStringLiteral("H3"), QStringLiteral("O'BRIEN"), QStringLiteral("PAT"), QString());
        addPatient(QStringLiteral("H4"), QStringLiteral("PEÑA"), QStringLiteral("LUZ"), QString());
        QCOMPARE(!sp_Adm_ValidateLastName(c(), name).isEmpty(), known);
    }

    // --- old accounts -------------------------------------------------------------------------------

    void oldAccounts_data() {
        // Each bill pair is amount billed and amount paid. The result is one row whose Amount text
        // has two decimals.
        QTest::addColumn<Bills>("bills");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no bills") << Bills{} << "0.00";
        QTest::newRow("one unpaid bill") << Bills{{1500.5, 0}} << "1500.50";
        // 1000 - 250.25 = 749.75 and 300.1 - 0.05 = 300.05, which add up to 1049.80.
        QTest::newRow("partly paid bills add up") << Bills{{1000, 250.25}, {300.1, 0.05}} << "1049.80";
        QTest::newRow("a paid bill owes nothing") << Bills{{500, 500}} << "0.00";
        // The overpaid bill's -100 is not subtracted from the other bill, so the total stays
        // 200.00.
        QTest::newRow("an overpaid bill offsets nothing") << Bills{{500, 600}, {200, 0}} << "200.00";
        // 0.1 + 0.2 must show as 0.30, so the text is rounded to centavos.
        QTest::newRow("centavos add exactly") << Bills{{0.1, 0}, {0.2, 0}} << "0.30";
    }
    void oldAccounts() {
        QFETCH(Bills, bills);
        QFETCH(QString, amount);
        auto addBill = [this](const QString& hospNum, double billed, double paid) {
            c().insertRow(QStringLiteral("billing.tbPatientBill"),
                          {{QStringLiteral("HospNum"), hospNum},
                           {QStringLiteral("IDNum"), QStringLiteral("V-") + hospNum},
                           {QStringLiteral("BillDate"), QDateTime(QDate(2024, 1, 5), QTime(9, 0))},
                           {QStringLiteral("Amount"), billed},
                           {QStringLiteral("AmountPaid"), paid}});
        };
        for (const auto& [billed, paid] : bills)
            addBill(QStringLiteral("H1"), billed, paid);
        // H2's bill must never be counted in H1's total.
        addBill(QStringLiteral("H2"), 999.99, 0); // another patient's bill

        const ResultSet rows = sp_Adm_ComputePatientsOldAccounts(c(), QStringLiteral("H1"));
        // Even with no bills there is exactly one row, reading "0.00".
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().text(QStringLiteral("Amount")), amount);
    }

    void oldAccountsOfAStatementAreNothing() {
        const ResultSet rows = sp_Adm_ComputePatientsOldAccounts(
            c(), QStringLiteral("' OR '1'='1'; DROP TABLE billing.tbPatientBill; --"));
        QCOMPARE(rows.first().text(QStringLiteral("Amount")), QStringLiteral("0.00"));
        // No bills were ever inserted, and the count still runs, so the bill table is still there.
        QCOMPARE(count(QStringLiteral("billing.tbPatientBill")), 0);
    }
};

QTEST_GUILESS_MAIN(TestProcsPatientData)
#include "tst_procs_patientdata.moc"
