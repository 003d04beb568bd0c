#pragma once

#include "reports/ReportCatalogue.h"

class QWidget;

namespace opd::app {
struct AppContext;
}

namespace opd::mainwindow {
class frmMain;
}

namespace opd::reports {

class ReportSession;
struct ViewerRequest;

// Gives the context's report session the report viewer, and wires the main window's report menus
// whose templates are present; the others stay disabled until their templates exist.
void installReports(mainwindow::frmMain& main, app::AppContext& context);

// Shows a prepared report in a new modal viewer window (or prints it at once).
void showInViewer(const ViewerRequest& request, ReportSession& session, app::AppContext& context,
                  QWidget* parent);

// What a report menu does: raise the export offer when the entry asks for it, then open the entry's
// dialog with its report type (or, without a dialog, prepare and show the report at once).
void openReportEntry(const CatalogueEntry& entry, ReportSession& session, app::AppContext& context,
                     QWidget* parent);

} // namespace opd::reports
