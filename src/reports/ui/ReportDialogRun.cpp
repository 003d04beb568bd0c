#include "ReportDialogRun.h"

#include "WaitCursor.h"
#include "db/DbError.h"
#include "reports/ReportError.h"

#include <QDateEdit>
#include <QDialog>

namespace opd::reports {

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
        wait.restore();
        onError(failure);
        return false;
    }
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

} // namespace opd::reports
