#pragma once

#include "admin/RequiredEntries.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::admin {

class CheckListGrid;

// Which fields the registration screens insist on: tick or clear each entry and save, or go back
// to the system's defaults.
class FrmReqEntrySettings : public QDialog {
    Q_OBJECT
  public:
    // entriesSaved lets the registration take the new list.
    FrmReqEntrySettings(db::Connection& connection, app::Messages& messages,
                        std::function<void()> entriesSaved, QWidget* parent = nullptr);

    void cmdSave_Click();
    void Command1_Click();

  private:
    void loadGrid();

    app::Messages& messages_;
    RequiredEntries entries_;
    std::function<void()> entriesSaved_;
    CheckListGrid* GrdReqEntrySettings_ = nullptr;
    QLabel* lblEmpty_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace opd::admin
