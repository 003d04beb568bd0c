/*
 * Holds the patient panel's fixed command list and the screens that other code registers for each
 * command, keyed by the command's integer value. It decides from the user's rights whether a
 * command is shown and enabled. A command is enabled only when the right allows it and an opener
 * is registered. Discharge and new registration follow the same rule through their own callbacks.
 */
#include "PatientPanelCommands.h"

#include "main/clsUserSetting.h"

namespace opd::registry {

// Built once on the first call and kept for the program's life. The captions are used exactly as
// written, with ampersands and stray blanks included.
const std::vector<PatientPanelCommands::Command>& PatientPanelCommands::all() {
    static const QString insurance = QStringLiteral("HMO/Insurance");
    static const QString cash = QStringLiteral("Cash");
    static const QString print = QStringLiteral("Print");
    static const std::vector<Command> commands = {
        {PanelCommand::Transactions, QStringLiteral("Transactions"), insurance},
        {PanelCommand::EditRegistration, QStringLiteral("&Edit Registration"), insurance},
        {PanelCommand::ResultEntry, QStringLiteral(" Result Entry"), insurance},
        {PanelCommand::VitalSigns, QStringLiteral("Vital Signs"), insurance},
        {PanelCommand::RegistrationHistory, QStringLiteral("Registration History"), insurance},
        {PanelCommand::Photo, QStringLiteral("&Photo"), insurance},
        {PanelCommand::CF4Entries, QStringLiteral("CF4 Entries"), insurance},
        {PanelCommand::PatientProblem, QStringLiteral("Patient Problem"), insurance},
        {PanelCommand::AssessmentEntry, QStringLiteral("Assessment Entry"), cash},
        {PanelCommand::ViewPreviousCharges, QStringLiteral("View Previous  Charges "), cash},
        {PanelCommand::AssessmentStatus, QStringLiteral("Assessment Status"), cash},
        {PanelCommand::DataSheet, QStringLiteral(" Data Sheet"), print},
        {PanelCommand::MedicalCertificate, QStringLiteral(" Medical Certificate"), print},
        {PanelCommand::PrintCard, QStringLiteral("Print Card"), print},
        {PanelCommand::PatientLabel, QStringLiteral(" Patient Label"), print},
        {PanelCommand::PrintQueueNo, QStringLiteral("Print Queue No."), print},
    };
    return commands;
}

// An empty opener unregisters the command, so hasOpener and enabled turn false. A second
// registration replaces the first.
void PatientPanelCommands::setOpener(PanelCommand command, Opener open) {
    if (open)
        openers_.insert(int(command), std::move(open));
    else
        openers_.remove(int(command));
}

// Calls nothing and returns false when the command has no opener. Rights are not checked here;
// enabled is the method that combines them with registration.
bool PatientPanelCommands::open(PanelCommand command, const OutPatientVisit& visit) const {
    const auto it = openers_.constFind(int(command));
    if (it == openers_.constEnd())
        return false;
    (*it)(visit);
    return true;
}

// Does nothing when no discharge screen is registered.
void PatientPanelCommands::openDischarge(const OutPatientVisit& visit) const {
    if (discharge_)
        discharge_(visit);
}

void PatientPanelCommands::openNewRegistration() const {
    if (newRegistration_)
        newRegistration_();
}

// Each command maps to one field of the user's settings, and Patient Problem needs no right. The
// closing false is reached only for a value outside the enum, such as one cast from an unlisted
// index like 6.
bool PatientPanelCommands::allowed(PanelCommand command, const mainwindow::clsUserSetting& rights) {
    switch (command) {
    case PanelCommand::Transactions:
        return rights.AllowTransaction;
    case PanelCommand::EditRegistration:
        return rights.EditRegistration;
    case PanelCommand::ResultEntry:
        return rights.ResultEntry;
    case PanelCommand::DataSheet:
        return rights.DataSheet;
    case PanelCommand::MedicalCertificate:
        return rights.Certificate;
    case PanelCommand::PrintCard:
        return rights.PrintCard;
    case PanelCommand::PatientLabel:
        return rights.PatientLabel;
    case PanelCommand::AssessmentEntry:
        return rights.AssesstmentEntry;
    case PanelCommand::ViewPreviousCharges:
        return rights.ViewPreviousCharges;
    case PanelCommand::AssessmentStatus:
        return rights.AssesstmentStatus;
    case PanelCommand::Photo:
        return rights.PatientPhoto;
    case PanelCommand::PrintQueueNo:
        return rights.QueNumber;
    case PanelCommand::RegistrationHistory:
        return rights.PreviousConsultation;
    case PanelCommand::VitalSigns:
        return rights.VitalSigns;
    case PanelCommand::CF4Entries:
        return rights.AllowCF4Entries;
    case PanelCommand::PatientProblem:
        return true;
    }
    return false;
}

// Every command but CF4 Entries is visible. CF4 Entries shows only to users with AllowCF4Entries,
// the same right that allowed requires for it.
bool PatientPanelCommands::visible(PanelCommand command, const mainwindow::clsUserSetting& rights) {
    return command != PanelCommand::CF4Entries || rights.AllowCF4Entries;
}

// Needs both the user's right and a registered discharge screen.
bool PatientPanelCommands::dischargeEnabled(const mainwindow::clsUserSetting& rights) const {
    return rights.DischargeRegistration && hasDischarge();
}

bool PatientPanelCommands::newRegistrationEnabled(const mainwindow::clsUserSetting& rights) const {
    return rights.NewRegistration && hasNewRegistration();
}

} // namespace opd::registry
