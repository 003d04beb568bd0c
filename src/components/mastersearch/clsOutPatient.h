#pragma once

#include "MasterPatient.h"

#include <QDateTime>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::components {

// One out-patient visit, opened by the window that works on it. Each window keeps its own object, so
// that opening a visit in one window never changes what another window sees.
class clsOutPatient {
  public:
    explicit clsOutPatient(db::Connection& connection) : connection_(connection) {}

    // True when the visit exists (whatever its status); the members then describe it. False leaves
    // every member empty.
    bool OpenOutPatient(const QString& idNum, const QString& hospNum);
    // Reads the opened visit again (a billing date or a discharge may have come since). The visit's
    // numbers stay even when it cannot be read.
    bool Refresh();
    // Whether a visit was opened.
    bool isOpen() const { return !IDNum.isEmpty(); }

    QString IDNum;
    QString HospNum;
    QDateTime AdmissionDate;
    QDateTime dischargeDate; // not valid while the visit is not discharged
    QDateTime BillingDate;   // not valid while the visit is not billed
    MasterPatient Patient;   // the age is the one recorded with the visit
    PatientAccount Account;
    AdmissionRecord Admission;

  private:
    void clear();

    db::Connection& connection_;
};

} // namespace opd::components
