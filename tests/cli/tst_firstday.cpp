// A new hospital's first day, as the README tells it: opd-admin init, the hospital, the first
// administrator and the example files; then a registration, and the program starting on that database.
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "components/ComponentRegistry.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/registration/RegistrationService.h"
#include "components/registration/clsRegistration.h"
#include "db/Connection.h"
#include "main/DesktopStartupView.h"
#include "main/frmMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// The opd-admin lines of the README's section "Setting up a new hospital", as arguments.
QList<QStringList> readmeCommands() {
    // The README is found through OPD_SOURCE_DIR. If it cannot be read the list is empty, the loop
    // in the test runs no step, and the step comparison fails.
    QFile readme(QStringLiteral(OPD_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> commands;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        // Every "## " heading resets the flag, so only lines under the exact title heading count,
        // up to the next heading.
        if (line.startsWith(QLatin1String("## ")))
            inSection = line == QLatin1String("## Setting up a new hospital");
        const QString command = line.trimmed();
        // Only lines indented by four spaces are taken, and only when they start with
        // build/bin/opd-admin. splitCommand honours quoting, and mid(1) drops the program path, so
        // the first argument is the subcommand, such as init or import.
        if (inSection && line.startsWith(QLatin1String("    ")) &&
            command.startsWith(QLatin1String("build/bin/opd-admin ")))
            commands << QProcess::splitCommand(command).mid(1);
    }
    return commands;
}

} // namespace

