/*
 * Holds the messages of the nurse's window and the checks it runs before it opens the pharmacy or
 * central supply entry, posts charges or sends a clearance. Each public method shows at most one
 * stopping message and returns false, or returns true when nothing stops. The department buttons
 * check the clearance log first, then the billed account through isBilled, and end in
 * openDepartment. openDepartment opens the visit again, so a button press reads it twice: once for
 * the billing date, once with the cash-basis flag.
 */
#include "ClinicalCommands.h"

#include "app/Messages.h"
#include "components/mastersearch/clsOutPatient.h"

namespace opd::clinical {

// The later messages join billingStaff and furtherInstructions into their own text, so these two
// must stay defined above them; within one file C++ initializes them from top to bottom.
const QString ClinicalCommands::billingStaff =
    QStringLiteral("If you have charges to make, notify the Billing staff");
const QString ClinicalCommands::furtherInstructions =
    QStringLiteral(" immediately for further instructions.....");
// The pharmacy and central supply messages say "requests" where billingStaff says "charges", so
// they spell the sentence out instead of reusing billingStaff.
const QString ClinicalCommands::pharmacyCleared =
    QStringLiteral("Patient is already cleared by (Pharmacy Department). ") +
    QStringLiteral("If you have requests to make, notify the Billing staff") + furtherInstructions;
const QString ClinicalCommands::centralSupplyCleared =
    QStringLiteral("Patient is already cleared by (Central Supply Department). ") +
    QStringLiteral("If you have requests to make, notify the Billing staff") + furtherInstructions;
const QString ClinicalCommands::erCleared =
    QStringLiteral("Patient is already cleared by (ER Department). ") + billingStaff + furtherInstructions;
const QString ClinicalCommands::closedAccount =
    QStringLiteral("The patient's account has already been closed . ") + billingStaff + furtherInstructions;
const QString ClinicalCommands::patientsMedicine =
    QStringLiteral("Records indicate that this Patient is under patients medicine.");
const QString ClinicalCommands::dischargeOrderSent =
    QStringLiteral("A discharge order has already been sent to Billing Department. ") + billingStaff +
    furtherInstructions;
const QString ClinicalCommands::pendingRequests =
    QStringLiteral("You can`t send discharge order at this time.There are still pending requests.");
const QString ClinicalCommands::messageTitle = QStringLiteral("Message");

namespace {

// Only the department in the middle changes: false gives "...under cash basis for ( Central Supply
// Charges ) by the Billing Officer. Please refer...".
QString cashBasis(bool pharmacy) {
    return QStringLiteral("The patient's account has been placed under cash basis ") +
           (pharmacy ? QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. ")
                     : QStringLiteral("for ( Central Supply Charges ) by the Billing Officer. ")) +
           QStringLiteral("Please refer to Billing Department for further instructions.");
}

} // namespace

// The four public entries only fix the department; all the checks live in departmentButton and
// openDepartment.
bool ClinicalCommands::pharmacyButton(const QString& idNum, const QString& hospNum) {
    return departmentButton(Department::Pharmacy, idNum, hospNum);
}

bool ClinicalCommands::openPharmacy(const QString& idNum, const QString& hospNum) {
    return openDepartment(Department::Pharmacy, idNum, hospNum);
}

bool ClinicalCommands::centralSupplyButton(const QString& idNum, const QString& hospNum) {
    return departmentButton(Department::CentralSupply, idNum, hospNum);
}

bool ClinicalCommands::openCentralSupply(const QString& idNum, const QString& hospNum) {
    return openDepartment(Department::CentralSupply, idNum, hospNum);
}

// True when either the visit's own billing date or its admission's billing date is set. okey gets
// the pharmacy or central supply flag only when the visit opens; with nullptr it is skipped.
bool ClinicalCommands::isBilled(const QString& idNum, const QString& hospNum, bool* okey,
                                Department department) {
    components::clsOutPatient visit(connection_);
    // A visit that cannot be read is no open account to order on.
    if (!visit.OpenOutPatient(idNum, hospNum))
        return true;
    if (okey)
        *okey = department == Department::Pharmacy ? visit.Admission.OkeyPH : visit.Admission.OkeyCS;
    return visit.BillingDate.isValid() || visit.Admission.BillingDate.isValid();
}

// Clearance stops first and the billed account second; the patient's-medicines note only informs
// and lets the checks go on.
bool ClinicalCommands::departmentButton(Department department, const QString& idNum, const QString& hospNum) {
    const bool pharmacy = department == Department::Pharmacy;
    // The clearance log takes the department as its code, "PH" or "CS".
    if (log_.Check_Cleared_Department(idNum, pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"))) {
        messages_.information(pharmacy ? pharmacyCleared : centralSupplyCleared, messageTitle);
        return false;
    }
    // pharmacy is tested first, so the central supply never queries the patient's medicines.
    if (pharmacy && log_.IsOnPatientsMedicine(idNum))
        messages_.information(patientsMedicine, messageTitle);
    if (isBilled(idNum, hospNum, nullptr, department)) {
        messages_.exclamation(closedAccount, messageTitle);
        return false;
    }
    return openDepartment(department, idNum, hospNum);
}

// okey starts false, so an unreadable visit also stops here; isBilled already reports that visit
// as billed. A readable, unbilled visit whose department flag is false is on cash basis.
bool ClinicalCommands::openDepartment(Department department, const QString& idNum, const QString& hospNum) {
    bool okey = false;
    if (isBilled(idNum, hospNum, &okey, department)) {
        messages_.exclamation(closedAccount, QString());
        return false;
    }
    if (!okey) {
        messages_.exclamation(cashBasis(department == Department::Pharmacy), messageTitle);
        return false;
    }
    return true;
}

// The discharge notice is checked before the emergency room's clearance, so when both hold, the
// nurse sees only the discharge order message.
bool ClinicalCommands::postCharges(const QString& idNum, const QString& hospNum) {
    if (log_.hasDischargeNotice(idNum)) {
        messages_.exclamation(dischargeOrderSent, messageTitle);
        return false;
    }
    if (log_.Check_Cleared_Department(idNum, QStringLiteral("ER"))) {
        messages_.information(erCleared, messageTitle);
        return false;
    }
    Q_UNUSED(hospNum);
    return true;
}

// A single check: any pending request of the visit stops the clearance.
bool ClinicalCommands::sendClearance(const QString& idNum) {
    if (log_.hasPending(idNum)) {
        messages_.information(pendingRequests, messageTitle);
        return false;
    }
    return true;
}

} // namespace opd::clinical
