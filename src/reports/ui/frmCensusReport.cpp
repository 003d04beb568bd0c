/*
 * The parameter dialog of the service census report. Its constructor fills the two date pickers
 * with today's date and fills the service list from the database. cmdPrint_Click checks the
 * inputs, looks up the census catalogue entry and passes the inputs to runReport, which prepares
 * the report, closes the dialog and shows the viewer.
 */
#include "frmCensusReport.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/DbError.h"
#include "reports/ReportChoices.h"
#include "reports/ReportSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace opd::reports {

frmCensusReport::frmCensusReport(app::AppContext& context, ReportSession& session, QWidget* parent)
    : QDialog(parent), context_(context), launcher_(session, context) {
    setObjectName(QStringLiteral("frmCensusReport"));
    setWindowTitle(QString());
    // The server's date is used when it is known, so the default period follows the database
    // rather than the local clock.
    const QDate today =
        context.globals.ServerDate.isValid() ? context.globals.ServerDate.date() : QDate::currentDate();
    auto* heading = new QLabel(QStringLiteral("Service Census Report"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    dtStartDate_ = reportDateEdit(this, "dtStartDate");
    dtEndDate_ = reportDateEdit(this, "dtEndDate");
    dtStartDate_->setDate(today);
    dtEndDate_->setDate(today);
    cboService_ = new QComboBox(this);
    cboService_->setObjectName(QStringLiteral("cboService"));
    // Without a connection, or when the lookup fails (reported with code 3), the dialog still
    // opens with an empty service list, and Print then asks for a service.
    if (db::Connection* connection = context.connection()) {
        try {
            cboService_->addItems(ReportChoices::sp_AOPD_Search_Services(*connection));
        } catch (const db::DbError& e) {
            context.messages.applicationError(e.message(), QStringLiteral("frmCensusReport"),
                                              QStringLiteral("Form_Load"), 3);
        }
    }
    // No service is preselected, so the user must choose one before printing.
    cboService_->setCurrentIndex(-1);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Start Date:"), this), 0, 0);
    grid->addWidget(dtStartDate_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End Date:"), this), 1, 0);
    grid->addWidget(dtEndDate_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Select Service Type:"), this), 2, 0);
    grid->addWidget(cboService_, 2, 1);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(print, &QPushButton::clicked, this, &frmCensusReport::cmdPrint_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmCensusReport::cmdPrint_Click() {
    // Both checks are needed: an item whose text is only blanks counts as no choice.
    if (cboService_->currentIndex() < 0 || cboService_->currentText().trimmed().isEmpty()) {
        context_.messages.plain(QStringLiteral("Please choose a Service Type"));
        return;
    }
    ReportInputs inputs;
    inputs.start = dtStartDate_->date();
    inputs.end = dtEndDate_->date();
    // A period that ends before it starts has no visits to count: say so rather than print nothing.
    if (!inputs.start.isValid() || !inputs.end.isValid() || inputs.end < inputs.start) {
        context_.messages.plain(QStringLiteral("Invalid Report Period..."));
        return;
    }
    // The census entry is looked up with an empty report type; if the catalogue has none, Print
    // does nothing.
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::Census, QString());
    if (!entry)
        return;
    inputs.service = cboService_->currentText();
    // On success runReport closes this dialog; on failure it stays open with the error reported
    // under code 1.
    runReport(*this, launcher_, *entry, inputs, [this](const QString& description) {
        context_.messages.applicationError(description, QStringLiteral("frmCensusReport"),
                                           QStringLiteral("cmdPrint_Click"), 1);
    });
}

} // namespace opd::reports
