/*
 * Checks that opening or upgrading a database brings it to the latest schema version, and that the
 * schema layer refuses, with a readable DbError, a database whose recorded version is newer than
 * the program or that holds no schema, as well as paths, servers or passwords that cannot be used.
 * It also checks that a migration step that fails part-way rolls back the whole upgrade. Each test
 * builds its own TestDatabase or temporary location, and the backend-specific tests run either
 * their SQLite branch or their PostgreSQL branch, depending on TestDatabase::backend().
 * tableExists is the shared probe the other tests use to see whether a table is present.
 */
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QtTest>

using opd::db::Connection;
using opd::db::DbError;
using opd::db::Migration;
using opd::db::Schema;
using opd::test::TestDatabase;

class TestSchema : public QObject {
    Q_OBJECT

    static bool tableExists(Connection& c, const QString& schema, const QString& table) {
        // The WHERE 1 = 0 query returns no rows, so it succeeds or fails only on whether the table
        // name resolves. Any DbError, not just a missing table, is read as absence.
        try {
            c.query(QStringLiteral("SELECT * FROM %1.%2 WHERE 1 = 0").arg(schema, table));
            return true;
        } catch (const DbError&) {
            return false;
        }
    }

  private Q_SLOTS:
    void freshDatabaseIsAtTheLatestVersion() {
        TestDatabase db;
        // A freshly created test database must already report the newest version, with no separate
        // upgrade call.
        QCOMPARE(Schema::currentVersion(db.connection()), Schema::latestVersion());
        // The list holds one table from each of the six schemas, so a migration that skipped a
        // whole schema would be caught.
        for (const auto& [schema, table] : QList<QPair<QString, QString>>{
                 {QStringLiteral("patient_data"), QStringLiteral("tbOutPatient")},
                 {QStringLiteral("patient_data"), QStringLiteral("tbOPD_Settings")},
                 {QStringLiteral("password"), QStringLiteral("tbPasswordMain")},
                 {QStringLiteral("build_file"), QStringLiteral("tbCoHolidays")},
                 {QStringLiteral("station"), QStringLiteral("tbNurseVitalSigns")},
                 {QStringLiteral("billing"), QStringLiteral("tbPatientBill")}})
            QVERIFY2(tableExists(db.connection(), schema, table), qPrintable(schema + QLatin1Char('.') + table));
        // Opening again changes nothing: one row per step (step numbers may have gaps).
        Schema::upgrade(db.connection());
        QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM opd_schema_version")).toInt(),
                 static_cast<int>(Schema::migrations().size()));
    }

    void newerDatabaseIsRefused() {
        TestDatabase db;
        // This records a version five steps beyond the newest one the program knows. The final
        // check shows that currentVersion then reports this higher value.
        db.connection().execute(QStringLiteral("INSERT INTO opd_schema_version (version, title) VALUES (?, ?)"),
                                {Schema::latestVersion() + 5, QStringLiteral("from a newer program")});
        try {
            // The false argument is the same one databaseWithoutSchemaIsRefusedUnlessCreating uses
            // for the refused, non-creating open.
            Schema::open(db.url(), false);
            QFAIL("a newer schema must be refused");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("newer than this program")), qPrintable(e.message()));
        }
        // The refused open leaves the foreign version row in place rather than rewriting or
        // removing it.
        QCOMPARE(Schema::currentVersion(db.connection()), Schema::latestVersion() + 5);
    }

    // A step that fails half-way leaves every earlier change of the same upgrade undone.
    void failingStepLeavesTheDatabaseAsItWas() {
        TestDatabase db;
        auto& c = db.connection();
        // The built-in steps are copied and two test steps are added above the newest version, so
        // only the extra steps run on an up-to-date database.
        std::vector<Migration> steps = Schema::migrations();
        const int base = Schema::latestVersion();
        // This step succeeds on its own: it creates a table and writes a row, both of which must
        // disappear when a later step of the same upgrade fails.
        steps.push_back({base + 1, QStringLiteral("adds a table"), [](Connection& conn) {
                             conn.execute(QStringLiteral("CREATE TABLE patient_data.tbAddedByStep (x INTEGER)"));
                             conn.execute(QStringLiteral("INSERT INTO patient_data.tbAddedByStep VALUES (1)"));
                         }});
        // The step writes to a real table first and then alters a missing one, so it fails after
        // having made a change of its own.
        steps.push_back({base + 2, QStringLiteral("breaks"), [](Connection& conn) {
                             conn.execute(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET OPDIDNum = 99"));
                             conn.execute(QStringLiteral("ALTER TABLE patient_data.tbNoSuchTable ADD COLUMN y INTEGER"));
                         }});
        try {
            Schema::upgrade(c, steps);
            QFAIL("the broken step must fail");
        } catch (const DbError& e) {
            // The error names the failing step's version number; with a base of 10 the message
            // must contain "Schema step 12".
            QVERIFY2(e.message().contains(QStringLiteral("Schema step %1").arg(base + 2)), qPrintable(e.message()));
        }
        QCOMPARE(Schema::currentVersion(c), base);
        QVERIFY(!tableExists(c, QStringLiteral("patient_data"), QStringLiteral("tbAddedByStep")));
        // A fresh database holds 0 here, so reading 0 back shows that the update made inside the
        // failing step was undone too.
        QCOMPARE(c.scalar(QStringLiteral("SELECT OPDIDNum FROM patient_data.tbAdmNewLastNumber")).toInt(), 0);
    }

    void databaseWithoutSchemaIsRefusedUnlessCreating() {
        // On SQLite, a path with no file behind it must be refused, and the refused open must not
        // leave a new file behind.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            QTemporaryDir dir;
            const auto url = opd::db::DatabaseUrl::sqlite(dir.filePath(QStringLiteral("none")));
            QVERIFY_THROWS_EXCEPTION(DbError, Schema::open(url, false));
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
        } else {
            // The process id in the name keeps concurrent test runs on one server from sharing the
            // database.
            const QString name = QStringLiteral("opd_empty_%1").arg(QCoreApplication::applicationPid());
            auto admin = Connection::open(opd::test::testServerUrl(QStringLiteral("postgres")));
            // Dropping first clears a database left behind by an earlier run that stopped before
            // its own drop.
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            admin->execute(QStringLiteral("CREATE DATABASE %1").arg(name));
            try {
                Schema::open(opd::test::testServerUrl(name), false);
                QFAIL("a database without the schema must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1String("holds no OPD schema")), qPrintable(e.message()));
            }
            // WITH (FORCE) lets the drop go through even while other sessions remain connected to
            // the database.
            admin->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
        }
    }

    // Places that are not databases, servers that cannot be reached and refused passwords each give a
    // message that names the problem.
    void badPlacesGiveClearMessages() {
        // The URL points at a folder that holds an unrelated file. Even with creation allowed
        // (true), the open must refuse and write nothing there.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            QTemporaryDir dir;
            QFile other(dir.filePath(QStringLiteral("notes.txt")));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("not a database");
            other.close();
            try {
                Schema::open(opd::db::DatabaseUrl::sqlite(dir.path()), true);
                QFAIL("a folder of other files must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1String("holds other files")), qPrintable(e.message()));
            }
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing written

            // The broken folder holds an opd.sqlite file filled with 4096 'x' bytes. The file
            // exists but cannot be read as an SQLite database.
            QDir().mkpath(dir.filePath(QStringLiteral("broken")));
            QFile garbage(dir.filePath(QStringLiteral("broken/opd.sqlite")));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, 'x'));
            garbage.close();
            try {
                Schema::open(opd::db::DatabaseUrl::sqlite(dir.filePath(QStringLiteral("broken"))), false);
                QFAIL("a file that is no database must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1String("is not a database")), qPrintable(e.message()));
            }
        } else {
            // The URL targets port 1 on the loopback address, where the connection is expected to
            // be refused.
            auto url = opd::db::DatabaseUrl::parse(QStringLiteral("postgresql://opd@127.0.0.1:1/none"));
            try {
                Connection::open(*url);
                QFAIL("an unreachable server must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1String("Cannot connect")), qPrintable(e.message()));
            }
            auto secured = opd::test::testServerUrl(QStringLiteral("postgres"));
            // The opd_pw account on the test server uses password login. The wrong password must
            // fail without the password appearing in the message, and the right one must then
            // connect.
            secured.user = QStringLiteral("opd_pw");
            secured.password = QStringLiteral("wrong-password");
            try {
                Connection::open(secured);
                QFAIL("a wrong password must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1String("password authentication failed")), qPrintable(e.message()));
                QVERIFY(!e.message().contains(QLatin1String("wrong-password")));
            }
            secured.password = QStringLiteral("right-password");
            QVERIFY(Connection::open(secured) != nullptr);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because no widgets
// are used.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
