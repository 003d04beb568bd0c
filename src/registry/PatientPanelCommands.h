#pragma once

#include "OutPatientVisit.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace opd::mainwindow {
class clsUserSetting;
}

namespace opd::registry {

// The commands of the out-patient list's patient panel, by their index in the command array.
enum class PanelCommand {
    Transactions = 1,
    EditRegistration = 2,
    ResultEntry = 3,
    DataSheet = 4,
    MedicalCertificate = 5,
    PrintCard = 7,
    PatientLabel = 8,
    AssessmentEntry = 9,
    ViewPreviousCharges = 11,
    AssessmentStatus = 12,
    Photo = 13,
    PrintQueueNo = 14,
    RegistrationHistory = 15,
    VitalSigns = 16,
    CF4Entries = 18,
    PatientProblem = 19,
};

// What each command opens for the picked visit, and whether the user may use it. A command opens
// what the subsystem that owns its screen registered here; one without a screen yet stays disabled.
class PatientPanelCommands {
  public:
    using Opener = std::function<void(const OutPatientVisit&)>;

    struct Command {
        PanelCommand id;
        QString caption;
        QString group; // "HMO/Insurance", "Cash" or "Print"
    };
    // In the order the panel shows them.
    static const std::vector<Command>& all();

    void setOpener(PanelCommand command, Opener open);
    bool hasOpener(PanelCommand command) const { return openers_.contains(int(command)); }
    // Opens the command's screen for the visit; false when nothing is registered.
    bool open(PanelCommand command, const OutPatientVisit& visit) const;

    // The discharge of the picked visit ("&Discharge") and a new registration ("&New Registration").
    void setDischarge(Opener open) { discharge_ = std::move(open); }
    bool hasDischarge() const { return bool(discharge_); }
    void openDischarge(const OutPatientVisit& visit) const;
    void setNewRegistration(std::function<void()> open) { newRegistration_ = std::move(open); }
    bool hasNewRegistration() const { return bool(newRegistration_); }
    void openNewRegistration() const;

    // The user's right to a command (the claim-form entries also need their site switch, which the
    // right already carries).
    static bool allowed(PanelCommand command, const mainwindow::clsUserSetting& rights);
    // Only the claim-form command is hidden, from users without it.
    static bool visible(PanelCommand command, const mainwindow::clsUserSetting& rights);
    bool enabled(PanelCommand command, const mainwindow::clsUserSetting& rights) const {
        return allowed(command, rights) && hasOpener(command);
    }
    bool dischargeEnabled(const mainwindow::clsUserSetting& rights) const;
    bool newRegistrationEnabled(const mainwindow::clsUserSetting& rights) const;

  private:
    QHash<int, Opener> openers_;
    Opener discharge_;
    std::function<void()> newRegistration_;
};

} // namespace opd::registry
