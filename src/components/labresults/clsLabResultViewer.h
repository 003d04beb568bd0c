#pragma once

#include "components/Component.h"

#include <QPointer>
#include <QVariantList>
#include <functional>

class QWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

class ComponentRegistry;

// The laboratory result viewer ("labresultinquiry.labresultviewer"). The caller sets the charge slip
// (CSNumber), optionally one request (RequestNum), the visit and the patient, then Show_Results opens
// a window with the results by section; with AutoPrint the results are printed as well.
class clsLabResultViewer : public Component {
    Q_OBJECT
  public:
    static const QString programIdentifier;

    // Prints a template with its parameter values; directPrint sends it to the printer without the
    // viewer. The program's report engine answers it.
    using Printer =
        std::function<void(const QString& templateName, const QVariantList& values, bool directPrint)>;

    explicit clsLabResultViewer(app::Messages& messages, QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry, app::Messages& messages);

    QString CSNumber;
    QString RequestNum;
    bool AutoPrint = false;
    db::Connection* sqlconnection = nullptr; // the connection given at start-up when not set
    QString HospitalNumber, IdNumber, RoomNumber, PatientName, Age, Sex, Status, UserId, StationID;

    void setPrinter(Printer printer) { printer_ = std::move(printer); }

    // Opens the results window (over parent) and, with AutoPrint and results to print, prints them.
    // Returns the window, which deletes itself when closed.
    QWidget* Show_Results(QWidget* parent = nullptr);
    // The printout of the results the properties name: template "LaboratoryResult", values IDNum,
    // CSNumber, RequestNum.
    void printResults(bool directPrint);

  private:
    app::Messages& messages_;
    Printer printer_;
};

} // namespace opd::components
