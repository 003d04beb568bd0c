/*
 * Fills a SiteSettings from the first row of patient_data.tbHospitalInfo and of
 * patient_data.tbOPD_Settings, with one loader per group, each running its own query on the shared
 * connection. Boolean switches go through readSwitches, which pairs a column name with a pointer
 * to the member it sets. Adding a switch therefore means adding the column to the SELECT, the pair
 * to the list and the member to the struct, with the name in the pair spelled exactly as the
 * SELECT returns it. Text values are copied as they are. The loaders share nothing but the struct
 * they write.
 */
#include "SiteSettings.h"

#include "db/Connection.h"

#include <utility>

namespace opd::app {

namespace {

using Switch = std::pair<const char*, bool SiteSettings::*>;

// Reads each named column of the first row into its switch (NULL, 0 and the text "0" are off);
// without a row every switch of the group is off.
void readSwitches(const db::ResultSet& rows, SiteSettings& settings, std::initializer_list<Switch> switches) {
    // Every listed member is assigned on each call; with an empty result each one is set false, so
    // no value from an earlier call survives.
    for (const auto& [column, field] : switches)
        settings.*field = rows.isEmpty() ? false : rows.first().flag(QString::fromLatin1(column));
}

} // namespace

QString SiteSettingsLoader::loadSiteSwitches(SiteSettings& s) {
    // COALESCE turns a NULL ClientName into an empty string, and IsHMORate is aliased to
    // isHMORate, the name the switch list below looks up.
    const auto rows = connection_.query(QStringLiteral(
        "SELECT COALESCE(ClientName, '') AS ClientName, IsHMORate AS isHMORate, IsOPDstatRate, "
        "IsAllowOPDShowLabSpecimen, IsAllowOPDChargeChangePrice, isAllowOPDRegisterInpatient, "
        "IsAllowOPDCheckLabSection, IsAllowOPDAssessmentRateG, isAllowTamblor, isAllowOPDSearchBarangay, "
        "isAllowOPDSearchCardNumber, IsAllowOPDMABRate, IsAllowOPDUpdateHMOLOA, IsAllowOPDExportReport, "
        "IsAllowOPDSearchDocBySched, IsAllowOPDPatientClass, IsAllowOPDShowDiscount, isAllowOPDPayCode, "
        "isAllowMultipleRequest, allowEndConsultation, isAllowOPFileNumbering, isAllowCreateNewIDnum, "
        "isAllowSpecializedCompanyRate, isAllowAssessmentDiscount, AllowZeroOnHand, isAllowBIRChargeslipSetting "
        "FROM patient_data.tbHospitalInfo LIMIT 1"));
    // With no row, ClientName becomes a null QString, which isClient treats as empty, so it
    // matches no client name.
    s.ClientName = rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("ClientName"));
    readSwitches(rows, s,
                 {{"isHMORate", &SiteSettings::isHMORate},
                  {"IsOPDstatRate", &SiteSettings::IsOPDstatRate},
                  {"IsAllowOPDShowLabSpecimen", &SiteSettings::IsAllowOPDShowLabSpecimen},
                  {"IsAllowOPDChargeChangePrice", &SiteSettings::IsAllowOPDChargeChangePrice},
                  {"isAllowOPDRegisterInpatient", &SiteSettings::isAllowOPDRegisterInpatient},
                  {"IsAllowOPDCheckLabSection", &SiteSettings::IsAllowOPDCheckLabSection},
                  {"IsAllowOPDAssessmentRateG", &SiteSettings::IsAllowOPDAssessmentRateG},
                  {"isAllowTamblor", &SiteSettings::isAllowTamblor},
                  {"isAllowOPDSearchBarangay", &SiteSettings::isAllowOPDSearchBarangay},
                  {"isAllowOPDSearchCardNumber", &SiteSettings::isAllowOPDSearchCardNumber},
                  {"IsAllowOPDMABRate", &SiteSettings::IsAllowOPDMABRate},
                  {"IsAllowOPDUpdateHMOLOA", &SiteSettings::IsAllowOPDUpdateHMOLOA},
                  {"IsAllowOPDExportReport", &SiteSettings::IsAllowOPDExportReport},
                  {"IsAllowOPDSearchDocBySched", &SiteSettings::IsAllowOPDSearchDocBySched},
                  {"IsAllowOPDPatientClass", &SiteSettings::IsAllowOPDPatientClass},
                  {"IsAllowOPDShowDiscount", &SiteSettings::IsAllowOPDShowDiscount},
                  {"isAllowOPDPayCode", &SiteSettings::isAllowOPDPayCode},
                  {"isAllowMultipleRequest", &SiteSettings::isAllowMultipleRequest},
                  {"allowEndConsultation", &SiteSettings::allowEndConsultation},
                  {"isAllowOPFileNumbering", &SiteSettings::isAllowOPFileNumbering},
                  {"isAllowCreateNewIDnum", &SiteSettings::isAllowCreateNewIDnum},
                  {"isAllowSpecializedCompanyRate", &SiteSettings::isAllowSpecializedCompanyRate},
                  {"isAllowAssessmentDiscount", &SiteSettings::isAllowAssessmentDiscount},
                  {"AllowZeroOnHand", &SiteSettings::AllowZeroOnHand},
                  {"isAllowBIRChargeslipSetting", &SiteSettings::isAllowBIRChargeslipSetting}});
    // Returns the stored name untrimmed; isClient does its own trimming when it compares.
    return s.ClientName;
}

