#pragma once

#include "registry/DischargeOrder.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace opd::app {
struct AppContext;
}

namespace opd::registry {

// "Discharge Order": the nurse saves, sends as final, or revokes the discharge notice (clearance) of the
// visit it was opened for.
class frmHBPS : public QDialog {
    Q_OBJECT
  public:
    frmHBPS(app::AppContext& context, db::Connection& connection, QWidget* parent = nullptr);

    QString strHospnum;
    QString strIDNum;
    QString strPxName;
    QString strUserCode;

    // Reads the notice of the visit set in the members above.
    void Form_Load();

  private:
    void Command1_Click(int index);
    void cmdReasonRevoke_Click(int index);
    DischargeOrder::Notice typed() const;
    bool revalidate();

    app::AppContext& context_;
    db::Connection& connection_;
    std::unique_ptr<DischargeOrder> order_;
    QPlainTextEdit* txtOperation_;
    QPlainTextEdit* txtMedDiagnosis_;
    QPlainTextEdit* txtMedicalFees_;
    QPlainTextEdit* txtRemarks_;
    QLabel* lblOrderDate_;
    QLabel* lblBillUpto_;
    QPushButton* Command1_[4];
    QGroupBox* fraReason_;
    QLineEdit* txtReason_;
    QPushButton* cmdReasonRevoke_[2];
};

} // namespace opd::registry
