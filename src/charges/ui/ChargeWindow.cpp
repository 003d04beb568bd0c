/*
 * Opens the charge-posting window. It checks the connection and collects the callbacks the form
 * will call: pickers built from the context's registered modules, a department search, the
 * discount-type list and the patient card prompt. It then hands them to frmCharge. The form loads
 * the visit before it is added to the MDI area, so a visit that cannot be opened leaves nothing on
 * screen.
 */
#include "ChargeWindow.h"

#include "ChargeDialogs.h"
#include "ChargePickers.h"
#include "app/AppContext.h"
#include "app/ui/GridEntry.h"
#include "app/ui/MdiWindows.h"
#include "app/ui/frmSearch.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"
#include "db/DbError.h"
#include "frmCharge.h"
#include "registry/ui/frmPatientCard.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace opd::charges {

namespace {

// Finds a module by its role name and casts it to the expected type. A missing module, or one of
// another type, throws with the role named, e.g. "The DrugList module is not available; restart
// the program."
template <typename T> T& moduleOf(app::AppContext& context, const char* role) {
    auto* module = qobject_cast<T*>(context.module(QString::fromLatin1(role)));
    if (!module)
        throw db::DbError(
            QStringLiteral("The %1 module is not available; restart the program.").arg(QLatin1String(role)));
    return *module;
}

} // namespace

frmCharge* openChargeWindow(QMdiArea& area, app::AppContext& context, const QString& idNum,
                            const QString& hospNum, const QString& doctorId, const QString& doctor,
                            bool revalidateUser, const QString& caption) {
    db::Connection* connection = context.connection();
    if (!connection)
        throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
    db::Connection& c = *connection;
    ChargeDialogs dialogs;
    dialogs.pickers =
        std::make_shared<ChargePickers>(c, moduleOf<components::clsCodeSearch>(context, "CodeSearch"),
                                        moduleOf<components::clsCodeSearch>(context, "CodeSearch2"),
                                        moduleOf<components::clsListDrugs>(context, "DrugList"));
    app::Messages& messages = context.messages;
    // c and messages refer to the context's own connection and message objects. Capturing them by
    // reference binds to those objects, not to locals of this function, so the callbacks stay
    // valid after it returns.
    dialogs.departmentSearch = [&c, &messages](const QString& caption,
                                               const QString& criteria) -> std::optional<QString> {
        app::frmSearch search(c, messages, QApplication::activeWindow());
        search.SearchCaption = caption;
        search.Criteria = criteria;
        search.exec();
        // Only a valid search returns its code; anything else gives nothing.
        return search.Valid ? std::optional<QString>(search.ResultCode) : std::nullopt;
    };
    dialogs.discountType = [&c, &messages](const QString& text) {
        frmDiscountType dialog(c, text, messages, QApplication::activeWindow());
        dialog.exec();
        return dialog.Picked();
    };

    dialogs.patientCard = [&c, &messages]() -> std::optional<CardAnswer> {
        const auto card = registry::askPatientCard(c, messages, QApplication::activeWindow());
        if (!card)
            return std::nullopt;
        // The card's odd points come as a database number and are turned into Money here.
        return CardAnswer{card->cardNumber, app::Money::fromDb(card->oddPoints)};
    };

    auto* form = new frmCharge(context, c, std::move(dialogs));
    form->RevalidateUser = revalidateUser;
    // Once opened, the form deletes itself on close. A form that fails to load is deleted directly
    // below.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->DoctorID = doctorId;
    form->Doctor = doctor;
    // Returns null when the load fails, so no empty window is added to the area.
    if (!form->Form_Load(idNum, hospNum)) {
        delete form;
        return nullptr;
    }
    form->setWindowTitle(caption);
    // The flags give a title bar only, with no close or system buttons.
    QMdiSubWindow* sub =
        app::addToArea(area, form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->showMaximized();
    // Focus goes to the grid so typing starts there at once.
    form->grid().setFocus();
    return form;
}

} // namespace opd::charges
