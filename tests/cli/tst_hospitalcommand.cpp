/*
 * Tests the opd-admin hospital subcommand against a fresh test database for each test function.
 * Each test calls run, which adds the test database's --database option, collects standard output
 * and standard error into the output and errors strings, and returns the exit code. rows and
 * stored then read tbHospitalInfo back. The tests cover a first run that tidies and derives
 * values, a second run that changes only the options it names, and refusals that must leave
 * tbHospitalInfo and tbOPD_Settings empty.
 */
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "cli/CommandLine.h"
#include "cli/SetupCommands.h"

#include <QtTest>

using opd::cli::CommandLine;
using opd::test::TestDatabase;

class TestHospitalCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    QString output;
    QString errors;

    // The arguments are taken by value, so adding --database never changes the caller's list. Both
    // streams are flushed before returning, so output and errors hold all the text when the test
    // reads them.
    int run(QStringList arguments) {
        output.clear();
        errors.clear();
        QTextStream out(&output);
        QTextStream err(&errors);
        arguments << QStringLiteral("--database") << db->url().toString();
        const int code = opd::cli::runHospitalCommand(CommandLine(arguments), out, err);
        out.flush();
        err.flush();
        return code;
    }
    int rows() {
        return db->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbHospitalInfo"))
            .toInt();
    }
    // Reads the first row only, which is enough because every test expects at most one row. The
    // column name is pasted into the SQL and comes only from the tests below.
    QString stored(const QString& column) {
        return db->connection()
            .scalar(QStringLiteral("SELECT %1 FROM patient_data.tbHospitalInfo").arg(column))
            .toString();
    }

  private Q_SLOTS:
    // A new database for each test function, so each one starts with no hospital row and no
    // settings row.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void aNewSiteGetsItsInformationAndSwitchesOff() {
        // The name is trimmed and its inner runs of spaces and tabs become single spaces. With no
        // --id, HospitalID is expected to be SIGH, the initials of San Isidro General Hospital.
        // The client name qeb is stored as QEB.
        QCOMPARE(run({QStringLiteral("--name"), QStringLiteral("  San Isidro\tGeneral  Hospital "),
                      QStringLiteral("--address"), QStringLiteral("Rizal Avenue, Tarlac City"),
                      QStringLiteral("--client-name"), QStringLiteral("qeb")}),
                 0);
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("Company")), QStringLiteral("San Isidro General Hospital"));
        QCOMPARE(stored(QStringLiteral("Address1")), QStringLiteral("Rizal Avenue, Tarlac City"));
        QCOMPARE(stored(QStringLiteral("HospitalID")), QStringLiteral("SIGH"));
        QCOMPARE(stored(QStringLiteral("ClientName")), QStringLiteral("QEB"));
        // The summary prints each value after a padded label, so the spacing inside the expected
        // text matters.
        QVERIFY2(output.contains(QLatin1String("Name         San Isidro General Hospital")),
                 qPrintable(output));
        // Start-up finds both rows, with every switch off.
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPD_Settings"))
                     .toInt(),
                 1);
        opd::app::SiteSettings settings;
        opd::app::SiteSettingsLoader loader(db->connection());
        // loadSiteSwitches returns the stored client name, which is the upper-cased QEB here.
        QCOMPARE(loader.loadSiteSwitches(settings), QStringLiteral("QEB"));
        loader.loadModuleSwitches(settings);
        QVERIFY(!settings.isHMORate && !settings.IsAllowOPDExportReport &&
                !settings.isAllowCodeIncVitalSigns);
        // A non-empty result means the single row has all three of these switches at 0.
        QVERIFY(!db->connection()
                     .query(QStringLiteral("SELECT IsHMORate FROM patient_data.tbHospitalInfo WHERE "
                                           "IsHMORate = 0 AND SeaFarer = 0 AND IsHSDirectCharging = 0"))
                     .isEmpty());
    }

    void aSecondRunChangesOnlyWhatItNames() {
        QCOMPARE(run({QStringLiteral("--name"), QStringLiteral("A HOSPITAL"), QStringLiteral("--address"),
                      QStringLiteral("ONE STREET"), QStringLiteral("--id"), QStringLiteral("H1")}),
                 0);
        // Turns a switch on behind the command's back, so the second run can show that options it
        // was not given are left alone.
        db->connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET IsHMORate = 1"));
        QCOMPARE(run({QStringLiteral("--address2"), QStringLiteral("METRO MANILA"),
                      QStringLiteral("--telephone"), QStringLiteral("(02) 555-0100")}),
                 0);
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("Company")), QStringLiteral("A HOSPITAL"));
        QCOMPARE(stored(QStringLiteral("HospitalID")), QStringLiteral("H1"));
        QCOMPARE(stored(QStringLiteral("Address2")), QStringLiteral("METRO MANILA"));
        QCOMPARE(stored(QStringLiteral("TelephoneNo")), QStringLiteral("(02) 555-0100"));
        QCOMPARE(stored(QStringLiteral("IsHMORate")), QStringLiteral("1")); // a switch set since is kept
        // Without options it only shows what is stored.
        QCOMPARE(run({}), 0);
        QVERIFY(output.contains(QLatin1String("Address 2    METRO MANILA")));
    }

    // Refusals of values exit with 1 and an unknown option exits with 2. The blank-name case
    // passes --id as well, so the name check cannot be skipped by supplying an identifier. The
    // long cases are one character over their limits: 121 against 120, and 21 against 20.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing to show") << QStringList{} << 1 << "has no hospital information yet.";
        QTest::newRow("no address") << QStringList{"--name", "A HOSPITAL"} << 1
                                    << "--address cannot be empty.";
        QTest::newRow("blank name") << QStringList{"--name", " \t ", "--address", "X", "--id", "H"} << 1
                                    << "--name cannot be empty.";
        QTest::newRow("long name") << QStringList{"--name", QString(121, QLatin1Char('N')), "--address", "X"}
                                   << 1 << "--name is 121 characters long; at most 120 fit.";
        QTest::newRow("long client code")
            << QStringList{"--name", "A", "--address", "X", "--client-name", QString(21, QLatin1Char('C'))}
            << 1 << "--client-name is 21 characters long; at most 20 fit.";
        QTest::newRow("mistyped option")
            << QStringList{"--nmae", "A", "--address", "X"} << 2 << "unknown option --nmae";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(run(arguments), code);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // Each refusal happens before anything is written, so neither table gains a row.
        QCOMPARE(rows(), 0);
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPD_Settings"))
                     .toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestHospitalCommand)
#include "tst_hospitalcommand.moc"
