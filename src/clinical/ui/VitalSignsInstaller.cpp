/*
 * Wires the registry panel's Vital Signs and Patient Problem commands to MDI windows in the main
 * window. One helper object, owned by the main window as its QObject parent, maps a key to each
 * window it opened. The key is "V:" plus the visit's ID number for vital signs, and "P:" plus the
 * hospital number for problems. A second request for the same key brings the existing window
 * forward instead of opening another. A vital-signs change recolours the visit in every open
 * out-patient list.
 */
#include "VitalSignsInstaller.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/ui/MdiWindows.h"
#include "clinical/VitalSigns.h"
#include "components/icd/ICDCodeSearch.h"
#include "db/DbError.h"
#include "frmPatientProblems.h"
#include "frmVitalSigns.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"
#include "registry/ui/frmSearchOPD.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace opd::clinical {

namespace {

class VitalSignsInstallation : public QObject {
  public:
    VitalSignsInstallation(mainwindow::frmMain& main, app::AppContext& context)
        : QObject(&main), main_(main), context_(context) {}

    void openVitalSigns(const registry::OutPatientVisit& visit) {
        // Keys use trimmed numbers, so " 123" and "123" share one window.
        if (bringToFront(QStringLiteral("V:") + visit.idNum.trimmed()))
            return;
        db::Connection& c = connection();
        auto* form = new frmVitalSigns(c, context_.messages, employee());
        form->IdNumber = visit.idNum.trimmed();
        form->HospNumber = visit.hospNum.trimmed();
        form->PxName = visit.patientName;
        // The form reports each change with its ID number; the callback recomputes completeness
        // from the database and pushes it to the lists.
        form->onChanged = [this](const QString& idNum) { colourList(idNum); };
        form->Form_Load();
        show(QStringLiteral("V:") + visit.idNum.trimmed(), form);
    }

    void openProblems(const registry::OutPatientVisit& visit) {
        // Problems are kept per patient, so a blank hospital number stops here with a message
        // instead of opening an unkeyed window.
        if (visit.hospNum.trimmed().isEmpty()) {
            context_.messages.information(QStringLiteral("Pick a patient in the list first."),
                                          QStringLiteral("Patient Problem"));
            return;
        }
        if (bringToFront(QStringLiteral("P:") + visit.hospNum.trimmed()))
            return;
        auto* icd = qobject_cast<components::ICDCodeSearch*>(context_.module(QStringLiteral("ICD10")));
        auto* form = new frmPatientProblems(connection(), context_.messages, icd, employee());
        form->HospNum = visit.hospNum.trimmed();
        form->IDNum = visit.idNum.trimmed();
        form->PatientName = visit.patientName;
        form->Form_Load();
        show(QStringLiteral("P:") + visit.hospNum.trimmed(), form);
    }

  private:
    db::Connection& connection() {
        db::Connection* c = context_.connection();
        if (!c)
            throw db::DbError(QStringLiteral("There is no database connection; log in again."));
        return *c;
    }

    QString employee() const {
        // The logged-in user's code, or the global employee code when no user is set.
        return context_.currentUser ? context_.currentUser->EmployeeCode : context_.globals.EmployeeCode;
    }

    bool bringToFront(const QString& key) {
        QPointer<QMdiSubWindow> frame = windows_.value(key);
        // QPointer becomes null once the frame is deleted, and the subwindow check also rejects a
        // frame taken out of the area. A closed window's leftover entry therefore leads to a fresh
        // window, whose frame show() then stores under the same key.
        if (!frame || !main_.mdiArea()->subWindowList().contains(frame))
            return false;
        main_.mdiArea()->setActiveSubWindow(frame);
        frame->showMaximized();
        return true;
    }

    void show(const QString& key, QWidget* form) {
        QMdiSubWindow* frame = app::addToArea(*main_.mdiArea(), form);
        windows_.insert(key, frame);
        frame->showMaximized();
    }

    // The out-patient list shows the visit orange while its vital signs are incomplete.
    void colourList(const QString& idNum) {
        const bool complete = VitalSigns(connection()).isComplete(idNum);
        for (QMdiSubWindow* frame : main_.mdiArea()->subWindowList())
            if (auto* list = qobject_cast<registry::frmSearchOPD*>(frame->widget()))
                list->model().setCompleteVitalSigns(idNum, complete);
    }

    mainwindow::frmMain& main_;
    app::AppContext& context_;
    QHash<QString, QPointer<QMdiSubWindow>> windows_;
};

} // namespace

void installVitalSigns(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub) {
    auto* installation = new VitalSignsInstallation(main, context);
    // connection() throws DbError when there is no connection; each opener runs its work inside
    // runAction, passing the out-patient list's form and handler names.
    hub.commands.setOpener(
        registry::PanelCommand::VitalSigns, [installation, &context](const registry::OutPatientVisit& visit) {
            app::runAction(context.messages, QStringLiteral("frmSearchOPD"),
                           QStringLiteral("cmdCommand_Click"), [&] { installation->openVitalSigns(visit); });
        });
    hub.commands.setOpener(registry::PanelCommand::PatientProblem,
                           [installation, &context](const registry::OutPatientVisit& visit) {
                               app::runAction(context.messages, QStringLiteral("frmSearchOPD"),
                                              QStringLiteral("cmdCommand_Click"),
                                              [&] { installation->openProblems(visit); });
                           });
}

} // namespace opd::clinical
