#pragma once

#include "reports/ReportLauncher.h"

#include <QDialog>

class QComboBox;
class QDateEdit;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

class ReportSession;

// A report period and one of the revenues active for the out-patient department, or all of them.
class frmReportWithRevenue : public QDialog {
    Q_OBJECT
  public:
    frmReportWithRevenue(app::AppContext& context, ReportSession& session, QWidget* parent = nullptr);

    QString ReportType;
    void setReportType(const QString& type);

    void cmdOK_Click();

  private:
    void loadRevenues();

    app::AppContext& context_;
    ReportLauncher launcher_;
    QDateEdit* dtpPeriod_[2];
    QComboBox* cboRevenue_;
    QStringList revenueIds_; // parallel to the list, blank first entry included
};

} // namespace opd::reports
