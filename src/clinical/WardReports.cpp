/*
 * Builds the requests the nurse's window hands to the report viewer. ward() picks one
 * request-status report's template, field values, caption and group-tree flag from the global
 * settings, the visit number and the given day; statementOfAccount() does the same for the patient
 * ledger. Values are listed in the order each template's fields take them, and captions() gives
 * the reports' names in the order of Report.
 */
#include "WardReports.h"

#include "app/GlobalValues.h"

namespace opd::clinical {

// The names follow the order of Report, so an index into this list can be passed to ward() as its
// report.
QStringList WardReports::captions() {
    return {QStringLiteral("Diet List"),
            QStringLiteral("Census Report"),
            QStringLiteral("Discharges for the Day"),
            QStringLiteral("List of Requests / Orders"),
            QStringLiteral("List of Medicines Posted"),
            QStringLiteral("List of Supplies Posted"),
            QStringLiteral("List of Processed Request")};
}

ReportRequest WardReports::ward(int report, const app::GlobalValues& g, const QString& idNum,
                                const QDate& today) {
    // The day's reports take the date as text, month/day/four-digit year.
    const QString day = today.toString(QStringLiteral("MM/dd/yyyy"));
    const QString station = g.StationCode.trimmed();
    const QString id = idNum.trimmed();
    // A number outside DietList..ProcessedRequests falls to default and gives an empty request
    // with no template name.
    switch (report) {
    case DietList:
        // The diet list passes the station code as stored, while the census and discharge reports
        // pass it trimmed.
        return {QStringLiteral("Diet_List"),
                {g.StationCode, g.HospitalName, g.HospitalAddress,
                 g.ModuleTitle.trimmed() + QStringLiteral(" - Diet List")},
                QStringLiteral("Diet List"),
                false};
    case Census:
        return {QStringLiteral("CensusByStation_GRT"),
                {day, station},
                QStringLiteral("Census Report by Station"),
                false};
    case Discharges:
        return {QStringLiteral("NurseDischargeReport"),
                {g.ModuleTitle.trimmed(), g.HospitalName, g.HospitalAddress.trimmed(), day, station},
                QStringLiteral("Discharged List"),
                false};
    case RequestOrders:
        // Only the request/order list shows the viewer's group tree; it and the two posted lists
        // have no caption.
        return {QStringLiteral("List_of_RequestOrders"), {id}, QString(), true};
    case PostedMedicines:
        return {QStringLiteral("Posted Medicines"), {id}, QString(), false};
    case PostedSupplies:
        return {QStringLiteral("Posted Supplies"), {id}, QString(), false};
    case ProcessedRequests:
        return {QStringLiteral("List_Of_Proccess_Request_New"),
                {id, g.StationCode},
                QStringLiteral("List of Processed Request"),
                false};
    default:
        return {};
    }
}

// Only the visit number is trimmed; the address and the employee's name go as given.
ReportRequest WardReports::statementOfAccount(const app::GlobalValues& g, const QString& idNum,
                                              const QString& employeeName) {
    return {QStringLiteral("StatementOfAccountPatientsLedgerByDepartment"),
            {idNum.trimmed(), g.HospitalAddress, employeeName},
            QStringLiteral("Patient Ledger"),
            false};
}

} // namespace opd::clinical
