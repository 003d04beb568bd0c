// The charges screens opened from outside a charge window: the patient panel's previous charges for the
// picked patient and the main window's receivable charges, as the desktop installs them.
#include "FakeCurrentUser.h"
#include "PostingFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "charges/ui/ChargesInstaller.h"
#include "charges/ui/frmPreviousCharges.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"
#include "registry/ui/RegistryInstaller.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::mainwindow::frmMain;
using opd::registry::OutPatientVisit;
using opd::registry::PanelCommand;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using namespace opd::test::posting;

// Each test gets a fresh database, app context and main window. Registry and charges are installed
// on that window the same way the desktop does it, so the tests reach the charge screens only
// through the registry's panel commands and the main window's menu.
class TestChargesInstaller : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // The context is built from this member, so reassigning it in init keeps the same object and
    // clears only the messages recorded by the previous test. The settings store below is never
    // reset between tests.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<frmMain> window;
    opd::registry::RegistryHub* hub = nullptr;

    // Searches the MDI area's children by object name and returns null when no form with that name
    // is open, which is how the tests check that a screen did not open.
    frmPreviousCharges* opened(const QString& name) {
        return window->mdiArea()->findChild<frmPreviousCharges*>(name);
    }

  private Q_SLOTS:
    // The current user must be set on the context before the window is built. The charges are
    // installed after the registry because installCharges needs the hub that installRegistry
    // returns. fillHospital seeds the reference data that the charge posting and the visit lookup
    // read.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("ADMIN"));
        user->showmain();
        context->currentUser = std::move(user);
        fillHospital(c());
        window = std::make_unique<frmMain>(*context);
        hub = &opd::registry::installRegistry(*window, *context);
        installCharges(*window, *context, *hub);
    }
    // Tears down in the reverse of the order init built things, so the window goes before the
    // context it was built from, and the database goes last.
    void cleanup() {
        window.reset();
        context.reset();
        db.reset();
    }
    Connection& c() { return db->connection(); }

    // Posts one single-line slip and opens the command for visit 260001B. The form should show
    // that id, list exactly one previous charge and count one open charge window.
    void panelOpensThePickedPatientsPreviousCharges() {
        QVERIFY(hub->commands.hasOpener(PanelCommand::ViewPreviousCharges));
        ChargePosting(c(), context->settings)
            .SaveCharges(slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))}));
        OutPatientVisit visit;
        visit.hospNum = QStringLiteral("00000001");
        visit.idNum = QStringLiteral("260001B");
        QVERIFY(hub->commands.open(PanelCommand::ViewPreviousCharges, visit));
        frmPreviousCharges* form = opened(QStringLiteral("frmPreviousCharges"));
        QVERIFY(form);
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtId"))->text(), QStringLiteral("260001B"));
        QCOMPARE(form->findChild<QTableWidget*>(QStringLiteral("grdPrevious"))->rowCount(), 1);
        QCOMPARE(context->globals.chargeWindowsOpen, 1);

        // A visit that is not there opens nothing.
        visit.idNum = QStringLiteral("999999X");
        // The command's return value is not checked here. The outcome is judged by the noPatient
        // message and by the count of open forms staying at one.
        hub->commands.open(PanelCommand::ViewPreviousCharges, visit);
        QCOMPARE(messages.last().text, frmPreviousCharges::noPatient);
        QCOMPARE(window->mdiArea()->findChildren<frmPreviousCharges*>().size(), 1);
    }

    // No visit is listed, so triggering the menu ends in the noRecords error and no receivable
    // charges form is opened.
    void receivableChargesNeedAListedVisit() {
        QAction* menu = window->action(QStringLiteral("mnuReceivableCharges"));
        QVERIFY(menu);
        menu->setEnabled(true); // a user with the right, "Discharged Patient" ticked
        menu->trigger();
        QCOMPARE(messages.last().text, frmPreviousCharges::noRecords);
        QCOMPARE(messages.last().caption, QStringLiteral("ERROR"));
        QVERIFY(!opened(QStringLiteral("frmReceivableCharges")));
    }
};

QTEST_MAIN(TestChargesInstaller)
#include "tst_chargesinstaller.moc"
