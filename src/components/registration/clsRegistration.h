#pragma once

#include "components/Component.h"

#include <QString>
#include <functional>

class QWidget;

namespace opd::app {
class Messages;
class SettingsStore;
}

namespace opd::components {

// The screen that asked for a registration learns the new visit's numbers through this.
class RegistrationOwner {
  public:
    virtual ~RegistrationOwner() = default;
    virtual void setRegisteredVisit(const QString& hospNum, const QString& admissionNumber) = 0;
};

// The registration module of the product family: registers new visits and edits registrations.
class clsPatientSearch;

class clsRegistration : public Component {
    Q_OBJECT
    // Handed over by the user's rights when the main window loads; off until then.
    Q_PROPERTY(bool AllowHMOTagging MEMBER AllowHMOTagging)
  public:
    // What the master search answered: a known patient, a new patient with the names typed there, or
    // nothing (closed).
    struct SearchAnswer {
        enum class Kind { Closed, KnownPatient, NewPatient } kind = Kind::Closed;
        QString hospNum;
        QString displayName;
        QString lastName, firstName, middleName;
    };
    using MasterSearch = std::function<SearchAnswer(QWidget* parent)>;
    // What the master search's "&Previous Records" shows for the chosen hospital number, over the
    // window given; the button stays disabled without it.
    using PreviousRecords = std::function<void(QWidget* parent, const QString& hospNum)>;
    // The master patient search screen over the master-search module that `module` gives when asked.
    static MasterSearch masterSearchScreen(std::function<clsPatientSearch*()> module, app::Messages& messages,
                                           PreviousRecords previousRecords = {});

    clsRegistration(app::Messages& messages, app::SettingsStore& workstation);

    // The names typed before a registration, as the master search hands them over.
    struct NameBox {
        QString Text;
    };
    NameBox LastName, FirstName, MiddleName;
    QString mvarRegistrationTypeIDnum;
    QString mvarHospNum;
    QString mvarAdmissionNumber;
    QString AdmissionNumber;
    bool blnPrintQueueNo = false;
    // Prints a saved visit's queue slip (hospital and admission numbers) when blnPrintQueueNo is on.
    std::function<void(const QString&, const QString&)> printQueueSlip;
    bool AlreadyRegistered = false;
    bool AllowHMOTagging = false;
    QString HospNum; // of the last registration
    RegistrationOwner* OwnerForm = nullptr;
    QWidget* parentWindow = nullptr;
    MasterSearch masterSearch;

    void Init();
    // New registration from the out-patient list: the master search first, then the registration
    // screen for the patient found or for a new one.
    void GetPatientAndRegister();
    // The registration screen: a new visit (mvarAdmissionNumber empty) or the visit to edit.
    void NewRegistration();
    // The required entries are read again at each save; kept for the settings dialog's call.
    void Load_RegistrationReqEntries() {}

  private:
    app::Messages& messages_;
    app::SettingsStore& workstation_;
};

} // namespace opd::components
