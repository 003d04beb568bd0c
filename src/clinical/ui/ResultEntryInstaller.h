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

// The patient panel's " Result Entry" opens the result entry of the picked visit in the main window.
void installResultEntry(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub);

} // namespace opd::clinical
