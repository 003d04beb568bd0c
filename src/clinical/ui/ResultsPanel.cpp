/*
 * Shows a visit's results as one ResultsTab per entry of resultDescriptions(), followed by a
 * hidden Neurology placeholder. Tabs load lazily: loaded_ runs parallel to tabs_, setVisit clears
 * every flag, and showEvent and tab switches call loadCurrent, which queries only the current tab,
 * and only once per visit. Refresh, print, lab-viewer and graph requests from the tabs come back
 * here, and the results are handed as ReportRequest values to the reporter set by setReporter.
 * With no reporter, nothing is printed. Each action runs through run(), which wraps it in
 * app::runAction under the form name below.
 */
#include "ResultsPanel.h"

#include "ResultsTab.h"
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "clinical/ResultViews.h"
#include "clinical/clsLaboratoryTabular.h"
#include "components/labresults/clsLabResultViewer.h"
#include "db/DbError.h"

#include <QLabel>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

const QString formName = QStringLiteral("frmFinal");

// Throws DbError instead of returning null, so callers inside run() can use the connection without
// checking it.
db::Connection& connectionOf(app::AppContext& context) {
    db::Connection* c = context.connection();
    if (!c)
        throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
    return *c;
}

} // namespace

ResultsPanel::ResultsPanel(app::AppContext& context, QWidget* parent)
    : QTabWidget(parent), context_(context) {
    setObjectName(QStringLiteral("tabSSTab2"));
    // load() and tab() index tabs_ by the department's integer value, while loadCurrent indexes it
    // by tab position. This only works when resultDescriptions() lists the departments in enum
    // order, starting from zero.
    for (const ResultDescription& d : resultDescriptions()) {
        auto* tab = new ResultsTab(d, this);
        const ResultDepartment department = d.department;
        // The department is captured by value, so each tab's Refresh reloads its own department,
        // whichever tab is current.
        connect(tab, &ResultsTab::refreshRequested, this, [this, department] { load(department); });
        connect(tab, &ResultsTab::exitRequested, this, &ResultsPanel::exitRequested);
        connect(tab, &ResultsTab::printRequested, this,
                [this, department](const QStringList& row) { print(department, row); });
        connect(tab, &ResultsTab::labViewRequested, this, &ResultsPanel::viewLab);
        connect(tab, &ResultsTab::graphRequested, this, &ResultsPanel::graph);
        // The name lookup fetches the connection at call time; with no connection, every doctor's
        // name comes back empty.
        tab->setDoctorNames([this](const QString& code) {
            db::Connection* c = context_.connection();
            return c ? ResultViews(*c).doctorName(code) : QString();
        });
        addTab(tab, d.caption);
        tabs_ << tab;
        loaded_ << false;
    }
    // The neurology results are not returned to the out-patient station.
    auto* neurology = new QLabel(QStringLiteral("Neurology results are not returned to this station."), this);
    // The placeholder is added after all ResultsTabs, so tab positions 0 to n-1 still match tabs_.
    // Its own index is past the end of tabs_, so loadCurrent skips it.
    addTab(neurology, QStringLiteral("Neurology"));
    setTabVisible(count() - 1, false);
    connect(this, &QTabWidget::currentChanged, this, [this] { loadCurrent(); });
}

bool ResultsPanel::run(const QString& procedure, const std::function<void()>& action) {
    return app::runAction(context_.messages, formName, procedure, action);
}

void ResultsPanel::setVisit(const ClinicalVisit& visit) {
    visit_ = visit;
    // Only the current tab reloads now, and only if the panel is visible; the others reload when
    // they are next selected.
    for (bool& flag : loaded_)
        flag = false;
    if (isVisible())
        loadCurrent();
}

void ResultsPanel::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    loadCurrent();
}