class TestFirstDay : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    opd::db::DatabaseUrl url;
    QString serverDatabase; // PostgreSQL: the database made for the test

  private Q_SLOTS:
    void init() {
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            url = opd::db::DatabaseUrl::sqlite(folder.filePath(QStringLiteral("hospital")));
            return;
        }
        // The process id keeps concurrent test processes on different databases. A database left
        // over under the same name is dropped first.
        serverDatabase = QStringLiteral("opd_firstday_%1").arg(QCoreApplication::applicationPid());
        auto admin = opd::db::Connection::open(opd::test::testServerUrl(QStringLiteral("postgres")));
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(serverDatabase));
        admin->execute(QStringLiteral("CREATE DATABASE %1").arg(serverDatabase));
        url = opd::test::testServerUrl(serverDatabase);
    }
    void cleanup() {
        if (serverDatabase.isEmpty())
            return;
        auto admin = opd::db::Connection::open(opd::test::testServerUrl(QStringLiteral("postgres")));
        // WITH (FORCE) lets the drop go ahead even while a session on that database is still open.
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase));
    }

    void fromNothingToTheFirstRegistration() {
        // 1. The README's commands, run as an administrator would run them.
        const QList<QStringList> commands = readmeCommands();
        QStringList steps;
        QString hospitalName;
        // Each command is copied, so replacing $DB does not change the list read from the README.
        for (QStringList arguments : commands) {
            // A step is the subcommand, plus the second word for imports. For example, import
            // services $DB is recorded as import services.
            steps << arguments.first() + (arguments.first() == QLatin1String("import")
                                              ? QLatin1Char(' ') + arguments.at(1)
                                              : QString());
            arguments.replaceInStrings(QStringLiteral("$DB"), url.toString());
            // Keeps the value after --name so it can be compared with the hospital name that
            // start-up loads. A later --name would replace it.
            const qsizetype name = arguments.indexOf(QStringLiteral("--name"));
            if (name >= 0)
                hospitalName = arguments.at(name + 1);
            QProcess admin;
            // Runs from the source directory, so relative paths to example files in the README
            // resolve.
            admin.setWorkingDirectory(QStringLiteral(OPD_SOURCE_DIR));
            admin.start(QStringLiteral(OPD_ADMIN_PROGRAM), arguments);
            QVERIFY(admin.waitForStarted());
            // The user step is sent one line on standard input. Closing the write channel then
            // gives each command end of input instead of a wait.
            if (arguments.first() == QLatin1String("user"))
                admin.write("Unang-Araw 2026\n");
            admin.closeWriteChannel();
            // Each command may take up to 120 seconds. On failure the message shows the command
            // line and its combined output.
            QVERIFY(admin.waitForFinished(120000));
            const QString output =
                QString::fromUtf8(admin.readAllStandardOutput() + admin.readAllStandardError());
            QVERIFY2(admin.exitStatus() == QProcess::NormalExit && admin.exitCode() == 0,
                     qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') + output));
            // A fresh database tells its administrator what comes next.
            if (arguments.first() == QLatin1String("init"))
                QVERIFY2(output.contains(QLatin1String(
                             "No services are defined: add them with opd-admin import services")),
                         qPrintable(output));
        }
        // The README must list exactly these steps, in this order.
        QCOMPARE(steps,
                 (QStringList{QStringLiteral("init"), QStringLiteral("hospital"), QStringLiteral("user"),
                              QStringLiteral("import services"), QStringLiteral("import doctors"),
                              QStringLiteral("import towns"), QStringLiteral("import departments"),
                              QStringLiteral("import companies"), QStringLiteral("import company-rates"),
                              QStringLiteral("import examinations"), QStringLiteral("import stock-items"),
                              QStringLiteral("import packages"), QStringLiteral("import patients")}));

        // 2. A registration through the registration service, with what the files brought.
        auto connection = opd::db::Connection::open(url);
        // The hospital numbers that the patients import brought in, so the new registration can be
        // checked not to reuse one.
        const QStringList imported = [&] {
            QStringList numbers;
            for (const auto row :
                 connection->query(QStringLiteral("SELECT HospNum FROM patient_data.tbMaster")))
                numbers << row.text(QStringLiteral("HospNum"));
            return numbers;
        }();
        opd::components::RegistrationService registration(*connection);
        const auto lists = registration.loadCodeLists();
        // At least two registration types are required because the visit below uses the one at
        // index 1.
        QVERIFY(!lists.services.isEmpty() && !lists.doctors.isEmpty() && lists.registrationTypes.size() >= 2);
        opd::components::PatientRecord patient;
        patient.lastName = QStringLiteral("Macaraeg");
        patient.firstName = QStringLiteral("Teresa");
        patient.sex = QStringLiteral("F");
        patient.birthDate = QDate(1978, 8, 21);
        // value(0) gives an empty address when there are none, instead of failing.
        patient.town = lists.addresses.value(0).town;
        opd::components::VisitRecord visit;
        visit.registrationType = lists.registrationTypes.at(1).code.toInt();
        visit.serviceIds = {lists.services.first().code};
        visit.doctorIds = {lists.doctors.first().code};
        visit.userId = QStringLiteral("ADMIN");
        const auto result = registration.registerVisit(patient, visit);
        QVERIFY(result.newPatient);
        // The new patient must get a hospital number that none of the imported patients has.
        QVERIFY2(!imported.contains(result.hospNum), qPrintable(result.hospNum));
        // The first chosen service is expected in the visit row's ServiceID1 column.
        QCOMPARE(
            connection
                ->scalar(QStringLiteral("SELECT ServiceID1 FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                         {result.idNum})
                .toString(),
            lists.services.first().code);
        // Closes the test's connection before start-up opens its own.
        connection.reset();

        // 3. The program starts on that database: the main window, no error and no notice.
        ScriptedMessages messages;
        opd::app::MemorySettingsStore store;
        store.setValue(QStringLiteral("OPDLocation"), QStringLiteral("OPD MAIN"));
        opd::app::AppContext context(messages, store);
        // The standard components are used, except that the current-user component becomes a
        // FakeCurrentUser for ADMIN on the test database. The url is copied into the lambda.
        auto registry = opd::components::ComponentRegistry::standard();
        const auto database = url;
        registry.add(QStringLiteral("Orvale_User.clsCurrentUser"), [database] {
            return std::make_unique<FakeCurrentUser>(database, QStringLiteral("ADMIN"));
        });
        opd::components::clsPatientSearch::addTo(registry);
        // The lambda captures context by reference, which holds because context outlives the
        // start-up block below.
        registry.add(QStringLiteral("Registration.clsRegistration"), [&context] {
            return std::make_unique<opd::components::clsRegistration>(context.messages, context.userSettings);
        });
        {
            opd::mainwindow::DesktopStartupView view(context);
            opd::app::Startup startup(context, registry, view, QStringLiteral(OPD_SOURCE_DIR));
            // Start-up must reach Running with no message shown and a visible main window. The
            // loaded hospital name must equal the one that the README's hospital command set.
            QCOMPARE(startup.run(), opd::app::Startup::Outcome::Running);
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QVERIFY(view.mainWindow() && view.mainWindow()->isVisible());
            QVERIFY(!hospitalName.isEmpty());
            QCOMPARE(context.globals.HospitalName, hospitalName);
        }
    }
};

QTEST_MAIN(TestFirstDay)
#include "tst_firstday.moc"
