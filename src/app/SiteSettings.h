#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {

// The site and module switches, each named after its column; read once at start-up and read-only
// afterwards (a change in the settings dialog takes effect at the next start).
struct SiteSettings {
    // Site switches (tbHospitalInfo).
    QString ClientName;
    // Whether this site is the named client: the stored name with the blanks around it, in any case.
    bool isClient(const char* client) const {
        return ClientName.trimmed().compare(QLatin1String(client), Qt::CaseInsensitive) == 0;
    }
    bool isHMORate = false;
    bool IsOPDstatRate = false;
    bool IsAllowOPDShowLabSpecimen = false;
    bool IsAllowOPDChargeChangePrice = false;
    bool isAllowOPDRegisterInpatient = false;
    bool IsAllowOPDCheckLabSection = false;
    bool IsAllowOPDAssessmentRateG = false;
    bool isAllowTamblor = false;
    bool isAllowOPDSearchBarangay = false;
    bool isAllowOPDSearchCardNumber = false;
    bool IsAllowOPDMABRate = false;
    bool IsAllowOPDUpdateHMOLOA = false;
    bool IsAllowOPDExportReport = false;
    bool IsAllowOPDSearchDocBySched = false;
    bool IsAllowOPDPatientClass = false;
    bool IsAllowOPDShowDiscount = false;
    bool isAllowOPDPayCode = false;
    bool isAllowMultipleRequest = false;
    bool allowEndConsultation = false;
    bool isAllowOPFileNumbering = false;
    bool isAllowCreateNewIDnum = false;
    bool isAllowSpecializedCompanyRate = false;
    bool isAllowAssessmentDiscount = false;
    bool AllowZeroOnHand = false;
    bool isAllowBIRChargeslipSetting = false;

    // Module switches (tbOPD_Settings).
    bool isAllowRequestChargeOnCashPatient = false;
    bool isAllowPromptApprovalNumEntry = false;
    bool isAllowCodeIncVitalSigns = false;
    bool isAllowDischargeWithPending = false;
    bool IsAllowSendClearance = false;
    bool IsAllowSysAndPathExamForm = false;
    bool isAllowValidationOnChargingEntries = false;
    bool isAllowSearchRequestOtherDept = false;
    bool isAllowOPDAssessmentCompanyRate = false;
    bool isAllowSelectionOnItemPackage = false;
    bool isAllowCF4Entries = false;
    bool IsAllowCF4OnRegistration = false;
    bool isAllowOPDLocationClassification = false;
    bool IsAllowEROnOPDRegistrationList = false;
    bool IsAllowCompanyRateAsRateH = false;

    // Rate switches (tbOPD_Settings).
    bool isAllowAfterFivePMRate = false;
    bool isAllowHolidayRate = false;
    bool isAllowNewOPStatRate = false;
    bool isAllowWeekendRate = false;
    bool isAllowAfterFiveLabChemOnly = false;
    bool isAllowAfterFiveAllRevenues = false;
    bool isAssesmentMarkUp = false;
    bool isPostChargeMarkUp = false;
    bool isAllowHomeService = false;
    bool isAllowSocializeHMORate = false;
    bool isAllowAfterSixPMRate = false;
    bool IsAllowCheckIfInternational = false;

    // Stat-time windows, loaded only for one client site; times of day as "hh:mm:ss".
    QString OPDWeekendStatTimeStart;
    QString OPDWeekendStatTimeEnd;
    QString OPDHolidayStatTimeStart;
    QString OPDHolidayStatTimeEnd;

    // Read by the main window when it loads.
    bool SeaFarer = false;
};

// The loaders that fill SiteSettings. Each reads the first row of its statement; no row leaves its
// fields off. Failures throw DbError to the caller (start-up reports them).
class SiteSettingsLoader {
  public:
    explicit SiteSettingsLoader(db::Connection& connection) : connection_(connection) {}

    // Loader A; returns ClientName.
    QString loadSiteSwitches(SiteSettings& settings);
    void loadModuleSwitches(SiteSettings& settings);
    void loadRateSwitches(SiteSettings& settings);
    void loadStatTimeWindows(SiteSettings& settings);
    void loadSeaFarer(SiteSettings& settings);

  private:
    db::Connection& connection_;
};

} // namespace opd::app
