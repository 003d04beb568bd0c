/*
 * Tests how OutPatientListing finds outpatient visits. Each test runs on a fresh TestDatabase
 * filled through RegistryFixture. A Search row becomes an OutPatientFilter and is run through
 * list() and also through statement() with every Access path, and the admission numbers that come
 * back must match the same expected list, newest first. Other tests cover the card-number check,
 * which path chooseAccess() picks, the columns a listed row carries compared with the revoked
 * search, and the per-half row limit across a new year.
 */
#include "RegistryFixture.h"
#include "TestDatabase.h"
#include "db/procs/PatientData.h"
#include "registry/OutPatientListing.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

using opd::db::ResultSet;
using opd::registry::OutPatientFilter;
using opd::registry::OutPatientListing;
using opd::test::at;
using opd::test::RegistryFixture;
using opd::test::TestDatabase;
using Access = OutPatientListing::Access;

namespace {

// All five access paths; the filter and newest-per-half tests run each one and expect identical
// rows from all of them.
const QList<Access> everyAccess = {Access::Newest, Access::ByNumber, Access::ByName, Access::ByLocale,
                                   Access::ByService};

// Collects the "Admission #" text of each row in the order the result gives, so tests compare
// order as well as membership.
QStringList idNums(const ResultSet& rows) {
    QStringList list;
    for (const auto row : rows)
        list << row.text(QStringLiteral("Admission #"));
    return list;
}

// What a case changes in the search area.
struct Search {
    // Empty strings here leave that filter off, as an empty field in OutPatientFilter does.
    QString lastName, hospNum, idNum;
    // Unset means no locale or service filter; an engaged but empty zip selects only patients
    // without a zip code, as the "locale entry without zip code" row shows.
    std::optional<QString> zip, service;
    // byPeriod only takes effect together with sortByDate in these rows; sortByDate alone filters
    // on the single day in start.
    bool discharged = false, sortByDate = false, byPeriod = false, revoked = false;
    QDate start, end;

    // Copies every field into an OutPatientFilter, renaming zip and service to zipCode and
    // serviceId.
    OutPatientFilter filter() const {
        OutPatientFilter f;
        f.lastName = lastName;
        f.hospNum = hospNum;
        f.idNum = idNum;
        f.zipCode = zip;
        f.serviceId = service;
        f.discharged = discharged;
        f.sortByDate = sortByDate;
        f.byPeriod = byPeriod;
        f.startDate = start;
        f.endDate = end;
        f.revoked = revoked;
        return f;
    }
};

} // namespace

// Needed so Search and Access can be QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(Search)
Q_DECLARE_METATYPE(Access)

