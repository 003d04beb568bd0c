/*
 * Asks for the employee ID and password again, using a connection that is already open. The ID
 * field is prefilled with the given code. OK runs check, which verifies through
 * CredentialVerifier; on success it stores the verified code and accepts. Each failure is counted
 * for this dialog only and starts a RetryWait on the OK button.
 */
#include "frmValidateUser.h"

#include "app/CredentialVerifier.h"
#include "db/DbError.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::components {

frmValidateUser::frmValidateUser(db::Connection& connection, const QString& employeeCode, QWidget* parent)
    : QDialog(parent), connection_(connection) {
    setObjectName(QStringLiteral("frmValidateUser"));
    setWindowTitle(QStringLiteral("Verify User"));
    txtEmployeeID_ = new QLineEdit(employeeCode, this);
    txtEmployeeID_->setObjectName(QStringLiteral("txtEmployeeID"));
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    lblMessage_ = new QLabel(QStringLiteral("Please identify yourself to continue."), this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Employee ID:"), txtEmployeeID_);
    form->addRow(QStringLiteral("&Password:"), txtPassword_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmValidateUser::check);
    wait_ = new app::RetryWait(ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage_);
    layout->addLayout(form);
    layout->addWidget(buttons);
    (employeeCode.isEmpty() ? txtEmployeeID_ : txtPassword_)->setFocus();
}

void frmValidateUser::check() {
    if (wait_->waiting())
        return;
    // While a wait is running, check has already returned. Unlike the login, the ID and password
    // are passed here untrimmed.
    try {
        app::CredentialVerifier verifier(connection_);
        QString code;
        if (verifier.verify(txtEmployeeID_->text(), txtPassword_->text(), &code)) {
            // The stored code comes from verify, so it may differ from the ID as typed.
            confirmed_ = code;
            accept();
            return;
        }
    } catch (const db::DbError& e) {
        lblMessage_->setText(e.message());
        return;
    }
    ++failures_;
    lblMessage_->setText(QStringLiteral("Invalid Username or Password"));
    txtPassword_->clear();
    txtPassword_->setFocus();
    // The first failure gives delaySeconds(0), the second delaySeconds(1), and so on. Failures
    // stored in the database are not consulted here.
    wait_->start(app::CredentialVerifier::delaySeconds(failures_ - 1));
}

} // namespace opd::components
