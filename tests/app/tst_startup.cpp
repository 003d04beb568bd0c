/*
 * Tests Startup::run end to end against a seeded test database, with recorders in place of what
 * the user would see. ScriptedMessages collects message boxes, RecordingView logs the splash, main
 * window and location dialog calls in order, and MemorySettingsStore holds the settings. init
 * rebuilds all of these, the AppContext made from messages and store, and the standard
 * ComponentRegistry with a FakeCurrentUser factory added under the current-user name. Each test
 * then seeds or damages the database, calls start, and checks the Outcome, what was shown, and
 * what reached the context's globals, settings and modules.
 */
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "components/ComponentRegistry.h"
#include "components/labresults/clsLabResultViewer.h"

#include <QtTest>

using opd::app::AppContext;
using opd::app::MemorySettingsStore;
using opd::app::Startup;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Records what start-up shows, in order.
class RecordingView : public opd::app::StartupView {
  public:
    // Calls to the view in order; several tests compare the whole list.
    QStringList events;
    // Progress lines, newest first, because each one is prepended.
    QStringList progress;
    void showSplash() override { events << QStringLiteral("splash"); }
    void showStartupProgress(const QString& text) override { progress.prepend(text); }
    // Records the call before deciding, so a failing window still appears in events.
    // mainWindowFails wins over mainWindowLoads.
    bool showMainWindow() override {
        events << QStringLiteral("main window");
        if (mainWindowFails)
            throw std::runtime_error("The main window failed.");
        return mainWindowLoads;
    }
    bool mainWindowFails = false;
    bool mainWindowLoads = true;
    void closeSplash() override { events << QStringLiteral("splash closed"); }
    void showLocationDialog() override { events << QStringLiteral("location dialog"); }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    MemorySettingsStore store;
    RecordingView view;
    std::unique_ptr<AppContext> context;
    opd::components::ComponentRegistry registry;
    // Set by the registry factory when start-up makes the current-user component; stays null if it
    // never does.
    FakeCurrentUser* user = nullptr;

    // Builds a Startup over the test's context, registry and view for a single run and returns how
    // that run ended.
    Startup::Outcome start() {
        Startup startup(*context, registry, view, QStringLiteral("/opt/opd"));
        return startup.run();
    }

