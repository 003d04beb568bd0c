/*
 * Puts the out-patient registry into the main window. One RegistryInstallation, a QObject child of
 * the main window, owns the RegistryHub and a guarded pointer to the patient-list subwindow.
 * installRegistry wires two menu items and sets hub.showActiveList. It lets PatientPrintouts
 * register its openers, then registers the other panel commands as lambdas holding the
 * installation pointer. Those commands call back into the list (dischargeSaved, Load_Patient,
 * showActiveVisits) only when openList() finds it still in the MDI area.
 */
#include "RegistryInstaller.h"

#include "PatientPrintouts.h"
#include "app/ActionGuard.h"
#include "app/Messages.h"
#include "app/ServerClock.h"
#include "app/ui/MdiWindows.h"
#include "components/cf4/Cf4Entry.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/mastersearch/clsOutPatient.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/registration/RegistrationService.h"
#include "components/registration/clsRegistration.h"
#include "db/DbError.h"
#include "frmDischargeEntry.h"
#include "frmEditName.h"
#include "frmPreviousConsultations.h"
#include "frmSearchOPD.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

namespace opd::registry {

namespace {

// Owned by the main window: the hub, and the list while it is open.
class RegistryInstallation : public QObject {
  public:
    // The main window as QObject parent deletes this object, and with it the hub, when the main
    // window goes.
    RegistryInstallation(mainwindow::frmMain& main, app::AppContext& context)
        : QObject(&main), main_(main), context_(context) {}

    RegistryHub hub;

    // "&Patient List": the open list comes to the front; a closed one opens and lists anew.
    void openPatientList() {
        // A closed list may still wait for its deletion: only one still in the area counts.
        if (window_ && main_.mdiArea()->subWindowList().contains(window_)) {
            // Reopening resets the list's two modes but does not run Form_Load again, so its rows
            // stay as they were.
            if (auto* list = qobject_cast<frmSearchOPD*>(window_->widget())) {
                list->FormType = QStringLiteral("Edit");
                list->ReportType = QStringLiteral("A");
            }
            main_.mdiArea()->setActiveSubWindow(window_);
            window_->showMaximized();
            return;
        }
        // A fresh list gets the hub and the main window's user settings. It is added to the area
        // and shown before Form_Load fills it.
        auto* list = new frmSearchOPD(context_, hub, main_.userSettings(), &main_);
        list->FormType = QStringLiteral("Edit");
        list->ReportType = QStringLiteral("A");
        window_ = app::addToArea(*main_.mdiArea(), list);
        window_->showMaximized();
        list->Form_Load();
    }

    // QPointer turns null once the subwindow is destroyed; the area check also rejects a closed
    // one still waiting for deletion. The result is null in both cases.
    frmSearchOPD* openList() const {
        return window_ && main_.mdiArea()->subWindowList().contains(window_)
                   ? qobject_cast<frmSearchOPD*>(window_->widget())
                   : nullptr;
    }

    components::clsRegistration* registration() const {
        return qobject_cast<components::clsRegistration*>(context_.module(QStringLiteral("Registration")));
    }

    // "&New Registration": the master search, then the registration; the list shows the new visit's numbers.
    void newRegistration() {
        // Any open charge window blocks a new registration.
        if (context_.globals.chargeWindowsOpen > 0) {
            context_.messages.information(
                QStringLiteral("Invalid command! Please close first the existing form!"),
                QStringLiteral("Warning"));
            return;
        }
        components::clsRegistration* module = registration();
        // Without the registration module, the command does nothing and shows nothing.
        if (!module)
            return;
        module->Init();
        // The owner is the open list, or null. It is set only for the duration of
        // GetPatientAndRegister and cleared afterwards, so the module keeps no pointer to a list
        // that may later close.
        module->OwnerForm = openList();
        module->parentWindow = &main_;
        module->blnPrintQueueNo = hub.autoPrintQueueNo;
        // The module prints through the hub's PrintQueueNo opener, so it uses whatever printer
        // PatientPrintouts registered there.
        module->printQueueSlip = queueSlipPrinter();
        module->GetPatientAndRegister();
        module->OwnerForm = nullptr;
    }

    components::Cf4Entry* claimForm(const OutPatientVisit& visit) const {
        auto* cf4 = qobject_cast<components::Cf4Entry*>(context_.module(QStringLiteral("CF4")));
        // Throws instead of returning, so the runAction wrappers in installRegistry report it;
        // discharge() lets it pass to its own wrapper.
        if (!cf4)
            throw db::DbError(QStringLiteral("The claim-form module is not available; restart the program."));
        cf4->IdNum = visit.idNum;
        cf4->StationID = context_.globals.StationCode;
        cf4->Title = QStringLiteral("CF4 Entries");
        // Without a logged-in user the employee code is empty.
        cf4->EmployeeCode = context_.currentUser ? context_.currentUser->EmployeeCode : QString();
        return cf4;
    }

