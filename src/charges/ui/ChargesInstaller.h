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

namespace opd::charges {

// The charges screens that open from outside a charge window: "View Previous  Charges " on the patient
// panel (the picked patient's previous charges) and the main window's "Receivable Charges" (the visit
// picked in the out-patient list).
void installCharges(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub);

} // namespace opd::charges
