/*
 * Tests the main window, frmMain, and the rights loader clsUserSetting against a fresh
 * TestDatabase for each test. Messages are scripted, settings live in memory, and the AppContext
 * is built in init and released in cleanup. grant writes rights rows to tbOPDUserSetting, and
 * login installs a FakeCurrentUser and the employee code into the context before a window is
 * built. The window then reads rights, site switches and stored settings in Form_Load. The tests
 * cover how each menu id and Status maps to menus and flags, how failures while loading or opening
 * windows are reported, keyboard access to the menu bar, logging off, the order of MDI windows,
 * the status panel, and the holiday banner with an injected clock.
 */
#include "FakeCurrentUser.h"
#include "RecordedMenus.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/CredentialVerifier.h"
#include "app/SettingsStore.h"
#include "components/registration/clsRegistration.h"
#include "app/ui/MdiWindows.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QMenuBar>
#include <QtTest>

using opd::app::AppContext;
using opd::mainwindow::clsUserSetting;
using opd::mainwindow::frmMain;
using opd::test::FakeCurrentUser;
using opd::test::RecordedMenus;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // ScriptedMessages records every message the code shows. Tests read last() for the newest one
    // and shown for the count.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    // The context is built from messages and store, so init resets those two first and then
    // rebuilds the context on top of them.
    std::unique_ptr<AppContext> context;

    // Status is a QVariant so a test can store NULL or arbitrary text, not only "True" or "False".
    void grant(const QString& employee, const QString& menuId, const QVariant& status) {
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOPDUserSetting (EmployeeID, menuid, Status) VALUES (?, ?, ?)"),
            {employee, menuId, status});
    }
    // The fake user is shown and stored both in globals.EmployeeCode and as the context's current
    // user; the context then owns it.
    void login(const QString& employee = QStringLiteral("ADMIN")) {
        auto user = std::make_unique<FakeCurrentUser>(db->url(), employee);
        user->showmain();
        context->globals.EmployeeCode = employee;
        context->currentUser = std::move(user);
    }
    // This cast holds only after login. Until then currentUser holds no FakeCurrentUser.
    FakeCurrentUser* user() { return static_cast<FakeCurrentUser*>(context->currentUser.get()); }
    // Deleting first leaves exactly one tbHospitalInfo row, so the SeaFarer value the window reads
    // is the one set here.
    void setSeaFarer(bool on) {
        db->connection().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db->connection().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, "
                                                "Company, SeaFarer) VALUES ('H1', 'TEST', ?)"),
                                 {on ? 1 : 0});
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
    }
    void cleanup() {
        // Teardown runs in reverse order of construction: the context and its user go before the
        // database.
        context.reset();
        db.reset();
    }

    // Each kind of id, its status, and where it lands.
    void rightsApply_data() {
        QTest::addColumn<QString>("menuId");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("menu");     // a menu it switches, or empty
        QTest::addColumn<QString>("property"); // a property it sets, or empty
        QTest::addColumn<bool>("expected");
        // Id 16 controls mnuReports. Only the text "True" turns it on; "False", NULL and "Yes" all
        // leave it off.
        QTest::newRow("reports on") << "16" << QVariant(QStringLiteral("True")) << "mnuReports"
                                    << "" << true;
        QTest::newRow("reports off") << "16" << QVariant(QStringLiteral("False")) << "mnuReports"
                                     << "" << false;
        QTest::newRow("status null") << "16" << QVariant() << "mnuReports"
                                     << "" << false;
        QTest::newRow("status other text") << "16" << QVariant(QStringLiteral("Yes")) << "mnuReports"
                                           << "" << false;
        QTest::newRow("settings menu") << "61" << QVariant(QStringLiteral("True")) << "mnuOPDSettings"
                                       << "" << true;
        // Id 1 keeps mnuFile on even when its Status is "False".
        QTest::newRow("file even when false") << "1" << QVariant(QStringLiteral("False")) << "mnuFile"
                                              << "" << true;
        QTest::newRow("last of the reports")
            << "45" << QVariant(QStringLiteral("True")) << "mnuMonthlyPhysicianIndex"
            << "" << true;
        // Ids 52, 62, 88 and 82 set flags on clsUserSetting rather than switching a menu.
        QTest::newRow("transaction") << "52" << QVariant(QStringLiteral("True")) << ""
                                     << "AllowTransaction" << true;
        QTest::newRow("new registration") << "62" << QVariant(QStringLiteral("True")) << ""
                                          << "NewRegistration" << true;
        QTest::newRow("queue number") << "88" << QVariant(QStringLiteral("True")) << ""
                                      << "QueNumber" << true;
        QTest::newRow("revalidate flag") << "82" << QVariant(QStringLiteral("True")) << ""
                                         << "RevalidateUser" << true;
        // This test does not set context->settings.isAllowCF4Entries, so a "True" row for id 93
        // still leaves AllowCF4Entries false.
        QTest::newRow("cf4 without site switch") << "93" << QVariant(QStringLiteral("True")) << ""
                                                 << "AllowCF4Entries" << false;
        // The id " 62 " with spaces around it still matches 62.
        QTest::newRow("padded id") << " 62 " << QVariant(QStringLiteral("True")) << ""
                                   << "NewRegistration" << true;
    }
    void rightsApply() {
        QFETCH(QString, menuId);
        QFETCH(QVariant, status);
        QFETCH(QString, menu);
        QFETCH(QString, property);
        QFETCH(bool, expected);
        grant(QStringLiteral("CLERK"), menuId, status);
        // A row belonging to another employee must not affect the CLERK's result for id 16.
        grant(QStringLiteral("OTHER"), QStringLiteral("16"),
              QStringLiteral("True")); // another employee's rows
        RecordedMenus menus;
        // Initialize_Menu puts the menus in their starting state before the rights rows are
        // applied.
        clsUserSetting::Initialize_Menu(menus);
        clsUserSetting rights;
        rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
        if (!menu.isEmpty())
            QCOMPARE(menus.state.value(menu), expected);
        // The map lets a data row name the flag it checks, instead of needing a separate test for
        // each flag.
        const QHash<QString, bool> properties = {
            {QStringLiteral("AllowTransaction"), rights.AllowTransaction},
            {QStringLiteral("NewRegistration"), rights.NewRegistration},
            {QStringLiteral("QueNumber"), rights.QueNumber},
            {QStringLiteral("RevalidateUser"), rights.RevalidateUser},
            {QStringLiteral("AllowCF4Entries"), rights.AllowCF4Entries}};
        if (!property.isEmpty())
            QCOMPARE(properties.value(property), expected);
    }

    // An employee with no rows gets only mnuFile. Every menu in rightsGovernedMenus stays off, and
    // SendRequest is the text "False".
    void noRowsLeaveOnlyTheFileMenu() {
        RecordedMenus menus;
        clsUserSetting::Initialize_Menu(menus);
        clsUserSetting rights;
        rights.Load_UserSetting(db->connection(), QStringLiteral("NOBODY"), context->settings, menus);
        QVERIFY(menus.state.value(QStringLiteral("mnuFile")));
        for (const QString& menu : clsUserSetting::rightsGovernedMenus())
            QVERIFY2(!menus.state.value(menu), qPrintable(menu));
        QVERIFY(!rights.NewRegistration && !rights.AllowTransaction);
        QCOMPARE(rights.SendRequest, QStringLiteral("False"));
    }

    // Later rows win in the order of the ids as numbers (10 after 9), not as texts.
    void idsApplyInNumericOrder() {
        // Ids 93 and 94 are known ids. Id 100 is not, and "abc" is not a number; neither of the
        // last two may add an entry to the handed-over list.
        grant(QStringLiteral("CLERK"), QStringLiteral("93"), QStringLiteral("True"));
        grant(QStringLiteral("CLERK"), QStringLiteral("94"), QStringLiteral("True"));
        grant(QStringLiteral("CLERK"), QStringLiteral("100"), QStringLiteral("True")); // unknown id, skipped
        grant(QStringLiteral("CLERK"), QStringLiteral("abc"), QStringLiteral("True"));
        // This site switch is on here, unlike in rightsApply, so the "True" row for id 93 can set
        // AllowCF4Entries.
        context->settings.isAllowCF4Entries = true;
        RecordedMenus menus;
        clsUserSetting rights;
        QList<QString> handed;
        // handOver records each value passed to another module as "role.property=value". The
        // recorded list must hold exactly the two entries below, in this order.
        rights.handOver = [&](const QString& role, const char* property, const QVariant& value) {
            handed << role + QLatin1Char('.') + QString::fromLatin1(property) + QLatin1Char('=') +
                          value.toString();
        };
        rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
        QVERIFY(rights.AllowCF4Entries);
        QVERIFY(!rights.AllowCF4OnRegistration); // its site switch is off
        QCOMPARE(handed, (QList<QString>{QStringLiteral("Registration.AllowCF4Entries=true"),
                                         QStringLiteral("Registration.AllowCF4OnRegistration=false")}));
    }

    void failingLoadRaisesTheComponentFailure() {
        // With the rights table dropped, loading must throw LoadError with the fixed number and
        // description below.
        db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbOPDUserSetting"));
        RecordedMenus menus;
        clsUserSetting rights;
        try {
            rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
            QFAIL("must raise");
        } catch (const clsUserSetting::LoadError& e) {
            QCOMPARE(e.number, -2147221404L);
            QCOMPARE(e.description, QStringLiteral("clsUserSetting component failure"));
        }
    }

    void windowAppliesRightsSeaFarerAndLabels() {
        // The ADMIN user is granted ids 16 and 22 and logs in. The stored location has spaces
        // around it, which the label must not show.
        grant(QStringLiteral("ADMIN"), QStringLiteral("16"), QStringLiteral("True"));
        grant(QStringLiteral("ADMIN"), QStringLiteral("22"), QStringLiteral("True"));
        login();
        store.setValue(QStringLiteral("OPDLocation"), QStringLiteral(" OPD MAIN "));
        store.setValue(QStringLiteral("OPDLocationClassDesc"), QStringLiteral("GENERAL"));
        store.setValue(QStringLiteral("OPDRegistrationType"), QStringLiteral("On-Site"));
        // With SeaFarer off, mnuPEME and menuOMP stay hidden. The classification switch in
        // settings is not set, so lblLocation_2 stays hidden.
        setSeaFarer(false);
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        QVERIFY(window.windowTitle().startsWith(QLatin1String("ORVALE - OPD Registration v")));
        QVERIFY(window.action(QStringLiteral("mnuReports"))->isEnabled());
        QVERIFY(!window.action(QStringLiteral("mnuPEME"))->isVisible());
        QVERIFY(!window.action(QStringLiteral("menuOMP"))->isVisible());
        QVERIFY(window.action(QStringLiteral("mnuAbout"))->isEnabled());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblWelcome"))->text(),
                 QStringLiteral("Test ADMIN"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblLocation_1"))->text(),
                 QStringLiteral("OPD MAIN"));
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblLocation_1"))->isHidden());
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblLocation_2"))
                    ->isHidden()); // classification switch off
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblRegistrationType"))->text(),
                 QStringLiteral("On-Site"));

        // The window reads the site's switch itself when it loads.
        setSeaFarer(true);
        // A second window is built after the switch is turned on. It shows both menus, so the
        // switch is read again in each Form_Load.
        frmMain seafarer(*context);
        QVERIFY(seafarer.Form_Load());
        QVERIFY(seafarer.action(QStringLiteral("mnuPEME"))->isVisible());
        QVERIFY(seafarer.action(QStringLiteral("menuOMP"))->isVisible());
    }

    // The menu bar from the keyboard: F10, or Alt pressed and released alone, opens the first menu;
    // Alt used with another key does not.
    void menuBarReachedByKeys() {
        // Keyboard handling needs a real, active window, so the test shows it and waits until it
        // is active before sending keys.
        login();
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Keys go to the focused widget, or to the window itself when nothing has focus.
        auto target = [&window]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : &window; };
        // Alt with a letter, whether a control takes it ("&Patient List") or none does, opens no menu
        // when Alt is let go.
        int listOpened = 0;
        // After both rounds listOpened must be 1: Alt+P opens the patient list, and Alt+X matches
        // nothing.
        window.wire(QStringLiteral("mnuPatList"), [&] { ++listOpened; });
        for (const Qt::Key letter : {Qt::Key_X, Qt::Key_P}) {
            QTest::keyPress(target(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyClick(target(), letter, Qt::AltModifier);
            QTest::keyRelease(target(), Qt::Key_Alt);
            // Processing events first makes any menu opened by releasing Alt visible to the two
            // checks that follow.
            QCoreApplication::processEvents();
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!window.menuBar()->activeAction());
        }
        QTRY_COMPARE(listOpened, 1);
        // F10 and a lone press and release of Alt must each open the mnuFile popup.
        for (const bool f10 : {true, false}) {
            if (f10) {
                QTest::keyClick(target(), Qt::Key_F10);
            } else {
                QTest::keyPress(target(), Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(target(), Qt::Key_Alt);
            }
            QTRY_VERIFY(QApplication::activePopupWidget());
            QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuFile"));
            // The first Escape closes the popup and the second leaves the menu bar, so the next
            // round starts with no menu active.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::keyClick(window.menuBar(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
    }

    // A report menu needs both the right and its screen.
    void menuNeedsRightAndScreen_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("screen");
        QTest::newRow("right and screen") << true << true;
        QTest::newRow("right, no screen") << true << false;
        QTest::newRow("screen, no right") << false << true;
    }
    // OPDLogbook is enabled only when id 22 is "True" and a screen is wired to it. Triggering a
    // disabled QAction does nothing, so opened stays 0.
    void menuNeedsRightAndScreen() {
        QFETCH(bool, right);
        QFETCH(bool, screen);
        grant(QStringLiteral("ADMIN"), QStringLiteral("22"),
              right ? QStringLiteral("True") : QStringLiteral("False"));
        login();
        frmMain window(*context);
        int opened = 0;
        if (screen)
            window.wire(QStringLiteral("OPDLogbook"), [&] { ++opened; });
        QVERIFY(window.Form_Load());
        QCOMPARE(window.action(QStringLiteral("OPDLogbook"))->isEnabled(), right && screen);
        window.action(QStringLiteral("OPDLogbook"))->trigger();
        QCOMPARE(opened, right && screen ? 1 : 0);
    }

    // "Discharged Patient" asks for Receivable Charges; the right decides whether it may be given.
    void receivableChargesFollowRightAndBox_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("with right 10") << true;
        QTest::newRow("without right 10") << false;
    }
    void receivableChargesFollowRightAndBox() {
        QFETCH(bool, right);
        grant(QStringLiteral("ADMIN"), QStringLiteral("10"),
              right ? QStringLiteral("True") : QStringLiteral("False"));
        login();
        frmMain window(*context);
        // An empty handler gives the menu a screen, so only the right and the ticked box decide
        // whether it is enabled.
        window.wire(QStringLiteral("mnuReceivableCharges"), [] {});
        QVERIFY(window.Form_Load());
        QAction* menu = window.action(QStringLiteral("mnuReceivableCharges"));
        // setMenuRequested stands for ticking or unticking the box. The menu is enabled only when
        // the box is ticked and id 10 is "True".
        window.setMenuRequested(QStringLiteral("mnuReceivableCharges"), false);
        QVERIFY(!menu->isEnabled());
        window.setMenuRequested(QStringLiteral("mnuReceivableCharges"), true);
        QCOMPARE(menu->isEnabled(), right);
        window.setMenuRequested(QStringLiteral("mnuReceivableCharges"), false);
        QVERIFY(!menu->isEnabled());
        // Unticking never takes the right away.
        window.setMenuRequested(QStringLiteral("mnuReceivableCharges"), true);
        QCOMPARE(menu->isEnabled(), right);
    }

    // A right is off when the user has no row for it: HMO tagging reaches the registration module off.
    void hmoTaggingNeedsItsRow_data() {
        QTest::addColumn<QString>("status"); // empty: no row at all
        QTest::addColumn<bool>("expected");
        QTest::newRow("no row") << QString() << false;
        QTest::newRow("False") << QStringLiteral("False") << false;
        QTest::newRow("True") << QStringLiteral("True") << true;
    }
    // No row is written when status is empty. The Registration module is added to context->modules
    // before the window is built, so Form_Load can set AllowHMOTagging on it.
    void hmoTaggingNeedsItsRow() {
        QFETCH(QString, status);
        QFETCH(bool, expected);
        if (!status.isEmpty())
            grant(QStringLiteral("ADMIN"), QStringLiteral("92"), status);
        login();
        auto registration = std::make_shared<opd::components::clsRegistration>(messages, store);
        context->modules.insert(QStringLiteral("Registration"), registration);
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        QCOMPARE(registration->AllowHMOTagging, expected);
    }

    // Rights that cannot be read stop the program with the component failure, not a crash.
    void unreadableRightsStopWithTheMessage() {
        // The rights table is dropped after login, so the failure happens while the window loads.
        // Form_Load returns false and shows the component-failure text.
        login();
        db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbOPDUserSetting"));
        frmMain window(*context);
        QVERIFY(!window.Form_Load());
        QVERIFY(messages.last().text.startsWith(QLatin1String("clsUserSetting component failure")));
    }

    // A window that fails while it opens is reported; the main window stays usable.
    void failingWindowIsReportedAndTheMainWindowGoesOn_data() {
        // Each data row pairs a menu with a table its window reads. Dropping that table makes the
        // window fail as it opens.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("table");
        QTest::newRow("registration type") << "mnuRegistrationType"
                                           << "build_file.tbCoRegistrationType";
        QTest::newRow("module location") << "mnuModuleLocation"
                                         << "build_file.tbcoOPDLocationClassification";
    }
    void failingWindowIsReportedAndTheMainWindowGoesOn() {
        QFETCH(QString, menu);
        QFETCH(QString, table);
        login();
        // The classification switch is turned on so that mnuModuleLocation opens its window.
        context->settings.isAllowOPDLocationClassification = true;
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        const int before = messages.shown.size();
        db->connection().execute(QStringLiteral("DROP TABLE %1").arg(table));
        window.action(menu)->trigger();
        QVERIFY(messages.shown.size() > before);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        // Any dialog still open is closed so that the next menu trigger is not blocked by it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->inherits("QDialog"))
                w->close();
        int opened = 0;
        window.wire(QStringLiteral("mnuPatList"), [&] { ++opened; });
        window.action(QStringLiteral("mnuPatList"))->trigger();
        QCOMPARE(opened, 1);
    }

    // Logging off ends the session and leaves the employee's charge-slip counter as it was.
    void logOffKeepsTheChargeSlipCounter() {
        // NURSE is given a password so the log-off dialog can sign the same employee back in. The
        // charge-slip counter starts at 5.
        opd::app::CredentialVerifier(db->connection())
            .setPassword(QStringLiteral("NURSE"), QStringLiteral("demo-nurse"));
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOPDChargeSlip (EmpId, ChargeSlip, Counter) VALUES (?, 40, 5)"),
            {QStringLiteral("NURSE")});
        login(QStringLiteral("NURSE"));
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        bool answered = false;
        // The zero-delay timer fills in and confirms whichever modal dialog is active once log-off
        // opens it. If no dialog is active, answered stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // The user name is typed in lower case, and the signed-in employee code must still be
            // NURSE.
            dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("nurse"));
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))
                ->setText(QStringLiteral("demo-nurse"));
            dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            answered = true;
        });
        window.action(QStringLiteral("mnuLogOff"))->trigger();
        QVERIFY(answered);
        QCOMPARE(user()->EmployeeCode, QStringLiteral("NURSE"));
        QCOMPARE(
            db->connection()
                .scalar(QStringLiteral("SELECT Counter FROM patient_data.tbOPDChargeSlip WHERE EmpId = ?"),
                        {QStringLiteral("NURSE")})
                .toInt(),
            5);
    }

    // A window that closes gives the work area back to the window it was opened from (the charge
    // window to the clinical procedures window), and takes its frame with it.
    void closingGoesBackToThePreviousWindow() {
        // The window's MDI area is used directly, without login or Form_Load.
        frmMain window(*context);
        window.show();
        QMdiArea& area = *window.mdiArea();
        QList<QPointer<QWidget>> opened;
        for (const char* title : {"list", "clinical", "charges"}) {
            auto* w = new QWidget;
            w->setWindowTitle(QLatin1String(title));
            // Each window added is shown maximized and becomes the active one, so "charges" ends
            // up on top.
            opd::app::addToArea(area, w)->showMaximized();
            opened << w;
        }
        QCOMPARE(area.activeSubWindow()->widget(), opened[2].data());
        // Closing the charges widget must remove its frame, leaving two frames, and make
        // "clinical" active again.
        opened[2]->close();
        QTRY_COMPARE(area.subWindowList().size(), 2);
        QVERIFY(area.activeSubWindow());
        QCOMPARE(area.activeSubWindow()->widget(), opened[1].data());
    }

    // The status panel keeps its text when a menu shows its tip.
    void statusPanelOutlivesMenus() {
        login();
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        window.action(QStringLiteral("mnuAbout"))->setStatusTip(QStringLiteral("About the program"));
        // Hovering sends the action's status tip, and the empty QStatusTipEvent stands for the
        // pointer leaving. Neither may change the text of sbStatus or hide it.
        window.action(QStringLiteral("mnuAbout"))->hover();
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(&window, &leave);
        auto* status = window.findChild<QLabel*>(QStringLiteral("sbStatus"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Status"));
        QVERIFY(!status->isHidden());
        // The ampersand of a caption is shown, not taken for a shortcut.
        QCOMPARE(window.action(QStringLiteral("mnuReportHMOCompany"))->iconText(),
                 QStringLiteral("Monthly InPatient  (HMO & Company)"));
    }

    // The location dialog opens for everyone; building the site's classifications needs the
    // settings right.
    void classificationsNeedTheSettingsRight() {
        // The fake user lacks the settings right, so the dialog still opens but Build answers
        // "Access Denied!".
        login();
        user()->settingsRight = false;
        context->settings.isAllowOPDLocationClassification = true;
        frmMain window(*context);
        QVERIFY(window.Form_Load());
        window.action(QStringLiteral("mnuModuleLocation"))->trigger();
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("frmModuleLocation"));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdBuild")), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("Access Denied!"));
        dialog->close();
    }

    // With 0 listed visits the window refuses and shows one error. With 3 it allows opening and
    // shows no further message, so the count stays at 1.
    void receivableChargesNeedAListedVisit() {
        login();
        frmMain window(*context);
        QVERIFY(!window.receivableChargesMayOpen(0));
        QCOMPARE(messages.last().text, QStringLiteral("No Records found."));
        QCOMPARE(messages.last().caption, QStringLiteral("ERROR"));
        QVERIFY(window.receivableChargesMayOpen(3));
        QCOMPARE(messages.shown.size(), 1);
    }

    // The banner asks once a day and follows the date within a tick after midnight.
    void holidayBannerAcrossMidnight() {
        // The server's date decides the holiday: make the server's today one.
        const QDate serverToday = db->connection().serverNow().date();
        // The holiday is stored both as a full date and in "MM-dd" form, taken from the server's
        // date rather than the local clock.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO build_file.tbCoHolidays (HolidayDate, HolidayMonthDay, HolidayName, "
                "HolidayGreeting, isFixed) VALUES (?, ?, 'Founding Day', 'Happy Founding Day!', 1)"),
            {QDateTime(serverToday, QTime(0, 0)), serverToday.toString(QStringLiteral("MM-dd"))});
        login();
        frmMain window(*context);
        QDate today = serverToday;
        // setToday injects the date the window uses to notice a new day, and holiday().lookups()
        // counts the database queries.
        window.setToday([&] { return today; });
        QVERIFY(window.Form_Load());
        auto* banner = window.findChild<QWidget*>(QStringLiteral("pbHoliday"));
        auto* label = window.findChild<QLabel*>(QStringLiteral("lblHoliday"));
        QCOMPARE(window.holiday().lookups(), 1);
        QVERIFY(!banner->isHidden());
        QCOMPARE(label->text(), QStringLiteral("Today is Founding Day"));
        // Two ticks on the same date must not query the database again.
        window.TimerHoliday_Timer();
        window.TimerHoliday_Timer();
        QCOMPARE(window.holiday().lookups(), 1); // same day: the database is not asked again
        // The next day is no holiday any more.
        db->connection().execute(QStringLiteral("DELETE FROM build_file.tbCoHolidays"));
        // Moving the date forward makes the next tick query again. With the rows deleted, the
        // banner hides and its text empties.
        today = today.addDays(1);
        window.TimerHoliday_Timer();
        QCOMPARE(window.holiday().lookups(), 2);
        QVERIFY(banner->isHidden());
        QCOMPARE(label->text(), QString());
    }

    // With a clock of its own: a holiday, then within one tick after midnight a normal day.
    void bannerChangesAfterMidnight() {
        QDate today(2026, 12, 25);
        int asked = 0;
        // The banner takes a lookup callback and a clock. asked counts calls to the lookup, and
        // test() performs the first one.
        opd::mainwindow::HolidayBanner banner(
            [&] {
                ++asked;
                opd::mainwindow::HolidayBanner::Holiday h;
                h.isHoliday = today.month() == 12 && today.day() == 25;
                h.name = h.isHoliday ? QStringLiteral("Christmas Day") : QString();
                return h;
            },
            [&] { return today; });
        banner.test();
        QVERIFY(banner.shown());
        QCOMPARE(banner.text(), QStringLiteral("Today is Christmas Day"));
        // Thirty ticks on the same date return false and do not call the lookup. The first tick
        // after the date moves returns true and calls it again.
        for (int minute = 0; minute < 30; ++minute)
            QVERIFY(!banner.tick());
        QCOMPARE(asked, 1);
        today = today.addDays(1);
        QVERIFY(banner.tick());
        QVERIFY(!banner.shown());
        QCOMPARE(banner.text(), QString());
        QCOMPARE(asked, 2);
    }

    void failingHolidayLookupIsReported() {
        login();
        // With the holiday table dropped, Form_Load reports an Application Error and the banner
        // stays hidden. The test does not check Form_Load's result.
        db->connection().execute(QStringLiteral("DROP TABLE build_file.tbCoHolidays"));
        frmMain window(*context);
        window.Form_Load();
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("pbHoliday"))->isHidden());
        QVERIFY(window.action(QStringLiteral("mnuAbout"))->isEnabled()); // the window keeps working
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
