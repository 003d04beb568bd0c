#pragma once

#include <QDialog>

class QComboBox;

namespace opd::db {
class Connection;
}

namespace opd::app {

class Messages;
class SettingsStore;

// Chooses the workstation's registration type among the code table's types.
class frmRegistrationType : public QDialog {
    Q_OBJECT
  public:
    frmRegistrationType(db::Connection& connection, Messages& messages, SettingsStore& store,
                        QWidget* parent = nullptr);

  private:
    void cmdSave_Click();

    Messages& messages_;
    SettingsStore& store_;
    QComboBox* cmbRegistrationType_;
    QComboBox* cmbRegistrationTypeID_;
};

} // namespace opd::app
