#include "AdminDemo.h"

namespace opd::cli {

void writeAdminDemo(db::Connection& c) {
    if (!c.query(QStringLiteral("SELECT 1 FROM patient_data.tbAdmpatientInfoupdate LIMIT 1")).isEmpty())
        return;
    // One statement over the visits' date index: as quick for a million visits as for a hundred.
    c.execute(
        QStringLiteral(
            "INSERT INTO patient_data.tbAdmpatientInfoupdate (Hospnum, IDNum, Transdate, UserID, Remarks, "
            "Module, Version) SELECT HospNum, IDNum, AdmDate, COALESCE(UserID, 'CLERK'), ?, ?, ? "
            "FROM patient_data.tbOutPatient ORDER BY AdmDate DESC LIMIT ?"),
        {QStringLiteral("Registration edited: chief complaint, services and attending doctors"),
         QStringLiteral("OPD Registration"), QStringLiteral("demo"), 500});
}

} // namespace opd::cli
