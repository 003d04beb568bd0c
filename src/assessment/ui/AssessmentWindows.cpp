/*
 * Builds and runs the assessment windows from the shared application context, and registers them
 * as patient-panel commands. openAssessmentEntry resolves the database connection and three
 * modules from the context. It packs pick lists and two modal lookup callbacks into an
 * AssessmentDialogs bundle, runs frmAssessment modally and returns the number it saved.
 * openAssessmentStatus runs frmAssessStatus on one visit. installAssessment binds both to panel
 * commands, each wrapped in runAction, which reports failures under the frmSearchOPD /
 * cmdCommand_Click names.
 */
#include "AssessmentWindows.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/ui/frmSearch.h"
#include "charges/ui/ChargeDialogs.h"
#include "charges/ui/ChargePickers.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"
#include "db/DbError.h"
#include "frmAssessStatus.h"
#include "frmAssessment.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"

#include <QApplication>

namespace opd::assessment {

namespace {

// Looks the module up by role name and casts it to T. A missing module and a module of another
// type both end in a DbError naming the role, so callers never hold a null reference. Example:
// moduleOf<clsListDrugs>(context, "DrugList") throws when that role holds no clsListDrugs.
template <typename T> T& moduleOf(app::AppContext& context, const char* role) {
    auto* module = qobject_cast<T*>(context.module(QString::fromLatin1(role)));
    if (!module)
        throw db::DbError(
            QStringLiteral("The %1 module is not available; restart the program.").arg(QLatin1String(role)));
    return *module;
}

// Turns a missing connection into a DbError instead of a null reference, so each window below can
// keep a db::Connection& for its whole life.
db::Connection& connectionOf(app::AppContext& context) {
    db::Connection* c = context.connection();
    if (!c)
        throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
    return *c;
}

} // namespace

QString openAssessmentEntry(QWidget* parent, app::AppContext& context, const QString& hospNum,
                            const QString& idNum, const QString& patientName, bool discountRight,
                            const QString& caption) {
    db::Connection& c = connectionOf(context);
    app::Messages& messages = context.messages;
    AssessmentDialogs dialogs;
    // Both code searches and the drug list are resolved before the form is built, so a missing
    // module throws here and no window opens.
    dialogs.pickers = std::make_shared<charges::ChargePickers>(
        c, moduleOf<components::clsCodeSearch>(context, "CodeSearch"),
        moduleOf<components::clsCodeSearch>(context, "CodeSearch2"),
        moduleOf<components::clsListDrugs>(context, "DrugList"));
    // Each search is parented to the window active when it runs, so it stacks over the assessment
    // form. An empty optional means the search closed without a valid pick.
    dialogs.departmentSearch = [&c, &messages](const QString& searchCaption,
                                               const QString& criteria) -> std::optional<QString> {
        app::frmSearch search(c, messages, QApplication::activeWindow());
        search.SearchCaption = searchCaption;
        search.Criteria = criteria;
        search.exec();
        return search.Valid ? std::optional<QString>(search.ResultCode) : std::nullopt;
    };
    dialogs.discountType = [&c, &messages](const QString& text) {
        charges::frmDiscountType dialog(c, text, messages, QApplication::activeWindow());
        dialog.exec();
        return dialog.Picked();
    };
    frmAssessment form(context, c, std::move(dialogs), parent);
    // DiscountRight must be set before Form_Load, because Form_Load reads it to decide whether the
    // Discount box is shown.
    form.DiscountRight = discountRight;
    form.Form_Load(hospNum, idNum, patientName);
    form.setWindowTitle(caption);
    form.exec();
    return form.savedNumber();
}

void openAssessmentStatus(QWidget* parent, app::AppContext& context, const QString& idNum) {
    // No ShowPrepared is passed, so the status window shows its reports through the report
    // session's viewer.
    frmAssessStatus status(context, connectionOf(context), {}, parent);
    status.Form_Load(idNum);
    status.exec();
}

void installAssessment(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub) {
    hub.commands.setOpener(
        registry::PanelCommand::AssessmentEntry, [&main, &context](const registry::OutPatientVisit& visit) {
            app::runAction(
                context.messages, QStringLiteral("frmSearchOPD"), QStringLiteral("cmdCommand_Click"), [&] {
                    openAssessmentEntry(&main, context, visit.hospNum, visit.idNum, visit.patientName,
                                        main.userSettings().AllowAssessmentDiscount);
                });
        });
    hub.commands.setOpener(registry::PanelCommand::AssessmentStatus,
                           [&main, &context](const registry::OutPatientVisit& visit) {
                               app::runAction(context.messages, QStringLiteral("frmSearchOPD"),
                                              QStringLiteral("cmdCommand_Click"),
                                              [&] { openAssessmentStatus(&main, context, visit.idNum); });
                           });
}

} // namespace opd::assessment
