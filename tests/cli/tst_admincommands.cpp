// opd-admin's own argument checks, before any database is touched.
#include "cli/AdminCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestAdminCommands : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // A count the demo cannot make is refused with nothing written: no folder, no schema.
    void demoRefusesCountsOutOfRange_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::newRow("2^32 + 1 patients") << "--patients" << "4294967297";
        QTest::newRow("2^31 patients") << "--patients" << "2147483648";
        QTest::newRow("no patients") << "--patients" << "0";
        QTest::newRow("negative visits") << "--visits" << "-5";
        QTest::newRow("past 64 bits") << "--visits" << "99999999999999999999";
        QTest::newRow("not a number") << "--patients" << "12abc";
    }
    void demoRefusesCountsOutOfRange() {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("demo"));
        const int code = opd::cli::runAdminCommand(
            {QStringLiteral("demo"), QStringLiteral("--database"), QStringLiteral("sqlite:") + folder, option, value});
        QCOMPARE(code, 2);
        QVERIFY(!QDir(folder).exists());
    }
};

QTEST_GUILESS_MAIN(TestAdminCommands)
#include "tst_admincommands.moc"
