/*
 * Lets the user save, send as final or revoke the discharge notice of one visit, through a
 * DischargeOrder. That DischargeOrder exists only after Form_Load, which builds it from the public
 * strHospnum, strIDNum and strPxName members, so those must be set and Form_Load called before any
 * button is used. The four bottom buttons all go through Command1_Click by index. Revoke only
 * reveals the reason frame, whose Ok (or Enter in the reason box) runs the write in
 * cmdReasonRevoke_Click. Each write runs inside runActionSaying with the same failure text and
 * gets a callback that asks for the user's identity again. The dialog accepts only when the action
 * ran and the order reports it done.
 */
#include "frmHBPS.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "db/Connection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::registry {

namespace {

// What a failing "Save", "Send Final DischargeOrder" or "Revoke" says; nothing of it stays written.
const QString failed = QStringLiteral("Error occurred, Please check frmHBPS.Command1 button. ");

// Tab moves on to the next box instead of typing a tab character into the notice text.
QPlainTextEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    return box;
}

// A date that is not valid shows as an empty label. Otherwise it shows month/day/year with a
// 12-hour time and AM/PM.
QString stamp(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString();
}

} // namespace

frmHBPS::frmHBPS(app::AppContext& context, db::Connection& connection, QWidget* parent)
    : QDialog(parent), context_(context), connection_(connection) {
    setObjectName(QStringLiteral("frmHBPS"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    txtOperation_ = textBox(this, "txtOperation");
    txtMedDiagnosis_ = textBox(this, "txtMedDiagnosis");
    txtMedicalFees_ = textBox(this, "txtMedicalFees");
    txtRemarks_ = textBox(this, "txtRemarks");
    lblOrderDate_ = new QLabel(this);
    lblOrderDate_->setObjectName(QStringLiteral("lblOrderDate"));
    lblBillUpto_ = new QLabel(this);
    lblBillUpto_->setObjectName(QStringLiteral("lblBillUpto"));
    // The order of the captions fixes the indices Command1_Click dispatches on: 0 save, 1 send
    // final, 2 close, 3 revoke.
    const char* captions[] = {"Save", "Send Final DischargeOrder", "Close", "Revoke"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Command1_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // No button becomes the default when it takes focus, so pressing Enter does not click it.
        Command1_[i]->setAutoDefault(false);
        // The index is captured by value, so each button passes its own position.
        connect(Command1_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1_[i]);
    }
    fraReason_ = new QGroupBox(QStringLiteral("Revoke Discharge Order - Reason "), this);
    fraReason_->setObjectName(QStringLiteral("fraReason"));
    txtReason_ = new QLineEdit(fraReason_);
    txtReason_->setObjectName(QStringLiteral("txtReason"));
    // Enter in the reason box acts as Ok (index 0).
    connect(txtReason_, &QLineEdit::returnPressed, this, [this] { cmdReasonRevoke_Click(0); });
    auto* reason = new QHBoxLayout(fraReason_);
    reason->addWidget(txtReason_, 1);
    for (int i = 0; i < 2; ++i) {
        cmdReasonRevoke_[i] =
            new QPushButton(i == 0 ? QStringLiteral("Ok") : QStringLiteral("Cancel"), fraReason_);
        cmdReasonRevoke_[i]->setObjectName(QStringLiteral("cmdReasonRevoke_%1").arg(i));
        cmdReasonRevoke_[i]->setAutoDefault(false);
        connect(cmdReasonRevoke_[i], &QPushButton::clicked, this, [this, i] { cmdReasonRevoke_Click(i); });
        reason->addWidget(cmdReasonRevoke_[i]);
    }
    // Stays hidden until Revoke finds that the order may be revoked.
    fraReason_->hide();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Operation Procedure "), this), 0, 0);
    grid->addWidget(txtOperation_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Medical Diagnosis"), this), 0, 1);
    grid->addWidget(txtMedDiagnosis_, 1, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Medical Fees  (Doctor' Name                                   Amount)"),
                   this),
        2, 0);
    grid->addWidget(txtMedicalFees_, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Remarks"), this), 2, 1);
    grid->addWidget(txtRemarks_, 3, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Ordered Date"), this));
    dates->addWidget(lblOrderDate_, 1);
    dates->addWidget(new QLabel(QStringLiteral("Bill Up To"), this));
    dates->addWidget(lblBillUpto_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(dates);
    layout->addWidget(fraReason_);
    layout->addLayout(buttons);
    resize(900, 560);
}

void frmHBPS::Form_Load() {
    // Any earlier order is replaced, so calling Form_Load again reloads with the current values of
    // the visit members.
    order_ =
        std::make_unique<DischargeOrder>(connection_, context_.messages, strHospnum, strIDNum, strPxName);
    app::runAction(context_.messages, QStringLiteral("frmHBPS"), QStringLiteral("Form_Load"), [this] {
        const DischargeOrder::Notice n = order_->load();
        txtOperation_->setPlainText(n.procedures);
        txtRemarks_->setPlainText(n.remarks);
        txtMedDiagnosis_->setPlainText(n.finalDiagnosis);
        txtMedicalFees_->setPlainText(n.medicalFees);
        lblOrderDate_->setText(stamp(n.orderedDate));
        lblBillUpto_->setText(stamp(n.billUpTo));
        // Sending as final is offered only while the order does not report status "F".
        Command1_[1]->setEnabled(!order_->hasStatus(QStringLiteral("F")));
    });
}

DischargeOrder::Notice frmHBPS::typed() const {
    DischargeOrder::Notice n;
    n.procedures = txtOperation_->toPlainText();
    n.finalDiagnosis = txtMedDiagnosis_->toPlainText();
    n.medicalFees = txtMedicalFees_->toPlainText();
    n.remarks = txtRemarks_->toPlainText();
    return n;
}

bool frmHBPS::revalidate() {
    // With no current user this returns false without asking. Otherwise the user is asked to
    // identify again through RevalidateUser.
    return context_.currentUser && app::RevalidateUser(true, *context_.currentUser);
}

void frmHBPS::Command1_Click(int index) {
    // Close skips the user code and the error wrapper entirely.
    if (index == 2) {
        close();
        return;
    }
    // Taken afresh on each click; it is empty when no user is signed in.
    strUserCode = context_.currentUser ? context_.currentUser->EmployeeCode : QString();
    bool done = false;
    // A failure is said as one: nothing was written, and the window stays for another try.
    const bool ran = app::runActionSaying(context_.messages, failed, [&] {
        // The check is only handed over, not called here, so DischargeOrder decides whether and
        // when identity is asked.
        const auto check = [this] { return revalidate(); };
        if (index == 0)
            done = order_->save(typed(), strUserCode, check);
        else if (index == 1)
            done = order_->sendFinal(typed(), strUserCode, check);
        else if (order_->mayRevoke()) {
            // Revoke writes nothing at this step and leaves done false, so the dialog stays open
            // for the reason.
            fraReason_->show();
            txtReason_->setFocus();
        }
    });
    // Both must hold: the action ran without failing, and the order reported the write done.
    if (ran && done)
        accept();
}

void frmHBPS::cmdReasonRevoke_Click(int index) {
    // The reason is cleared as the frame hides, so a later revoke starts with an empty box.
    if (index == 1) {
        fraReason_->hide();
        txtReason_->clear();
        return;
    }
    strUserCode = context_.currentUser ? context_.currentUser->EmployeeCode : QString();
    bool done = false;
    const bool ran = app::runActionSaying(context_.messages, failed, [&] {
        // The revoke takes the typed reason and the diagnosis as it now stands in its box, not as
        // it was loaded.
        done = order_->revoke(txtReason_->text(), txtMedDiagnosis_->toPlainText(), strUserCode,
                              [this] { return revalidate(); });
    });
    if (ran && done)
        accept();
}

} // namespace opd::registry
