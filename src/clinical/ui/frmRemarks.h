#pragma once

#include "clinical/OrderLine.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace opd::app {
class Messages;
}
namespace opd::db {
class Connection;
}

namespace opd::clinical {

// "Remarks Entry": routine or stat, AM pick-up, the laboratory specimen, the visit's transplant and
// dialysis states, remarks and the procedure reason of one examination. It has no close box: "Enter"
// is the way out, and it records the visit's transplant and dialysis states at once.
class frmRemarks : public QDialog {
    Q_OBJECT
  public:
    frmRemarks(db::Connection& connection, app::Messages& messages, const QString& idNum,
               const QString& examId, const QString& deptId, QWidget* parent = nullptr);

    // What the nurse entered; valid after "Enter".
    const OrderRemarks& remarks() const { return remarks_; }

    static const QString procedureReasonMissing;

  protected:
    void reject() override {} // Escape does not leave without "Enter"

  private:
    void applyStatRule();
    void loadSpecimens();
    void pickSpecimen(int row);
    void chkAMPickUp_Click();
    void Command1_Click();
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection& connection_;
    app::Messages& messages_;
    QString idNum_;
    QString examId_;
    QString deptId_;
    bool multipleSpecimens_ = false;
    OrderRemarks remarks_;

    QRadioButton* optRoutine_;
    QRadioButton* optStat_;
    QCheckBox* chkAMPickUp_;
    QLabel* lblSpecimen_;
    QPushButton* cmdSpecimen_;
    QFrame* fraSpecimen_;
    QTableWidget* mshflexSpecimen_;
    QComboBox* cboTransplant_;
    QComboBox* cboDialysis_;
    QLineEdit* txtRemarks_;
    QLineEdit* txtProcedureRemarks_;
    QPushButton* Command1_;
};

} // namespace opd::clinical
