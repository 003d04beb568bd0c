/*
 * Checks the build_file lookup procedures against a TestDatabase that init creates before each
 * test function and data row, and cleanup destroys afterwards, so every row starts from empty
 * tables. Small helpers insert reference rows through Connection::insertRow and read scalars back.
 * pairs flattens result rows into "first|second" strings so an ordered result compares in one
 * QCOMPARE. The tests cover address and service prefix search, refusal of a search kind passed to
 * the wrong search, today's holiday for fixed and movable dates, and item-rate lookup by its
 * three-part key. Rows that pass statement-shaped text check that it matches nothing and leaves
 * the tables in place.
 */
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"

#include <QtTest>

using namespace opd::db::build_file;
using opd::db::Connection;
using opd::db::DbError;
using opd::db::ResultSet;
using opd::test::TestDatabase;

namespace {

// Text shaped like a statement that would drop the address table. It is passed as search text or
// account number, and the address test then still counts four rows, so the text was only ever a
// value.
const QString hostile = QStringLiteral("'; DROP TABLE build_file.tbCoAddress; --");

// "first|second" per row, for comparing whole results at once.
QStringList pairs(const ResultSet& rows, const QString& first, const QString& second) {
    // Rows are read in the order the result set holds them, so the list also checks ordering.
    QStringList list;
    for (const auto row : rows)
        list << row.text(first) + QLatin1Char('|') + row.text(second);
    return list;
}

} // namespace