void SiteSettingsLoader::loadModuleSwitches(SiteSettings& s) {
    // ORDER BY SettingID picks the row with the lowest SettingID, so the choice stays fixed when
    // tbOPD_Settings holds several rows.
    const auto rows = connection_.query(QStringLiteral(
        "SELECT isAllowRequestChargeOnCashPatient, isAllowPromptApprovalNumEntry, isAllowCodeIncVitalSigns, "
        "isAllowDischargeWithPending, IsAllowSendClearance, IsAllowSysandPathExamForm, "
        "isAllowValidationOnChargingEntries, isAllowSearchRequestOtherDept, isAllowOPDAssessmentCompanyRate, "
        "isAllowSelectionOnItemPackage, isAllowCF4Entries, isAllowCf4OnRegistration, "
        "isAllowOPDLocationClassification, IsAllowEROnOPDRegistrationList, IsAllowCompanyRateAsRateH "
        "FROM patient_data.tbOPD_Settings ORDER BY SettingID LIMIT 1"));
    // Two pairs map a column to a member spelled differently (IsAllowSysandPathExamForm to
    // IsAllowSysAndPathExamForm, isAllowCf4OnRegistration to IsAllowCF4OnRegistration); the left
    // side must keep the spelling used in the SELECT.
    readSwitches(rows, s,
                 {{"isAllowRequestChargeOnCashPatient", &SiteSettings::isAllowRequestChargeOnCashPatient},
                  {"isAllowPromptApprovalNumEntry", &SiteSettings::isAllowPromptApprovalNumEntry},
                  {"isAllowCodeIncVitalSigns", &SiteSettings::isAllowCodeIncVitalSigns},
                  {"isAllowDischargeWithPending", &SiteSettings::isAllowDischargeWithPending},
                  {"IsAllowSendClearance", &SiteSettings::IsAllowSendClearance},
                  {"IsAllowSysandPathExamForm", &SiteSettings::IsAllowSysAndPathExamForm},
                  {"isAllowValidationOnChargingEntries", &SiteSettings::isAllowValidationOnChargingEntries},
                  {"isAllowSearchRequestOtherDept", &SiteSettings::isAllowSearchRequestOtherDept},
                  {"isAllowOPDAssessmentCompanyRate", &SiteSettings::isAllowOPDAssessmentCompanyRate},
                  {"isAllowSelectionOnItemPackage", &SiteSettings::isAllowSelectionOnItemPackage},
                  {"isAllowCF4Entries", &SiteSettings::isAllowCF4Entries},
                  {"isAllowCf4OnRegistration", &SiteSettings::IsAllowCF4OnRegistration},
                  {"isAllowOPDLocationClassification", &SiteSettings::isAllowOPDLocationClassification},
                  {"IsAllowEROnOPDRegistrationList", &SiteSettings::IsAllowEROnOPDRegistrationList},
                  {"IsAllowCompanyRateAsRateH", &SiteSettings::IsAllowCompanyRateAsRateH}});
}

