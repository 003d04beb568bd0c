/*
 * Lets the user pick a month no later than today and runs the Month catalogue entry for ReportType
 * over that month's first and last day. setReportType sets the caption and title and must come
 * before OK, since the lookup uses ReportType.
 */
#include "frmReportMonth.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "reports/ReportDates.h"
#include "reports/ReportSession.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace opd::reports {

frmReportMonth::frmReportMonth(app::AppContext& context, ReportSession& session, QWidget* parent)
    : QDialog(parent), context_(context), launcher_(session, context) {
    setObjectName(QStringLiteral("frmReportMonth"));
    // The server date is used only if already known; otherwise the local date is the ceiling.
    const QDate today =
        context.globals.ServerDate.isValid() ? context.globals.ServerDate.date() : QDate::currentDate();
    auto* label = new QLabel(QStringLiteral("Report Month"), this);
    // The "yyyy/MM" format shows only year and month; the day the box still holds is dropped by
    // monthOf.
    dtpReportMonth_ = reportDateEdit(this, "dtpReportMonth", QStringLiteral("yyyy/MM"));
    // The maximum is set before the date so today is always within range.
    dtpReportMonth_->setMaximumDate(today);
    dtpReportMonth_->setDate(today);
    label->setBuddy(dtpReportMonth_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(dtpReportMonth_);
    QHBoxLayout* buttons = okCancelButtons(*this, [this] { cmdOK_Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportTitleLabel(this));
    layout->addLayout(row);
    layout->addLayout(buttons);
}

void frmReportMonth::setReportType(const QString& type) {
    ReportType = type;
    setWindowTitle(type);
    showReportTitle(*this, ReportDialog::Month, type);
}

void frmReportMonth::cmdOK_Click() {
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::Month, ReportType);
    if (!entry)
        return;
    // Any day of the chosen month gives the same first and last day to the report.
    const ReportDates::Month month = ReportDates::monthOf(dtpReportMonth_->date());
    ReportInputs inputs;
    inputs.first = month.first;
    inputs.last = month.last;
    runReport(*this, launcher_, *entry, inputs,
              [this](const QString& description) { context_.messages.plain(description); });
}

} // namespace opd::reports
