#pragma once

#include "reports/ReportLauncher.h"

#include <QDialog>

class QDateEdit;
class QPushButton;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

class ReportSession;

// A report period, from one day to another, ending no later than the server's date.
class frmReportPeriod : public QDialog {
    Q_OBJECT
  public:
    frmReportPeriod(app::AppContext& context, ReportSession& session, QWidget* parent = nullptr);

    QString ReportType;
    void setReportType(const QString& type);

    void cmdOK_Click();

  private:
    app::AppContext& context_;
    ReportLauncher launcher_;
    QDateEdit* dtpPeriod_[2];
};

} // namespace opd::reports
