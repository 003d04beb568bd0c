/*
 * Gives the order section its request entry and other-department windows, along with the desktop
 * code search they look codes up with. desktopCodeSearch wraps the shared "CodeSearch2" module in
 * a function. installPickWindows captures that function, plus the section's connection, settings
 * and messages, in the services' two opener functions. Each opener shows a modal dialog on the
 * section's OrderDesk.
 */
#include "PickInstaller.h"

#include "OrderSection.h"
#include "app/AppContext.h"
#include "clinical/ExamLists.h"
#include "components/codesearch/clsCodeSearch.h"
#include "db/DbError.h"
#include "frmPickWindow.h"
#include "frmRequest.h"

#include <QApplication>

namespace opd::clinical {

namespace {

// An unknown code is used as its own caption.
QString requestCaption(const QString& dept) {
    if (dept == QLatin1String("LB"))
        return QStringLiteral("Laboratory Request Entry");
    if (dept == QLatin1String("XR"))
        return QStringLiteral("Xray Request Entry");
    if (dept == QLatin1String("US"))
        return QStringLiteral("Ultrasound Request Entry");
    return dept;
}

} // namespace

// A missing module throws DbError, while a search where nothing is picked returns nullopt. The
// listing's section id is set before searching.
RequestEntry::Search desktopCodeSearch(app::AppContext& context) {
    app::AppContext* ctx = &context;
    return [ctx](const QString& typed,
                 const RequestListing& listing) -> std::optional<components::CodeRecord> {
        auto* search = qobject_cast<components::clsCodeSearch*>(ctx->module(QStringLiteral("CodeSearch2")));
        if (!search)
            throw db::DbError(QStringLiteral("The code search is not available."));
        search->SearchMode = true;
        search->OtherSectionID = listing.sectionId;
        if (!search->SearchListing(typed, listing.listing))
            return std::nullopt;
        return search->record(listing.listing);
    };
}

// The pointers are copied by value into the lambdas, so the objects they point to must outlive the
// services.
void installPickWindows(OrderSectionServices& services, RequestEntry::Search search) {
    db::Connection* connection = services.connection;
    const app::SiteSettings* settings = services.settings;
    app::Messages* messages = services.messages;
    auto openEntry = [=](OrderDesk& desk, const QString& dept, const QString& caption) {
        frmRequest dialog(*connection, *settings, *messages, desk, dept, caption, search,
                          QApplication::activeWindow());
        dialog.exec();
    };
    // An empty caption falls back to the department's own title, for example "Xray Request Entry"
    // for "XR".
    services.openRequestEntry = [=](OrderDesk& desk, const QString& dept, const QString& caption) {
        openEntry(desk, dept, caption.isEmpty() ? requestCaption(dept) : caption);
    };
    // The department code and name come from the other-departments list item. A PickWindow step
    // opens a window only when the department has a pick window kind, and otherwise does nothing.
    // An OtherDepartment step opens the general window captioned with the name plus " DEPARTMENT".
    services.openOtherDepartment = [=](OrderDesk& desk, OtherDeptStep step, const QString& item) {
        const QString dept = ExamLists::otherDeptCode(item);
        const QString name = ExamLists::otherDeptName(item);
        if (step == OtherDeptStep::RequestEntry) {
            openEntry(desk, dept, name);
        } else if (const PickWindowKind* kind = PickWindows::ofDepartment(dept);
                   kind && step == OtherDeptStep::PickWindow) {
            frmPickWindow window(*connection, *settings, *messages, desk, *kind, item,
                                 QApplication::activeWindow());
            window.exec();
        } else if (step == OtherDeptStep::OtherDepartment) {
            frmPickWindow window(*connection, *settings, *messages, desk, dept,
                                 name + QStringLiteral(" DEPARTMENT"), QApplication::activeWindow());
            window.exec();
        }
    };
}

} // namespace opd::clinical