    // Seeds what a desk needs: one hospital row, one OPD settings row, one service and one doctor
    // in that service. The doubled quote is SQL escaping and reads back as one apostrophe. The
    // empty default client name leaves the stat time windows unloaded.
    void addSite(const QString& clientName = QStringLiteral("")) {
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbHospitalInfo (HospitalID, Company, Address1, MTSServerName, "
                "ClientName, IsAllowOPDExportReport, OPDWeekendStatTimeStart) VALUES "
                "('H1', 'ST. LUKE''S TEST HOSPITAL', 'QUEZON CITY', 'MTS1', ?, 1, '17:00:00')"),
            {clientName});
        // isAllowCF4Entries is the text '0', so it loads as off, while the two integer switches
        // load as on.
        db->connection().execute(QStringLiteral("INSERT INTO patient_data.tbOPD_Settings (SettingID, "
                                                "isAllowCodeIncVitalSigns, isAllowCF4Entries, "
                                                "isAllowAfterFivePMRate) VALUES (1, 1, '0', 1)"));
        db->connection().execute(QStringLiteral(
            "INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('IM', 'INTERNAL MEDICINE')"));
        db->connection().execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, "
                                                "FirstName, ServiceID) VALUES ('D1', 'REYES', 'ANA', 'IM')"));
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        // Assigning fresh values clears anything an earlier test recorded or scripted.
        messages = ScriptedMessages();
        store = MemorySettingsStore();
        view = RecordingView();
        // The context is made after the messages and store it is given.
        context = std::make_unique<AppContext>(messages, store);
        registry = opd::components::ComponentRegistry::standard();
        user = nullptr;
        const auto url = db->url();
        // The factory keeps a pointer to the user it makes before handing it over, so a test can
        // compare it with the user the WebCam module holds.
        registry.add(QStringLiteral("Orvale_User.clsCurrentUser"), [this, url] {
            auto made = std::make_unique<FakeCurrentUser>(url);
            user = made.get();
            return made;
        });
    }
    void cleanup() {
        // Releases the context first, then the database it was started against.
        context.reset();
        db.reset();
    }

    void runsInOrderAndFillsTheGlobalValues() {
        addSite();
        QCOMPARE(start(), Startup::Outcome::Running);
        // If messages were shown, the failure text lists them joined by '|'.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(view.events,
                 (QStringList{QStringLiteral("splash"), QStringLiteral("main window"),
                              QStringLiteral("splash closed"), QStringLiteral("location dialog")}));
        // The splash log holds the newest line first.
        QCOMPARE(view.progress.first(), QStringLiteral("Markup Settings."));
        QCOMPARE(view.progress.last(), QStringLiteral("CF4 Entries"));
        // A full start writes fourteen progress lines.
        QCOMPARE(view.progress.size(), 14);
        const auto& g = context->globals;
        QCOMPARE(g.HospitalName, QStringLiteral("ST. LUKE'S TEST HOSPITAL"));
        QCOMPARE(g.HospitalAddress, QStringLiteral("QUEZON CITY"));
        QCOMPARE(g.HospitalID, QStringLiteral("H1"));
        QCOMPARE(g.EmployeeCode, QStringLiteral("ADMIN"));
        QCOMPARE(g.PasswordDeptCode, QStringLiteral("18"));
        QCOMPARE(g.StationCode, QStringLiteral("OPD"));
        QVERIFY(qAbs(g.ServerDate.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(context->settings.IsAllowOPDExportReport);
        QVERIFY(context->settings.isAllowCodeIncVitalSigns);
        QVERIFY(!context->settings.isAllowCF4Entries);
        QVERIFY(context->settings.isAllowAfterFivePMRate);
        QVERIFY(context->settings.OPDWeekendStatTimeStart.isEmpty()); // only for the one site code
        QCOMPARE(context->connection()->commandTimeout(), 120);
        // The modules were handed what they need.
        QCOMPARE(context->module(QStringLiteral("CodeSearch"))->property("CompanyName").toString(),
                 g.HospitalName);
        QCOMPARE(context->module(QStringLiteral("RadioSearch"))->property("RevenueID").toString(),
                 QStringLiteral("OP"));
        QCOMPARE(context->module(QStringLiteral("MasterSearch"))->connection(), context->connection());
        // Every code search answers over the connection: the windows' doctor lists use the second.
        for (const char* role : {"CodeSearch", "CodeSearch2", "CodeSearch3", "ICD10"})
            QVERIFY2(context->module(QLatin1String(role))->connection() == context->connection(), role);
        QCOMPARE(context->module(QStringLiteral("WebCam"))->currentUser(), user);
        // The laboratory result viewer made at start-up is the one with its window.
        QVERIFY(qobject_cast<opd::components::clsLabResultViewer*>(
            context->module(QStringLiteral("LabResultViewer"))));
        QCOMPARE(context->module(QStringLiteral("Registration"))->property("EXEName").toString(),
                 QStringLiteral("OPD"));
        QCOMPARE(context->modules.size(), 23); // 25 made; the drug modules are made again under their roles
        // First start: the registration type gets its defaults.
        QCOMPARE(store.value(QStringLiteral("OPDRegistrationType")), QStringLiteral("On-Site"));
        QCOMPARE(store.value(QStringLiteral("OPDRegistrationTypeID")), QStringLiteral("2"));
    }

    void cancelledLoginEndsWithoutAnyWindow() {
        // This factory takes the place of init's for this test only, and makes a user who declines
        // to log in.
        registry.add(QStringLiteral("Orvale_User.clsCurrentUser"), [this] {
            auto made = std::make_unique<FakeCurrentUser>(db->url());
            made->willLogIn = false;
            return made;
        });
        QCOMPARE(start(), Startup::Outcome::LoginCancelled);
        // Login comes before the splash, so a cancelled login leaves no view call and no message.
        QVERIFY(view.events.isEmpty());
        QVERIFY(messages.shown.isEmpty());
    }

    void missingModuleEndsTheProgram() {
        addSite();
        // RadioSearch is required: without it the run ends as ComponentMissing with one message
        // naming it, and no main window is shown.
        registry.remove(QStringLiteral("RadioSearch.clsRadioSearch"));
        QCOMPARE(start(), Startup::Outcome::ComponentMissing);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral(
                     "Can not create object RadioSearch.clsRadioSearch.  Register this DLL.  ")});
        QVERIFY(!view.events.contains(QStringLiteral("main window")));
    }

    // A module made directly is reported and start-up goes on.
    void missingDirectModuleIsReportedAndStartGoesOn() {
        addSite();
        // Unlike RadioSearch, this module's absence is reported as an Application Error that gives
        // its place, and start-up still reaches the main window.
        registry.remove(QStringLiteral("WScript.Shell"));
        QCOMPARE(start(), Startup::Outcome::Running);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(
            messages.last().text.endsWith(QLatin1String("\nin prjOPDRegistration.Module1.Main at line 8")));
        QVERIFY(view.events.contains(QStringLiteral("main window")));
    }

    // Without its switches the program would price and number wrongly: a failing settings read stops
    // start-up after the report.
    void failingSettingsReadStops() {
        addSite();
        // Dropping the table makes the settings read fail. An empty table, as the next test shows,
        // is not an error.
        db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbOPD_Settings"));
        QCOMPARE(start(), Startup::Outcome::Stopped);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.endsWith(QLatin1String("at line 21")));
        QVERIFY(!view.events.contains(QStringLiteral("main window")));
        // The splash is still closed on this path.
        QVERIFY(view.events.contains(QStringLiteral("splash closed")));
    }

    // No addSite: the database holds only what a new one has.
    void emptyTablesLeaveSwitchesOff() {
        // A new hospital: no site row, no services, no doctors. One notice says what is missing and how
        // to add it (no error report); values empty, every switch off; start-up goes on.
        QCOMPARE(start(), Startup::Outcome::Running);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().icon, opd::app::Messages::Icon::Information);
        QVERIFY(messages.last().caption != QLatin1String("Application Error"));
        // The notice names the test database's own url in each command, so each expected line is
        // built from it.
        const QString url = db->url().toString();
        for (const QString& expected :
             {QStringLiteral(
                  "The hospital information is missing: add it with opd-admin hospital --database %1")
                  .arg(url),
              QStringLiteral(
                  "No services are defined: add them with opd-admin import services FILE.csv --database %1")
                  .arg(url),
              QStringLiteral(
                  "No doctors are defined: add them with opd-admin import doctors FILE.csv --database %1")
                  .arg(url)})
            QVERIFY2(messages.last().text.contains(expected), qPrintable(messages.last().text));
        QVERIFY(!messages.last().text.contains(QLatin1String("registration types"))); // filled by init
        QVERIFY(context->globals.HospitalName.isEmpty());
        QVERIFY(!context->settings.isAllowCodeIncVitalSigns);
        QVERIFY(!context->settings.isAllowAfterFivePMRate);
        QVERIFY(view.events.contains(QStringLiteral("main window")));
    }

    // Each thing a desk needs is named on its own, with the command that adds it; the rest is not.
    void eachMissingPieceIsNamed_data() {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QString>("expected");
        // Each row removes one piece from an otherwise complete site. Marking every service 'I'
        // counts as having no services.
        QTest::newRow("hospital") << "DELETE FROM patient_data.tbHospitalInfo"
                                  << "The hospital information is missing: add it with opd-admin hospital";
        QTest::newRow("registration types")
            << "DELETE FROM build_file.tbCoRegistrationType"
            << "No registration types are defined: add them with opd-admin init";
        QTest::newRow("inactive services")
            << "UPDATE build_file.tbCoService SET Status = 'I'"
            << "No services are defined: add them with opd-admin import services";
        QTest::newRow("doctors") << "DELETE FROM build_file.tbCoDoctor"
                                 << "No doctors are defined: add them with opd-admin import doctors";
    }
    void eachMissingPieceIsNamed() {
        QFETCH(QString, removal);
        QFETCH(QString, expected);
        addSite();
        db->connection().execute(removal);
        QCOMPARE(start(), Startup::Outcome::Running);
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.last().text;
        // Exactly one "\n- " item, so only the removed piece is named and the rest are not.
        QCOMPARE(text.count(QLatin1String("\n- ")), 1);
        QVERIFY2(text.contains(QLatin1String("\n- ") + expected), qPrintable(text));
        QVERIFY(view.events.contains(QStringLiteral("main window")));
    }

    // The site is known by its code as every rule knows it: blanks around it and small letters do not
    // hide it.
    void oneSiteLoadsItsStatTimeWindows() {
        // The weekend start time that addSite stores reaches the settings only for this code.
        addSite(QStringLiteral(" qeb "));
        QCOMPARE(start(), Startup::Outcome::Running);
        QCOMPARE(context->settings.OPDWeekendStatTimeStart, QStringLiteral("17:00:00"));
    }

    void chosenLocationSkipsTheDialog() {
        addSite();
        // With a stored location, start-up does not ask for one.
        store.setValue(QStringLiteral("OPDLocation"), QStringLiteral("OPD MAIN"));
        QCOMPARE(start(), Startup::Outcome::Running);
        QVERIFY(!view.events.contains(QStringLiteral("location dialog")));
    }

    // The first two columns are the stored name and position before the call, and the last two are
    // the expected pair after it. An empty cell means the key is not set.
    void registrationTypeDefaults_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("first start") << ""
                                     << ""
                                     << "On-Site"
                                     << "2";
        // A position of 0, a missing name or a position that is not a number each reset both keys
        // to On-Site and 2. Only a named type with a usable position is kept.
        QTest::newRow("position zero") << "Walk-in"
                                       << "0"
                                       << "On-Site"
                                       << "2";
        QTest::newRow("no name") << ""
                                 << "3"
                                 << "On-Site"
                                 << "2";
        QTest::newRow("kept") << "Referral"
                              << "3"
                              << "Referral"
                              << "3";
        QTest::newRow("not a number") << "Referral"
                                      << "x"
                                      << "On-Site"
                                      << "2";
    }
    void registrationTypeDefaults() {
        QFETCH(QString, type);
        QFETCH(QString, id);
        QFETCH(QString, expectedType);
        QFETCH(QString, expectedId);
        MemorySettingsStore s;
        if (!type.isEmpty())
            s.setValue(QStringLiteral("OPDRegistrationType"), type);
        if (!id.isEmpty())
            s.setValue(QStringLiteral("OPDRegistrationTypeID"), id);
        // A static call, so it runs on a local store without any Startup.
        Startup::applyRegistrationTypeDefaults(s);
        QCOMPARE(s.value(QStringLiteral("OPDRegistrationType")), expectedType);
        QCOMPARE(s.value(QStringLiteral("OPDRegistrationTypeID")), expectedId);
    }

    // A main window that fails to show, or whose rights cannot load, stops start-up: the splash goes
    // and nothing waits on an empty screen.
    void failingMainWindowClosesTheSplashAndStops_data() {
        // The rows differ in how the window fails: by throwing, or by returning false.
        QTest::addColumn<bool>("throws");
        QTest::newRow("throws") << true;
        QTest::newRow("refuses to load") << false;
    }
    void failingMainWindowClosesTheSplashAndStops() {
        QFETCH(bool, throws);
        addSite();
        view.mainWindowFails = throws;
        // False in both rows, so neither counts as loaded; in the throwing row the throw comes
        // first.
        view.mainWindowLoads = false;
        QCOMPARE(start(), Startup::Outcome::Stopped);
        // No location dialog follows a failed main window, but the splash is still closed.
        QCOMPARE(view.events, (QStringList{QStringLiteral("splash"), QStringLiteral("main window"),
                                           QStringLiteral("splash closed")}));
        // Only the thrown failure is checked for an Application Error report.
        if (throws)
            QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
