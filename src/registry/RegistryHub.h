#pragma once

#include "PatientPanelCommands.h"

#include <functional>

namespace opd::registry {

// What the registry keeps for the whole run, beyond one opening of the out-patient list: the screens
// the patient panel opens (registered by the subsystems that own them) and the queue-slip flag.
struct RegistryHub {
    PatientPanelCommands commands;
    // "Auto Print Queue No.": the registration prints the queue slip itself. Ends with the program.
    bool autoPrintQueueNo = false;
    // Brings the out-patient list forward listing the active visits (opening it when it is closed);
    // set by the registry, called when a window the panel opened closes.
    std::function<void()> showActiveList;
};

} // namespace opd::registry