class TestProcsBuildFile : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Valid only between init and cleanup, while db holds a TestDatabase.
    Connection& c() { return db->connection(); }

    void addAddress(const QString& town, const QString& province, const QVariant& zip) {
        c().insertRow(QStringLiteral("build_file.tbCoAddress"), {{QStringLiteral("Town"), town},
                                                                 {QStringLiteral("Province"), province},
                                                                 {QStringLiteral("ZipCode"), zip}});
    }
    void addService(const QString& id, const QString& name, const QString& status) {
        c().insertRow(QStringLiteral("build_file.tbCoService"), {{QStringLiteral("ServiceID"), id},
                                                                 {QStringLiteral("Service"), name},
                                                                 {QStringLiteral("Status"), status}});
    }
    // The month-day column is derived from the date as "MM-dd"; for example 29 February 2020 is
    // stored as "02-29". The greeting is "Happy " plus the name, which holidayToday compares.
    void addHoliday(const QString& name, const QDateTime& date, bool fixed) {
        c().insertRow(QStringLiteral("build_file.tbCoHolidays"),
                      {{QStringLiteral("HolidayName"), name},
                       {QStringLiteral("HolidayGreeting"), QStringLiteral("Happy ") + name},
                       {QStringLiteral("HolidayDate"), date},
                       {QStringLiteral("HolidayMonthDay"), date.toString(QStringLiteral("MM-dd"))},
                       {QStringLiteral("isFixed"), fixed}});
    }
    // Takes today from the database through the dialect's today expression rather than from the
    // client clock. Test dates then line up with whatever date the procedure itself compares
    // against.
    QDate serverToday() {
        return ResultSet::toDateTime(c().scalar(QStringLiteral("SELECT %1").arg(c().dialect().today())))
            .date();
    }
    // The table name is pasted into the statement, so only fixed names from the tests are passed.
    int count(const QString& table) {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

  private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void addresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Each expected entry is "Address|ZipCode", where Address is "TOWN, PROVINCE". O'DONNELL's
        // zip is stored as NULL and reads back as empty text after the bar.
        const QString angeles = QStringLiteral("ANGELES, PAMPANGA|2009");
        const QString makati = QStringLiteral("MAKATI, METRO MANILA|1200");
        const QString mandaluyong = QStringLiteral("MANDALUYONG, METRO MANILA|1550");
        const QString odonnell = QStringLiteral("O'DONNELL, TARLAC|");
        // A null search text lists every address, sorted by the address text rather than by
        // insertion order.
        QTest::newRow("all, ordered by address")
            << QString() << QStringList{angeles, makati, mandaluyong, odonnell};
        QTest::newRow("town prefix") << QStringLiteral("MA") << QStringList{makati, mandaluyong};
        // Matching ignores case: "man" finds MANDALUYONG.
        QTest::newRow("prefix in small letters") << QStringLiteral("man") << QStringList{mandaluyong};
        // The prefix runs over the whole "town, province" text, not just the town.
        QTest::newRow("prefix into the province") << QStringLiteral("MAKATI, M") << QStringList{makati};
        // Blanks around the text are trimmed before matching, so "  ang " acts as "ang".
        QTest::newRow("blanks around the text") << QStringLiteral("  ang ") << QStringList{angeles};
        QTest::newRow("apostrophe") << QStringLiteral("O'D") << QStringList{odonnell};
        // Only prefixes match: MAKATI contains "KATI" but is not returned.
        QTest::newRow("text inside a name is no prefix") << QStringLiteral("KATI") << QStringList{};
        QTest::newRow("statement as text") << hostile << QStringList{};
    }
    void addresses() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Inserted out of alphabetical order, so the expected order can only come from the
        // procedure's sorting.
        addAddress(QStringLiteral("MANDALUYONG"), QStringLiteral("METRO MANILA"), QStringLiteral("1550"));
        addAddress(QStringLiteral("O'DONNELL"), QStringLiteral("TARLAC"), QVariant());
        addAddress(QStringLiteral("ANGELES"), QStringLiteral("PAMPANGA"), QStringLiteral("2009"));
        addAddress(QStringLiteral("MAKATI"), QStringLiteral("METRO MANILA"), QStringLiteral("1200"));
        const ResultSet rows = global_SearchAddress(c(), text, addressSearchKind);
        QCOMPARE(pairs(rows, QStringLiteral("Address"), QStringLiteral("ZipCode")), expected);
        // Four rows still exist after every search, including the statement-shaped one.
        QCOMPARE(count(QStringLiteral("build_file.tbCoAddress")), 4);
    }

    void services_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // S3 SURGERY has status "I" and is never offered. The rest sort by service name, so PEDIA
        // DENTAL comes before PEDIATRICS.
        QTest::newRow("active services, ordered")
            << QString() << QStringList{"OB-GYNE|S2", "PEDIA DENTAL|S4", "PEDIATRICS|S1"};
        QTest::newRow("prefix") << QStringLiteral("ped") << QStringList{"PEDIA DENTAL|S4", "PEDIATRICS|S1"};
        QTest::newRow("inactive service is not offered") << QStringLiteral("SUR") << QStringList{};
        QTest::newRow("statement as text") << hostile << QStringList{};
    }
    void services() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        addService(QStringLiteral("S1"), QStringLiteral("PEDIATRICS"), QStringLiteral("A"));
        addService(QStringLiteral("S2"), QStringLiteral("OB-GYNE"), QStringLiteral("A"));
        addService(QStringLiteral("S3"), QStringLiteral("SURGERY"), QStringLiteral("I"));
        addService(QStringLiteral("S4"), QStringLiteral("PEDIA DENTAL"), QStringLiteral("A"));
        const ResultSet rows = global_SearchService(c(), text, serviceSearchKind);
        // The id column is read as "serviceid", the name the result set gives it.
        QCOMPARE(pairs(rows, QStringLiteral("Service"), QStringLiteral("serviceid")), expected);
    }

    void otherSearchKindsAreRefused() {
        // Each search accepts only its own kind constant; the other kind is refused with DbError
        // before any results are returned.
        QVERIFY_THROWS_EXCEPTION(DbError, global_SearchAddress(c(), QString(), serviceSearchKind));
        QVERIFY_THROWS_EXCEPTION(DbError, global_SearchService(c(), QString(), addressSearchKind));
    }

    void holidayToday_data() {
        // The holiday date is today shifted by daysFromToday and then moved back yearsBack years.
        // fixed marks a holiday that repeats on its month and day, and holiday says whether it
        // should be found today.
        QTest::addColumn<int>("yearsBack");
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("holiday");
        // Four years back, so that a fixed 29 February still falls on its day.
        const QTime midnight(0, 0);
        // A movable holiday counts only on its exact date; the same day four years earlier does
        // not match.
        QTest::newRow("movable holiday today") << 0 << 0 << midnight << false << true;
        // A time of day on the stored date does not stop it matching today.
        QTest::newRow("movable holiday today with a time") << 0 << 0 << QTime(13, 30) << false << true;
        QTest::newRow("movable holiday on this day of an earlier year")
            << 4 << 0 << midnight << false << false;
        QTest::newRow("movable holiday tomorrow") << 0 << 1 << midnight << false << false;
        QTest::newRow("movable holiday yesterday") << 0 << -1 << midnight << false << false;
        // A fixed holiday matches on its month and day in any year.
        QTest::newRow("fixed holiday on this day of an earlier year") << 4 << 0 << midnight << true << true;
        QTest::newRow("fixed holiday dated today") << 0 << 0 << midnight << true << true;
        // Four years back and one day later gives a different month-day, so a fixed holiday is not
        // found either.
        QTest::newRow("fixed holiday on another day") << 4 << 1 << midnight << true << false;
    }
    void holidayToday() {
        QFETCH(int, yearsBack);
        QFETCH(int, daysFromToday);
        QFETCH(QTime, time);
        QFETCH(bool, fixed);
        QFETCH(bool, holiday);
        // Days are added before years are subtracted. On 29 February 2024, zero days and four
        // years back gives 29 February 2020. One year back would have moved the date to 28
        // February.
        const QDate date = serverToday().addDays(daysFromToday).addYears(-yearsBack);
        addHoliday(QStringLiteral("FOUNDATION DAY"), QDateTime(date, time), fixed);
        const ResultSet rows = Build_GetHolidayToday(c());
        QCOMPARE(rows.size(), holiday ? 1 : 0);
        if (holiday) {
            QCOMPARE(rows.first().text(QStringLiteral("HolidayName")), QStringLiteral("FOUNDATION DAY"));
            QCOMPARE(rows.first().text(QStringLiteral("HolidayGreeting")),
                     QStringLiteral("Happy FOUNDATION DAY"));
        }
    }

    // Both holidays fall today. The movable one is listed first even though its name sorts last,
    // so the order comes from this year's date and not from the name.
    void thisYearsHolidayComesBeforeAFixedOne() {
        const QDate today = serverToday();
        addHoliday(QStringLiteral("A FIXED DAY"), today.addYears(-4).startOfDay(), true);
        addHoliday(QStringLiteral("Z MOVABLE DAY"), today.startOfDay(), false);
        const ResultSet rows = Build_GetHolidayToday(c());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().text(QStringLiteral("HolidayName")), QStringLiteral("Z MOVABLE DAY"));
    }

    // Each row changes one part of the account, revenue and item key, or uses a statement as the
    // account. Only the whole stored key should find the rate.
    void itemRateKey_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("found");
        QTest::newRow("whole key") << "C001"
                                   << "LB"
                                   << "LB001" << true;
        QTest::newRow("another account") << "C002"
                                         << "LB"
                                         << "LB001" << false;
        QTest::newRow("another department") << "C001"
                                            << "XR"
                                            << "LB001" << false;
        QTest::newRow("another item") << "C001"
                                      << "LB"
                                      << "LB002" << false;
        QTest::newRow("statement as account") << hostile << "LB"
                                              << "LB001" << false;
    }
    void itemRateKey() {
        QFETCH(QString, account);
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(bool, found);
        // Both companies exist, so a miss for C002 comes from the rate key rather than from an
        // unknown company.
        for (const char* company : {"C001", "C002"})
            c().insertRow(QStringLiteral("build_file.tbCoCompany"),
                          {{QStringLiteral("AccountNum"), QString::fromLatin1(company)},
                           {QStringLiteral("Company"), QString::fromLatin1(company)}});
        c().insertRow(QStringLiteral("build_file.tbCoCompanyItemRate"),
                      {{QStringLiteral("AccountNum"), QStringLiteral("C001")},
                       {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                       {QStringLiteral("ItemID"), QStringLiteral("LB001")},
                       {QStringLiteral("RateA"), 250.75}});
        // A rate is returned only when account, revenue and item all match the one stored row.
        const ResultSet rate = spBuild_GetItemRate(c(), account, revenue, item);
        QCOMPARE(rate.size(), found ? 1 : 0);
        if (found)
            QCOMPARE(rate.first().number(QStringLiteral("RateA")), 250.75);
        // Items can be added only for an account that has rates, so only C001 gives rows; C002 and
        // the statement text give none.
        QCOMPARE(spBuild_CanAddItems(c(), account).isEmpty(), account != QLatin1String("C001"));
    }
};

QTEST_GUILESS_MAIN(TestProcsBuildFile)
#include "tst_procs_buildfile.moc"
