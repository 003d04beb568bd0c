/*
 * Runs one out-patient registration: a master search picks a known patient or collects the names
 * of a new one, then the registration screen saves the visit and its numbers go to the owner form
 * and, when asked, to the queue slip printer. masterSearchScreen builds the search as a callable
 * that is stored in masterSearch. GetPatientAndRegister calls it, resets the state with Init and
 * fills either mvarHospNum or the name boxes before NewRegistration opens the screen. Nothing is
 * opened without a current user that has a connection.
 */
#include "clsRegistration.h"

#include "app/SettingsStore.h"
#include "components/CurrentUser.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/mastersearch/frmMasterSearch.h"
#include "frmRegistration.h"

namespace opd::components {

clsRegistration::clsRegistration(app::Messages& messages, app::SettingsStore& workstation)
    : Component(QStringLiteral("Registration.clsRegistration")), messages_(messages), workstation_(workstation) {}

clsRegistration::MasterSearch clsRegistration::masterSearchScreen(std::function<clsPatientSearch*()> module,
                                                                  app::Messages& messages,
                                                                  PreviousRecords previousRecords) {
    // messages is captured by reference, so the Messages object must outlive the returned search.
    return [module = std::move(module), &messages,
            previousRecords = std::move(previousRecords)](QWidget* parent) {
        SearchAnswer answer;
        clsPatientSearch* search = module();
        // Without a master-search module the answer stays Closed, so no registration follows.
        if (!search)
            return answer;
        frmMasterSearch dialog(*search, messages, parent);
        // "New &Registration" there closes the search; the registration screen follows it.
        dialog.newRegistration = [&answer](const QString& last, const QString& first, const QString& middle) {
            answer.kind = SearchAnswer::Kind::NewPatient;
            answer.lastName = last;
            answer.firstName = first;
            answer.middleName = middle;
        };
        // "&Previous Records" closes the search and shows the patient's records; no registration follows.
        if (previousRecords)
            dialog.previousRecords = [&previousRecords, parent](const QString& hospNum) {
                previousRecords(parent, hospNum);
            };
        dialog.exec();
        // After Previous Records the answer goes back unchanged, normally Closed, so
        // GetPatientAndRegister stops there.
        if (dialog.PreviousRecords == QLatin1String("Y"))
            return answer;
        // Only a Closed answer with a returned number becomes KnownPatient; a NewPatient answer
        // keeps the typed names.
        if (answer.kind == SearchAnswer::Kind::Closed && !dialog.ReturnedValue.isEmpty()) {
            answer.kind = SearchAnswer::Kind::KnownPatient;
            answer.hospNum = dialog.ReturnedValue;
            answer.displayName = dialog.ChosenName;
        }
        return answer;
    };
}

// HospNum is not cleared here, so it keeps the number of the last registration.
void clsRegistration::Init() {
    LastName = FirstName = MiddleName = NameBox();
    mvarRegistrationTypeIDnum.clear();
    mvarHospNum.clear();
    mvarAdmissionNumber.clear();
    AdmissionNumber.clear();
    AlreadyRegistered = false;
}

void clsRegistration::GetPatientAndRegister() {
    // Cleared first, so a search that is closed reports no registration.
    AlreadyRegistered = false;
    if (!masterSearch)
        return;
    const SearchAnswer answer = masterSearch(parentWindow);
    if (answer.kind == SearchAnswer::Kind::Closed)
        return;
    // Init runs only once the search answered, and clears mvarAdmissionNumber, so the screen opens
    // for a new visit and never for an edit.
    Init();
    if (answer.kind == SearchAnswer::Kind::KnownPatient) {
        mvarHospNum = answer.hospNum;
    } else {
        LastName.Text = answer.lastName;
        FirstName.Text = answer.firstName;
        MiddleName.Text = answer.middleName;
    }
    NewRegistration();
}

void clsRegistration::NewRegistration() {
    CurrentUser* user = currentUser();
    if (!user || !user->sqlconnection())
        return;
    frmRegistration::Setup setup;
    setup.hospNum = mvarHospNum;
    setup.idNum = mvarAdmissionNumber;
    setup.lastName = LastName.Text;
    setup.firstName = FirstName.Text;
    setup.middleName = MiddleName.Text;
    // The workstation setting is a one-based position in the registration types; 0 or an
    // unreadable value leaves the first type.
    setup.registrationTypePosition = workstation_.value(QStringLiteral("OPDRegistrationTypeID")).toInt();
    setup.userId = user->EmployeeCode;
    setup.allowHMOTagging = AllowHMOTagging;
    frmRegistration screen(*user->sqlconnection(), messages_, setup, parentWindow);
    // A cancelled screen leaves HospNum, AdmissionNumber and AlreadyRegistered as they were.
    if (screen.exec() != QDialog::Accepted || !screen.result())
        return;
    const auto result = *screen.result();
    AlreadyRegistered = true;
    HospNum = result.hospNum;
    AdmissionNumber = result.idNum;
    if (OwnerForm)
        OwnerForm->setRegisteredVisit(result.hospNum, result.idNum);
    // The slip is printed only when the flag is on and a printer callback was set.
    if (blnPrintQueueNo && printQueueSlip)
        printQueueSlip(result.hospNum, result.idNum);
}

} // namespace opd::components
