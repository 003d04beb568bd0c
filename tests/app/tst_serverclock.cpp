/*
 * Tests that RefreshServerDate and GetServerNow take their time from the database server's clock,
 * and how each one fails. RefreshServerDate logs a warning and falls back to the workstation
 * clock. GetServerNow lets the DbError reach the caller and leaves ServerNow as it was. Each test
 * function and data row gets a fresh TestDatabase from init, which cleanup drops. The stored value
 * is first set to longAgo, so a value that was never overwritten is caught. On PostgreSQL the
 * session's time zone is shifted first, so the server's clock and the workstation's can be told
 * apart.
 */
#include "TestDatabase.h"
#include "app/ServerClock.h"
#include "db/DbError.h"

#include <QtTest>

using opd::app::GetServerNow;
using opd::app::GlobalValues;
using opd::app::RefreshServerDate;
using opd::db::Backend;
using opd::db::Connection;
using opd::db::DbError;
using opd::test::TestDatabase;

namespace {

// Seed value far from any real clock, so a stored date that was never overwritten fails every near
// check.
const QDateTime longAgo(QDate(2000, 1, 1), QTime(8, 0));
// Allowed gap between two readings: 10:00:00 and 10:00:05 are near, while 10:00:00 and 10:00:06
// are not.
constexpr qint64 toleranceSeconds = 5;

// Takes the absolute number of seconds, so the order of a and b does not matter.
bool near(const QDateTime& a, const QDateTime& b) {
    return qAbs(a.secsTo(b)) <= toleranceSeconds;
}

// Reads the server's time through the dialect's own now expression, apart from the code under
// test, to give each test its reference value.
QDateTime serverClock(Connection& c) {
    return opd::db::ResultSet::toDateTime(c.scalar(QStringLiteral("SELECT %1").arg(c.dialect().now())));
}

} // namespace

class TestServerClock : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // A refresh without this row falls back to the workstation clock, so every case that expects
    // the server clock adds it first.
    void addHospitalInfo() {
        db->connection().insertRow(QStringLiteral("patient_data.tbHospitalInfo"),
                                   {{QStringLiteral("HospitalID"), QStringLiteral("H01")},
                                    {QStringLiteral("Company"), QStringLiteral("GENERAL HOSPITAL")}});
    }

    // A PostgreSQL server's clock follows the session's time zone: moving it half a day away from the
    // workstation's lets a test tell which of the two clocks a value came from. SQLite shares the
    // workstation's clock, so there the two cannot be told apart.
    bool serverClockMoved = false;
    void moveServerClockAway() {
        if (TestDatabase::backend() != Backend::Postgres)
            return;
        // Picks a zone on the far side of UTC. A workstation at UTC or east of it goes to
        // Etc/GMT+12, which is twelve hours behind UTC. One west of UTC goes to Etc/GMT-14, which
        // is fourteen hours ahead. At offset 0 the gap is twelve hours; at +8 it is twenty.
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        db->connection().execute(offset >= 0 ? QStringLiteral("SET TIME ZONE 'Etc/GMT+12'")
                                             : QStringLiteral("SET TIME ZONE 'Etc/GMT-14'"));
        // Counts as moved only when the server's reading is more than an hour from the
        // workstation's; the later not-near checks run only when this flag is set.
        serverClockMoved = qAbs(serverClock(db->connection()).secsTo(QDateTime::currentDateTime())) > 3600;
        QVERIFY2(serverClockMoved, "the server's clock did not move with the session's time zone");
    }

    // The PostgreSQL server ends the test's session, as when the server goes away.
    void loseTheServer() {
        // Read before the second connection ends the session. The 5000 lets pg_terminate_backend
        // wait up to five seconds for the session to go, so the next statement meets a closed
        // session.
        const QVariant pid = db->connection().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        auto admin = db->openAnother();
        admin->query(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
    }

  private Q_SLOTS:
    // Both the database and the flag are renewed per test and per data row, so a dropped table or
    // an ended session never carries over.
    void init() {
        db = std::make_unique<TestDatabase>();
        serverClockMoved = false;
    }
    void cleanup() { db.reset(); }

    void refreshReadsTheServerClock() {
        addHospitalInfo();
        moveServerClockAway();
        GlobalValues values;
        values.ServerDate = longAgo;
        RefreshServerDate(&db->connection(), values);
        QVERIFY2(near(values.ServerDate, serverClock(db->connection())),
                 qPrintable(values.ServerDate.toString()));
        // On SQLite, or when the zone did not move, the two clocks agree and this check would
        // prove nothing.
        if (serverClockMoved)
            QVERIFY(!near(values.ServerDate, QDateTime::currentDateTime()));
    }

    // Each row names one way the server read can fail. The "gone" row is added only on PostgreSQL,
    // because it needs a server session to end.
    void refreshFallsBackToTheWorkstationClock_data() {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("no hospital information row") << QStringLiteral("empty");
        QTest::newRow("no connection") << QStringLiteral("none");
        QTest::newRow("statement refused") << QStringLiteral("refused");
        if (TestDatabase::backend() == Backend::Postgres)
            QTest::newRow("server gone") << QStringLiteral("gone");
    }
    void refreshFallsBackToTheWorkstationClock() {
        QFETCH(QString, trouble);
        // Every case but "empty" has the row, so its fallback comes only from the trouble it
        // names.
        if (trouble != QLatin1String("empty"))
            addHospitalInfo();
        moveServerClockAway();
        Connection* connection = &db->connection();
        if (trouble == QLatin1String("none"))
            connection = nullptr;
        else if (trouble == QLatin1String("refused"))
            db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbHospitalInfo"));
        else if (trouble == QLatin1String("gone"))
            loseTheServer();

        GlobalValues values;
        values.ServerDate = longAgo;
        // The fallback is logged, never shown.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("workstation clock is used")));
        RefreshServerDate(connection, values);
        QVERIFY2(near(values.ServerDate, QDateTime::currentDateTime()),
                 qPrintable(values.ServerDate.toString()));
    }

    void serverNowIsStoredAndReturned() {
        moveServerClockAway();
        GlobalValues values;
        values.ServerNow = longAgo;
        const QDateTime now = GetServerNow(db->connection(), values);
        // Exact equality: the stored value is the same reading that was returned.
        QCOMPARE(values.ServerNow, now);
        QVERIFY2(near(now, serverClock(db->connection())), qPrintable(now.toString()));
        if (serverClockMoved)
            QVERIFY(!near(now, QDateTime::currentDateTime()));
    }

    void serverNowFailsToTheCaller() {
        if (TestDatabase::backend() != Backend::Postgres)
            QSKIP("An embedded database has no server to lose.");
        loseTheServer();
        GlobalValues values;
        values.ServerNow = longAgo;
        // The failure reaches the caller as DbError, and the next check shows ServerNow still
        // holds its seed.
        QVERIFY_THROWS_EXCEPTION(DbError, GetServerNow(db->connection(), values));
        QCOMPARE(values.ServerNow, longAgo);
    }
};

QTEST_GUILESS_MAIN(TestServerClock)
#include "tst_serverclock.moc"
