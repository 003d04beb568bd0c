#pragma once

#include "RequestLog.h"

#include <QString>

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The checks the nurse's window runs before it opens another department's entry for its visit: a
// department that has cleared the patient, a closed (billed) account, a department placed on cash
// basis, a discharge order already sent. Each check that stops tells the nurse why; true means the
// entry may open.
class ClinicalCommands {
  public:
    static const QString billingStaff; // "If you have ... notify the Billing staff"
    static const QString furtherInstructions;
    static const QString pharmacyCleared;
    static const QString centralSupplyCleared;
    static const QString erCleared;
    static const QString closedAccount;
    static const QString patientsMedicine;
    static const QString dischargeOrderSent;
    static const QString pendingRequests;
    static const QString messageTitle;

    ClinicalCommands(db::Connection& connection, app::Messages& messages)
        : connection_(connection), messages_(messages), log_(connection) {}

    // "&Pharmacy": the pharmacy's clearance, the patient's own medicines (told, not stopping), the
    // closed account, then the entry's own checks (openPharmacy).
    bool pharmacyButton(const QString& idNum, const QString& hospNum);
    // F6: the account must still be open and the pharmacy not on cash basis.
    bool openPharmacy(const QString& idNum, const QString& hospNum);
    // "&Central Supply" and F7: the same for the central supply, without the medicines' note.
    bool centralSupplyButton(const QString& idNum, const QString& hospNum);
    bool openCentralSupply(const QString& idNum, const QString& hospNum);
    // "Post Charges": no discharge order sent, the emergency room has not cleared the patient.
    bool postCharges(const QString& idNum, const QString& hospNum);
    // "Send Clearance": no request of the visit may still be pending.
    bool sendClearance(const QString& idNum);

  private:
    enum class Department { Pharmacy, CentralSupply };
    bool departmentButton(Department department, const QString& idNum, const QString& hospNum);
    bool openDepartment(Department department, const QString& idNum, const QString& hospNum);
    // The visit as it stands now; nothing when it cannot be found.
    bool isBilled(const QString& idNum, const QString& hospNum, bool* okey, Department department);

    db::Connection& connection_;
    app::Messages& messages_;
    RequestLog log_;
};

} // namespace opd::clinical
