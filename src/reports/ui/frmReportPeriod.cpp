/*
 * Asks for a start and end date, both starting on the freshly refreshed server date, and runs the
 * Period catalogue entry for ReportType. The boxes carry no date limits; all checking happens in
 * cmdOK_Click through ReportDates::isValidPeriod against the server date. setReportType must be
 * called first to fill in ReportType.
 */
#include "frmReportPeriod.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/ServerClock.h"
#include "reports/ReportDates.h"
#include "reports/ReportSession.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace opd::reports {

frmReportPeriod::frmReportPeriod(app::AppContext& context, ReportSession& session, QWidget* parent)
    : QDialog(parent), context_(context), launcher_(session, context) {
    setObjectName(QStringLiteral("frmReportPeriod"));
    setWindowTitle(QStringLiteral("Enter Report Date."));
    // The refreshed server date is both the starting value here and the ceiling for the check in
    // cmdOK_Click.
    app::RefreshServerDate(context.connection(), context.globals);
    const QDate today = context.globals.ServerDate.date();
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral(" Report Period:"), this));
    for (int i = 0; i < 2; ++i) {
        dtpPeriod_[i] = reportDateEdit(this, i == 0 ? "dtpPeriod_0" : "dtpPeriod_1");
        dtpPeriod_[i]->setDate(today);
        period->addWidget(dtpPeriod_[i]);
        if (i == 0)
            period->addWidget(new QLabel(QStringLiteral("to"), this));
    }
    QHBoxLayout* buttons = okCancelButtons(*this, [this] { cmdOK_Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportTitleLabel(this));
    layout->addLayout(period);
    layout->addLayout(buttons);
}

void frmReportPeriod::setReportType(const QString& type) {
    ReportType = type;
    showReportTitle(*this, ReportDialog::Period, type);
}

void frmReportPeriod::cmdOK_Click() {
    ReportInputs inputs;
    inputs.start = dtpPeriod_[0]->date();
    inputs.end = dtpPeriod_[1]->date();
    // The period is checked before the catalogue lookup, so a bad period is reported even for an
    // unknown report type.
    if (!ReportDates::isValidPeriod(inputs.start, inputs.end, context_.globals.ServerDate.date())) {
        context_.messages.plain(QStringLiteral("Invalid Report Period..."));
        return;
    }
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::Period, ReportType);
    // An unknown report type closes nothing and shows nothing.
    if (!entry)
        return;
    // Failures are logged as application errors naming this form and method.
    runReport(*this, launcher_, *entry, inputs, [this](const QString& description) {
        context_.messages.applicationError(description, QStringLiteral("frmReportPeriod"),
                                           QStringLiteral("cmdOK_Click"), 1);
    });
}

} // namespace opd::reports