// Reads the rate switches from the same lowest-SettingID row as loadModuleSwitches, but in a
// separate query.
void SiteSettingsLoader::loadRateSwitches(SiteSettings& s) {
    const auto rows = connection_.query(QStringLiteral(
        "SELECT isAllowAfterFivePMRate, isAllowHolidayRate, isAllowNewOPStatRate, isAllowWeekendRate, "
        "isAllowAfterFiveLabChemOnly, isAllowAfterFiveAllRevenues, isAssesmentMarkUp, isPostChargeMarkUp, "
        "isAllowHomeService, isAllowSocializeHMORate, isAllowAfterSixPMRate, IsAllowCheckIfInternational "
        "FROM patient_data.tbOPD_Settings ORDER BY SettingID LIMIT 1"));
    readSwitches(rows, s,
                 {{"isAllowAfterFivePMRate", &SiteSettings::isAllowAfterFivePMRate},
                  {"isAllowHolidayRate", &SiteSettings::isAllowHolidayRate},
                  {"isAllowNewOPStatRate", &SiteSettings::isAllowNewOPStatRate},
                  {"isAllowWeekendRate", &SiteSettings::isAllowWeekendRate},
                  {"isAllowAfterFiveLabChemOnly", &SiteSettings::isAllowAfterFiveLabChemOnly},
                  {"isAllowAfterFiveAllRevenues", &SiteSettings::isAllowAfterFiveAllRevenues},
                  {"isAssesmentMarkUp", &SiteSettings::isAssesmentMarkUp},
                  {"isPostChargeMarkUp", &SiteSettings::isPostChargeMarkUp},
                  {"isAllowHomeService", &SiteSettings::isAllowHomeService},
                  {"isAllowSocializeHMORate", &SiteSettings::isAllowSocializeHMORate},
                  {"isAllowAfterSixPMRate", &SiteSettings::isAllowAfterSixPMRate},
                  {"IsAllowCheckIfInternational", &SiteSettings::IsAllowCheckIfInternational}});
}

// Copies the four window bounds as plain text, without parsing or checking their format.
void SiteSettingsLoader::loadStatTimeWindows(SiteSettings& s) {
    const auto rows = connection_.query(
        QStringLiteral("SELECT OPDWeekendStatTimeStart, OPDWeekendStatTimeEnd, OPDHolidayStatTimeStart, "
                       "OPDHolidayStatTimeEnd FROM patient_data.tbHospitalInfo LIMIT 1"));
    // With no row, all four bounds become null strings.
    const bool any = !rows.isEmpty();
    s.OPDWeekendStatTimeStart = any ? rows.first().text(QStringLiteral("OPDWeekendStatTimeStart")) : QString();
    s.OPDWeekendStatTimeEnd = any ? rows.first().text(QStringLiteral("OPDWeekendStatTimeEnd")) : QString();
    s.OPDHolidayStatTimeStart = any ? rows.first().text(QStringLiteral("OPDHolidayStatTimeStart")) : QString();
    s.OPDHolidayStatTimeEnd = any ? rows.first().text(QStringLiteral("OPDHolidayStatTimeEnd")) : QString();
}

void SiteSettingsLoader::loadSeaFarer(SiteSettings& s) {
    const auto rows = connection_.query(QStringLiteral("SELECT SeaFarer FROM patient_data.tbHospitalInfo LIMIT 1"));
    // The && stops before first() is reached on an empty result, so a missing row and a false flag
    // both leave SeaFarer false.
    s.SeaFarer = !rows.isEmpty() && rows.first().flag(QStringLiteral("SeaFarer"));
}

} // namespace opd::app
