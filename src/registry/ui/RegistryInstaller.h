#pragma once

namespace opd::app {
struct AppContext;
}

namespace opd::mainwindow {
class frmMain;
}

namespace opd::registry {

struct RegistryHub;

// Puts the out-patient list into the main window ("&Patient List", F2, and the main window's loading).
// The returned hub lives as long as the main window; the subsystems that own the screens of the
// patient panel register them on it.
RegistryHub& installRegistry(mainwindow::frmMain& main, app::AppContext& context);

} // namespace opd::registry
