/*
 * Component that opens the laboratory result window for the properties its caller set and routes
 * printing to an injected printer. Show_Results resolves the connection, loads the lines through
 * LabResultInquiry, builds the window and wires its print signal to printResults. printResults
 * passes the identifying numbers to the printer, or shows a message when none was set.
 */
#include "clsLabResultViewer.h"

#include "app/Messages.h"
#include "components/ComponentRegistry.h"
#include "db/DbError.h"
#include "frmLabResultViewer.h"

namespace opd::components {

const QString clsLabResultViewer::programIdentifier = QStringLiteral("labresultinquiry.labresultviewer");

clsLabResultViewer::clsLabResultViewer(app::Messages& messages, QObject* parent)
    : Component(programIdentifier, parent), messages_(messages) {}

void clsLabResultViewer::addTo(ComponentRegistry& registry, app::Messages& messages) {
    // messages is captured by reference, so it must outlive the registry's factory.
    registry.add(programIdentifier, [&messages] { return std::make_unique<clsLabResultViewer>(messages); });
}

QWidget* clsLabResultViewer::Show_Results(QWidget* parent) {
    // A sqlconnection set by the caller takes precedence over the component's own connection.
    db::Connection* c = sqlconnection ? sqlconnection : connection();
    if (!c)
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    LabViewerHeader header{PatientName.trimmed(), HospitalNumber.trimmed(),
                           IdNumber.trimmed(),    RoomNumber.trimmed(),
                           Age.trimmed(),         Sex.trimmed(),
                           CSNumber.trimmed(),    RequestNum.trimmed()};
    auto* window =
        new frmLabResultViewer(header, LabResultInquiry(*c).load(IdNumber, CSNumber, RequestNum), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window's Print button prints through the viewer (directPrint false); AutoPrint below
    // prints directly.
    QObject::connect(window, &frmLabResultViewer::printRequested, this, [this] { printResults(false); });
    window->show();
    window->raise();
    window->activateWindow(); // the keys go to the results, not to the window behind
    // hasResults keeps an empty slip from being printed automatically.
    if (AutoPrint && window->hasResults())
        printResults(true);
    return window;
}

void clsLabResultViewer::printResults(bool directPrint) {
    // Without a printer the user gets a message instead of an error.
    if (!printer_) {
        messages_.information(QStringLiteral("Printing is not available here."), QStringLiteral("Message"));
        return;
    }
    printer_(QStringLiteral("LaboratoryResult"),
             {IdNumber.trimmed(), CSNumber.trimmed(), RequestNum.trimmed()}, directPrint);
}

} // namespace opd::components
