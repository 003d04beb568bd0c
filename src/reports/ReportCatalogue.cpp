/*
 * Builds, once, the fixed table of report menu entries and looks entries up by dialog and report
 * type, or by menu name. Each row is written with entry(), whose parameter string is split into
 * the words the launcher later turns into values. build() then attaches the sub-reports, the
 * preparation procedure and the export offer that only a few rows carry. The table lives in a
 * function-local static, so the pointers that find() and findByMenu() return stay valid for the
 * whole run. Report types repeat across dialogs ("A" and "B" each name both a Date and a Period
 * report), so a type identifies a row only together with its dialog.
 */
#include "ReportCatalogue.h"

namespace opd::reports {

namespace {

// Splits on single spaces and drops empty pieces, so an empty list string gives no parameters and
// a doubled space adds nothing. A quoted word cannot hold a space, since "'a b'" would split into
// two words.
QStringList words(const char* list) {
    return QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Copies the seven C strings into an entry as UTF-8 text. Sub-reports, preparation and the export
// offer keep their defaults here; build() sets them afterwards for the rows that need them.
CatalogueEntry entry(ReportDialog dialog, const char* type, const char* menu, const char* title,
                     const char* templateName, const char* parameters, const char* caption) {
    CatalogueEntry e;
    e.dialog = dialog;
    e.reportType = QString::fromUtf8(type);
    e.menu = QString::fromUtf8(menu);
    e.title = QString::fromUtf8(title);
    e.templateName = QString::fromUtf8(templateName);
    e.parameters = words(parameters);
    e.caption = QString::fromUtf8(caption);
    return e;
}

// Lists the rows in menu-group order: one date, a period, a month, the other dialogs, then the
// indexes. Both lookups search in this order and return the first match.
QList<CatalogueEntry> build() {
    using D = ReportDialog;
    // The words are assigned to the template's fields by position, so their order follows each
    // template's field order. For example, the Physician index puts code before description, while
    // the Service and Disease indexes put it last, and the Report of Activities passes the period
    // twice for four fields. Rows that share a template differ by a quoted word; the three Daily
    // Census Report rows pass '1', '2' or '3' after the date.
    QList<CatalogueEntry> list = {
        // One date.
        entry(D::Date, "A", "OPDLogbook", "Daily OPD Logbook", "DailyOPDLogbook", "date",
              "Daily OPD LogBook"),
        entry(D::Date, "PER", "mnuPersonal", "Daily Census Report - Personal", "DailyCensusReport",
              "date '1' name address user", "Daily Census Report"),
        entry(D::Date, "Comp", "mnuWithCompany", "Daily Census Report - With Company", "DailyCensusReport",
              "date '2' name address user", "Daily Census Report"),
        entry(D::Date, "OA", "mnuAllDailyPatient", "Daily Census Report - All Patient", "DailyCensusReport",
              "date '3' name address user", "Daily Census Report"),
        entry(D::Date, "NewPatient", "mnuNewPatient", "Daily Census Report - New Patient",
              "DailyCensusNewPatient", "date name address user", "Daily Census Report"),
        entry(D::Date, "B", "mnuLOATransactions", "Daily OPD/LOA Monitoring of Transactions",
              "DailyMonitorOPDLOATransaction", "date usercode", "Daily OPD/LOA Monitoring of Transactions"),
        // A period.
        entry(D::Period, "CR", "mnuConsultation", "Census Report by Period - Consultation Transaction",
              "ConsultationReport", "start end name address user", "OPD COnsultation Census Report"),
        entry(D::Period, "OPDCR", "mnuOPDConsultation", "Census Report by Period - OPD Consultation",
              "OPDConsultationWalkin", "start end name address user", "OPD Walkin Census Report"),
        entry(D::Period, "E", "mnuCensusCompany", "Census Report by Period - Company", "OPDCensus",
              "start end '2'", "OPD CENSUS"),
        entry(D::Period, "F", "mnuCensusPersonal", "Census Report by Period - Personal", "OPDCensus",
              "start end '3'", "OPD CENSUS"),
        entry(D::Period, "D", "mnuCensusWithPHIC", "Monthly Report - With PHIC", "OPDCensus", "start end '1'",
              "OPD CENSUS"),
        entry(D::Period, "OFWCensus", "mnuOFWPatient", "Census Report by Period - OFW Patient",
              "OFWCensusReport", "start end name address user", "OFW Census Report"),
        entry(D::Period, "CA", "mnuCashAssessment", "Census Report by Period - Cash Assessment",
              "CashAssessmentCensus", "start end name address user", "OPD Census Report"),
        entry(D::Period, "KLY", "mnuWomensCareCensus", "Women's Care Census Report Period (KLY)",
              "KLYCensusReport", "name address user start end", "Womens Care Census"),
        entry(D::Period, "OLC", "mnuOPDLocationCensus", "OPD Location Census Report Period",
              "OPDLocationCensusReport", "name address user start end", "OPD Location Census"),
        entry(D::Period, "OFWTrans", "mnuOFWTrans", "OFW Transaction", "OpD_AuditReport",
              "start end name address user", "OFW Transactions"),
        entry(D::Period, "OPDAudit", "mnuOPDAuditReport", "OPD Audit Report", "OpD_AuditReport",
              "start end name address user", "OPD Audit Report"),
        entry(D::Period, "K", "mnuMonthlyOPDLogbook", "Monthly OPD Logbook", "MonthlyOPDLogbook", "start end",
              "Monthly OPD Logbook"),
        entry(D::Period, "J", "mnuMonthlyDOHRep", "Monthly DOH Report", "OPDMonthlyDOHRepor", "start end '1'",
              "QUARTERLY DOH REPORT"),
        entry(D::Period, "B", "mnuSummaryOfDemography", "Summary of Demography", "regional",
              "start end name address user", "Summary Of Demography"),
        entry(D::Period, "L", "mnuHMOLOAMonitoring", "Summary of HMO LOA Monitoring",
              "HMOLOAMonitoringSummary", "start end", "HMOLOA Monitoring Summary"),
        entry(D::Period, "A", "mnuReportOfActivities", "Report of Activities", "ReportOfActivities",
              "start end start end", "Report Of Activities"),
        entry(D::Period, "C", "mnu_CausesofConsultation", "Causes of Consultation Report",
              "rptTop10CausesofConsultation", "start end address", "Causes of Consultation Report"),
        entry(D::Period, "M", "mnuRevokedRegistrations", "List of Revoked Registrations", "ListofRevokedReg",
              "start end", "List of Revoked Registration"),
        entry(D::Period, "PEN", "mnuByOPDNum", "PEME Report - By Out Patient Number", "PrePostByNumber",
              "'1' start end", "Report By P.E. Number"),
        entry(D::Period, "PXN", "mnuNameofPatient", "PEME Report - By Name of Patient", "PrePostExaminee",
              "'2' start end", "Report By Name of Patient"),
        entry(D::Period, "PXC", "mnuByCompany", "PEME Report - By Company", "PrePostExaminee",
              "'3' start end", "Report By Company"),
        entry(D::Period, "PXR", "mnuNumberOfExaminee", "PEME Report - By Number of Release Examinee",
              "PrePostExaminee", "'4' start end", "Report By Release Examinee"),
        entry(D::Period, "PXU", "mnuUnfitExaminee", "PEME Report - By Number of Unfit Examinee",
              "PrePostExaminee", "'5' start end", "Report By Unfit Examinee"),
        entry(D::Period, "OMP", "menuOMP", "OMP Report", "OMPPatients", "start end", "OMP Patient List"),
        entry(D::Period, "O", "mnuPackageDetailed", "Package Report - Detailed", "PackageReport_Detailed",
              "start end", "Package Report Detailed"),
        entry(D::Period, "P", "mnuPackageSummarized", "Package Report - Summarized", "PackageReport_Summary",
              "start end", "Package Report Summary"),
        entry(D::Period, "Q", "mnuDuplicateRecordsReport", "Duplicate Records Report",
              "DuplicateRecordsReport", "start end", "Duplicate Report"),
        // A month.
        entry(D::Month, "Monthly Physician Index", "mnuMonthlyPhysicianIndex", "Monthly Physician Index",
              "MonthlyPhysicianIndex", "first last", "Monthly Physician Index"),
        entry(D::Month, "Monthly Diagnosis", "mnuMonthlyDiagnosis", "Monthly Report - Diagnosis",
              "ReportDiagnosis", "first last name address user", "Monthly Report by Diagnosis"),
        entry(D::Month, "Monthly Chief Complaints", "mnuMonthlyChiefComplaints",
              "Monthly Report - Chief Complaints", "ReportCC", "first last name address user",
              "Monthly Report by Chief Complaints"),
        entry(D::Month, "Monthly Services", "mnuMonthlyServices", "Monthly Report - Services",
              "ReportServices", "first last name address user", "Monthly Report by Services"),
        entry(D::Month, "Monthly Payment Category", "mnuMonthlyPaymentCategory",
              "Monthly Report - Payment Category", "ReportPaycode", "first last name address user",
              "Monthly Report by Payment Category"),
        entry(D::Month, "Monthly Gender", "mnuMonthlyGender", "Monthly Report - Gender", "ReportGender",
              "first last name address user", "Monthly Physician Index"),
        entry(D::Month, "Monthly Doctors", "mnuMonthlyDoctors", "Monthly Report - Doctors", "ReportDoctor",
              "first last name address user", "Monthly Physician Index"),
        entry(D::Month, "DAILY CENCUS BY PATIENT TYPE", "mnuReportByPatientType",
              "Monthly Report By Patient Type", "DailyCensus_by_PatientType", "first last",
              "Census Report By Patient Type"),
        entry(D::Month, "DAILY CENCUS BY SERVICE", "MnuDailyCensusByService", "Monthly Report By Service",
              "DailyCensus_by_Service", "first last", "DAILY CENCUS BY SERVICE"),
        entry(D::Month, "MONTHLY HMO & COMPANY", "mnuReportHMOCompany", "Monthly InPatient (HMO & Company)",
              "CensusHMOCompany", "first last", "MONTHLY HMO & COMPANY"),
        entry(D::Month, "MonthlyContrib", "mnuMonthlyContribution", "Monthly OPD Contribution",
              "OPD_MonthlyContribution", "first last name address user", "MONTHLY OPD CONTRIBUTION"),
        // The other dialogs, and the one report the main window opens itself.
        entry(D::WithRevenue, "Detailed", "mnuIncomeDetailed", "Income Report - Detailed",
              "IncomeReport_Detailed", "start end revenue address name", "Detailed Income Report"),
        entry(D::WithRevenue, "Summarized", "mnuIncomeSummarized", "Income Report - Summarized",
              "IncomeReport_Summary", "start end revenue address name", "Summarized Income Report"),
        entry(D::Census, "", "mnuService_Report", "Service Census Report", "Report_Service_Census",
              "start end service name address", "Service Census Report"),
        entry(D::None, "", "mnuActiveDoctors", "List of Active Doctors", "ListDoctors", "",
              "List OF Active Doctors"),
        // The indexes: one doctor's, service's or diagnosis's visits in a period.
        entry(D::Index, "Physician", "mnuPhysician", "Physician Index", "PhysicianIndex",
              "start end code description start end", "Physician Index"),
        entry(D::Index, "Service", "mnuService", "Service Index", "ServiceIndex",
              "start end description start end code", "Service Index"),
        entry(D::Index, "Disease", "mnuDisease", "Disease Index", "DiseaseIndex",
              "start end description start end code", "Disease Index"),
    };
    // A second pass over the finished list keys the extras on dialog and report type. As a result,
    // the Date row of type "A" (the Daily OPD Logbook) gets no preparation; only the Period row of
    // that type does.
    for (CatalogueEntry& e : list) {
        // The Monthly DOH Report prepares two sub-reports. ServiceRendered receives the two period
        // date texts followed by the literal "2", and CausesConsultation receives the same dates
        // followed by "3".
        if (e.dialog == D::Period && e.reportType == QLatin1String("J"))
            e.subreports = {{QStringLiteral("ServiceRendered"), words("start end '2'")},
                            {QStringLiteral("CausesConsultation"), words("start end '3'")}};
        // The Report of Activities runs this server procedure for its period before the template
        // is read. ReportPreparations must know the name, or the launch fails with a ReportError.
        if (e.dialog == D::Period && e.reportType == QLatin1String("A"))
            e.preparation = QStringLiteral("sp_AOPD_ReportOfActivities");
        // Because the list is static inside the loop, it is built on the first iteration and
        // reused afterwards.
        static const QStringList peme = {QStringLiteral("PEN"), QStringLiteral("PXN"), QStringLiteral("PXC"),
                                         QStringLiteral("PXR"), QStringLiteral("PXU")};
        // This is assigned on every row, so only the five PEME Period reports raise the export
        // offer and every other row gets false.
        e.exportOffer = e.dialog == D::Period && peme.contains(e.reportType);
    }
    return list;
}

} // namespace

const QList<CatalogueEntry>& ReportCatalogue::entries() {
    // The list is built on the first call only. The language makes this initialisation happen once
    // even when threads race, and every later call returns the same list.
    static const QList<CatalogueEntry> list = build();
    return list;
}

// A linear search in which the dialog and the exact, case-sensitive type must both match. So
// find(Date, "A") and find(Period, "A") return different rows, and an empty type matches only the
// Census or None row.
const CatalogueEntry* ReportCatalogue::find(ReportDialog dialog, const QString& reportType) {
    for (const CatalogueEntry& e : entries())
        if (e.dialog == dialog && e.reportType == reportType)
            return &e;
    return nullptr;
}

// Compares the menu name exactly and case-sensitively, and returns nullptr when no row has that
// name.
const CatalogueEntry* ReportCatalogue::findByMenu(const QString& menu) {
    for (const CatalogueEntry& e : entries())
        if (e.menu == menu)
            return &e;
    return nullptr;
}

} // namespace opd::reports
