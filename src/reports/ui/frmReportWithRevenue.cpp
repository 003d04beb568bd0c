/*
 * Collects a report period and one revenue choice, then hands them to the shared report runner.
 * The constructor refreshes the server date, defaults both date editors to that day, lays out the
 * controls and fills the revenue list. revenueIds_ grows in step with the list's items, so a list
 * index picks the matching ID. setReportType has to be called before OK, because cmdOK_Click finds
 * the catalogue entry by ReportType and returns without a word when there is none.
 */
#include "frmReportWithRevenue.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/ServerClock.h"
#include "db/DbError.h"
#include "reports/ReportChoices.h"
#include "reports/ReportDates.h"
#include "reports/ReportSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace opd::reports {

frmReportWithRevenue::frmReportWithRevenue(app::AppContext& context, ReportSession& session, QWidget* parent)
    : QDialog(parent), context_(context), launcher_(session, context) {
    setObjectName(QStringLiteral("frmReportWithRevenue"));
    setWindowTitle(QStringLiteral("Enter Report Date."));
    // The date is refreshed before it is read, so both period ends start on the server's current
    // day rather than the workstation's.
    app::RefreshServerDate(context.connection(), context.globals);
    const QDate today = context.globals.ServerDate.date();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral(" Report Period:"), this), 0, 0);
    for (int i = 0; i < 2; ++i) {
        dtpPeriod_[i] = reportDateEdit(this, i == 0 ? "dtpPeriod_0" : "dtpPeriod_1");
        dtpPeriod_[i]->setDate(today);
    }
    grid->addWidget(dtpPeriod_[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 0, 2);
    grid->addWidget(dtpPeriod_[1], 0, 3);
    auto* revenueLabel = new QLabel(QStringLiteral("Revenue:"), this);
    cboRevenue_ = new QComboBox(this);
    cboRevenue_->setObjectName(QStringLiteral("cboRevenue"));
    revenueLabel->setBuddy(cboRevenue_);
    grid->addWidget(revenueLabel, 1, 0);
    grid->addWidget(cboRevenue_, 1, 1, 1, 3);
    QHBoxLayout* buttons = okCancelButtons(*this, [this] { cmdOK_Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportTitleLabel(this));
    layout->addLayout(grid);
    layout->addLayout(buttons);
    loadRevenues();
}

void frmReportWithRevenue::loadRevenues() {
    // The blank first entry has an empty ID, which cmdOK_Click refuses, so the user must choose a
    // revenue on purpose.
    cboRevenue_->addItem(QStringLiteral(" "));
    revenueIds_ << QString();
    // The income reports read "*" as every department.
    cboRevenue_->addItem(QStringLiteral("(ALL DEPARTMENTS)"));
    revenueIds_ << QStringLiteral("*");
    db::Connection* connection = context_.connection();
    // Without a connection the list holds only the blank entry and the all-departments entry.
    if (connection) {
        try {
            for (const ReportChoices::Revenue& r : ReportChoices::opdRevenues(*connection)) {
                cboRevenue_->addItem(r.name);
                revenueIds_ << r.id;
            }
        } catch (const db::DbError& e) {
            // A failed read keeps every entry added before the error, with its ID, so the dialog
            // still opens and "(ALL DEPARTMENTS)" can still be chosen.
            context_.messages.applicationError(e.message(), QStringLiteral("frmReportWithRevenue"),
                                               QStringLiteral("Form_Load"), 4);
        }
    }
    cboRevenue_->setCurrentIndex(0);
}

void frmReportWithRevenue::setReportType(const QString& type) {
    ReportType = type;
    showReportTitle(*this, ReportDialog::WithRevenue, type);
}

void frmReportWithRevenue::cmdOK_Click() {
    ReportInputs inputs;
    inputs.start = dtpPeriod_[0]->date();
    inputs.end = dtpPeriod_[1]->date();
    // The period is checked against the server date held in the globals, the same date the editors
    // were set from.
    if (!ReportDates::isValidPeriod(inputs.start, inputs.end, context_.globals.ServerDate.date())) {
        context_.messages.plain(QStringLiteral("Invalid Report Period..."));
        return;
    }
    const int index = cboRevenue_->currentIndex();
    // QStringList::value gives an empty string for an index out of range, so -1 (an empty list)
    // and the blank entry are both refused here.
    if (index < 0 || revenueIds_.value(index).trimmed().isEmpty()) {
        context_.messages.information(QStringLiteral("Please select revenue"));
        return;
    }
    inputs.revenueId = revenueIds_.value(index);
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::WithRevenue, ReportType);
    // An unknown report type returns without a message, and the dialog stays open.
    if (!entry)
        return;
    // Database errors met while running the report are passed back through this callback and
    // reported under this form's name with code 1.
    runReport(*this, launcher_, *entry, inputs, [this](const QString& description) {
        context_.messages.applicationError(description, QStringLiteral("frmReportWithRevenue"),
                                           QStringLiteral("cmdOK_Click"), 1);
    });
}

} // namespace opd::reports
