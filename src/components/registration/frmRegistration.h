#pragma once

#include "RegistrationService.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace opd::app {
class Messages;
}

namespace opd::components {

// The registration screen: the patient (new, or known from the master file) and the visit. Opened
// for a new visit, or on an existing visit to edit it.
class frmRegistration : public QDialog {
    Q_OBJECT
  public:
    struct Setup {
        QString hospNum;       // a known patient; empty for a new one
        QString idNum;         // the visit to edit; empty for a new visit
        QString lastName;      // names typed in the master search, for a new patient
        QString firstName;
        QString middleName;
        int registrationTypePosition = 0; // the workstation's type, counted from 1
        QString userId;
        bool allowHMOTagging = true;
    };

    frmRegistration(db::Connection& connection, app::Messages& messages, Setup setup, QWidget* parent = nullptr);

    // After a save: the visit's numbers.
    std::optional<RegistrationService::Result> result() const { return result_; }
    bool isEdit() const { return !setup_.idNum.isEmpty(); }
    // Escape and "&Cancel": what was typed is let go only when the clerk says so.
    void reject() override;
    static const QString discardQuestion;
    // The confirmation of a new visit.
    static QString registeredMessage(const QString& hospNum, const QString& idNum);
    // A doctor as the doctor boxes list him: name, specialty and clinic room.
    static QString doctorText(const RegistrationService::Code& doctor);
    // What the clerk is told of a visit of an earlier day that is still open.
    static QString olderOpenVisitMessage(const QString& hospNum, const RegistrationService::OpenVisit& open);

  private:
    QString opened_; // what the boxes held when the window opened
    void buildPatientFrame(QWidget* frame);
    void buildVisitFrame(QWidget* frame);
    void fillCodes();
    // Fills the doctor boxes, the doctors of the chosen services first, keeping what each box chose.
    void orderDoctors();
    // A known patient's new visit: the services and doctors of his last visit.
    void offerLastVisit();
    void showPatient(const PatientRecord& p);
    void showVisit(const VisitRecord& v);
    PatientRecord patientEntries() const;
    VisitRecord visitEntries() const;
    void updateAge();
    // The typed birth date; invalid while incomplete.
    QDate birthDate() const;
    void updateAccount();
    void cmdSave_Click();
    // Asked before a known patient's new visit when the patient already has an open visit today.
    bool confirmAnotherVisit();
    // The box's text made an entry's name; false (and said) when it matches no entry.
    bool settleCodeBox(QComboBox* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection& connection_;
    app::Messages& messages_;
    RegistrationService service_;
    Setup setup_;
    RegistrationService::CodeLists codes_;
    std::optional<RegistrationService::Result> result_;

    QLabel* lblHospNum_;
    QLineEdit* txtLastName_;
    QLineEdit* txtFirstName_;
    QLineEdit* txtMiddleName_;
    QRadioButton* optMale_;
    QRadioButton* optFemale_;
    QLineEdit* txtBirthDate_;
    QLabel* lblAge_;
    QComboBox* cboCivilStatus_;
    QLineEdit* txtHouseStreet_;
    QLineEdit* txtBarangay_;
    QComboBox* cboAddress_;
    QLineEdit* txtContactNumber_;
    QLineEdit* txtCardNumber_;
    QLineEdit* txtOccupation_;
    QLineEdit* txtEmergencyContact_;
    QLineEdit* txtEmergencyContactNumber_;
    QComboBox* cboRegistrationType_;
    QComboBox* cboService_[RegistrationService::maxServices];
    QComboBox* cboDoctor_[RegistrationService::maxDoctors];
    QRadioButton* optPersonal_;
    QRadioButton* optHMO_;
    QRadioButton* optCompany_;
    QComboBox* cboAccount_;
    QLineEdit* txtApprovalNum_;
    QLineEdit* txtChiefComplaint_;
    QString loadedCardNumber_;
    std::optional<PatientRecord> loadedPatient_;
    bool settling_ = false;
    QHash<QObject*, QComboBox*> codeBoxOfPopup_;
};

} // namespace opd::components
