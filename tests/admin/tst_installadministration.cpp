// The settings menus of the main window: each behind the settings right, each opening its window.
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/UserRights.h"
#include "admin/ui/CheckListGrid.h"
#include "admin/ui/InstallAdministration.h"
#include "admin/ui/frmUserSetting.h"
#include "app/SettingsStore.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using opd::admin::UserRights;
using opd::app::AppContext;
using opd::mainwindow::frmMain;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// One ID links the employee row, the stored right, the current user and the globals' employee
// code.
const QString admin = QStringLiteral("ADMIN");

} // namespace

class TestInstallAdministration : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<frmMain> main;

    // The cast holds because init always puts a FakeCurrentUser in the context.
    FakeCurrentUser* user() { return static_cast<FakeCurrentUser*>(context->currentUser.get()); }

    // Triggers a menu; `inside` runs on the modal window it opens, which is then closed. Returns the
    // name of that window, empty when none opened.
    QString trigger(const QString& menu, const std::function<void(QDialog*)>& inside = {}) {
        QString opened;
        // The timer runs inside the modal loop that the menu starts, where the active modal widget
        // is the window just opened. Rejecting that window ends the loop so trigger() can return.
        // With no modal window it runs during processEvents and leaves the result empty.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                if (inside)
                    inside(dialog);
                dialog->reject();
            }
        });
        QAction* action = main->action(menu);
        // A missing or disabled action returns "(disabled)", which cannot be mistaken for the
        // empty result of an enabled menu that opened nothing.
        if (!action || !action->isEnabled())
            return QStringLiteral("(disabled)");
        action->trigger();
        QApplication::processEvents();
        return opened;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        auto& c = db->connection();
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, "
                                 "DepartmentID) VALUES ('ADMIN', 'Santos', 'Ana', '18')"));
        // The settings right is written to the database before the current user is built.
        UserRights::write(c, admin, UserRights::settingsMenuId, true);
        auto current = std::make_unique<FakeCurrentUser>(db->url(), admin);
        current->showmain();
        context->globals.EmployeeCode = admin;
        context->currentUser = std::move(current);
        main = std::make_unique<frmMain>(*context);
        // The administration menus are installed before Form_Load, so the load can find them.
        opd::admin::installAdministration(*main, *context);
        QVERIFY(main->Form_Load());
    }
    void cleanup() {
        // Tear-down runs in reverse order of creation, so nothing outlives what it refers to.
        main.reset();
        context.reset();
        db.reset();
    }

    void menusOpenTheirWindows_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("window");
        QTest::newRow("user settings") << "mnuUser"
                                       << "frmUserSetting";
        QTest::newRow("user updates") << "mnuUserUpdates"
                                      << "frmUserUpdate";
        QTest::newRow("module settings") << "mnuOPDSettings"
                                         << "frmOPDsettings";
        QTest::newRow("required entries") << "mnuReqEntrySettings"
                                          << "FrmReqEntrySettings";
    }

    // With the settings right each menu opens its window; without it "Access Denied!" and nothing.
    void menusOpenTheirWindows() {
        QFETCH(QString, menu);
        QFETCH(QString, window);
        QCOMPARE(trigger(menu), window);
        QVERIFY(messages.shown.isEmpty());

        // With the right withdrawn the menu is still enabled. It opens no window and shows only
        // the refusal.
        user()->settingsRight = false;
        QCOMPARE(trigger(menu), QString());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Access Denied!")});
        QCOMPARE(messages.last().caption, QStringLiteral("Message"));
        QCOMPARE(messages.last().icon, opd::app::Messages::Icon::Exclamation);
    }

    // Saving one's own rights changes what the running program allows at once.
    void ownRightsApplyAtOnce() {
        // NewRegistration is off before the rights are edited.
        QVERIFY(!main->userSettings().NewRegistration);
        const QString opened = trigger(QStringLiteral("mnuUser"), [](QDialog* dialog) {
            auto* form = qobject_cast<opd::admin::frmUserSetting*>(dialog);
            // Employee 0 is expected to be ADMIN, the only employee inserted. Row 0 of the icon
            // grid carries code "62", and saving it toggled is what turns NewRegistration on in
            // the running main window.
            QVERIFY(form && form->chooseEmployee(0));
            auto* icons = form->findChild<opd::admin::CheckListGrid*>(QStringLiteral("grdIcons"));
            QCOMPARE(icons->item(0, opd::admin::CheckListGrid::colCode)->text(), QStringLiteral("62"));
            icons->toggle(0);
            form->cmdSave_Click();
        });
        QCOMPARE(opened, QStringLiteral("frmUserSetting"));
        QVERIFY(main->userSettings().NewRegistration);
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestInstallAdministration)
#include "tst_installadministration.moc"
