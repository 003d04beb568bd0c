#pragma once

#include "app/ui/RetryWait.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace opd::db {
class Connection;
}

namespace opd::components {

// Asks the person at the desk to identify again before a sensitive save.
class frmValidateUser : public QDialog {
    Q_OBJECT
  public:
    frmValidateUser(db::Connection& connection, const QString& employeeCode, QWidget* parent = nullptr);
    // The employee code that was confirmed; empty when the dialog was cancelled.
    QString confirmedCode() const { return confirmed_; }

  private:
    void check();

    db::Connection& connection_;
    QLineEdit* txtEmployeeID_;
    QLineEdit* txtPassword_;
    QLabel* lblMessage_;
    QString confirmed_;
    int failures_ = 0;
    app::RetryWait* wait_ = nullptr;
};

} // namespace opd::components
