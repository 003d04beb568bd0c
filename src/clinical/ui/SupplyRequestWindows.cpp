/*
 * Builds and runs the modal supply request dialog for one visit. It first checks that a database
 * connection and the CodeSearch module both exist, then prepares brand and generic item lists on
 * that connection. The dialog gets two picker callbacks. The item picker reads the dialog's
 * request on each call, so the list follows the request's generic setting as the nurse works. The
 * dosage picker drives the shared code search module.
 */
#include "SupplyRequestWindows.h"

#include "app/AppContext.h"
#include "clinical/OrderVisit.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"
#include "components/drugs/frmListDrugs.h"
#include "db/DbError.h"
#include "frmSupplyRequest.h"

namespace opd::clinical {

void openSupplyRequest(QWidget* parent, app::AppContext& context, const OrderVisit& visit, SupplyDesk desk) {
    db::Connection* connection = context.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
    auto* dosages = qobject_cast<components::clsCodeSearch*>(context.module(QStringLiteral("CodeSearch")));
    if (!dosages)
        throw db::DbError(QStringLiteral("The code search module is not available; restart the program."));

    // The item list of this window: by generic name where the site prescribes so.
    components::clsListDrugs brands(components::frmListDrugs::picker(context.messages));
    components::clsListGeneric generics(components::frmListDrugs::picker(context.messages));
    brands.InitConnection(connection);
    generics.InitConnection(connection);

    SupplyPickers pickers;
    // Set to the dialog only once it is built; until then the item picker falls back to the brand
    // list. The lambda captures brands, generics and form by reference, which stay alive because
    // exec() returns before they leave scope.
    frmSupplyRequest* form = nullptr;
    pickers.drugList = [&](const QString& text, const QString& location) {
        components::clsListDrugs& list = form && form->request().byGeneric() ? generics : brands;
        return list.ShowList(text, false, location);
    };
    pickers.dosage = [dosages](const QString& text) -> std::optional<DosagePick> {
        dosages->SearchMode = true;
        if (!dosages->SearchListing(text, 16))
            return std::nullopt;
        const components::CodeRecord& r = dosages->DosageRecord();
        return DosagePick{r.ResultCode, r.text(QStringLiteral("Frequency"))};
    };
    frmSupplyRequest dialog(*connection, context.settings, context.messages, desk, pickers, parent);
    form = &dialog;
    SupplyVisit v;
    v.idNum = visit.idNum;
    v.hospNum = visit.hospNum;
    v.accountNumber = visit.accountNumber;
    v.doctorId = visit.attendingDoctorId;
    dialog.Form_Load(v, visit.patientName,
                     context.currentUser ? context.currentUser->EmployeeCode : QString(),
                     context.globals.StationCode);
    dialog.exec();
}

} // namespace opd::clinical
