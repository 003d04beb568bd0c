#pragma once

namespace opd::app {
struct AppContext;
}

namespace opd::mainwindow {
class frmMain;
}

namespace opd::admin {

// Puts the settings windows into the main window's File menu: "User Settings", "User Updates",
// "Module Settings" and "Required Entry Settings", each open only to users with the settings right.
void installAdministration(mainwindow::frmMain& main, app::AppContext& context);

} // namespace opd::admin
