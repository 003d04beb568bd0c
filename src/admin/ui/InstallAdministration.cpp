/*
 * Wires the four administration menu actions of the main window to modal dialogs. Every handler
 * first goes through settingsConnection, which needs an open connection and the current user's
 * settings right; otherwise nothing opens. The user-settings dialog also gets a callback. When the
 * employee it saved is the logged-in one, the callback reloads that user's rights into the main
 * window's menus.
 */
#include "InstallAdministration.h"

#include "FrmReqEntrySettings.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "frmOPDsettings.h"
#include "frmUserSetting.h"
#include "frmUserUpdate.h"
#include "main/frmMain.h"

#include <QAction>

namespace opd::admin {

namespace {

// The settings windows need the settings right; without it the user is told and nothing opens.
db::Connection* settingsConnection(app::AppContext& context) {
    db::Connection* connection = context.connection();
    // No connection returns null here without a message of its own.
    if (!connection)
        return nullptr;
    if (!context.currentUser->CheckUserSettings()) {
        context.messages.exclamation(QStringLiteral("Access Denied!"), QStringLiteral("Message"));
        return nullptr;
    }
    return connection;
}

// The administrator's own rights changed: the menus follow at once.
void reloadOwnRights(mainwindow::frmMain& main, app::AppContext& context, db::Connection& connection) {
    try {
        // A load failure is reported and not rethrown, so the code after it still runs.
        main.userSettings().Load_UserSetting(connection, context.globals.EmployeeCode, context.settings,
                                             main);
    } catch (const mainwindow::clsUserSetting::LoadError& e) {
        context.messages.applicationError(e.cause, QStringLiteral("frmUserSetting"),
                                          QStringLiteral("cmdSave_Click"), 2);
    }
    // The sea-farer switch keeps its menus hidden whatever the rights say.
    for (const char* name : {"mnuPEME", "menuOMP"})
        if (QAction* a = main.action(QString::fromLatin1(name)))
            a->setVisible(context.settings.SeaFarer);
}

} // namespace

void installAdministration(mainwindow::frmMain& main, app::AppContext& context) {
    // The handlers hold main and context by reference, so both must outlive the menu actions.
    main.wire(QStringLiteral("mnuUser"), [&main, &context] {
        db::Connection* connection = settingsConnection(context);
        if (!connection)
            return;
        // Trimmed once so that the comparison below ignores surrounding spaces in the stored code.
        const QString self = context.globals.EmployeeCode.trimmed();
        // The callback captures self and connection by reference. That holds because the dialog
        // lives on this stack frame until exec returns.
        frmUserSetting dialog(
            *connection, context.messages, self,
            [&](const QString& employee) {
                // Case is ignored, so saving "ab01" while logged in as "AB01" still reloads the
                // menus.
                if (employee.compare(self, Qt::CaseInsensitive) == 0)
                    reloadOwnRights(main, context, *connection);
            },
            &main);
        dialog.exec();
    });
    main.wire(QStringLiteral("mnuUserUpdates"), [&main, &context] {
        if (db::Connection* connection = settingsConnection(context)) {
            frmUserUpdate dialog(*connection, context.messages, &main);
            dialog.exec();
        }
    });
    main.wire(QStringLiteral("mnuOPDSettings"), [&main, &context] {
        if (db::Connection* connection = settingsConnection(context)) {
            frmOPDsettings dialog(*connection, context.messages, &main);
            dialog.exec();
        }
    });
    main.wire(QStringLiteral("mnuReqEntrySettings"), [&main, &context] {
        if (db::Connection* connection = settingsConnection(context)) {
            // The registration reads the list afresh at each save: nothing to hand over.
            FrmReqEntrySettings dialog(*connection, context.messages, {}, &main);
            dialog.exec();
        }
    });
}

} // namespace opd::admin
