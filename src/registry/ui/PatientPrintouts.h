#pragma once

#include "registry/OutPatientVisit.h"

#include <QString>
#include <functional>

class QWidget;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {
struct PageDocument;
}

namespace opd::registry {

struct RegistryHub;

// What the patient panel prints for a visit, and its photo: the queue slip on the receipt printer,
// the patient's card and the admission label through the report viewer, and the webcam.
class PatientPrintouts {
  public:
    PatientPrintouts(app::AppContext& context, QWidget* window);

    // Registers "Print Card", " Patient Label", "&Photo" and "Print Queue No." on the hub.
    static void install(RegistryHub& hub, app::AppContext& context, QWidget* window);

    // Takes the visit's queue number (the one it has, or the next of the day) and prints its slip.
    void printQueueSlip(const OutPatientVisit& visit);
    void printCard(const OutPatientVisit& visit);
    void printLabel(const OutPatientVisit& visit);
    void takePhoto(const OutPatientVisit& visit);

    // How a slip reaches paper: the first printer named like a receipt printer, else the default
    // one (without any printer, a PDF file the user names); tests print to a file of their own.
    using SlipPrinter = std::function<bool(const reports::PageDocument&, QWidget*, QString* savedFile)>;
    SlipPrinter printSlip;

    static inline const QString queueSlipTemplate = QStringLiteral("PatientQueue");
    static inline const QString cardTemplate = QStringLiteral("PatientCard");
    static inline const QString labelTemplate = QStringLiteral("PatientLabel");

  private:
    void showReport(const QString& name, const QVariantList& values, const QString& caption,
                    const QString& procedure);

    app::AppContext& context_;
    QWidget* window_;
};

} // namespace opd::registry
