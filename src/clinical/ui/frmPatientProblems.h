#pragma once

#include "clinical/PatientProblems.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {
class ICDCodeSearch;
}

namespace opd::clinical {

// The patient's problem list: every problem recorded at any visit, active ones first, with its ICD-10
// code, onset, status and who recorded it when. A problem is added or corrected in the entry below
// the list, and resolved or made active again with one button.
class frmPatientProblems : public QWidget {
    Q_OBJECT
  public:
    // icd may be null: the code is then typed and checked against the list without the search.
    frmPatientProblems(db::Connection& connection, app::Messages& messages, components::ICDCodeSearch* icd,
                       const QString& employeeCode, QWidget* parent = nullptr);

    // The patient and the visit of the panel, set before Form_Load.
    QString HospNum;
    QString IDNum;
    QString PatientName;

    void Form_Load();
    void LoadProblems();

  private:
    void createControls();
    void newEntry();
    void pickRow();
    void findCode();
    void save();
    void toggleStatus();
    void showCode(const QString& code, const QString& description);
    qint64 currentId() const;

    db::Connection& connection_;
    app::Messages& messages_;
    components::ICDCodeSearch* icd_;
    QString employeeCode_;
    PatientProblems problems_;
    QList<PatientProblem> shown_;
    qint64 editing_ = 0;

    QLabel* lblPatient_ = nullptr;
    QTableWidget* grdProblems_ = nullptr;
    QCheckBox* chkResolved_ = nullptr;
    QLineEdit* txtProblem_ = nullptr;
    QLineEdit* txtICDCode_ = nullptr;
    QLabel* lblICDDescription_ = nullptr;
    QCheckBox* chkOnset_ = nullptr;
    QDateEdit* dtpOnset_ = nullptr;
    QLabel* lblMode_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdFind_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdStatus_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace opd::clinical
