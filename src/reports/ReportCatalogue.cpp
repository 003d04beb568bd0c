#include "ReportCatalogue.h"

namespace opd::reports {

namespace {

QStringList words(const char* list) {
    return QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

CatalogueEntry entry(ReportDialog dialog, const char* type, const char* menu, const char* templateName,
                     const char* parameters, const char* caption) {
    CatalogueEntry e;
    e.dialog = dialog;
    e.reportType = QString::fromUtf8(type);
    e.menu = QString::fromUtf8(menu);
    e.templateName = QString::fromUtf8(templateName);
    e.parameters = words(parameters);
    e.caption = QString::fromUtf8(caption);
    return e;
}

QList<CatalogueEntry> build() {
    using D = ReportDialog;
    QList<CatalogueEntry> list = {
        // One date.
        entry(D::Date, "A", "OPDLogbook", "DailyOPDLogbook", "date", "Daily OPD LogBook"),
        entry(D::Date, "PER", "mnuPersonal", "DailyCensusReport", "date '1' name address user",
              "Daily Census Report"),
        entry(D::Date, "Comp", "mnuWithCompany", "DailyCensusReport", "date '2' name address user",
              "Daily Census Report"),
        entry(D::Date, "OA", "mnuAllDailyPatient", "DailyCensusReport", "date '3' name address user",
              "Daily Census Report"),
        entry(D::Date, "NewPatient", "mnuNewPatient", "DailyCensusNewPatient", "date name address user",
              "Daily Census Report"),
        entry(D::Date, "B", "mnuLOATransactions", "DailyMonitorOPDLOATransaction", "date usercode",
              "Daily OPD/LOA Monitoring of Transactions"),
        // A period.
        entry(D::Period, "CR", "mnuConsultation", "ConsultationReport", "start end name address user",
              "OPD COnsultation Census Report"),
        entry(D::Period, "OPDCR", "mnuOPDConsultation", "OPDConsultationWalkin",
              "start end name address user", "OPD Walkin Census Report"),
        entry(D::Period, "E", "mnuCensusCompany", "OPDCensus", "start end '2'", "OPD CENSUS"),
        entry(D::Period, "F", "mnuCensusPersonal", "OPDCensus", "start end '3'", "OPD CENSUS"),
        entry(D::Period, "D", "mnuCensusWithPHIC", "OPDCensus", "start end '1'", "OPD CENSUS"),
        entry(D::Period, "OFWCensus", "mnuOFWPatient", "OFWCensusReport", "start end name address user",
              "OFW Census Report"),
        entry(D::Period, "CA", "mnuCashAssessment", "CashAssessmentCensus", "start end name address user",
              "OPD Census Report"),
        entry(D::Period, "KLY", "mnuWomensCareCensus", "KLYCensusReport", "name address user start end",
              "Womens Care Census"),
        entry(D::Period, "OLC", "mnuOPDLocationCensus", "OPDLocationCensusReport",
              "name address user start end", "OPD Location Census"),
        entry(D::Period, "OFWTrans", "mnuOFWTrans", "OpD_AuditReport", "start end name address user",
              "OFW Transactions"),
        entry(D::Period, "OPDAudit", "mnuOPDAuditReport", "OpD_AuditReport", "start end name address user",
              "OPD Audit Report"),
        entry(D::Period, "K", "mnuMonthlyOPDLogbook", "MonthlyOPDLogbook", "start end",
              "Monthly OPD Logbook"),
        entry(D::Period, "J", "mnuMonthlyDOHRep", "OPDMonthlyDOHRepor", "start end '1'",
              "QUARTERLY DOH REPORT"),
        entry(D::Period, "B", "mnuSummaryOfDemography", "regional", "start end name address user",
              "Summary Of Demography"),
        entry(D::Period, "L", "mnuHMOLOAMonitoring", "HMOLOAMonitoringSummary", "start end",
              "HMOLOA Monitoring Summary"),
        entry(D::Period, "A", "mnuReportOfActivities", "ReportOfActivities", "start end start end",
              "Report Of Activities"),
        entry(D::Period, "C", "mnu_CausesofConsultation", "rptTop10CausesofConsultation", "start end address",
              "Causes of Consultation Report"),
        entry(D::Period, "M", "mnuRevokedRegistrations", "ListofRevokedReg", "start end",
              "List of Revoked Registration"),
        entry(D::Period, "PEN", "mnuByOPDNum", "PrePostByNumber", "'1' start end", "Report By P.E. Number"),
        entry(D::Period, "PXN", "mnuNameofPatient", "PrePostExaminee", "'2' start end",
              "Report By Name of Patient"),
        entry(D::Period, "PXC", "mnuByCompany", "PrePostExaminee", "'3' start end", "Report By Company"),
        entry(D::Period, "PXR", "mnuNumberOfExaminee", "PrePostExaminee", "'4' start end",
              "Report By Release Examinee"),
        entry(D::Period, "PXU", "mnuUnfitExaminee", "PrePostExaminee", "'5' start end",
              "Report By Unfit Examinee"),
        entry(D::Period, "OMP", "menuOMP", "OMPPatients", "start end", "OMP Patient List"),
        entry(D::Period, "O", "mnuPackageDetailed", "PackageReport_Detailed", "start end",
              "Package Report Detailed"),
        entry(D::Period, "P", "mnuPackageSummarized", "PackageReport_Summary", "start end",
              "Package Report Summary"),
        entry(D::Period, "Q", "mnuDuplicateRecordsReport", "DuplicateRecordsReport", "start end",
              "Duplicate Report"),
        // A month.
        entry(D::Month, "Monthly Physician Index", "mnuMonthlyPhysicianIndex", "MonthlyPhysicianIndex",
              "first last", "Monthly Physician Index"),
        entry(D::Month, "Monthly Diagnosis", "mnuMonthlyDiagnosis", "ReportDiagnosis",
              "first last name address user", "Monthly Report by Diagnosis"),
        entry(D::Month, "Monthly Chief Complaints", "mnuMonthlyChiefComplaints", "ReportCC",
              "first last name address user", "Monthly Report by Chief Complaints"),
        entry(D::Month, "Monthly Services", "mnuMonthlyServices", "ReportServices",
              "first last name address user", "Monthly Report by Services"),
        entry(D::Month, "Monthly Payment Category", "mnuMonthlyPaymentCategory", "ReportPaycode",
              "first last name address user", "Monthly Report by Payment Category"),
        entry(D::Month, "Monthly Gender", "mnuMonthlyGender", "ReportGender", "first last name address user",
              "Monthly Physician Index"),
        entry(D::Month, "Monthly Doctors", "mnuMonthlyDoctors", "ReportDoctor",
              "first last name address user", "Monthly Physician Index"),
        entry(D::Month, "DAILY CENCUS BY PATIENT TYPE", "mnuReportByPatientType",
              "DailyCensus_by_PatientType", "first last", "Census Report By Patient Type"),
        entry(D::Month, "DAILY CENCUS BY SERVICE", "MnuDailyCensusByService", "DailyCensus_by_Service",
              "first last", "DAILY CENCUS BY SERVICE"),
        entry(D::Month, "MONTHLY HMO & COMPANY", "mnuReportHMOCompany", "CensusHMOCompany", "first last",
              "MONTHLY HMO & COMPANY"),
        entry(D::Month, "MonthlyContrib", "mnuMonthlyContribution", "OPD_MonthlyContribution",
              "first last name address user", "MONTHLY OPD CONTRIBUTION"),
        // The other dialogs, and the one report the main window opens itself.
        entry(D::WithRevenue, "Detailed", "mnuIncomeDetailed", "IncomeReport_Detailed",
              "start end revenue address name", "Detailed Income Report"),
        entry(D::WithRevenue, "Summarized", "mnuIncomeSummarized", "IncomeReport_Summary",
              "start end revenue address name", "Summarized Income Report"),
        entry(D::Census, "", "mnuService_Report", "Report_Service_Census", "start end service name address",
              "Service Census Report"),
        entry(D::None, "", "mnuActiveDoctors", "ListDoctors", "", "List OF Active Doctors"),
        // The indexes: one doctor's, service's or diagnosis's visits in a period.
        entry(D::Index, "Physician", "mnuPhysician", "PhysicianIndex", "start end code description start end",
              "Physician Index"),
        entry(D::Index, "Service", "mnuService", "ServiceIndex", "start end description start end code",
              "Service Index"),
        entry(D::Index, "Disease", "mnuDisease", "DiseaseIndex", "start end description start end code",
              "Disease Index"),
    };
    for (CatalogueEntry& e : list) {
        if (e.dialog == D::Period && e.reportType == QLatin1String("J"))
            e.subreports = {{QStringLiteral("ServiceRendered"), words("start end '2'")},
                            {QStringLiteral("CausesConsultation"), words("start end '3'")}};
        if (e.dialog == D::Period && e.reportType == QLatin1String("A"))
            e.preparation = QStringLiteral("sp_AOPD_ReportOfActivities");
        static const QStringList peme = {QStringLiteral("PEN"), QStringLiteral("PXN"), QStringLiteral("PXC"),
                                         QStringLiteral("PXR"), QStringLiteral("PXU")};
        e.exportOffer = e.dialog == D::Period && peme.contains(e.reportType);
    }
    return list;
}

} // namespace

const QList<CatalogueEntry>& ReportCatalogue::entries() {
    static const QList<CatalogueEntry> list = build();
    return list;
}

const CatalogueEntry* ReportCatalogue::find(ReportDialog dialog, const QString& reportType) {
    for (const CatalogueEntry& e : entries())
        if (e.dialog == dialog && e.reportType == reportType)
            return &e;
    return nullptr;
}

const CatalogueEntry* ReportCatalogue::findByMenu(const QString& menu) {
    for (const CatalogueEntry& e : entries())
        if (e.menu == menu)
            return &e;
    return nullptr;
}

} // namespace opd::reports
