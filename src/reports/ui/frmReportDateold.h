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

// One report date. Both buttons (and Esc) open the report for the shown date: the dialog has no way
// out without a report, as the desk has always used it.
class frmReportDateold : public QDialog {
    Q_OBJECT
  public:
    frmReportDateold(app::AppContext& context, ReportSession& session, QWidget* parent = nullptr);

    QString ReportType;
    // Sets ReportType and the caption that goes with it.
    void setReportType(const QString& type);

    void cmdOptions_Click(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    app::AppContext& context_;
    ReportLauncher launcher_;
    QDateEdit* dtpReportDate_;
    QPushButton* cmdOptions_[2];
};

} // namespace opd::reports
