/*
 * Shows one date, starting on the local date, and runs the Date catalogue entry named by
 * ReportType. Both buttons and Esc call cmdOptions_Click, and it ignores which one was used, so
 * each path opens the report. setReportType must be called before a click, because the catalogue
 * lookup uses ReportType.
 */
#include "frmReportDateold.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "reports/ReportSession.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace opd::reports {

frmReportDateold::frmReportDateold(app::AppContext& context, ReportSession& session, QWidget* parent)
    : QDialog(parent), context_(context), launcher_(session, context) {
    setObjectName(QStringLiteral("frmReportDateold"));
    setWindowTitle(QStringLiteral("Report Date Entry"));
    auto* label = new QLabel(QStringLiteral("Report Date"), this);
    dtpReportDate_ = reportDateEdit(this, "dtpReportDate");
    // This dialog starts on the local machine's date, not the server date the other report dialogs
    // refresh.
    dtpReportDate_->setDate(QDate::currentDate());
    label->setBuddy(dtpReportDate_);
    cmdOptions_[0] = new QPushButton(QStringLiteral("&OK"), this);
    cmdOptions_[0]->setObjectName(QStringLiteral("cmdOptions_0"));
    cmdOptions_[0]->setDefault(true);
    cmdOptions_[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOptions_[1]->setObjectName(QStringLiteral("cmdOptions_1"));
    for (int i = 0; i < 2; ++i)
        connect(cmdOptions_[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });

    auto* form = new QGridLayout;
    form->addWidget(label, 0, 0);
    form->addWidget(dtpReportDate_, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOptions_[0]);
    buttons->addWidget(cmdOptions_[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportTitleLabel(this));
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmReportDateold::setReportType(const QString& type) {
    ReportType = type;
    // Only type "A" gets its own caption; every other type keeps the generic one.
    setWindowTitle(type == QLatin1String("A") ? QStringLiteral("Daily OPD LogBook")
                                              : QStringLiteral("Report Date Entry"));
    showReportTitle(*this, ReportDialog::Date, type);
}

// The button index is not used: OK, Cancel and Esc all run the report.
void frmReportDateold::cmdOptions_Click(int) {
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::Date, ReportType);
    if (!entry)
        return;
    ReportInputs inputs;
    inputs.date = dtpReportDate_->date();
    // A failed run is reported as an application error naming this form and method.
    runReport(*this, launcher_, *entry, inputs, [this](const QString& description) {
        context_.messages.applicationError(description, QStringLiteral("frmReportDateold"),
                                           QStringLiteral("cmdOptions_Click"), 1);
    });
}

void frmReportDateold::keyPressEvent(QKeyEvent* event) {
    // Esc is caught before QDialog can reject the dialog, and runs the report the same way the
    // buttons do.
    if (event->key() == Qt::Key_Escape) {
        cmdOptions_Click(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace opd::reports
