#pragma once

#include "RetryWait.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace opd::db {
class Connection;
}

namespace opd::app {

class Messages;

// Log off: an employee proves who they are, then the program ends; or the user closes the program
// after a confirmation.
class frmLogOff : public QDialog {
    Q_OBJECT
  public:
    // endProgram is called with the employee code that logged off (empty when the program was
    // closed with "&Close").
    frmLogOff(db::Connection& connection, Messages& messages, std::function<void(const QString&)> endProgram,
              QWidget* parent = nullptr);

  private:
    void cmdOK_Click();
    void cmdClose_Click();
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection& connection_;
    Messages& messages_;
    std::function<void(const QString&)> endProgram_;
    QLineEdit* txtUserName_;
    QLineEdit* txtPassword_;
    QPushButton* cmdOK_;
    int failures_ = 0;
    RetryWait* wait_ = nullptr;
};

} // namespace opd::app
