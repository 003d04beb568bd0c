/*
 * Registers two ways to open the previous-charges window: the patient panel's View Previous
 * Charges command and the main menu's Receivable Charges. Both go through openPrevious, which
 * builds the window, lets it load the visit, and only then adds it to the MDI area, maximised.
 * Each handler runs inside runAction with a module and handler name, so anything thrown inside it
 * goes to that action.
 */
#include "ChargesInstaller.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/ui/MdiWindows.h"
#include "db/DbError.h"
#include "frmPreviousCharges.h"
#include "main/frmMain.h"
#include "registry/OutPatientListModel.h"
#include "registry/RegistryHub.h"
#include "registry/ui/frmSearchOPD.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>

namespace opd::charges {

namespace {

void openPrevious(mainwindow::frmMain& main, app::AppContext& context, frmPreviousCharges::Kind kind,
                  const QString& idNum, const QString& hospNum) {
    db::Connection* connection = context.connection();
    // Without a connection this throws into the surrounding action instead of opening anything.
    if (!connection)
        throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
    auto* form = new frmPreviousCharges(context, *connection, kind);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A failed load deletes the form before it is shown; WA_DeleteOnClose only covers windows that
    // were actually shown.
    if (!form->Form_Load(idNum, hospNum)) {
        delete form;
        return;
    }
    QMdiSubWindow* sub = app::addToArea(*main.mdiArea(), form);
    sub->showMaximized();
}

} // namespace

void installCharges(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub) {
    hub.commands.setOpener(registry::PanelCommand::ViewPreviousCharges,
                           [&main, &context](const registry::OutPatientVisit& visit) {
                               app::runAction(context.messages, QStringLiteral("frmSearchOPD"),
                                              QStringLiteral("cmdCommand_Click"), [&] {
                                                  openPrevious(main, context,
                                                               frmPreviousCharges::Kind::Previous,
                                                               visit.idNum, visit.hospNum);
                                              });
                           });
    main.wire(QStringLiteral("mnuReceivableCharges"), [&main, &context] {
        app::runAction(
            context.messages, QStringLiteral("frmMain"), QStringLiteral("mnuReceivableCharges_Click"), [&] {
                // The visit selected in the out-patient list when the menu is chosen; the window
                // keeps it.
                auto* list = main.mdiArea()->findChild<registry::frmSearchOPD*>();
                // The check gets 1 when an out-patient list exists and has records, and 0
                // otherwise; a false answer ends the action here.
                if (!main.receivableChargesMayOpen(list && list->hasRecords() ? 1 : 0))
                    return;
                // Without a valid current row the visit stays default-constructed, and its numbers
                // are what the window receives.
                registry::OutPatientVisit visit;
                auto* rows = list->findChild<QTreeView*>(QStringLiteral("ListView1"));
                // The row is also checked against the model's row count, so a selection beyond the
                // model's rows is not read.
                if (rows && rows->currentIndex().isValid() &&
                    rows->currentIndex().row() < list->model().rowCount())
                    visit = list->model().visit(rows->currentIndex().row());
                openPrevious(main, context, frmPreviousCharges::Kind::Receivable, visit.idNum, visit.hospNum);
            });
    });
}

} // namespace opd::charges