    // "&Discharge": the claim form first where the user keeps them, then the discharge entry.
    void discharge(const OutPatientVisit& visit) {
        db::Connection* connection = context_.connection();
        auto* search =
            qobject_cast<components::clsCodeSearch*>(context_.module(QStringLiteral("CodeSearch")));
        // Thrown rather than returned: the discharge command's runAction shows the message.
        if (!connection || !search)
            throw db::DbError(
                QStringLiteral("The code search module is not available; restart the program."));
        const mainwindow::clsUserSetting& rights = main_.userSettings();
        frmDischargeEntry dialog(context_, *connection, *search, &main_);
        dialog.EditAdmDateDcrDate = rights.EditAdmDateDcrDate;
        // The claim form is involved only with AllowCF4Entries. With
        // AllowCF4RequireFieldsUponDischarge, its requirements must already pass before the dialog
        // loads. Either way the dialog checks them again on Save through the captured cf4 pointer.
        if (rights.AllowCF4Entries) {
            components::Cf4Entry* cf4 = claimForm(visit);
            if (rights.AllowCF4RequireFieldsUponDischarge && !cf4->ValidateRequirements())
                return;
            dialog.ValidateRequirements = [cf4] { return cf4->ValidateRequirements(); };
        }
        // Form_Load returns false, after showing its own message, when the visit is no longer
        // found.
        if (!dialog.Form_Load(visit.hospNum, visit.idNum))
            return;
        // The list is told only when the dialog was accepted, which cmdSave_Click does only after
        // a successful save.
        if (dialog.exec() == QDialog::Accepted)
            if (frmSearchOPD* list = openList())
                list->dischargeSaved();
    }

    // How the registration prints a saved visit's queue slip when "Auto Print Queue No." is ticked.
    std::function<void(const QString&, const QString&)> queueSlipPrinter() {
        // Captures this, which lives as long as the main window. Only the two numbers of the visit
        // are filled; its other fields keep their defaults.
        return [this](const QString& hospNum, const QString& idNum) {
            OutPatientVisit visit;
            visit.hospNum = hospNum;
            visit.idNum = idNum;
            hub.commands.open(PanelCommand::PrintQueueNo, visit);
        };
    }

    // "&Edit Registration": on the visit's own day and the day after.
    void editRegistration(const OutPatientVisit& visit) {
        components::clsRegistration* module = registration();
        auto* search =
            qobject_cast<components::clsPatientSearch*>(context_.module(QStringLiteral("MasterSearch")));
        if (!module || !search)
            return;
        try {
            // A missing record shows "No Records Found." and a database error is reported; either
            // way no edit starts.
            if (!search->patientclass()->OpenOutPatient(visit.idNum, visit.hospNum)) {
                context_.messages.plain(QStringLiteral("No Records Found."));
                return;
            }
        } catch (const db::DbError& e) {
            context_.messages.applicationError(e.message(), QStringLiteral("frmSearchOPD"),
                                               QStringLiteral("EditRegistration"), 2);
            return;
        }
        // The server date is refreshed just before the edit-window test, so mayEdit compares
        // against the current server day rather than an older one.
        app::RefreshServerDate(context_.connection(), context_.globals);
        if (!components::RegistrationService::mayEdit(visit.admDateTime.date(),
                                                      context_.globals.ServerDate.date())) {
            context_.messages.information(
                QStringLiteral("You are not allowed to edit previous OPD consultation!"),
                QStringLiteral("Notification"));
            return;
        }
        module->mvarRegistrationTypeIDnum = visit.idNum;
        module->Init();
        module->mvarHospNum = visit.hospNum;
        module->mvarAdmissionNumber = visit.idNum;
        module->blnPrintQueueNo = hub.autoPrintQueueNo;
        module->printQueueSlip = queueSlipPrinter();
        module->parentWindow = &main_;
        // Unlike newRegistration(), no owner list is passed. The list is reloaded afterwards only
        // when the module reports AlreadyRegistered.
        module->OwnerForm = nullptr;
        module->NewRegistration();
        if (module->AlreadyRegistered) {
            if (frmSearchOPD* list = openList())
                list->Load_Patient();
        }
    }

    // The printouts of the panel: a template, its values, the viewer.
    void printReport(const QString& name, const QVariantList& values, const QString& caption) {
        try {
            auto& session = reports::ReportSession::of(context_);
            session.PrepareReport(session.templatePath(name), values);
            session.ShowReport(false, caption, false);
        } catch (const reports::ReportError& e) {
            // Report errors show under the title "Report". Database errors are reported under
            // frmSearchOPD / cmdCommand_Click.
            context_.messages.exclamation(e.message(), QStringLiteral("Report"));
        } catch (const db::DbError& e) {
            context_.messages.applicationError(e.message(), QStringLiteral("frmSearchOPD"),
                                               QStringLiteral("cmdCommand_Click"), 4);
        }
    }

