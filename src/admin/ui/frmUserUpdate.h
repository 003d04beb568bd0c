#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::admin {

// A read-only search over the changes users made to patients' records, by hospital number,
// admission number and user.
class frmUserUpdate : public QDialog {
    Q_OBJECT
  public:
    frmUserUpdate(db::Connection& connection, app::Messages& messages, QWidget* parent = nullptr);

    void cmdSearch_Click();
    void cmdNewSearch_Click();

  private:
    void filterToggled();
    void showChanges();

    db::Connection& connection_;
    app::Messages& messages_;
    QCheckBox* chkbyHospNum_ = nullptr;
    QCheckBox* chkbyIDnum_ = nullptr;
    QCheckBox* chkbyUserID_ = nullptr;
    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtIDNum_ = nullptr;
    QLineEdit* txtUserID_ = nullptr;
    QTableWidget* grdLog_ = nullptr;
    QPlainTextEdit* txtChanges_ = nullptr;
};

} // namespace opd::admin
