/*
 * A modal log-off dialog that checks the employee's ID and password against the database through
 * CredentialVerifier. A match closes the dialog and passes the employee code to the endProgram
 * callback. A wrong ID or password raises failures_ and starts RetryWait on the OK button, which
 * ignores clicks until the wait runs out. Close asks for confirmation and then calls endProgram
 * with an empty code. Enter moves the focus through the fields instead of pressing a button.
 */
#include "frmLogOff.h"

#include "app/CredentialVerifier.h"
#include "app/Messages.h"
#include "db/DbError.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace opd::app {

// The window flags give a title bar but no close button, so the dialog can only be left through OK
// or Close.
frmLogOff::frmLogOff(db::Connection& connection, Messages& messages, std::function<void(const QString&)> endProgram,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), connection_(connection),
      messages_(messages), endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("frmLogOff"));
    setWindowTitle(QStringLiteral("LOG OFF"));
    auto* heading = new QLabel(QStringLiteral("LOG OFF"), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    heading->setFont(font);
    txtUserName_ = new QLineEdit(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // With auto-default off, Enter in a field cannot press a button; the event filter handles
    // Enter instead.
    cmdOK_->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Employee ID:"), this), 1, 0);
    grid->addWidget(txtUserName_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), this), 2, 0);
    grid->addWidget(txtPassword_, 2, 1, 1, 2);
    grid->addWidget(cmdOK_, 3, 1);
    grid->addWidget(cmdClose, 3, 2);

    connect(cmdOK_, &QPushButton::clicked, this, &frmLogOff::cmdOK_Click);
    wait_ = new RetryWait(cmdOK_);
    connect(cmdClose, &QPushButton::clicked, this, &frmLogOff::cmdClose_Click);
    txtUserName_->installEventFilter(this);
    txtPassword_->installEventFilter(this);
    txtUserName_->setFocus();
}

bool frmLogOff::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtUserName_)
                txtPassword_->setFocus();
            else if (watched == txtPassword_)
                cmdOK_->setFocus();
            // Enter is swallowed in both boxes, so it never reaches the dialog's default-button
            // handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogOff::cmdOK_Click() {
    // Clicks do nothing while the retry wait runs.
    if (wait_->waiting())
        return;
    const QString id = txtUserName_->text().trimmed();
    if (id.isEmpty()) {
        messages_.plain(QStringLiteral("Employee ID is blank."));
        txtUserName_->setFocus();
    }
    if (txtPassword_->text().trimmed().isEmpty()) {
        messages_.plain(QStringLiteral("Password is blank."));
        txtPassword_->setFocus();
    }
    bool accepted = false;
    QString code;
    try {
        accepted = CredentialVerifier(connection_).verify(id, txtPassword_->text().trimmed(), &code);
    } catch (const db::DbError& e) {
        // A database failure is reported and does not count as an attempt, so failures_ stays as
        // it was.
        messages_.applicationError(e.message(), QStringLiteral("frmLogOff"), QStringLiteral("cmdOK_Click"), 4);
        return;
    }
    if (!accepted) {
        // One message whether the ID or the password was wrong; each failure makes the next wait longer.
        ++failures_;
        messages_.show({QStringLiteral("Invalid Username or Password"), programTitle, Messages::Icon::Question,
                        Messages::Buttons::Ok, Messages::Answer::Ok});
        txtPassword_->clear();
        // The delay index starts at 0: the first failure asks for delaySeconds(0) and the third
        // for delaySeconds(2).
        wait_->start(CredentialVerifier::delaySeconds(failures_ - 1));
        return;
    }
    // The dialog closes before endProgram runs, and it receives the code that verify wrote through
    // its out parameter.
    accept();
    endProgram_(code);
}

void frmLogOff::cmdClose_Click() {
    if (messages_.question(QStringLiteral("Are you sure you want to exit the OUT-PATIENT REGISTRATION program ?"),
                           QStringLiteral("Verification")) == Messages::Answer::Yes) {
        reject();
        endProgram_(QString());
    }
}

} // namespace opd::app
