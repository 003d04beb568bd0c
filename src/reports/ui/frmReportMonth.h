#pragma once

#include "reports/ReportLauncher.h"

#include <QDialog>

class QDateEdit;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

class ReportSession;

// A report month (no later than the server's): the report runs from its first to its last day.
class frmReportMonth : public QDialog {
    Q_OBJECT
  public:
    frmReportMonth(app::AppContext& context, ReportSession& session, QWidget* parent = nullptr);

    QString ReportType;
    // The dialog's caption is the report type itself.
    void setReportType(const QString& type);

    void cmdOK_Click();

  private:
    app::AppContext& context_;
    ReportLauncher launcher_;
    QDateEdit* dtpReportMonth_;
};

} // namespace opd::reports
