/*
 * Declares a census dialog that holds the application context by reference, a report launcher, two
 * date boxes for the period and a service combo box, with a public print handler.
 */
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

// The service census: a period and a service.
class frmCensusReport : public QDialog {
    Q_OBJECT
  public:
    frmCensusReport(app::AppContext& context, ReportSession& session, QWidget* parent = nullptr);

    void cmdPrint_Click();

  private:
    app::AppContext& context_;
    ReportLauncher launcher_;
    QDateEdit* dtStartDate_;
    QDateEdit* dtEndDate_;
    QComboBox* cboService_;
};

} // namespace opd::reports
