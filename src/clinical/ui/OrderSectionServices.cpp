/*
 * Builds the order section's services from the running desktop's context. Each dialog, search and
 * report hook is a lambda that keeps a pointer to that context, so the context must outlive the
 * returned services. Doctor search and request entry both go through the desktop's shared
 * "CodeSearch2" module. The pick windows are installed last, because they capture the connection,
 * settings and messages already copied in here.
 */
#include "OrderSection.h"
#include "PickInstaller.h"
#include "frmRemarks.h"

#include "app/AppContext.h"
#include "components/codesearch/clsCodeSearch.h"
#include "reports/ReportSession.h"

#include <QApplication>
#include <QInputDialog>

namespace opd::clinical {

OrderSectionServices OrderSectionServices::fromContext(app::AppContext& context,
                                                       OrderPicking::ClearanceCheck cleared) {
    OrderSectionServices s;
    s.connection = context.connection();
    s.settings = &context.settings;
    s.messages = &context.messages;
    s.user = context.currentUser.get();
    s.stationCode = context.globals.StationCode;
    s.cleared = std::move(cleared);
    // The lambdas capture this pointer, not a copy of the context.
    app::AppContext* ctx = &context;
    // Returns nothing when the code search module is absent or nothing was picked. The service id
    // narrows the listing (listing 1) to the visit's service.
    s.searchDoctor = [ctx](const QString& typed, const QString& serviceId) -> std::optional<PickedDoctor> {
        auto* search = qobject_cast<components::clsCodeSearch*>(ctx->module(QStringLiteral("CodeSearch2")));
        if (!search)
            return std::nullopt;
        search->SearchMode = true;
        search->ServiceID = serviceId;
        const bool picked = search->SearchListing(typed, 1);
        search->ServiceID.clear(); // the module is shared: the next list is by name alone
        if (!picked)
            return std::nullopt;
        const components::CodeRecord& r = search->DoctorRecord();
        return PickedDoctor{r.ResultCode, r.text(QStringLiteral("FirstName")),
                            r.text(QStringLiteral("LastName"))};
    };
    // `ok` is false when the dialog is cancelled, so cancelling gives nullopt. An accepted empty
    // answer is returned as an empty string.
    s.askApprovalNumber = [](const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(QApplication::activeWindow(), RequestSaving::approvalNumberCaption,
                                  QString(), QLineEdit::Normal, current, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    // The remarks are returned however the modal dialog was closed.
    s.askRemarks = [ctx](const QString& idNum, const QString& examId, const QString& deptId) {
        frmRemarks dialog(*ctx->connection(), ctx->messages, idNum, examId, deptId,
                          QApplication::activeWindow());
        dialog.exec();
        return dialog.remarks();
    };
    // The visit number is trimmed before it is passed as the report's parameter.
    s.printRequestList = [ctx](const QString& idNum) {
        reports::ReportSession& session = reports::ReportSession::of(*ctx);
        session.PrepareReport(session.templatePath(QStringLiteral("List_of_RequestOrders")),
                              {idNum.trimmed()});
        session.ShowReport(true, QString(), false);
    };
    // This must come after the connection, settings and messages are set, because
    // installPickWindows captures them as they are at this point.
    installPickWindows(s, desktopCodeSearch(context));
    return s;
}

} // namespace opd::clinical
