/*
 * Checks that DatabaseUrl::parse reads sqlite and postgresql connection text into its fields, and
 * that bad text is refused with a readable error. Each `_data` slot fills a table of named rows,
 * and its twin slot runs once per row, reading the columns back with QFETCH. For Postgres rows the
 * parsed URL is also turned back into text with toString and parsed again, to confirm the text
 * form points at the same server and database. A final test confirms that a password in the text
 * is kept on the URL but never appears in toString's output.
 */
#include "db/DatabaseUrl.h"

#include <QtTest>

using opd::db::Backend;
using opd::db::DatabaseUrl;

class TestDatabaseUrl : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Every row needs a value in every column. Rows for one backend therefore fill the other
    // backend's columns with placeholders that parses never compares.
    void parses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        // For sqlite rows only the folder is compared, so the 5432 and empty strings just fill the
        // Postgres columns.
        QTest::newRow("sqlite") << "sqlite:/var/lib/opd" << false << "" << 5432 << "" << "" << "/var/lib/opd";
        // The doubled slash and the trailing slash are both gone from the parsed folder, so the
        // same folder always comes out of either spelling.
        QTest::newRow("sqlite cleaned") << "sqlite:/var/lib//opd/" << false << "" << 5432 << "" << "" << "/var/lib/opd";
        QTest::newRow("postgres") << "postgresql://clerk@db.local:6543/hospital" << true << "db.local" << 6543
                                  << "hospital" << "clerk" << "";
        // No port in the text yields 5432, the same value as the explicit-port row's default
        // column.
        QTest::newRow("default port") << "postgresql://clerk@db.local/hospital" << true << "db.local" << 5432
                                      << "hospital" << "clerk" << "";
        // The host and port come from the query parameters rather than the authority part. The
        // host here is a directory path, and port 5433 overrides the default.
        QTest::newRow("socket") << "postgresql://opd@/h?host=/tmp/sock&port=5433" << true << "/tmp/sock" << 5433 << "h"
                                << "opd" << "";
    }
    void parses() {
        QFETCH(QString, text);
        QFETCH(bool, postgres);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, folder);
        const auto url = DatabaseUrl::parse(text);
        QVERIFY(url.has_value());
        QCOMPARE(url->backend == Backend::Postgres, postgres);
        if (postgres) {
            QCOMPARE(url->host, host);
            QCOMPARE(url->port, port);
            QCOMPARE(url->databaseName, database);
            QCOMPARE(url->user, user);
            // The text form reads back to the same place.
            const auto again = DatabaseUrl::parse(url->toString());
            QVERIFY(again.has_value());
            QCOMPARE(again->host, host);
            QCOMPARE(again->port, port);
            QCOMPARE(again->databaseName, database);
        } else {
            QCOMPARE(url->folder, folder);
        }
    }

    void refuses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The message column is matched with contains, so each row gives only a distinctive part
        // of the error text.
        QTest::newRow("no scheme") << "/var/lib/opd" << "must start with sqlite: or postgresql://";
        QTest::newRow("empty sqlite") << "sqlite:" << "names no folder";
        QTest::newRow("no database") << "postgresql://u@host:5432/" << "names no database";
        // An unknown scheme gets the same message as having no scheme at all.
        QTest::newRow("mysql") << "mysql://u@h/db" << "must start with";
    }
    void refuses() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QString error;
        // The error is written through the out pointer only when parsing fails; it starts empty
        // here.
        QVERIFY(!DatabaseUrl::parse(text, &error).has_value());
        // qPrintable shows the whole error text when the expected fragment is missing.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void passwordNeverInText() {
        const auto url = DatabaseUrl::parse(QStringLiteral("postgresql://clerk:s3cret@db:5432/h"));
        QVERIFY(url.has_value());
        QCOMPARE(url->password, QStringLiteral("s3cret"));
        // The round trip in parses still finds the server, so dropping the password from the text
        // loses no location data.
        QVERIFY(!url->toString().contains(QLatin1String("s3cret")));
    }
};

// Builds a main without a GUI application, which is enough for database tests.
QTEST_GUILESS_MAIN(TestDatabaseUrl)
#include "tst_databaseurl.moc"