void ResultsPanel::loadCurrent() {
    const int index = currentIndex();
    // Nothing loads for no current tab, the Neurology tab, a tab already loaded, an empty visit or
    // a hidden panel.
    if (index < 0 || index >= tabs_.size() || loaded_[index] || visit_.idNum.isEmpty() || !isVisible())
        return;
    load(tabs_[index]->description().department);
}

void ResultsPanel::load(ResultDepartment department) {
    const int index = int(department);
    // The flag is set before the query, so a failing query is not retried on every tab switch.
    // Refresh calls load() directly, bypassing the flag.
    loaded_[index] = true;
    ResultsTab* tab = tabs_[index];
    run(QStringLiteral("LoadResults"), [&] {
        db::Connection& c = connectionOf(context_);
        tab->showRows(ResultViews(c).list(department, visit_.idNum));
        // Laboratory also fills the tab's tabular grid, then lets the tab decide whether its
        // tabular button can be used.
        if (department == ResultDepartment::Laboratory) {
            clsLaboratoryTabular tabular;
            tabular.AdmissionNumber = visit_.idNum;
            tabular.Load_Results(c, *tab->tabularGrid());
            tab->tabularLoaded();
        }
    });
}

void ResultsPanel::print(ResultDepartment department, const QStringList& row) {
    run(QStringLiteral("PrintResult"), [&] {
        if (!reporter_)
            return;
        // Echocardiography reports are built from the list row itself, with no query; if
        // echoReport gives nothing, nothing prints.
        if (department == ResultDepartment::Heart) {
            if (const auto report = ResultViews::echoReport(row, visit_, context_.globals))
                reporter_(*report);
            return;
        }
        // The other printing departments look the result up by the row's first cell and print only
        // when the inquiry finds it.
        const auto inquiry = ResultViews(connectionOf(context_)).inquiry(department, row.value(0));
        if (inquiry)
            reporter_(ResultViews::imagingReport(department, *inquiry, context_.globals, visit_.idNum));
    });
}

void ResultsPanel::viewLab(int index, const QString& reference, const QString& requestNum) {
    run(QStringLiteral("cmdLabView_Click"), [&] {
        auto* viewer =
            qobject_cast<components::clsLabResultViewer*>(context_.module(QStringLiteral("LabResultViewer")));
        if (!viewer) {
            context_.messages.information(QStringLiteral("The laboratory result viewer is not available."),
                                          QStringLiteral("Message"));
            return;
        }
        viewer->CSNumber = reference;
        // Button 0 (per exam) passes the request number and turns on AutoPrint; button 1 (per
        // charge slip) passes neither.
        viewer->RequestNum = index == 0 ? requestNum.trimmed() : QString();
        viewer->AutoPrint = index == 0;
        viewer->sqlconnection = &connectionOf(context_);
        viewer->HospitalNumber = visit_.hospNum.trimmed();
        viewer->IdNumber = visit_.idNum.trimmed();
        viewer->RoomNumber = visit_.room.trimmed();
        viewer->PatientName = visit_.patientName;
        viewer->Age = visit_.age;
        viewer->Sex = visit_.sex;
        viewer->Status = QString();
        viewer->UserId = context_.globals.EmployeeCode;
        viewer->StationID = QStringLiteral("ER");
        // The request's printout opens in the report viewer, as the other results do, and the nurse
        // prints it from there: printing at once would, on a desk without a printer, ask for a PDF
        // file that nobody wanted.
        viewer->setPrinter([this](const QString& name, const QVariantList& values, bool) {
            if (reporter_)
                reporter_(ReportRequest{name, values, QStringLiteral("Laboratory Results"), false, false});
        });
        viewer->Show_Results(window());
    });
}

void ResultsPanel::graph(const QString& labExamId) {
    if (context_.messages.question(QStringLiteral("View Graph?"), QStringLiteral("Message")) !=
        app::Messages::Answer::Yes)
        return;
    run(QStringLiteral("mshflexLabTabular_Click"), [&] {
        if (reporter_)
            reporter_(ResultViews::labGraph(visit_.idNum, labExamId));
    });
}

} // namespace opd::clinical
