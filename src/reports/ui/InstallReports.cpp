/*
 * Connects the report catalogue to the main window. installReports hands the session a viewer
 * callback (showInViewer) and wires each catalogue entry that has a menu and an installed template
 * to openReportEntry. openReportEntry runs the parameter dialog of the entry's kind; for an entry
 * without a dialog it prepares and shows the report itself. The lambdas capture the session, the
 * context and the catalogue entry by reference, so all of them must outlive the main window's
 * menus.
 */
#include "InstallReports.h"

#include "WaitCursor.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/DbError.h"
#include "frmCensusReport.h"
#include "frmIndexReport.h"
#include "frmReportDateold.h"
#include "frmReportMonth.h"
#include "frmReportPeriod.h"
#include "frmReportViewer.h"
#include "frmReportWithRevenue.h"
#include "main/frmMain.h"
#include "reports/ReportError.h"
#include "reports/ReportLauncher.h"
#include "reports/ReportSession.h"

namespace opd::reports {

// The viewer is a local modal window. When Form_Load fails or the request is a direct print, it is
// never shown and the session's report is released here. Otherwise it opens maximised and is
// destroyed when exec returns.
void showInViewer(const ViewerRequest& request, ReportSession& session, app::AppContext& context,
                  QWidget* parent) {
    frmReportViewer viewer(session, context.messages, parent);
    viewer.setWindowTitle(request.caption);
    viewer.ShowGroupTree = request.showGroupTree;
    viewer.DirectPrint = request.directPrint;
    viewer.ExportReportCaption = request.exportReportCaption;
    if (!viewer.Form_Load() || request.directPrint) {
        session.ReleaseReport();
        return;
    }
    viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    viewer.exec();
}

void openReportEntry(const CatalogueEntry& entry, ReportSession& session, app::AppContext& context,
                     QWidget* parent) {
    // The export offer is raised before any dialog opens, so it applies to the report that the
    // dialog goes on to prepare.
    if (entry.exportOffer)
        session.raiseExportOffer();
    switch (entry.dialog) {
    case ReportDialog::Date: {
        frmReportDateold dialog(context, session, parent);
        dialog.setReportType(entry.reportType);
        dialog.exec();
        break;
    }
    case ReportDialog::Period: {
        frmReportPeriod dialog(context, session, parent);
        dialog.setReportType(entry.reportType);
        dialog.exec();
        break;
    }
    case ReportDialog::Month: {
        frmReportMonth dialog(context, session, parent);
        dialog.setReportType(entry.reportType);
        dialog.exec();
        break;
    }
    case ReportDialog::WithRevenue: {
        frmReportWithRevenue dialog(context, session, parent);
        dialog.setReportType(entry.reportType);
        dialog.exec();
        break;
    }
    case ReportDialog::Census: {
        frmCensusReport dialog(context, session, parent);
        dialog.exec();
        break;
    }
    case ReportDialog::Index: {
        // Any report type other than "Physician" or "Service", empty included, opens the Disease
        // index.
        const IndexKind kind = entry.reportType == QLatin1String("Physician") ? IndexKind::Physician
                               : entry.reportType == QLatin1String("Service") ? IndexKind::Service
                                                                              : IndexKind::Disease;
        frmIndexReport dialog(kind, context, session, frmIndexReport::standardLookup(kind, context), parent);
        dialog.exec();
        break;
    }
    case ReportDialog::None: {
        // Without a dialog there are no parameters, so the report is prepared with empty inputs.
        ReportLauncher launcher(session, context);
        QString failure;
        {
            // The hourglass is scoped to preparation only, so the pointer is normal again before
            // an error message or the viewer appears.
            WaitCursor wait;
            try {
                launcher.prepare(entry, {});
            } catch (const ReportError& e) {
                failure = e.message();
            } catch (const db::DbError& e) {
                failure = e.message();
            }
        }
        if (!failure.isEmpty()) {
            // Every entry without a dialog reports under these same form and procedure names, with
            // 1 for a failed preparation and 3 for a failed show.
            context.messages.applicationError(failure, QStringLiteral("frmMain"),
                                              QStringLiteral("mnuActiveDoctors_Click"), 1);
            return;
        }
        try {
            launcher.show(entry);
        } catch (const ReportError& e) {
            context.messages.applicationError(e.message(), QStringLiteral("frmMain"),
                                              QStringLiteral("mnuActiveDoctors_Click"), 3);
        }
        break;
    }
    }
}

void installReports(mainwindow::frmMain& main, app::AppContext& context) {
    ReportSession& session = ReportSession::of(context);
    mainwindow::frmMain* window = &main;
    // The window is captured as a pointer and the session and context by reference; each viewer
    // request opens over the main window.
    session.setViewer([&session, &context, window](const ViewerRequest& request) {
        showInViewer(request, session, context, window);
    });
    for (const CatalogueEntry& entry : ReportCatalogue::entries()) {
        // A report whose template is not installed keeps its menu entry disabled rather than opening a
        // dialog that can only fail; should a template go missing after start-up, preparing the report
        // names the file and the program goes on.
        if (entry.menu.isEmpty() || !session.templateExists(entry.templateName))
            continue;
        // Entries skipped above never get a handler, which leaves their menu items disabled.
        main.wire(entry.menu,
                  [&entry, &session, &context, window] { openReportEntry(entry, session, context, window); });
    }
}

} // namespace opd::reports
