/*
 * Opens the clinical procedures window from the patient panel's Transactions command.
 * installClinical() creates one ClinicalInstallation owned by the main window and registers an
 * opener that calls its open() under the action guard. open() keeps one MDI window per trimmed
 * visit number; a new one is a frmFinal with its ordering section and the callbacks it uses to
 * open pharmacy and central supply requests, charges, assessment, the discharge order and the
 * report viewer, and it loads the visit last.
 */
#include "ClinicalInstaller.h"

#include "OrderSection.h"
#include "SupplyRequestWindows.h"
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/ui/MdiWindows.h"
#include "assessment/ui/AssessmentWindows.h"
#include "charges/ui/ChargeWindow.h"
#include "clinical/RequestLog.h"
#include "db/DbError.h"
#include "frmFinal.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"
#include "registry/ui/frmHBPS.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace opd::clinical {

namespace {

// Parented to the main window, so it lives as long as that window does; the registered opener
// holds a plain pointer to it.
class ClinicalInstallation : public QObject {
  public:
    ClinicalInstallation(mainwindow::frmMain& main, app::AppContext& context)
        : QObject(&main), main_(main), context_(context) {}

    // The QPointer turns null once a window closes and deletes itself; the area's list check also
    // catches a frame no longer in the area. Either way a new window is made and replaces the
    // key's entry.
    void open(const registry::OutPatientVisit& visit) {
        const QString key = visit.idNum.trimmed();
        if (QPointer<QMdiSubWindow> frame = windows_.value(key);
            frame && main_.mdiArea()->subWindowList().contains(frame)) {
            main_.mdiArea()->setActiveSubWindow(frame);
            frame->showMaximized();
            return;
        }
        auto* form = new frmFinal(context_, main_.userSettings());
        form->setAttribute(Qt::WA_DeleteOnClose);
        // The section is made before the openers because the pathology opener captures it.
        OrderSection* section = orderSection(form);
        form->setOpeners(openers(form, section));
        form->setOrderSection(section);
        QMdiSubWindow* frame = app::addToArea(*main_.mdiArea(), form);
        windows_.insert(key, frame);
        // The connections made in orderSection() exist before open(), so the visitLoaded signal it
        // emits reaches the section.
        form->open(visit.idNum, visit.hospNum);
        frame->showMaximized();
    }

  private:
    // "&Send Requests": the ordering section gets the visit the window loaded, and a save refreshes
    // the window's request lists. Department clearances are the ones the window keeps.
    OrderSection* orderSection(frmFinal* form) {
        // With no connection the department counts as not cleared instead of raising an error.
        auto cleared = [this](const QString& idNum, const QString& dept) {
            db::Connection* connection = context_.connection();
            return connection && RequestLog(*connection).Check_Cleared_Department(idNum, dept);
        };
        auto* section = new OrderSection(OrderSectionServices::fromContext(context_, cleared), form);
        QObject::connect(form, &frmFinal::visitLoaded, section, &OrderSection::setVisit);
        QObject::connect(section, &OrderSection::requestsSaved, form, &frmFinal::LoadRequestStatus);
        return section;
    }

    frmFinal::Openers openers(frmFinal* form, OrderSection* section) {
        frmFinal::Openers o;
        // Held by QPointer: once the section is deleted, the pathology opener does nothing.
        o.pathology = [section = QPointer<OrderSection>(section)](const OrderVisit&) {
            if (section)
                section->openPathologyRequest();
        };
        o.pharmacy = [this, form](const OrderVisit& v) {
            openSupplyRequest(form, context_, v, SupplyDesk::Pharmacy);
        };
        o.centralSupply = [this, form](const OrderVisit& v) {
            openSupplyRequest(form, context_, v, SupplyDesk::CentralSupply);
        };
        o.charges = [this](const OrderVisit& v) {
            charges::openChargeWindow(*main_.mdiArea(), context_, v.idNum, v.hospNum, v.attendingDoctorId,
                                      QString(), main_.userSettings().RevalidateUser,
                                      QStringLiteral("POST CHARGES"));
        };
        o.assessment = [this, form](const OrderVisit& v) {
            assessment::openAssessmentEntry(form, context_, v.hospNum, v.idNum, v.patientName,
                                            main_.userSettings().AllowAssessmentDiscount,
                                            QStringLiteral("CASH ASSESSMENT ENTRY"));
        };
        o.dischargeOrder = [this, form](const OrderVisit& v) {
            // Without a connection the discharge order silently does nothing.
            db::Connection* connection = context_.connection();
            if (!connection)
                return;
            // The visit's fields are set before Form_Load(); exec() runs the dialog modally and it
            // is destroyed when this lambda returns.
            registry::frmHBPS dialog(context_, *connection, form);
            dialog.strHospnum = v.hospNum;
            dialog.strIDNum = v.idNum;
            dialog.strPxName = v.patientName;
            dialog.Form_Load();
            dialog.exec();
        };
        // A ReportError is shown as an exclamation titled "Report" and goes no further; other
        // exceptions pass through.
        o.report = [this](const ReportRequest& r) {
            try {
                auto& session = reports::ReportSession::of(context_);
                session.PrepareReport(session.templatePath(r.templateName), r.values);
                session.ShowReport(r.groupTree, r.caption, r.directPrint);
            } catch (const reports::ReportError& e) {
                context_.messages.exclamation(e.message(), QStringLiteral("Report"));
            }
        };
        return o;
    }

    mainwindow::frmMain& main_;
    app::AppContext& context_;
    QHash<QString, QPointer<QMdiSubWindow>> windows_;
};

} // namespace

// runAction reports any failure of open() under "frmSearchOPD" / "cmdCommand_Click".
void installClinical(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub) {
    auto* installation = new ClinicalInstallation(main, context);
    hub.commands.setOpener(registry::PanelCommand::Transactions, [installation, &context](
                                                                     const registry::OutPatientVisit& visit) {
        app::runAction(context.messages, QStringLiteral("frmSearchOPD"), QStringLiteral("cmdCommand_Click"),
                       [&] { installation->open(visit); });
    });
}

} // namespace opd::clinical
