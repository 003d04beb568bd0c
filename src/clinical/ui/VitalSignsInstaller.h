#pragma once

namespace opd::app {
struct AppContext;
}

namespace opd::mainwindow {
class frmMain;
}

namespace opd::registry {
struct RegistryHub;
}

namespace opd::clinical {

// The patient panel's "Vital Signs" (the visit's readings, height and weight; the out-patient list's
// colouring follows every change) and "Patient Problem" (the patient's problem list). One window per
// visit or patient: opened again, it comes to the front.
void installVitalSigns(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub);

} // namespace opd::clinical
