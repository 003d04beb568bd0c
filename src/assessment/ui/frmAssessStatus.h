#pragma once

#include "assessment/AssessmentStatus.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
struct AppContext;
}

namespace opd::assessment {

// Shows a prepared report (the viewer by default; tests look at it instead).
using ShowPrepared = std::function<void(const QString& caption)>;

// "Assessment Status": the saved assessments with their state, searched by number, visit and name; a
// slip re-printed; a pending assessment revoked after the user confirms who he is; a paid one credited
// through "Cash Credit Memo".
class frmAssessStatus : public QDialog {
    Q_OBJECT
  public:
    frmAssessStatus(app::AppContext& context, db::Connection& connection, ShowPrepared show = {},
                    QWidget* parent = nullptr);

    // The visit whose assessments are listed first (the hidden search box).
    void Form_Load(const QString& idNum);
    const QList<AssessmentSummary>& shown() const { return rows_; }

    void cmdRevoke_Click();
    void cmdReprint_Click();
    void cmdCreditMemo_Click();
    void cmdRefresh_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void loadByState();
    void loadByFields();
    void showRows(const QList<AssessmentSummary>& rows);
    void rowChanged();
    const AssessmentSummary* current() const;

    app::AppContext& context_;
    db::Connection& connection_;
    AssessmentStatus status_;
    ShowPrepared show_;
    QList<AssessmentSummary> rows_;
    bool closing_ = false;

    QLineEdit* txtSearch_;
    QLineEdit* txtSearchrRefNum_;
    QLineEdit* txtDescription_;
    QTableWidget* grdTable_;
    QPushButton* cmdRevoke_;
    QPushButton* cmdCreditMemo_;
    QPushButton* cmdReprint_;
    QPushButton* cmdRefresh_;
    QPushButton* cmdClose_;
};

// The cash credit memo of a paid assessment: its lines, open ones chosen by a click or Space, saved under
// a memo number after the user confirms who he is, and the memo printed.
class frmCashCM : public QDialog {
    Q_OBJECT
  public:
    frmCashCM(app::AppContext& context, db::Connection& connection, const AssessmentSummary& assessment,
              ShowPrepared show = {}, QWidget* parent = nullptr);

    void toggle(int row);
    void cmdSavePrint_Click();
    void cmdReprint_Click();
    QString savedMemo() const { return savedMemo_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load();
    void print(const QString& memoNumber);

    app::AppContext& context_;
    db::Connection& connection_;
    AssessmentStatus status_;
    AssessmentSummary assessment_;
    ShowPrepared show_;
    QList<CreditMemoLine> lines_;
    QList<bool> selected_;
    QString savedMemo_;

    QTableWidget* mshFlexCashCM_;
    QPushButton* cmdSavePrint_;
    QPushButton* cmdReprint_;
    QPushButton* cmdExit_;
};

} // namespace opd::assessment
