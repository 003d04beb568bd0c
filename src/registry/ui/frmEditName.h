/*
 * Declares the dialog that corrects the name of an out-patient registered today. The connection,
 * message service and current user are held by reference, so the dialog must not outlive any of
 * them. The widget pointers are set by the private create, lay-out and connect steps. The entry
 * rules run through eventFilter, and the lookup and save actions go through the NameEditing member
 * and the box and typedNames helpers.
 */
#pragma once

#include "registry/NameEditing.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QGroupBox;

namespace opd::app {
class Messages;
}

namespace opd::components {
class CurrentUser;
}

namespace opd::db {
class Connection;
}

namespace opd::registry {

// Corrects the name of a patient registered today as an out-patient.
class frmEditName : public QDialog {
    Q_OBJECT
  public:
    // revalidate: the user's rights ask for identification again before the save.
    frmEditName(db::Connection& connection, app::Messages& messages, components::CurrentUser& user,
                bool revalidate, QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    void layOut();
    void connectActions();

    // The entry rules.
    void showHint(QObject* field);
    bool moveBetweenNames(QObject* watched, int key);

    // The actions.
    void txtHospNum_Enter();
    void cmdSave_Click();
    bool runChecks();
    QLineEdit* box(NameEditing::Field field) const;
    PatientName typedNames() const;

    db::Connection& connection_;
    // Declared after connection_, so editing_ is always initialized after it, whatever order the
    // constructor's initializer list is written in.
    NameEditing editing_;
    app::Messages& messages_;
    components::CurrentUser& user_;
    bool revalidate_;
    // Kept as a member, so the result of a lookup outlives the call that made it and later actions
    // can read it.
    NameEditing::Lookup found_;

    // Every widget pointer starts null until it is created, so one not yet made reads as null
    // rather than as an indeterminate pointer.
    QLineEdit* txtHospNum_ = nullptr;
    QPushButton* cmdFind_ = nullptr;
    QLabel* lblHospNum_ = nullptr;
    QGroupBox* framePatient_ = nullptr;
    QLabel* lblLastName_ = nullptr;
    QLabel* lblFirstName_ = nullptr;
    QLabel* lblMiddleName_ = nullptr;
    QToolButton* picture1_ = nullptr;
    QToolButton* picture2_ = nullptr;
    QToolButton* picture3_ = nullptr;
    QLineEdit* txtNewLastName_ = nullptr;
    QLineEdit* txtNewFirstName_ = nullptr;
    QLineEdit* txtNewMiddleName_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* lbl1_ = nullptr;
};

} // namespace opd::registry
