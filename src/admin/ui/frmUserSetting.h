#pragma once

#include "admin/UserRights.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::admin {

class CheckListGrid;

// The user rights window: an administrator chooses an employee and ticks, right by right, what the
// employee may use. Only the rights the administrator changed are written, in one transaction.
class frmUserSetting : public QDialog {
    Q_OBJECT
  public:
    // editorId: the logged-in administrator; rightsSaved is told whose rights were saved, so that
    // the main window follows at once when they are the administrator's own.
    frmUserSetting(db::Connection& connection, app::Messages& messages, QString editorId,
                   std::function<void(const QString&)> rightsSaved, QWidget* parent = nullptr);

    void txtSearch_Change(const QString& text);
    // Chooses the employee of a row of the employee grid; false when refused.
    bool chooseEmployee(int row);
    void chkSelect_Click(bool checked);
    void cmdSave_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static constexpr int groupCount = 6;

    void createControls();
    void loadEmployees();
    void tabMenu_Click(int tab);
    void sstUserSetting_Click(int tab);
    CheckListGrid* grid(int tab) const { return grids_[static_cast<size_t>(tab)]; }

    app::Messages& messages_;
    UserRights rights_;
    QString editorId_;
    std::function<void(const QString&)> rightsSaved_;
    QString employeeId_;
    QMap<int, bool> loaded_;
    std::array<bool, groupCount> selectAllMemory_{};

    QTabWidget* sstUserSetting_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    QTableWidget* grdUsers_ = nullptr;
    QLabel* lblName_ = nullptr;
    QTabWidget* tabMenu_ = nullptr;
    std::array<CheckListGrid*, groupCount> grids_{};
    QCheckBox* chkSelect_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace opd::admin
