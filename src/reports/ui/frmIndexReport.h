#pragma once

#include "reports/IndexChoice.h"
#include "reports/ReportLauncher.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

class ReportSession;

// The physician, service and disease index dialogs: a code box with its locked description and a
// search button, the report period, OK (enabled only while the box holds a validated code) and Cancel.
class frmIndexReport : public QDialog {
    Q_OBJECT
  public:
    frmIndexReport(IndexKind kind, app::AppContext& context, ReportSession& session,
                   IndexChoice::Lookup lookup, QWidget* parent = nullptr);

    // The lookup of each kind: doctors and services through the code search module, ICD-10 codes in
    // the code list. Throws DbError when the module or the connection is missing.
    static IndexChoice::Lookup standardLookup(IndexKind kind, app::AppContext& context);

    void cmdOK_Click();
    // "...": the next validation lists every code.
    void cmdSearch_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void validateCode();

    IndexKind kind_;
    app::AppContext& context_;
    ReportLauncher launcher_;
    IndexChoice choice_;
    IndexChoice::Lookup lookup_;
    bool searchRequested_ = false;
    bool validating_ = false;
    QLineEdit* txtCode_;
    QLineEdit* txtDescription_;
    QPushButton* cmdSearch_;
    QDateEdit* dtpPeriod_[2];
    QPushButton* cmdOK_;
};

} // namespace opd::reports
