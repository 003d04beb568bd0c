/*
 * Declares the dialog for the workstation's location and the shared classification list; it holds
 * a reference to the messages service and owns one LocationClassifications and one ModuleLocation.
 * The location side has its own controls and a save handler, and the classification side has a
 * grid and an edit frame. Permission to change classifications is asked through the stored
 * callback rather than held as a flag. A mode and the picked row's id, description and active
 * state record what the classification buttons act on.
 */
#pragma once

#include "admin/LocationClassifications.h"
#include "admin/ModuleLocation.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace opd::app {
class Messages;
class SettingsStore;
struct SiteSettings;
} // namespace opd::app

namespace opd::db {
class Connection;
}

namespace opd::admin {

// The workstation's out-patient location and, where the site classifies locations, its
// classification; users with the settings right also maintain the shared list of classifications.
class frmModuleLocation : public QDialog {
    Q_OBJECT
  public:
    // mayChangeClassifications answers whether the user holds the settings right; locationSaved lets
    // the main window show the new location.
    frmModuleLocation(db::Connection& connection, app::Messages& messages, app::SettingsStore& settings,
                      const app::SiteSettings& site, std::function<bool()> mayChangeClassifications,
                      std::function<void()> locationSaved, QWidget* parent = nullptr);

  protected:
    // Receives events for watched widgets before they see them; returning true consumes the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Browse is the starting value of mode_; setMode switches it.
    enum class Mode { Browse, New, Edit };

    void createLocationControls();
    void createClassificationControls();
    void layOut();
    void chainTabOrder();
    void connectActions();

    // Loading.
    void Form_Load();
    void loadGrid();
    void loadLists(qint64 keepId);

    // The location.
    void cmbLocationDept_Click(int index);
    void cmdSave_Click();

    // The classifications.
    void cmdBuild_Click();
    void mshflexOrders_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSaveClass_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();

    // Asks the stored mayChange_ callback each time it is called rather than caching the answer.
    bool mayChangeClassifications();
    void setMode(Mode mode);
    void enableButtons();
    // An id of zero or below means no row is picked, so pickedId_ must stay 0 whenever the
    // selection is cleared.
    bool hasPickedRow() const { return pickedId_ > 0; }
    // Takes the procedure name and a number alongside the message text.
    void reportError(const QString& description, const QString& procedure, int line);

    app::Messages& messages_;
    LocationClassifications classifications_;
    ModuleLocation location_;
    std::function<bool()> mayChange_;
    std::function<void()> locationSaved_;

    Mode mode_ = Mode::Browse;
    // Zero until a grid row is picked.
    qint64 pickedId_ = 0;
    QString pickedDescription_;
    // Defaults to true, matching optActive_ being the expected choice for a new entry.
    bool pickedWasActive_ = true;

    QLineEdit* txtLocation_ = nullptr;
    QLabel* lblLocationDept_ = nullptr;
    QComboBox* cmbLocationDept_ = nullptr;
    QComboBox* cmbLocationDeptID_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdBuild_ = nullptr;

    QWidget* fraClassification_ = nullptr;
    QTableWidget* mshflexOrders_ = nullptr;
    QWidget* fraEdit_ = nullptr;
    QLineEdit* txtID_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QRadioButton* optActive_ = nullptr;
    QRadioButton* optInactive_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdSaveClass_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

} // namespace opd::admin
