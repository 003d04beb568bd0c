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

// Opens "Clinical Procedures" from the patient panel's "Transactions": one window per visit (the same
// visit opened again comes to the front), with the charge entry, the discharge order and the report
// viewer it opens.
void installClinical(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub);

} // namespace opd::clinical
