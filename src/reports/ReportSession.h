#pragma once

#include "Report.h"
#include "components/Component.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

// What ShowReport hands to the report viewer.
struct ViewerRequest {
    std::shared_ptr<Report> report;
    bool showGroupTree = false;
    QString caption;
    bool directPrint = false;
    QString exportReportCaption; // the file name the viewer proposes for an export
};

// The report operations every screen prints through: prepare a report from its template, prepare a
// sub-report of it, show it in the viewer. Holds the current report and the export offer of the
// main window's report menus. One per program run, kept with the application context.
//
// Reports read through the application's own connection: there is no second log-on, and no
// password is handed to a template.
class ReportSession : public components::Component {
    Q_OBJECT
  public:
    static const QString role;
    // The session of the context, made on first use.
    static ReportSession& of(app::AppContext& context);

    explicit ReportSession(app::AppContext& context);

    // Templates lie in "Reports" beside the program.
    QString reportsFolder() const { return reportsFolder_; }
    void setReportsFolder(const QString& folder) { reportsFolder_ = folder; }
    // A template's full path from its name: "DataSheet", "Reports\DataSheet.rpt" and
    // "\Reports\DataSheet.rpt" all name DataSheet.xml in the templates' folder.
    QString templatePath(const QString& name) const;
    bool templateExists(const QString& name) const;

    // Where the export of the export offer goes (a folder the user can write to).
    QString exportFolder() const { return exportFolder_; }
    void setExportFolder(const QString& folder) { exportFolder_ = folder; }
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // " MMddyyyy.xlsx": a blank, the date and the extension.
    static QString exportFileName(const QDate& date);

    // `caption` is the caption the report will be shown under: a template that declares a parameter
    // ReportCaption receives it, so that two menu entries sharing one template can differ in content.
    void PrepareReport(const QString& templatePath, const QVariantList& parameters,
                       const QVariantMap& parametersByName = {}, const QString& caption = {});
    void PrepareSubreport(const QString& name, const QVariantList& parameters);
    void ShowReport(bool showGroupTree, const QString& caption, bool directPrint);
    std::shared_ptr<Report> CurrentReport() const { return current_; }
    // The viewer lets the report go when it closes.
    void ReleaseReport() { current_.reset(); }

    void raiseExportOffer() { exportOffer_ = true; }
    bool exportOffered() const { return exportOffer_; }

    using Viewer = std::function<void(const ViewerRequest&)>;
    void setViewer(Viewer viewer) { viewer_ = std::move(viewer); }

  private:
    void offerExport(Report& report);

    app::AppContext& context_;
    QString reportsFolder_;
    QString exportFolder_;
    std::function<QDate()> today_;
    std::shared_ptr<Report> current_;
    bool exportOffer_ = false;
    Viewer viewer_;
};

} // namespace opd::reports
