#pragma once

#include "app/ui/RetryWait.h"

#include "LoginService.h"

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace opd::components {

// The login: employee ID, password and the database (the embedded one of this computer by default,
// or a PostgreSQL server). The dialog stays open after a failure and says what went wrong; a wrong
// ID or password is never told apart, and repeated failures make the next attempt wait.
class frmLogin : public QDialog {
    Q_OBJECT
  public:
    explicit frmLogin(QWidget* parent = nullptr);

    // After acceptance: the open connection and who logged in.
    std::unique_ptr<db::Connection> takeConnection() { return std::move(connection_); }
    LoginService::Identity identity() const { return identity_; }

    static QString embeddedDatabaseUrl();

  private:
    void tryLogin();
    void showProblem(const QString& text);
    void updateServerPassword();
    std::optional<db::DatabaseUrl> chosenUrl(bool* embedded, QString* error) const;

    QLineEdit* txtEmployeeID_;
    QLineEdit* txtPassword_;
    QComboBox* cboDatabase_;
    QLabel* lblServerPassword_;
    QLineEdit* txtServerPassword_;
    QLabel* lblMessage_;
    QPushButton* cmdOK_;
    app::RetryWait* wait_ = nullptr;
    int failures_ = 0;
    std::unique_ptr<db::Connection> connection_;
    QString connectionUrl_;
    LoginService::Identity identity_;
};

} // namespace opd::components
