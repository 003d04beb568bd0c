/*
 * Registers an opener for the patient panel's result-entry command. When it is called with a
 * visit, it builds a result-entry window in the main window's MDI area, wires its claim-form,
 * master-search and on-close callbacks, shows it maximized and loads it. Each opening runs inside
 * app::runAction under the search form's procedure name, and each claim-form click runs under the
 * result form's. The callbacks capture the main window, context and hub by reference, so these
 * must outlive every window opened.
 */
#include "ResultEntryInstaller.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/ui/MdiWindows.h"
#include "components/cf4/Cf4Entry.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/icd/ICDCodeSearch.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/mastersearch/frmMasterSearch.h"
#include "db/DbError.h"
#include "frmResultEntry.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace opd::clinical {

namespace {

// Looks the module up by role and casts it to the wanted type; a missing module or one of another
// type throws DbError with a restart message instead of returning null.
template <typename T> T* moduleAs(app::AppContext& context, const char* role) {
    auto* module = qobject_cast<T*>(context.module(QLatin1String(role)));
    if (!module)
        throw db::DbError(
            QStringLiteral("The %1 module is not available; restart the program.").arg(QLatin1String(role)));
    return module;
}

void open(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub,
          const registry::OutPatientVisit& visit) {
    db::Connection* connection = context.connection();
    // Without a connection or a logged-in user it returns quietly: no window and no message.
    if (!connection || !context.currentUser)
        return;
    const mainwindow::clsUserSetting& rights = main.userSettings();
    // The two module lookups run while the constructor's arguments are built, so if either throws,
    // no window is created.
    auto* window = new frmResultEntry(
        {*connection, context.messages, *context.currentUser,
         *moduleAs<components::clsCodeSearch>(context, "CodeSearch"),
         *moduleAs<components::ICDCodeSearch>(context, "ICD10")},
        // Every save of results asks who is at the desk, whatever the user's re-validation setting.
        {rights.ViewResults == QLatin1String("True"), true, rights.AllowCF4Entries});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->HospNum = visit.hospNum;
    window->AdmissionNumber = visit.idNum;
    // The CF4 module is looked up on each click rather than once here, so a missing module is only
    // raised when the claim form is asked for; with no current user the employee code is left
    // empty.
    window->openClaimForm = [&context, &main](const QString& idNum) {
        app::runAction(
            context.messages, QStringLiteral("frmResultEntry"), QStringLiteral("cmdCF4_Click"), [&] {
                auto* cf4 = moduleAs<components::Cf4Entry>(context, "CF4");
                cf4->IdNum = idNum;
                cf4->StationID = context.globals.StationCode;
                cf4->Title = QStringLiteral("CF4 Entries");
                cf4->EmployeeCode = context.currentUser ? context.currentUser->EmployeeCode : QString();
                cf4->showEntry(&main);
            });
    };
    // Master search is optional: without the module, openMasterSearch stays unset.
    if (auto* search =
            qobject_cast<components::clsPatientSearch*>(context.module(QStringLiteral("MasterSearch"))))
        window->openMasterSearch = [search, &context,
                                    &main](const QString& last, const QString& first,
                                           const QString& middle) -> std::optional<QString> {
            components::frmMasterSearch dialog(*search, context.messages, &main);
            dialog.LastName = last.trimmed();
            dialog.FirstName = first.trimmed();
            dialog.MiddleName = middle.trimmed();
            dialog.ReturnColumn = components::frmMasterSearch::colHospNum;
            // A cancelled dialog or a blank returned value gives nullopt; otherwise the caller
            // gets the trimmed hospital number, the column chosen above.
            if (dialog.exec() != QDialog::Accepted || dialog.ReturnedValue.trimmed().isEmpty())
                return std::nullopt;
            return dialog.ReturnedValue.trimmed();
        };
    // Closing the window refreshes the hub's active list, but only when that callback is set.
    window->onClosed = [&hub] {
        if (hub.showActiveList)
            hub.showActiveList();
    };
    QMdiSubWindow* sub = app::addToArea(*main.mdiArea(), window);
    sub->showMaximized();
    // Form_Load runs after the sub-window is added and maximized, so the form loads inside its
    // final frame.
    window->Form_Load();
}

} // namespace

// Binds the ResultEntry panel command to the opener above; it captures the references it is given,
// which must outlive the hub.
void installResultEntry(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub) {
    hub.commands.setOpener(
        registry::PanelCommand::ResultEntry, [&main, &context, &hub](const registry::OutPatientVisit& visit) {
            app::runAction(context.messages, QStringLiteral("frmSearchOPD"),
                           QStringLiteral("cmdCommand_Click"), [&] { open(main, context, hub, visit); });
        });
}

} // namespace opd::clinical
