/*
 * Gives the patient panel its four printing and photo commands. install() makes one
 * PatientPrintouts and registers four openers on the hub, each holding a shared pointer to it. The
 * object therefore lives as long as the hub keeps those openers. The queue slip is prepared in the
 * report session and handed to printSlip, then released. The card and the label go through
 * showReport to the report viewer. The photo is handed to the webcam module.
 */
#include "PatientPrintouts.h"

#include "app/AppContext.h"
#include "app/Messages.h"
#include "components/webcam/clsOrvaleWebCam.h"
#include "db/DbError.h"
#include "registry/QueueNumbers.h"
#include "registry/RegistryHub.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"
#include "reports/ui/ReportPrinting.h"

#include <QDir>

namespace opd::registry {

namespace {

const QString formName = QStringLiteral("frmSearchOPD");

} // namespace

PatientPrintouts::PatientPrintouts(app::AppContext& context, QWidget* window)
    : context_(context), window_(window) {
    // The default printer forwards to ReportPrinting::printDirect with "Receipt". Because the
    // member is public, it can be replaced before any slip is printed.
    printSlip = [](const reports::PageDocument& document, QWidget* parent, QString* savedFile) {
        return reports::ReportPrinting::printDirect(document, parent, savedFile, QStringLiteral("Receipt"));
    };
}

void PatientPrintouts::install(RegistryHub& hub, app::AppContext& context, QWidget* window) {
    auto printouts = std::make_shared<PatientPrintouts>(context, window);
    hub.commands.setOpener(PanelCommand::PrintQueueNo,
                           [printouts](const OutPatientVisit& visit) { printouts->printQueueSlip(visit); });
    hub.commands.setOpener(PanelCommand::PrintCard,
                           [printouts](const OutPatientVisit& visit) { printouts->printCard(visit); });
    hub.commands.setOpener(PanelCommand::PatientLabel,
                           [printouts](const OutPatientVisit& visit) { printouts->printLabel(visit); });
    hub.commands.setOpener(PanelCommand::Photo,
                           [printouts](const OutPatientVisit& visit) { printouts->takePhoto(visit); });
}

void PatientPrintouts::printQueueSlip(const OutPatientVisit& visit) {
    db::Connection* connection = context_.connection();
    // Without a connection or with an invalid visit, nothing is printed and nothing is shown.
    if (!connection || !visit.isValid())
        return;
    auto& session = reports::ReportSession::of(context_);
    try {
        // The queue number is taken before the report is prepared; the number it returns is not
        // used here.
        QueueNumbers(*connection).numberFor(visit.idNum);
        session.PrepareReport(session.templatePath(queueSlipTemplate), {visit.idNum.trimmed()});
        QString saved;
        const bool printed = printSlip(session.CurrentReport()->pages(), window_, &saved);
        // Released right after printing, whatever the result; each catch below releases the report
        // as well.
        session.ReleaseReport();
        // A non-empty saved path means the slip went to a file instead of a printer. Only then is
        // the user told the file's location.
        if (printed && !saved.isEmpty())
            context_.messages.information(
                QStringLiteral("There is no printer: the queue slip was saved to %1")
                    .arg(QDir::toNativeSeparators(saved)),
                QStringLiteral("Print Queue No."));
    } catch (const reports::ReportError& e) {
        session.ReleaseReport();
        context_.messages.exclamation(e.message(), QStringLiteral("Print Queue No."));
    } catch (const db::DbError& e) {
        session.ReleaseReport();
        // Database errors are reported under frmPatientQueue / PrintQueue, not under this form's
        // name.
        context_.messages.applicationError(e.message(), QStringLiteral("frmPatientQueue"),
                                           QStringLiteral("PrintQueue"), 3);
    }
}

void PatientPrintouts::printCard(const OutPatientVisit& visit) {
    // The card is keyed by the trimmed hospital number; the label below is keyed by the trimmed
    // admission number.
    showReport(cardTemplate, {visit.hospNum.trimmed()}, QStringLiteral("Patient Card"),
               QStringLiteral("PrintCard"));
}

void PatientPrintouts::printLabel(const OutPatientVisit& visit) {
    showReport(labelTemplate, {visit.idNum.trimmed()}, QStringLiteral("Patient Label"),
               QStringLiteral("PatientLabel"));
}

// Unlike the queue slip, the report is left to the viewer and no ReleaseReport is called. Report
// errors show with the caption as title; database errors are reported under frmSearchOPD with the
// given procedure name.
void PatientPrintouts::showReport(const QString& name, const QVariantList& values, const QString& caption,
                                  const QString& procedure) {
    auto& session = reports::ReportSession::of(context_);
    try {
        session.PrepareReport(session.templatePath(name), values);
        session.ShowReport(false, caption, false);
    } catch (const reports::ReportError& e) {
        context_.messages.exclamation(e.message(), caption);
    } catch (const db::DbError& e) {
        context_.messages.applicationError(e.message(), formName, procedure, 1);
    }
}

void PatientPrintouts::takePhoto(const OutPatientVisit& visit) {
    // The webcam module is looked up by name on each click. When it is absent, the user is asked
    // to register it and no photo is taken.
    auto* webcam = qobject_cast<components::clsOrvaleWebCam*>(context_.module(QStringLiteral("WebCam")));
    if (!webcam) {
        context_.messages.plain(QStringLiteral("Please Register Webcam Dll"));
        return;
    }
    // The module is set up on every call before TakePhoto. Its IdNumber gets the hospital number,
    // not the visit's admission number.
    webcam->SetOrvaleUser(context_.currentUser.get());
    webcam->SaveToDatabase = true;
    webcam->IdNumber = visit.hospNum;
    webcam->parentWindow = window_;
    try {
        webcam->TakePhoto();
    } catch (const db::DbError& e) {
        context_.messages.applicationError(e.message(), formName, QStringLiteral("PatientPhoto"), 1);
    }
}

} // namespace opd::registry
