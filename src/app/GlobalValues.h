#pragma once

#include <QDateTime>
#include <QString>

namespace opd::app {

// The values that start-up sets once for the whole run (the site, the user, the server clock). The
// services that read them get this record passed in.
struct GlobalValues {
    QString EmployeeCode;
    QString PasswordDeptCode = QStringLiteral("18");
    QString StationCode = QStringLiteral("OPD");
    QString ModuleTitle = QStringLiteral("OPD Registration");
    QString RevenueID = QStringLiteral("OP");
    QString HospitalID;
    QString HospitalName;
    QString HospitalAddress;
    // The server's date and time at the last refresh (RefreshServerDate).
    QDateTime ServerDate;
    // The server's date and time at the last GetServerNow; saves stamp rows with it.
    QDateTime ServerNow;
    QString MTSServerName;
    QString ClientName;
    // How many charge entry windows are open: no registration starts while one is.
    int chargeWindowsOpen = 0;
};

} // namespace opd::app