class TestOutPatientListing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Valid only between init() and cleanup(), while db holds a database.
    opd::db::Connection& c() { return db->connection(); }

    // Patients of several names and locales, and visits around a new year: active, discharged,
    // emergency-room, revoked, with first and second services.
    void addRegistry() {
        // Registry shared by the filter, access and column tests; the comments on each visit note
        // what makes it fall into or out of the expected lists.
        RegistryFixture f(c());
        f.service(QStringLiteral("S1"), QStringLiteral("PEDIATRICS"));
        f.service(QStringLiteral("S2"), QStringLiteral("SURGERY"));
        // H1's card number 5550001 is what the card-number rows search for through the name box.
        f.patient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("1100")},
                   {QStringLiteral("CardNumber"), QStringLiteral("5550001")}});
        f.patient(QStringLiteral("H2"), QStringLiteral("SANTIAGO"), QStringLiteral("ROSA"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("1600")}});
        // H3 has an empty zip code and H4 below has none at all; both count as patients without a
        // zip code and so match any locale search.
        f.patient(QStringLiteral("H3"), QStringLiteral("O'BRIEN"), QStringLiteral("PAT"),
                  {{QStringLiteral("ZipCode"), QString()}});
        f.patient(QStringLiteral("H4"), QStringLiteral("DELA CRUZ-PE\u00D1A"), QStringLiteral("ANA"));
        f.patient(QStringLiteral("H5"), QStringLiteral("PE\u00D1A"), QStringLiteral("LUIS"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("1100")}});
        f.patient(QStringLiteral("H6"), QStringLiteral("SANTOS-REYES"), QStringLiteral("MARK"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("4000")}});
        f.patient(QStringLiteral("H7"), QStringLiteral("IBA\u00D1EZ"), QStringLiteral("CARLO"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("3000")}});
        // Builds the DcrDate column that marks a visit discharged; visits without it stay active.
        const auto discharged = [](const QDateTime& when) {
            return QVariantMap{{QStringLiteral("DcrDate"), when}};
        };
        // Takes the map by value and returns the copy with one more column, so the discharge map
        // can carry a service or ER number too.
        auto with = [](QVariantMap row, const QString& column, const QVariant& value) {
            row.insert(column, value);
            return row;
        };
        const QString s1 = QStringLiteral("ServiceID1"), s2 = QStringLiteral("ServiceID2"),
                      er = QStringLiteral("ERNum");
        // V01 is active with first service S1; V02 for the same patient is discharged on its
        // admission day and has first service S2.
        f.visit(QStringLiteral("V01"), QStringLiteral("H1"), at(2024, 12, 30, 8),
                {{s1, QStringLiteral("S1")}});
        f.visit(QStringLiteral("V02"), QStringLiteral("H1"), at(2024, 11, 2, 10),
                with(discharged(at(2024, 11, 2, 12)), s1, QStringLiteral("S2")));
        // V03 has S1 only as its second service, so the service search must look at both service
        // columns.
        f.visit(QStringLiteral("V03"), QStringLiteral("H2"), at(2025, 1, 2, 9),
                {{s1, QStringLiteral("S2")}, {s2, QStringLiteral("S1")}});
        // V04 is discharged and admitted at 15:30, later than V11 on the same day, so it leads the
        // discharged list.
        f.visit(QStringLiteral("V04"), QStringLiteral("H2"), at(2025, 1, 2, 15, 30),
                with(discharged(at(2025, 1, 2, 16)), s1, QStringLiteral("S1")));
        f.visit(QStringLiteral("V05"), QStringLiteral("H3"), at(2025, 1, 3, 7), {{s1, QStringLiteral("S3")}});
        // V06 and V07 lie one minute before and one minute after midnight of the new year and are
        // both emergency-room visits, so they drop out of the ordinary half only.
        f.visit(QStringLiteral("V06"), QStringLiteral("H4"), at(2024, 12, 31, 23, 59),
                {{er, QStringLiteral("ER001")}, {s1, QStringLiteral("S4")}});
        f.visit(QStringLiteral("V07"), QStringLiteral("H5"), at(2025, 1, 1, 0, 1),
                with(discharged(at(2025, 1, 1, 3)), er, QStringLiteral("ER002")));
        f.visit(QStringLiteral("V08"), QStringLiteral("H6"), at(2025, 1, 4, 11),
                {{s1, QStringLiteral("S1")}});
        // OPDStatus R revokes V09, which keeps it out of every list except the revoked one.
        f.visit(QStringLiteral("V09"), QStringLiteral("H7"), at(2025, 1, 5, 8),
                {{QStringLiteral("OPDStatus"), QStringLiteral("R")}, {s1, QStringLiteral("S1")}});
        // V10's ER number is empty, and it still appears in the ordinary half ("active, ordinary
        // half only").
        f.visit(QStringLiteral("V10"), QStringLiteral("H5"), at(2024, 12, 15, 9), {{er, QString()}});
        // V11 is admitted on 2 January but discharged on 3 January, so the date filter must match
        // it by admission day.
        f.visit(QStringLiteral("V11"), QStringLiteral("H1"), at(2025, 1, 2, 10),
                with(discharged(at(2025, 1, 3, 9)), s1, QStringLiteral("S1")));
    }

  private Q_SLOTS:
    // QtTest calls init and cleanup around every data row, so each row starts from an empty
    // database and addRegistry() never meets earlier rows.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // A card number is the trimmed text made only of digits; signs, decimal points, letters and
    // blank or empty text all fail.
    void cardNumberIsDigitsOnly_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("card");
        QTest::newRow("digits") << "5550001" << true;
        QTest::newRow("digits in blanks") << "  5550001 " << true;
        QTest::newRow("a name") << "SANTOS" << false;
        QTest::newRow("digits and letters") << "555A" << false;
        QTest::newRow("a sign") << "-5" << false;
        QTest::newRow("a decimal point") << "5.5" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("empty") << "" << false;
    }
    void cardNumberIsDigitsOnly() {
        QFETCH(QString, box);
        QFETCH(bool, card);
        QCOMPARE(OutPatientListing::isCardNumber(box), card);
    }

    // Each filter alone and combined, in both halves; every way of reaching the visits gives the same
    // rows, newest first.
    void filters_data() {
        QTest::addColumn<Search>("search");
        QTest::addColumn<bool>("emergencyRoom");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        auto name = [](const QString& text) {
            Search s;
            s.lastName = text;
            return s;
        };
        Search s;
        // With no filter, every active visit that is not revoked is listed, newest first, across
        // both halves.
        QTest::newRow("active, both halves")
            << s << true << QStringList{"V08", "V05", "V03", "V06", "V01", "V10"};
        QTest::newRow("active, ordinary half only")
            << s << false << QStringList{"V08", "V05", "V03", "V01", "V10"};
        s.discharged = true;
        QTest::newRow("discharged") << s << true << QStringList{"V04", "V11", "V07", "V02"};
        QTest::newRow("discharged, ordinary half only") << s << false << QStringList{"V04", "V11", "V02"};
        s.sortByDate = true;
        s.start = QDate(2025, 1, 2);
        // Only V04 and V11 were admitted on 2 January; V11's discharge on the 3rd does not matter.
        QTest::newRow("discharged, registered on a day") << s << true << QStringList{"V04", "V11"};
        s.byPeriod = true;
        s.start = QDate(2024, 12, 31);
        s.end = QDate(2025, 1, 1);
        // The period runs from 31 December to 1 January inclusive, and only V07 is a discharged
        // visit admitted inside it (1 January 00:01).
        QTest::newRow("discharged, registered in a period") << s << true << QStringList{"V07"};
        s.start = QDate(2025, 1, 2);
        s.end = QDate(2024, 12, 1);
        // The start date 2 January lies after the end date 1 December, which yields no rows rather
        // than an error.
        QTest::newRow("period ending before it starts") << s << true << none;
        s.byPeriod = false;
        s.sortByDate = false;
        s.end = {};
        s.start = {};
        s.service = QStringLiteral("S1");
        QTest::newRow("discharged, service") << s << true << QStringList{"V04", "V11"};

        // Matching is by prefix of the last name: SANTOS finds H1 and SANTOS-REYES (H6), but not
        // SANTIAGO.
        QTest::newRow("name prefix") << name("SANTOS") << true << QStringList{"V08", "V01"};
        QTest::newRow("name in small letters and blanks")
            << name("  santos ") << true << QStringList{"V08", "V01"};
        QTest::newRow("shorter prefix") << name("SANTI") << true << QStringList{"V03"};
        QTest::newRow("apostrophe") << name("O'BRIEN") << true << QStringList{"V05"};
        QTest::newRow("hyphen and \u00D1, emergency room")
            << name(QStringLiteral("DELA CRUZ-PE\u00D1A")) << true << QStringList{"V06"};
        // PEÑA matches H5 but not H4 "DELA CRUZ-PEÑA", so the text must begin the name rather than
        // occur anywhere in it.
        QTest::newRow("\u00D1 begins the name only")
            << name(QStringLiteral("PE\u00D1A")) << true << QStringList{"V10"};
        QTest::newRow("\u00F1 in small letters")
            << name(QStringLiteral("pe\u00F1a")) << true << QStringList{"V10"};
        // A % in the box is matched literally, so no name starting with S is found.
        QTest::newRow("wildcards are plain text") << name("S%") << true << none;
        // This text must find nothing and must leave tbOutPatient intact; the row count is checked
        // at the end of filters().
        QTest::newRow("statement text is plain text")
            << name("'; DELETE FROM patient_data.tbOutPatient; --") << true << none;
        QTest::newRow("revoked visit of a name") << name(QStringLiteral("IBA")) << true << none;

        // A digits-only name box is taken as a card number: 5550001 finds H1's active V01.
        QTest::newRow("card number") << name("5550001") << true << QStringList{"V01"};
        QTest::newRow("card number in blanks") << name(" 5550001  ") << true << QStringList{"V01"};
        QTest::newRow("card number of nobody") << name("9999999") << true << none;
        Search discharged = name("5550001");
        discharged.discharged = true;
        QTest::newRow("card number, discharged") << discharged << true << QStringList{"V11", "V02"};

        Search number;
        number.hospNum = QStringLiteral(" H2 ");
        QTest::newRow("hospital number in blanks") << number << true << QStringList{"V03"};
        number.hospNum.clear();
        number.idNum = QStringLiteral("V04");
        // An admission number only finds its visit in the half of the registry (active or
        // discharged) that matches the discharged flag.
        QTest::newRow("admission number of a discharged visit, active list") << number << true << none;
        number.discharged = true;
        QTest::newRow("admission number, discharged") << number << true << QStringList{"V04"};

        Search locale;
        locale.zip = QStringLiteral("1100");
        // Zip 1100 finds H1 and H5 plus H3 and H4, who have no zip code; H2 (1600) and H6 (4000)
        // drop out.
        QTest::newRow("locale, with the patients without zip code")
            << locale << true << QStringList{"V05", "V06", "V01", "V10"};
        locale.zip = QString();
        QTest::newRow("locale entry without zip code") << locale << true << QStringList{"V05", "V06"};
        locale.zip = QStringLiteral("1600");
        locale.lastName = QStringLiteral("SANT");
        QTest::newRow("locale and name") << locale << true << QStringList{"V03"};

        Search service;
        service.service = QStringLiteral("S1");
        // S1 as first service (V08, V01) or as second service (V03); V04 and V11 also carry S1 but
        // are discharged.
        QTest::newRow("service, first or second") << service << true << QStringList{"V08", "V03", "V01"};
        service.lastName = QStringLiteral("SANTOS");
        QTest::newRow("service and name") << service << true << QStringList{"V08", "V01"};
        service.zip = QStringLiteral("4000");
        QTest::newRow("service, name and locale") << service << true << QStringList{"V08"};

        Search revoked;
        revoked.revoked = true;
        QTest::newRow("revoked") << revoked << true << QStringList{"V09"};
        revoked.lastName = QStringLiteral("IBA");
        QTest::newRow("revoked, name") << revoked << true << QStringList{"V09"};
        revoked.lastName = QStringLiteral("SANTOS");
        QTest::newRow("revoked, another name") << revoked << true << none;
    }
    void filters() {
        QFETCH(Search, search);
        QFETCH(bool, emergencyRoom);
        QFETCH(QStringList, expected);
        addRegistry();
        const OutPatientFilter filter = search.filter();
        // Reference result through the listing's own entry point.
        QCOMPARE(idNums(OutPatientListing(c()).list(filter, emergencyRoom)), expected);
        // Revoked searches are checked only through list(), not through statement() and its access
        // paths.
        if (filter.revoked)
            return;
        for (const Access access : everyAccess) {
            // Each access path builds its own SQL, which must return the rows list() returned.
            const auto s = OutPatientListing::statement(c().dialect(), filter, emergencyRoom, access);
            // Searched text must not be pasted into the SQL; the name and the card number have to
            // arrive as bound parameters.
            QVERIFY2(!s.sql.contains(QLatin1String("SANTOS")) && !s.sql.contains(QLatin1String("5550001")),
                     "values travel as parameters");
            QCOMPARE(idNums(c().query(s.sql, s.params)), expected);
        }
        // The registry still holds all eleven visits, so no search text ran as a statement.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toInt(), 11);
    }

    // A searched value leads when few rows have it; numbers always lead.
    void chosenAccess_data() {
        QTest::addColumn<Search>("search");
        QTest::addColumn<Access>("access");
        Search s;
        // Numbers lead over every other value, and a name leads over a locale, which leads over a
        // service.
        QTest::newRow("nothing searched") << s << Access::Newest;
        s.service = QStringLiteral("S1");
        QTest::newRow("service") << s << Access::ByService;
        s.zip = QStringLiteral("1100");
        QTest::newRow("locale before service") << s << Access::ByLocale;
        s.lastName = QStringLiteral("SANT");
        QTest::newRow("name before locale") << s << Access::ByName;
        s.lastName = QStringLiteral("5550001");
        QTest::newRow("card number") << s << Access::ByNumber;
        s.lastName.clear();
        s.idNum = QStringLiteral("V01");
        QTest::newRow("admission number") << s << Access::ByNumber;
    }
    void chosenAccess() {
        QFETCH(Search, search);
        QFETCH(Access, access);
        addRegistry();
        OutPatientListing listing(c());
        QCOMPARE(listing.chooseAccess(search.filter()), access);
        // A second call with the same filter must return the same access as the first.
        QCOMPARE(listing.chooseAccess(search.filter()), access); // remembered
    }

    // The list shows the same columns as the revoked search, with the consultation time as text.
    void columnsOfAVisit() {
        addRegistry();
        // Records complete vital signs for V03, which must show as "1" in CompleteVitalSigns.
        RegistryFixture(c()).vitalSigns(QStringLiteral("V03"), true);
        c().insertRow(QStringLiteral("password.tbPasswordMaster"),
                      {{QStringLiteral("EmployeeID"), QStringLiteral("E1")},
                       {QStringLiteral("LastName"), QStringLiteral("REYES")},
                       {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                       {QStringLiteral("MiddleName"), QStringLiteral("M")}});
        // Revokes V06 and gives it registrar E1, so the revoked search has a row whose "Registered
        // By" is built from tbPasswordMaster.
        c().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET UserID = 'E1', HostName = 'DESK1',"
                                   " OPDStatus = 'R' WHERE IDNum = 'V06'"));
        OutPatientFilter filter;
        filter.hospNum = QStringLiteral("H2");
        const ResultSet listed = OutPatientListing(c()).list(filter, true);
        QCOMPARE(listed.size(), 1);
        const auto row = listed.first();
        QCOMPARE(row.text(QStringLiteral("Hospital #")), QStringLiteral("H2"));
        // Last name, a comma, the first name and two trailing blanks.
        QCOMPARE(row.text(QStringLiteral("Patient Name")), QStringLiteral("SANTIAGO, ROSA  "));
        // The hour is padded with a blank to two places ("  9:00AM"), and the month comes first.
        QCOMPARE(row.text(QStringLiteral("Admission Date")), QStringLiteral("01/02/2025  9:00AM"));
        // V03's first service is S2, shown by its name SURGERY; its second service S1 is not
        // shown.
        QCOMPARE(row.text(QStringLiteral("Service")), QStringLiteral("SURGERY"));
        QCOMPARE(row.text(QStringLiteral("CompleteVitalSigns")), QStringLiteral("1"));

        // A revoked visit reads alike through the revoked search.
        const ResultSet revoked = opd::db::patient_data::sp_AOPD_Search_RevokedOutPatients(
            c(), QString(), QStringLiteral("H4"), QString());
        QCOMPARE(revoked.size(), 1);
        // Same column count and the same names, so one model can display both searches.
        QCOMPARE(revoked.columns().size(), listed.columns().size());
        for (const QString& column : listed.columns())
            QVERIFY2(revoked.hasColumn(column), qPrintable(column));
        QCOMPARE(revoked.first().text(QStringLiteral("Admission Date")),
                 QStringLiteral("12/31/2024 11:59PM"));
        // Registered By is "LAST, FIRST MIDDLE" taken from the employee row.
        QCOMPARE(revoked.first().text(QStringLiteral("Registered By")), QStringLiteral("REYES, ANA M"));
    }

    // Each half keeps its 500 newest visits whatever order they were written in, and the whole is
    // ordered by time across the new year (January first, though "01/..." sorts before "12/..." as text).
    void newestOfEachHalf_data() {
        QTest::addColumn<Search>("search");
        QTest::newRow("active") << Search{};
        Search name;
        name.lastName = QStringLiteral("NEWEST");
        QTest::newRow("by name") << name;
        Search service;
        service.service = QStringLiteral("S9");
        QTest::newRow("by service") << service;
    }
    // Admission numbers fall as time rises (N9999 first, N8880 last), so an order by number text
    // would come out oldest first and fail the time check.
    void newestOfEachHalf() {
        QFETCH(Search, search);
        RegistryFixture f(c());
        f.patient(QStringLiteral("P1"), QStringLiteral("NEWEST"), QStringLiteral("ONE"));
        f.patient(QStringLiteral("P2"), QStringLiteral("NEWEST"), QStringLiteral("TWO"));
        struct Planned {
            QString idNum;
            QDateTime admDate;
            bool er;
        };
        std::vector<Planned> planned;
        // From this instant, visits come every 3000 seconds (50 minutes); 1120 steps reach into
        // January.
        const QDateTime first = at(2024, 12, 1, 0);
        // 600 ordinary and 520 emergency-room visits every 50 minutes from December into January.
        for (int i = 0; i < 1120; ++i)
            planned.push_back({QStringLiteral("N%1").arg(9999 - i), first.addSecs(qint64(i) * 3000),
                               i % 2 == 1 && i < 1040});
        // Writing in random order makes sure the result order comes from the query, not from
        // insertion order.
        std::vector<Planned> written = planned;
        std::shuffle(written.begin(), written.end(), *QRandomGenerator::global());
        {
            // All 1120 visits are written inside one transaction and committed together.
            opd::db::TransactionGuard transaction(c());
            for (const Planned& p : written)
                f.visit(
                    p.idNum, p.idNum.endsWith(QLatin1Char('0')) ? QStringLiteral("P1") : QStringLiteral("P2"),
                    p.admDate,
                    {{QStringLiteral("ERNum"), p.er ? QVariant(QStringLiteral("E") + p.idNum) : QVariant()},
                     {QStringLiteral("ServiceID1"), QStringLiteral("S9")}});
            transaction.commit();
        }
        // Expected halves, newest first, built by walking the plan backwards; odd steps below 1040
        // are emergency-room visits.
        QStringList ordinary, emergency;
        for (auto it = planned.rbegin(); it != planned.rend(); ++it)
            (it->er ? emergency : ordinary) << it->idNum;
        QCOMPARE(ordinary.size(), 600);
        QCOMPARE(emergency.size(), 520);

        const OutPatientFilter filter = search.filter();
        for (const Access access : everyAccess) {
            const auto s = OutPatientListing::statement(c().dialect(), filter, true, access);
            const ResultSet rows = c().query(s.sql, s.params);
            // Both halves are filled to halfLimit, which is possible because each half has at
            // least 520 visits.
            QCOMPARE(rows.size(), 2 * OutPatientListing::halfLimit);
            QStringList listedOrdinary, listedEmergency;
            QDateTime previous;
            for (const auto row : rows) {
                const QDateTime admDate = row.dateTime(QStringLiteral("AdmDate"));
                // Strictly falling times show the merged halves are ordered by timestamp, not by
                // the date text.
                QVERIFY2(!previous.isValid() || admDate < previous, "newest first, by time");
                previous = admDate;
                (row.text(QStringLiteral("ERNum")).isEmpty() ? listedOrdinary : listedEmergency)
                    << row.text(QStringLiteral("Admission #"));
            }
            QCOMPARE(listedOrdinary, ordinary.mid(0, OutPatientListing::halfLimit));
            QCOMPARE(listedEmergency, emergency.mid(0, OutPatientListing::halfLimit));
            // The newest visit is in January, so its text begins "01/" even though "12/..." would
            // sort first as text.
            QVERIFY(rows.first().text(QStringLiteral("Admission Date")).startsWith(QLatin1String("01/")));
        }
    }
};

QTEST_GUILESS_MAIN(TestOutPatientListing)
#include "tst_outpatientlisting.moc"
