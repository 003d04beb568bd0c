/*
 * The login dialog. The constructor builds the widgets and preselects the workstation's last
 * database from QSettings. OK runs tryLogin, which checks the fields, parses the chosen URL
 * through chosenUrl, opens the connection or reuses it, makes sure a user exists, and
 * authenticates. On success it records the choice and accepts. The connection and identity stay in
 * the dialog until takeConnection moves the connection out. A RetryWait on the OK button holds off
 * the next attempt after each failure.
 */
#include "frmLogin.h"

#include "app/CredentialVerifier.h"
#include "db/DbError.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace opd::components {

namespace {

const QString embeddedChoice = QStringLiteral("Embedded database (this computer)");

// Each call opens the same settings store, so values written in tryLogin are the ones read by the
// next constructor.
QSettings workstationSettings() {
    return QSettings(QStringLiteral("OPDRegistration"), QStringLiteral("OPDRegistration"));
}

} // namespace

// The URL is "sqlite:" followed by the path of a "database" entry in the application's writable
// data folder.
QString frmLogin::embeddedDatabaseUrl() {
    return QStringLiteral("sqlite:") +
           QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("database"));
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("OPD Registration - Log In"));
    setModal(true);

    txtEmployeeID_ = new QLineEdit(this);
    txtEmployeeID_->setObjectName(QStringLiteral("txtEmployeeID"));
    txtEmployeeID_->setMaxLength(20);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    cboDatabase_ = new QComboBox(this);
    cboDatabase_->setObjectName(QStringLiteral("cboDatabase"));
    cboDatabase_->setEditable(true);
    // With NoInsert, a typed URL is not added to the list. The recent list changes only after a
    // successful login.
    cboDatabase_->setInsertPolicy(QComboBox::NoInsert);
    cboDatabase_->setMinimumWidth(380);
    cboDatabase_->setToolTip(QStringLiteral("The embedded database of this computer, or a server as "
                                            "postgresql://user@host:port/database"));
    txtServerPassword_ = new QLineEdit(this);
    txtServerPassword_->setObjectName(QStringLiteral("txtServerPassword"));
    txtServerPassword_->setEchoMode(QLineEdit::Password);
    txtServerPassword_->setPlaceholderText(QStringLiteral("empty: from the password file"));
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setWordWrap(true);
    lblMessage_->setStyleSheet(QStringLiteral("color: #b00020;"));

    // The last choice of this workstation comes first.
    QSettings settings = workstationSettings();
    const QString last = settings.value(QStringLiteral("Login/Database")).toString();
    QStringList recent = settings.value(QStringLiteral("Login/RecentDatabases")).toStringList();
    // The embedded choice is always item 0, and a saved recent entry equal to it is skipped so it
    // never shows twice.
    cboDatabase_->addItem(embeddedChoice);
    for (const QString& url : recent)
        if (url != embeddedChoice)
            cboDatabase_->addItem(url);
    // A saved choice that is no longer in the list makes findText return -1, so the selection
    // falls back to item 0, the embedded database.
    const int lastIndex = last.isEmpty() ? 0 : cboDatabase_->findText(last);
    cboDatabase_->setCurrentIndex(lastIndex < 0 ? 0 : lastIndex);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Employee ID:"), txtEmployeeID_);
    form->addRow(QStringLiteral("&Password:"), txtPassword_);
    form->addRow(QStringLiteral("&Database:"), cboDatabase_);
    lblServerPassword_ = new QLabel(QStringLiteral("&Server password:"), this);
    lblServerPassword_->setBuddy(txtServerPassword_);
    form->addRow(lblServerPassword_, txtServerPassword_);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::tryLogin);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Whenever the text changes, the server-password row is shown only for PostgreSQL URLs.
    connect(cboDatabase_, &QComboBox::currentTextChanged, this, &frmLogin::updateServerPassword);

    auto* title = new QLabel(QStringLiteral("<b>OPD Registration</b>"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(lblMessage_);
    layout->addWidget(buttons);

    // tryLogin checks this wait first, so clicks during a delay do nothing.
    wait_ = new app::RetryWait(cmdOK_);
    // The current index was set before this signal was connected, so the row's visibility has to
    // be set once by hand.
    updateServerPassword();
    txtEmployeeID_->setFocus();
}

void frmLogin::updateServerPassword() {
    const bool server = cboDatabase_->currentText().trimmed().startsWith(QLatin1String("postgres"));
    lblServerPassword_->setVisible(server);
    txtServerPassword_->setVisible(server);
}

std::optional<db::DatabaseUrl> frmLogin::chosenUrl(bool* embedded, QString* error) const {
    const QString text = cboDatabase_->currentText().trimmed();
    *embedded = text.isEmpty() || text == embeddedChoice;
    auto url = db::DatabaseUrl::parse(*embedded ? embeddedDatabaseUrl() : text, error);
    // A nonempty server-password field overrides the URL's password. Otherwise the parsed URL is
    // left as it is.
    if (url && url->backend == db::Backend::Postgres && !txtServerPassword_->text().isEmpty())
        url->password = txtServerPassword_->text();
    return url;
}

void frmLogin::showProblem(const QString& text) {
    lblMessage_->setText(text);
}

void frmLogin::tryLogin() {
    if (wait_->waiting())
        return;
    // The ID is trimmed, but the password is only checked for being empty and is passed on
    // unchanged.
    const QString id = txtEmployeeID_->text().trimmed();
    if (id.isEmpty()) {
        showProblem(QStringLiteral("Employee ID is blank."));
        txtEmployeeID_->setFocus();
        return;
    }
    if (txtPassword_->text().isEmpty()) {
        showProblem(QStringLiteral("Password is blank."));
        txtPassword_->setFocus();
        return;
    }
    bool embedded = false;
    QString error;
    const auto url = chosenUrl(&embedded, &error);
    if (!url) {
        showProblem(error);
        cboDatabase_->setFocus();
        return;
    }
    setCursor(Qt::WaitCursor);
    try {
        // The connection is reused while the URL string stays the same, so a retry after a wrong
        // password does not reopen the database. A different choice drops the old connection
        // before opening the new one.
        if (!connection_ || connectionUrl_ != url->toString()) {
            connection_.reset();
            connection_ = LoginService::connect(*url, embedded);
            connectionUrl_ = url->toString();
        }
        // When the user table is empty, the connection stays open but no authentication is tried.
        if (!LoginService::hasAnyUser(*connection_)) {
            unsetCursor();
            showProblem(QStringLiteral("This database has no users yet. Create the first administrator with "
                                       "\"opd-admin user add --database %1 ...\".")
                            .arg(url->toString()));
            return;
        }
        const auto identity = LoginService::authenticate(*connection_, id, txtPassword_->text());
        unsetCursor();
        if (!identity) {
            ++failures_;
            // The delay uses the larger of this dialog's failure count and the failures stored for
            // the ID. For example, 1 here and 4 stored gives delaySeconds(4), so reopening the
            // dialog does not reset the wait.
            const int stored = app::CredentialVerifier(*connection_).failedAttempts(id);
            showProblem(QStringLiteral("Invalid Username or Password"));
            txtPassword_->clear();
            txtPassword_->setFocus();
            wait_->start(app::CredentialVerifier::delaySeconds(qMax(failures_, stored)));
            return;
        }
        identity_ = *identity;
    } catch (const db::DbError& e) {
        unsetCursor();
        connection_.reset();
        showProblem(e.message());
        return;
    }
    // Remember the database chosen on this workstation.
    QSettings settings = workstationSettings();
    // The embedded database is saved as its label so that findText finds it the next time.
    const QString choice = embedded ? embeddedChoice : url->toString();
    settings.setValue(QStringLiteral("Login/Database"), choice);
    // The recent list holds only server URLs, newest first, with no duplicates and at most eight
    // entries.
    if (!embedded) {
        QStringList recent = settings.value(QStringLiteral("Login/RecentDatabases")).toStringList();
        recent.removeAll(choice);
        recent.prepend(choice);
        settings.setValue(QStringLiteral("Login/RecentDatabases"), recent.mid(0, 8));
    }
    accept();
}

} // namespace opd::components
