/*
 * Tests the database connection layer on a fresh TestDatabase per slot: bound parameters,
 * case-insensitive field access, flag and timestamp conversion, the server clock, TransactionGuard
 * rollback and nesting, the row update and insert helpers, error messages, a counter shared by
 * threads, the bounded statement cache, a refused commit, and SQLite lock handling.
 * build_file.tbCoService serves as a scratch table through addService and serviceCount. The last
 * two tests skip unless TestDatabase::backend() is SQLite. Threaded tests open one connection per
 * thread from db->url().
 */
#include "TestDatabase.h"
#include "db/DbError.h"

#include <QtTest>
#include <atomic>
#include <thread>

using opd::db::DbError;
using opd::db::TransactionGuard;
using opd::test::TestDatabase;

class TestConnection : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Row count of the scratch table, used to see what survived a rollback.
    int serviceCount() {
        return db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoService")).toInt();
    }
    // Inserts through bound parameters. A repeated ServiceID fails on insert, which
    // guardRollsBackWhenASaveFails relies on.
    void addService(const QString& id, const QString& name) {
        db->connection().execute(
            QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES (?, ?)"),
            {id, name});
    }

  private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // Values travel as bound parameters: quotes, SQL text and Ñ are stored exactly as typed.
    void hostileTextIsStoredVerbatim_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("O'BRIEN");
        QTest::newRow("hyphen and enye") << QStringLiteral("DELA CRUZ-PEÑA");
        // Text shaped like a statement: bound as a value, it is stored as plain text, and the
        // count of 2 shows the table is still there.
        QTest::newRow("statement") << QStringLiteral("'; DROP TABLE build_file.tbCoService; --");
        QTest::newRow("double blank") << QStringLiteral("SANTOS  JR");
    }
    void hostileTextIsStoredVerbatim() {
        QFETCH(QString, name);
        addService(QStringLiteral("S1"), QStringLiteral("GENERAL"));
        addService(QStringLiteral("S2"), name);
        const auto rows = db->connection().query(
            QStringLiteral("SELECT ServiceID, Service FROM build_file.tbCoService WHERE Service = ?"),
            {name});
        QCOMPARE(rows.size(), 1);
        // The field is looked up in lower case yet matches the column Service.
        QCOMPARE(rows.first().text(QStringLiteral("service")), name);
        QCOMPARE(serviceCount(), 2);
    }

    void fieldsByNameWithoutCase() {
        addService(QStringLiteral("S1"), QStringLiteral("PEDIA"));
        const auto rows = db->connection().query(QStringLiteral(
            "SELECT ServiceID AS ServiceId, Service, NULL AS Blank FROM build_file.tbCoService"));
        const auto row = rows.first();
        // The alias ServiceId is found under any case. A NULL reads as an empty QString, and
        // isNull reports it.
        QCOMPARE(row.text(QStringLiteral("SERVICEID")), QStringLiteral("S1"));
        QCOMPARE(row.text(QStringLiteral("serviceid")), QStringLiteral("S1"));
        QCOMPARE(row.text(QStringLiteral("Blank")), QString());
        QVERIFY(row.isNull(QStringLiteral("blank")));
        // An unknown field, and first() on an empty result, both throw DbError rather than return
        // a default.
        QVERIFY_THROWS_EXCEPTION(DbError, row.value(QStringLiteral("NoSuchField")));
        QVERIFY_THROWS_EXCEPTION(
            DbError, db->connection()
                         .query(QStringLiteral("SELECT * FROM build_file.tbCoService WHERE 1 = 0"))
                         .first());
    }

    void flagsConvert_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("on");
        // flag() reads 1, -1, '1' and 'True' as on, and 0, NULL, '0' and 'False' as off.
        QTest::newRow("one") << "1" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("text zero") << "'0'" << false;
        QTest::newRow("text one") << "'1'" << true;
        QTest::newRow("True") << "'True'" << true;
        QTest::newRow("False") << "'False'" << false;
        QTest::newRow("minus one") << "-1" << true;
    }
    void flagsConvert() {
        QFETCH(QString, expression);
        QFETCH(bool, on);
        // The expression is placed into the SELECT text, so each row tests one literal SQL value.
        const auto rows = db->connection().query(QStringLiteral("SELECT %1 AS Switch").arg(expression));
        QCOMPARE(rows.first().flag(QStringLiteral("switch")), on);
    }

    // Timestamps are real times on both backends: stored, read back and ordered as time, not as text.
    void timestampsOrderAsTime() {
        auto& c = db->connection();
        c.execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES ('1', 'CRUZ')"));
        // The two times fall on either side of a year end, so a descending order by time must put
        // January first.
        const QDateTime december(QDate(2025, 12, 31), QTime(23, 59, 59));
        const QDateTime january(QDate(2026, 1, 2), QTime(8, 5, 0));
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {QStringLiteral("A"), QStringLiteral("1"), december});
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {QStringLiteral("B"), QStringLiteral("1"), january});
        const auto rows = c.query(
            QStringLiteral("SELECT IDNum, AdmDate FROM patient_data.tbOutPatient ORDER BY AdmDate DESC"));
        QCOMPARE(rows.row(0).text(QStringLiteral("IDNum")), QStringLiteral("B"));
        QCOMPARE(rows.row(0).dateTime(QStringLiteral("AdmDate")), january);
        QCOMPARE(rows.row(1).dateTime(QStringLiteral("AdmDate")), december);
        // The half-open range from 1 January up to 1 February, bound as date-time values, counts
        // only the January row.
        const auto inJanuary =
            c.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE AdmDate >= ? AND AdmDate < ?"),
                     {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDate(2026, 2, 1).startOfDay()});
        QCOMPARE(inJanuary.toInt(), 1);
    }

    void serverClockIsNow() {
        auto& c = db->connection();
        const QDateTime server = c.serverNow();
        QVERIFY(server.isValid());
        // The server time must be valid and within 60 seconds of the local clock.
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60);
    }

    void guardRollsBackWhenASaveFails() {
        try {
            TransactionGuard transaction(db->connection());
            addService(QStringLiteral("S1"), QStringLiteral("FIRST"));
            // The second insert throws before commit is reached. The guard, leaving scope
            // uncommitted, undoes the first insert too.
            addService(QStringLiteral("S1"), QStringLiteral("DUPLICATE KEY")); // throws
            transaction.commit();
            QFAIL("a duplicate key must fail");
        } catch (const DbError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(serviceCount(), 0);
        // Depth zero: the guard closed its transaction while the exception unwound.
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    void nestedUnitRollsBackAlone() {
        auto& c = db->connection();
        TransactionGuard outer(c);
        addService(QStringLiteral("S1"), QStringLiteral("KEPT"));
        {
            // The inner guard opens a nested level on the same connection. Leaving its scope
            // without commit undoes only S2, and the outer commit keeps S1.
            TransactionGuard inner(c);
            addService(QStringLiteral("S2"), QStringLiteral("UNDONE"));
        } // inner goes without commit
        outer.commit();
        const auto rows = c.query(QStringLiteral("SELECT ServiceID FROM build_file.tbCoService"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().text(QStringLiteral("ServiceID")), QStringLiteral("S1"));
    }

    void committedWorkIsSeenByAnotherConnection() {
        {
            TransactionGuard transaction(db->connection());
            addService(QStringLiteral("S1"), QStringLiteral("SEEN"));
            transaction.commit();
        }
        // A second connection sees only committed data, so reading SEEN there shows the commit
        // reached the database.
        auto other = db->openAnother();
        QCOMPARE(
            other
                ->scalar(QStringLiteral("SELECT Service FROM build_file.tbCoService WHERE ServiceID = ?"),
                         {QStringLiteral("S1")})
                .toString(),
            QStringLiteral("SEEN"));
    }

    void updatesAndInsertsRows() {
        auto& c = db->connection();
        addService(QStringLiteral("S1"), QStringLiteral("OLD"));
        // updateRow(table, key columns, new values) returns the rows changed: 1 for S1, and 0
        // without an error for the missing S9.
        QCOMPARE(c.updateRow(QStringLiteral("build_file.tbCoService"),
                             {{QStringLiteral("ServiceID"), QStringLiteral("S1")}},
                             {{QStringLiteral("Service"), QStringLiteral("NEW")}}),
                 1);
        QCOMPARE(c.updateRow(QStringLiteral("build_file.tbCoService"),
                             {{QStringLiteral("ServiceID"), QStringLiteral("S9")}},
                             {{QStringLiteral("Service"), QStringLiteral("NONE")}}),
                 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Service FROM build_file.tbCoService")).toString(),
                 QStringLiteral("NEW"));
        // insertRow returns the generated value of the named key column, HolidayID.
        const QVariant id = c.insertRow(QStringLiteral("build_file.tbCoHolidays"),
                                        {{QStringLiteral("HolidayDate"), QDate(2026, 12, 25)},
                                         {QStringLiteral("HolidayMonthDay"), QStringLiteral("12-25")},
                                         {QStringLiteral("HolidayName"), QStringLiteral("Christmas Day")}},
                                        QStringLiteral("HolidayID"));
        QVERIFY(id.toLongLong() > 0);
        // Table and column names go through a check. Text with a semicolon, spaces or an
        // expression is refused with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, c.updateRow(QStringLiteral("build_file.tbCoService; DROP TABLE x"),
                                                      {{QStringLiteral("ServiceID"), 1}},
                                                      {{QStringLiteral("Service"), 2}}));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 c.updateRow(QStringLiteral("build_file.tbCoService"),
                                             {{QStringLiteral("ServiceID = ServiceID OR 1=1 --"), 1}},
                                             {{QStringLiteral("Service"), 2}}));
    }

    void refusedStatementNamesTheProblem() {
        try {
            db->connection().query(QStringLiteral("SELECT NoSuchColumn FROM build_file.tbCoService"));
            QFAIL("must throw");
        } catch (const DbError& e) {
            // message() carries the database's error text, which names the unknown column, in any
            // case.
            QVERIFY2(e.message().contains(QLatin1String("nosuchcolumn"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
        // The connection stays usable after a failure.
        QCOMPARE(serviceCount(), 0);
    }

    // Four workstations advancing the same counter at the same time never get the same number.
    void counterAdvancesAtomicallyAcrossConnections() {
        constexpr int workers = 4;
        constexpr int perWorker = 25;
        // One UPDATE with RETURNING both increments and reads, so no other connection can act
        // between the read and the write.
        const QString next = QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET OPDIDNum = OPDIDNum "
                                            "+ 1 WHERE CounterID = 1 RETURNING OPDIDNum");
        // The start value is read first, so the expected numbers are start+1 through start+100.
        const int start = db->connection()
                              .scalar(QStringLiteral(
                                  "SELECT OPDIDNum FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"))
                              .toInt();
        std::vector<QList<int>> taken(workers);
        std::vector<QString> errors(workers);
        std::vector<std::thread> threads;
        std::atomic<int> ready{0};
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&, w] {
                try {
                    // Each thread is its own workstation: a connection lives in the thread that made it.
                    auto c = opd::db::Connection::open(db->url());
                    // Barrier: each thread spins until all four have opened their connections, so
                    // their increments overlap in time.
                    ++ready;
                    while (ready.load() < workers)
                        std::this_thread::yield();
                    for (int i = 0; i < perWorker; ++i) {
                        TransactionGuard transaction(*c);
                        // Each increment commits in its own transaction, as a registration drawing
                        // a number would.
                        taken[w] << c->scalar(next).toInt();
                        transaction.commit();
                    }
                } catch (const DbError& e) {
                    errors[w] = e.message();
                }
            });
        }
        for (auto& t : threads)
            t.join();
        QSet<int> seen;
        for (int w = 0; w < workers; ++w) {
            QVERIFY2(errors[w].isEmpty(), qPrintable(errors[w]));
            for (int n : taken[w])
                seen << n;
        }
        // 100 distinct values from start+1 to start+100 mean that no number was repeated and none
        // was skipped.
        QCOMPARE(seen.size(), workers * perWorker);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), start + 1);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), start + workers * perWorker);
    }

    // A long session prepares more distinct statements than the cache keeps: old ones are dropped,
    // the newest is kept and every one still runs.
    void statementCacheStaysBoundedAndUsable() {
        auto& c = db->connection();
        // 40 more distinct statement texts than the cache can hold, so the oldest must be evicted.
        const int distinct = opd::db::Connection::maxCachedStatements + 40;
        auto statement = [](int i) { return QStringLiteral("SELECT ? + %1").arg(i); };
        for (int i = 0; i < distinct; ++i)
            QCOMPARE(c.scalar(statement(i), {1}).toInt(), i + 1);
        // The newest text is still cached and the first was evicted. Both still run with new
        // parameters, the evicted one being prepared again.
        QVERIFY(c.isStatementCached(statement(distinct - 1)));
        QVERIFY(!c.isStatementCached(statement(0)));
        QCOMPARE(c.scalar(statement(0), {2}).toInt(), 2);
        QCOMPARE(c.scalar(statement(distinct - 1), {2}).toInt(), distinct + 1);
    }

    // A COMMIT the database refuses ends the transaction: nothing of it is kept and the next save on
    // the same connection works.
    void failedCommitRollsBackAndLeavesTheConnectionUsable() {
        auto& c = db->connection();
        // The foreign key is deferred, so inserting a child with no parent succeeds and the check
        // runs only at COMMIT.
        c.execute(QStringLiteral("CREATE TEMP TABLE parent_row (id INTEGER PRIMARY KEY)"));
        c.execute(QStringLiteral("CREATE TEMP TABLE child_row (parent INTEGER REFERENCES parent_row (id) "
                                 "DEFERRABLE INITIALLY DEFERRED)"));
        try {
            TransactionGuard transaction(c);
            c.execute(QStringLiteral("INSERT INTO child_row (parent) VALUES (?)"), {7});
            transaction.commit(); // the deferred check fails here
            QFAIL("the commit must fail");
        } catch (const DbError&) {
        }
        // After the refused commit, no transaction is open and the child row is gone.
        QCOMPARE(c.transactionDepth(), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM child_row")).toInt(), 0);
        // A new guard on the same connection commits normally.
        TransactionGuard next(c);
        c.execute(QStringLiteral("INSERT INTO parent_row (id) VALUES (?)"), {1});
        next.commit();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM parent_row")).toInt(), 1);
    }

    // A reader (a report, a backup) keeps SQLite's writer from committing: the save fails as busy,
    // releases its lock, and both workstations can write again afterwards.
    void commitBlockedByAReaderIsBusyAndReleasesTheLock() {
        if (TestDatabase::backend() != opd::db::Backend::Sqlite)
            QSKIP("a reader never blocks a commit on PostgreSQL");
        auto& writer = db->connection();
        auto reader = db->openAnother();
        // Short busy timeouts on both connections make the blocked commit fail quickly instead of
        // waiting.
        writer.setBusyTimeout(200);
        reader->setBusyTimeout(200);
        // The open read transaction holds SQLite's shared lock, which a committing writer must
        // wait for.
        reader->execute(QStringLiteral("BEGIN"));
        reader->scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoService"));
        try {
            TransactionGuard transaction(writer);
            addService(QStringLiteral("S1"), QStringLiteral("BLOCKED"));
            transaction.commit();
            QFAIL("the commit must wait for the reader and fail");
        } catch (const DbError& e) {
            // isBusy marks the error as a lock timeout, and the message asks the user to try
            // again.
            QVERIFY2(e.isBusy(), qPrintable(e.message()));
            QVERIFY(e.message().contains(QLatin1String("try again")));
        }
        // The failed commit also ended the writer's transaction.
        QCOMPARE(writer.transactionDepth(), 0);
        // Once the reader finishes, each connection writes in turn, which shows the writer
        // released its lock.
        reader->execute(QStringLiteral("COMMIT"));
        {
            TransactionGuard other(*reader);
            reader->execute(
                QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES (?, ?)"),
                {QStringLiteral("S2"), QStringLiteral("OTHER DESK")});
            other.commit();
        }
        {
            TransactionGuard again(writer);
            addService(QStringLiteral("S1"), QStringLiteral("RETRIED"));
            again.commit();
        }
        // S2 from the reader and S1 from the retry. The blocked S1 was never stored.
        QCOMPARE(serviceCount(), 2);
    }

    // A database locked by another program is busy, not "not a database".
    void lockedDatabaseOpensAsBusy() {
        if (TestDatabase::backend() != opd::db::Backend::Sqlite)
            QSKIP("SQLite only");
        auto holder = db->openAnother();
        // BEGIN EXCLUSIVE plus a write holds the file lock, so a new connection cannot even open
        // the database.
        holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        holder->execute(
            QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('S1', 'X')"));
        opd::db::OpenOptions options;
        options.busyTimeoutMs = 200;
        try {
            // Opening with a 200 ms busy timeout must report busy, not a file that is not a
            // database.
            auto blocked = opd::db::Connection::open(db->url(), options);
            QFAIL("opening must wait for the lock and fail");
        } catch (const DbError& e) {
            QVERIFY2(e.isBusy(), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1String("not a database")), qPrintable(e.message()));
        }
        // Releases the exclusive lock before cleanup drops the database.
        holder->execute(QStringLiteral("ROLLBACK"));
    }
};

// Runs without a GUI. The moc include is needed for the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
