/*
 * Keeps the report being prepared and drives it from template to viewer. of() creates one session
 * per AppContext and registers it as a module. PrepareReport reads the template, fills in the
 * header information, logo and parameters, and may offer an XLSX export. PrepareSubreport and
 * ShowReport act on that current report, so they throw until a report has been made current.
 */
#include "ReportSession.h"

#include "ReportError.h"
#include "TemplateReader.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace opd::reports {

const QString ReportSession::role = QStringLiteral("reports");

// Reuses the session registered under the role, or creates one. The context's module table holds
// the shared pointer, which keeps the returned reference alive.
ReportSession& ReportSession::of(app::AppContext& context) {
    if (auto* session = qobject_cast<ReportSession*>(context.module(role)))
        return *session;
    auto made = std::make_shared<ReportSession>(context);
    context.modules.insert(role, made);
    return *made;
}

ReportSession::ReportSession(app::AppContext& context)
    : Component(QStringLiteral("OPDReports.clsReportSession")), context_(context),
      reportsFolder_(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports")),
      exportFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
      today_([] { return QDate::currentDate(); }) {
    // Falls back to the home folder when there is no documents folder or it is not a directory.
    if (exportFolder_.isEmpty() || !QFileInfo(exportFolder_).isDir())
        exportFolder_ = QDir::homePath();
}

QString ReportSession::templatePath(const QString& name) const {
    QString base = name;
    // Backslashes become slashes so QFileInfo splits Windows-style paths on any platform.
    // completeBaseName then drops the folders and the last suffix, so "Reports\OPDCensus.rpt"
    // becomes OPDCensus.xml in the reports folder.
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = QFileInfo(base).completeBaseName();
    return QDir(reportsFolder_).filePath(base + QStringLiteral(".xml"));
}

bool ReportSession::templateExists(const QString& name) const {
    return QFileInfo::exists(templatePath(name));
}

QString ReportSession::exportFileName(const QDate& date) {
    // The name is a leading space, then month, day and four-digit year with no separators, then
    // ".xlsx".
    return QLatin1Char(' ') + date.toString(QStringLiteral("MMddyyyy")) + QStringLiteral(".xlsx");
}

void ReportSession::PrepareReport(const QString& templatePath, const QVariantList& parameters,
                                  const QVariantMap& parametersByName, const QString& caption) {
    // The offer applies to the next report only, whatever becomes of it.
    struct ClearOffer {
        bool& offer;
        // Runs on every exit, including a thrown error, so a failed preparation also clears the
        // offer.
        ~ClearOffer() { offer = false; }
    } clearOffer{exportOffer_};

    db::Connection* connection = context_.connection();
    if (!connection)
        throw ReportError(QStringLiteral("There is no database connection for the report."));
    auto report = std::make_shared<Report>(TemplateReader::read(templatePath), *connection);
    // The report becomes current before the later steps run, so an error after this point still
    // leaves it as the report ShowReport uses.
    current_ = report;

    report->setInformation(QStringLiteral("HospitalName"), context_.globals.HospitalName);
    report->setInformation(QStringLiteral("HospitalAddress"), context_.globals.HospitalAddress);
    report->setInformation(QStringLiteral("PrintDate"), QDateTime::currentDateTime());
    report->setInformation(QStringLiteral("PrintedBy"),
                           context_.currentUser ? context_.currentUser->EmployeeName : QString());
    // The current user's logo takes precedence; otherwise logo.png in the reports folder is used
    // if it exists.
    if (context_.currentUser && !context_.currentUser->logo.isNull())
        report->setLogo(context_.currentUser->logo);
    else if (const QString logo = QDir(reportsFolder_).filePath(QStringLiteral("logo.png"));
             QFileInfo::exists(logo))
        report->setLogo(QImage(logo));

    // Positional values go first and named ones after, so a field given both ways keeps the named
    // value.
    if (!parameters.isEmpty())
        report->assignByPosition(parameters);
    for (auto it = parametersByName.constBegin(); it != parametersByName.constEnd(); ++it)
        report->assignByName(it.key(), it.value());
    // The caption is passed only to a template that declares a ReportCaption field.
    if (!caption.isEmpty())
        for (const ParameterField& field : report->definition().parameters)
            if (field.name == QLatin1String("ReportCaption"))
                report->assignByName(field.name, caption);

    if (context_.settings.IsAllowOPDExportReport && exportOffer_)
        offerExport(*report);
}

void ReportSession::offerExport(Report& report) {
    app::Messages& messages = context_.messages;
    if (!messages.confirm(QStringLiteral("Do you wish to export the report?"),
                          QStringLiteral("Export Report to Disk")))
        return;
    const QString file = QDir(exportFolder_).filePath(exportFileName(today_()));
    try {
        // Exporting builds the worksheet, which reads the report's rows, so database errors can
        // arise here as well as write errors.
        report.exportXlsx(file);
    } catch (const ReportError& e) {
        // The report stays prepared for the viewer.
        messages.exclamation(e.message(), QStringLiteral("Export Report to Disk"));
        return;
    } catch (const db::DbError& e) {
        messages.exclamation(e.message(), QStringLiteral("Export Report to Disk"));
        return;
    }
    messages.information(QStringLiteral("Report was successfully exported to ") +
                             QDir::toNativeSeparators(file),
                         QStringLiteral("Information"));
}

void ReportSession::PrepareSubreport(const QString& name, const QVariantList& parameters) {
    if (!current_)
        throw ReportError(QStringLiteral("There is no report to prepare the sub-report %1 of.").arg(name));
    current_->assignSubreport(name, parameters);
}

void ReportSession::ShowReport(bool showGroupTree, const QString& caption, bool directPrint) {
    if (!current_)
        throw ReportError(QStringLiteral("There is no prepared report to show."));
    // The viewer is a callback installed from outside, and it receives the current report.
    if (!viewer_)
        throw ReportError(QStringLiteral("There is no report viewer in this program."));
    viewer_(ViewerRequest{current_, showGroupTree, caption, directPrint, caption});
}

} // namespace opd::reports
