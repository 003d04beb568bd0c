#pragma once

#include "ClaimForm.h"
#include "components/Component.h"

class QWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

class ComponentRegistry;

// The claim-form module ("CF4 Entries"): the clinical record of a visit kept for the insurer. The caller
// sets IdNum (and the station and employee) before showEntry or ValidateRequirements.
class Cf4Entry : public Component {
    Q_OBJECT
  public:
    static const QString programIdentifier; // "CF4.Cf4Entry"

    explicit Cf4Entry(app::Messages& messages, QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry, app::Messages& messages);

    QString IdNum;
    QString StationID;
    QString Title = QStringLiteral("CF4 Entries");
    QString EmployeeCode;

    // Shows the entry for the visit, modal; true when it was saved.
    bool showEntry(QWidget* parent = nullptr);
    // True when the visit's claim form is complete; otherwise tells the user what is missing.
    bool ValidateRequirements();

  private:
    app::Messages& messages_;
};

} // namespace opd::components