    // "Registration History": the patient's earlier visits, beside the list (not modal).
    void openHistory(const OutPatientVisit& visit) {
        db::Connection* connection = context_.connection();
        if (!connection)
            return;
        // Each call creates another screen that deletes itself when closed, so several histories
        // can be open at once.
        auto* screen = new frmPreviousConsultations(*connection, context_.messages,
                                                    reports::ReportSession::of(context_), &main_);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->IdNumber = visit.idNum;
        screen->HospNumber = visit.hospNum;
        screen->HospitalName = context_.globals.HospitalName;
        screen->HospitalAddress = context_.globals.HospitalAddress;
        screen->Form_Load();
        // Centred on the available area of the main window's screen; left where it is when the
        // main window has no screen.
        if (QScreen* display = main_.screen()) {
            QRect frame = screen->frameGeometry();
            frame.moveCenter(display->availableGeometry().center());
            screen->move(frame.topLeft());
        }
        screen->show();
    }

    void editNames() {
        db::Connection* connection = context_.connection();
        // Needs both a connection and a logged-in user. The user's RevalidateUser setting is
        // passed on to the dialog.
        if (!connection || !context_.currentUser)
            return;
        frmEditName dialog(*connection, context_.messages, *context_.currentUser,
                           main_.userSettings().RevalidateUser, &main_);
        dialog.exec();
    }

  private:
    mainwindow::frmMain& main_;
    app::AppContext& context_;
    QPointer<QMdiSubWindow> window_;
};

} // namespace

RegistryHub& installRegistry(mainwindow::frmMain& main, app::AppContext& context) {
    // Heap-allocated and owned by the main window through its QObject parent. The returned hub
    // reference stays valid until the main window is destroyed.
    auto* installation = new RegistryInstallation(main, context);
    main.wire(QStringLiteral("mnuPatList"), [installation] { installation->openPatientList(); });
    main.wire(QStringLiteral("mnuEditName"), [installation] { installation->editNames(); });
    RegistryHub& hub = installation->hub;
    hub.showActiveList = [installation] {
        // Sampled before opening: a list opened just now has already listed anew, so
        // showActiveVisits runs only on a list that was open before.
        const bool wasOpen = installation->openList() != nullptr;
        installation->openPatientList();
        if (frmSearchOPD* list = installation->openList(); list && wasOpen)
            list->showActiveVisits();
    };
    PatientPrintouts::install(hub, context, &main);
    hub.commands.setNewRegistration([installation] { installation->newRegistration(); });
    // runAction reports, under cmdDischarge_Click, the db::DbError that discharge() throws when a
    // module is missing.
    hub.commands.setDischarge([installation, &context](const OutPatientVisit& visit) {
        app::runAction(context.messages, QStringLiteral("frmSearchOPD"), QStringLiteral("cmdDischarge_Click"),
                       [&] { installation->discharge(visit); });
    });
    hub.commands.setOpener(PanelCommand::CF4Entries, [installation, &context,
                                                      &main](const OutPatientVisit& visit) {
        // claimForm throws when the CF4 module is missing; runAction shows that message instead of
        // opening the entry.
        app::runAction(context.messages, QStringLiteral("frmSearchOPD"), QStringLiteral("cmdCommand_Click"),
                       [&] { installation->claimForm(visit)->showEntry(&main); });
    });
    hub.commands.setOpener(PanelCommand::EditRegistration, [installation](const OutPatientVisit& visit) {
        installation->editRegistration(visit);
    });
    hub.commands.setOpener(PanelCommand::RegistrationHistory, [installation](const OutPatientVisit& visit) {
        installation->openHistory(visit);
    });
    hub.commands.setOpener(PanelCommand::DataSheet, [installation, &context](const OutPatientVisit& visit) {
        // The data sheet gets the trimmed admission number, the hospital's name and the hospital's
        // address.
        installation->printReport(
            QStringLiteral("DataSheet"),
            {visit.idNum.trimmed(), context.globals.HospitalName, context.globals.HospitalAddress},
            QStringLiteral("Out-Patient & Emergency Room Record"));
    });
    hub.commands.setOpener(
        PanelCommand::MedicalCertificate, [installation, &context](const OutPatientVisit& visit) {
            // "Yes" picks the template without heading, since the paper carries one. Here the
            // admission number goes untrimmed, and the employee code comes from the globals, not
            // from the current user.
            const bool letterHead =
                context.messages.question(QStringLiteral("Are you using a paper with letter head?")) ==
                app::Messages::Answer::Yes;
            installation->printReport(
                letterHead ? QStringLiteral("CertificateOutPatient_NoHeading")
                           : QStringLiteral("CertificateOutPatient"),
                {visit.idNum, context.globals.EmployeeCode, context.globals.HospitalAddress},
                QStringLiteral("Medical Certificate"));
        });
    return hub;
}

} // namespace opd::registry
