#pragma once

#include "registry/Discharge.h"

#include <QDialog>
#include <array>
#include <functional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace opd::app {
struct AppContext;
}

namespace opd::components {
class clsCodeSearch;
}

namespace opd::registry {

// "Discharge Entry (Out-Patient Department)": the outcome of one consultation — category,
// classification, doctors, services, diagnoses and the discharge date and time — for the visit it was
// opened for. Accepted when the record was saved.
class frmDischargeEntry : public QDialog {
    Q_OBJECT
  public:
    // The claim form's check before a save; empty when the user does not keep claim forms.
    using ClaimFormCheck = std::function<bool()>;

    frmDischargeEntry(app::AppContext& context, db::Connection& connection,
                      components::clsCodeSearch& codeSearch, QWidget* parent = nullptr);

    bool EditAdmDateDcrDate = false;
    ClaimFormCheck ValidateRequirements;

    // Reads the visit; false (after telling the user) when it no longer exists.
    bool Form_Load(const QString& hospNum, const QString& idNum);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildDates();
    QWidget* buildCategory();
    QWidget* buildCodes();
    QWidget* buildTexts();

    void classificationChosen(int index);
    bool lookUp(int row, bool doctor);
    bool checkDischargeDate();
    QDateTime typedDischarge() const;
    void cmdSave_Click();

    app::AppContext& context_;
    db::Connection& connection_;
    components::clsCodeSearch& codeSearch_;
    DischargeService service_;
    DischargeRecord record_;

    std::array<QLabel*, 3> lblPatientName_{};
    std::array<QRadioButton*, 2> optSex_{};
    std::array<QLabel*, 2> lblBirthDate_{};
    QLabel* lblHospitalNo_ = nullptr;
    QLabel* lblAdmissionNo_ = nullptr;
    QDateEdit* dtpAdmDate_ = nullptr;
    QTimeEdit* dtpAdmTime_ = nullptr;
    QLineEdit* mskDcrDate_ = nullptr;
    QTimeEdit* dtpDcrTime_ = nullptr;
    std::array<QRadioButton*, 5> optPatient_{};
    std::array<QRadioButton*, 13> OptERClass_{};
    QGroupBox* fraReason_ = nullptr;
    QGroupBox* fraRefferedFrom_ = nullptr;
    QLineEdit* txtReasonofRefferal_ = nullptr;
    QLineEdit* txtRefferedFrom_ = nullptr;
    std::array<QLineEdit*, 10> txtDoctor_{};
    std::array<QPushButton*, 5> cmdSearch_{};
    std::array<QLineEdit*, 10> txtService_{};
    std::array<QPushButton*, 5> cmdService_{};
    QPlainTextEdit* txtChiefComplaints_ = nullptr;
    QPlainTextEdit* txtInitialDiagnosis_ = nullptr;
    QPlainTextEdit* txtFindings_ = nullptr;
    QPlainTextEdit* txtMedications_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

} // namespace opd::registry
