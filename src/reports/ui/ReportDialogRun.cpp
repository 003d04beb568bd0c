/*
 * Helpers shared by the report parameter dialogs: the run step of OK, date pickers, the title
 * label and the OK/Cancel row.
 */
#include "ReportDialogRun.h"

#include <QPushButton>

#include <QHBoxLayout>

#include "WaitCursor.h"
#include "db/DbError.h"
#include "reports/ReportError.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>

namespace opd::reports {

// Returns false only when preparing fails, and the dialog then stays open. It returns true once
// the dialog has been accepted, even if showing then throws a ReportError, which goes to onError.
// A DbError from preparation is handled in the same way as a ReportError.
bool runReport(QDialog& dialog, ReportLauncher& launcher, const CatalogueEntry& entry,
               const ReportInputs& inputs, const std::function<void(const QString& description)>& onError) {
    WaitCursor wait;
    QString failure;
    try {
        launcher.prepare(entry, inputs);
    } catch (const ReportError& e) {
        failure = e.message();
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    if (!failure.isEmpty()) {
        // The pointer is restored before onError so any message box shows the normal cursor;
        // restore clears its flag, so the destructor does not restore it a second time.
        wait.restore();
        onError(failure);
        return false;
    }
    // The dialog is accepted before the viewer opens, so the parameter dialog is hidden behind no
    // modal viewer.
    dialog.accept();
    wait.restore();
    try {
        launcher.show(entry);
    } catch (const ReportError& e) {
        onError(e.message());
    }
    return true;
}

QDateEdit* reportDateEdit(QWidget* parent, const char* name, const QString& format) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(format);
    return edit;
}

QLabel* reportTitleLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblReportTitle"));
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void showReportTitle(QWidget& dialog, ReportDialog kind, const QString& reportType) {
    // Finds the label by object name, so this does nothing in a dialog that did not build its
    // heading with reportTitleLabel.
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblReportTitle"));
    if (!label)
        return;
    const CatalogueEntry* entry = ReportCatalogue::find(kind, reportType);
    label->setText(entry ? entry->title : QString());
    label->setAccessibleName(label->text());
}

QHBoxLayout* okCancelButtons(QDialog& dialog, const std::function<void()>& onOk) {
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The dialog is the connection's context, so the connection ends with the dialog; the returned
    // layout has no parent until the caller adds it.
    QObject::connect(ok, &QPushButton::clicked, &dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace opd::reports
