// The first schema: start-up and settings, user rights, patients and visits, the code tables the
// registry reads, and the counters.
#include "../Schema.h"

namespace opd::db {

namespace {

// Turns each name into a column declaration made only of the name and the braced type {BOOL}, with
// no NOT NULL and no default, so every switch column starts as null. For example, {"SeaFarer",
// "Bygeneric"} gives "SeaFarer {BOOL}" and "Bygeneric {BOOL}". An empty list of names gives an
// empty list and adds no columns.
QStringList switches(const QStringList& names) {
    QStringList columns;
    for (const QString& name : names)
        columns << name + QStringLiteral(" {BOOL}");
    return columns;
}

// Builds one CREATE TABLE statement with each column on its own line, indented two spaces and
// separated by commas. For example, table("x.t", {"A INT", "B INT"}) gives "CREATE TABLE x.t (\n
// A INT,\n  B INT\n)". Table-level clauses such as PRIMARY KEY (...) are passed as ordinary
// entries of the list. The two-argument arg fills %1 and %2 in a single pass, so a percent sign
// inside a column text is not substituted again.
QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

// Builds a CREATE INDEX statement whose name is ix_, then the table name without its schema, then
// the column list. For example, index("patient_data.tbMaster", "LastName, FirstName") gives
// ix_tbMaster_LastName_FirstName on patient_data.tbMaster (LastName, FirstName). Columns must be
// separated by exactly a comma and one space for the name to come out as shown. A given table and
// column list may be passed only once per schema, since the same name would be built twice.
QString index(const QString& qualifiedTable, const QString& columns) {
    // The parameter is const, so the suffix is built on a copy; the statement still receives the
    // original column list with its commas.
    QString suffix = columns;
    // Only ", " is replaced: "LastName, FirstName, MiddleName" becomes the suffix
    // LastName_FirstName_MiddleName.
    suffix.replace(QLatin1String(", "), QLatin1String("_"));
    // section('.', 1, 1) takes the text after the first dot. A table name without a schema part
    // yields an empty section, giving an index name such as ix__Column.
    return QStringLiteral("CREATE INDEX ix_%1_%2 ON %3 (%4)")
        .arg(qualifiedTable.section(QLatin1Char('.'), 1, 1), suffix, qualifiedTable, columns);
}

// Builds the whole first schema as one ordered list of statements, hands it to applyDdl, and then
// inserts the counter rows. The inserts must come after applyDdl because they need the counter
// tables to exist. Each table that references another is listed after the table it names:
// tbMaster2 and tbOutPatient after tbMaster, tbOutPatientHistory after tbOutPatient, and
// tbCoCompanyItemRate after tbCoCompany.
void createFoundation(Connection& c) {
    QStringList ddl;

    // --- patient_data: site and module settings -------------------------------------------------
    ddl << table(QStringLiteral("patient_data.tbHospitalInfo"),
                 QStringList{QStringLiteral("HospitalID VARCHAR(20) NOT NULL PRIMARY KEY"),
                             QStringLiteral("Company VARCHAR(120)"), QStringLiteral("Address1 VARCHAR(200)"),
                             QStringLiteral("Address2 VARCHAR(200)"), QStringLiteral("TelephoneNo VARCHAR(60)"),
                             QStringLiteral("MTSServerName VARCHAR(60)"), QStringLiteral("ClientName VARCHAR(20)"),
                             QStringLiteral("OPDWeekendStatTimeStart VARCHAR(8)"),
                             QStringLiteral("OPDWeekendStatTimeEnd VARCHAR(8)"),
                             QStringLiteral("OPDHolidayStatTimeStart VARCHAR(8)"),
                             QStringLiteral("OPDHolidayStatTimeEnd VARCHAR(8)")}
                     + switches({QStringLiteral("IsHMORate"), QStringLiteral("IsOPDstatRate"),
                                 QStringLiteral("IsAllowOPDShowLabSpecimen"),
                                 QStringLiteral("IsAllowOPDChargeChangePrice"),
                                 QStringLiteral("isAllowOPDRegisterInpatient"),
                                 QStringLiteral("IsAllowOPDCheckLabSection"),
                                 QStringLiteral("IsAllowOPDAssessmentRateG"), QStringLiteral("isAllowTamblor"),
                                 QStringLiteral("isAllowOPDSearchBarangay"),
                                 QStringLiteral("isAllowOPDSearchCardNumber"), QStringLiteral("IsAllowOPDMABRate"),
                                 QStringLiteral("IsAllowOPDUpdateHMOLOA"), QStringLiteral("IsAllowOPDExportReport"),
                                 QStringLiteral("IsAllowOPDSearchDocBySched"),
                                 QStringLiteral("IsAllowOPDPatientClass"), QStringLiteral("IsAllowOPDShowDiscount"),
                                 QStringLiteral("isAllowOPDPayCode"), QStringLiteral("isAllowMultipleRequest"),
                                 QStringLiteral("allowEndConsultation"), QStringLiteral("isAllowOPFileNumbering"),
                                 QStringLiteral("isAllowCreateNewIDnum"),
                                 QStringLiteral("isAllowSpecializedCompanyRate"),
                                 QStringLiteral("isAllowAssessmentDiscount"), QStringLiteral("AllowZeroOnHand"),
                                 QStringLiteral("isAllowBIRChargeslipSetting"), QStringLiteral("SeaFarer"),
                                 QStringLiteral("Bygeneric"), QStringLiteral("IsNursePrint"),
                                 QStringLiteral("IsLBDirectCharging"), QStringLiteral("IsXRDirectCharging"),
                                 QStringLiteral("IsUSDirectCharging"), QStringLiteral("IsCTDirectCharging"),
                                 QStringLiteral("IsHSDirectCharging")}));

    // Four switches are kept as text by the other modules of the site ("0" is off).
    ddl << table(QStringLiteral("patient_data.tbOPD_Settings"),
                 QStringList{QStringLiteral("SettingID INTEGER NOT NULL PRIMARY KEY")}
                     + switches({QStringLiteral("isAllowRequestChargeOnCashPatient"),
                                 QStringLiteral("isAllowPromptApprovalNumEntry"),
                                 QStringLiteral("isAllowCodeIncVitalSigns"),
                                 QStringLiteral("isAllowDischargeWithPending"), QStringLiteral("IsAllowSendClearance"),
                                 QStringLiteral("IsAllowSysandPathExamForm"),
                                 QStringLiteral("isAllowValidationOnChargingEntries"),
                                 QStringLiteral("isAllowSearchRequestOtherDept"),
                                 QStringLiteral("isAllowOPDAssessmentCompanyRate"),
                                 QStringLiteral("isAllowSelectionOnItemPackage"),
                                 QStringLiteral("isAllowOPDLocationClassification"),
                                 QStringLiteral("isAllowAfterFivePMRate"), QStringLiteral("isAllowHolidayRate"),
                                 QStringLiteral("isAllowNewOPStatRate"), QStringLiteral("isAllowWeekendRate"),
                                 QStringLiteral("isAllowAfterFiveLabChemOnly"),
                                 QStringLiteral("isAllowAfterFiveAllRevenues"), QStringLiteral("isAssesmentMarkUp"),
                                 QStringLiteral("isPostChargeMarkUp"), QStringLiteral("isAllowHomeService"),
                                 QStringLiteral("isAllowSocializeHMORate"), QStringLiteral("isAllowAfterSixPMRate"),
                                 QStringLiteral("IsAllowCheckIfInternational")})
                     + QStringList{QStringLiteral("isAllowCF4Entries VARCHAR(5)"),
                                   QStringLiteral("isAllowCf4OnRegistration VARCHAR(5)"),
                                   QStringLiteral("IsAllowEROnOPDRegistrationList VARCHAR(5)"),
                                   QStringLiteral("IsAllowCompanyRateAsRateH VARCHAR(5)"),
                                   QStringLiteral("dtWeekendStartMarkup VARCHAR(8)"),
                                   QStringLiteral("dtWeekendEndMarkup VARCHAR(8)"),
                                   QStringLiteral("dtWeekendStartMarkup2 VARCHAR(8)"),
                                   QStringLiteral("dtWeekendEndMarkup2 VARCHAR(8)"),
                                   QStringLiteral("OPDStatRate NUMERIC(7,2)"), QStringLiteral("HolidayRate NUMERIC(7,2)"),
                                   QStringLiteral("AfterFivePmRate NUMERIC(7,2)"),
                                   QStringLiteral("WeekendRate NUMERIC(7,2)"),
                                   QStringLiteral("MaxMarkupRate NUMERIC(7,2)"),
                                   QStringLiteral("StatAndAfterFivePmRate NUMERIC(7,2)"),
                                   QStringLiteral("StatAndWeekendRate NUMERIC(7,2)"),
                                   QStringLiteral("HolidayAndWeekend NUMERIC(7,2)"),
                                   QStringLiteral("HolidayAndAfterFivePmRate NUMERIC(7,2)"),
                                   QStringLiteral("WeekendAfterFive NUMERIC(7,2)")});

    // Holds one Status per employee and menu. The composite key rejects a second row for the same
    // EmployeeID and menuid, so a right is changed by updating its row, not by adding another.
    ddl << table(QStringLiteral("patient_data.tbOPDUserSetting"),
                 {QStringLiteral("EmployeeID VARCHAR(20) NOT NULL"), QStringLiteral("menuid VARCHAR(10) NOT NULL"),
                  QStringLiteral("Status VARCHAR(10)"), QStringLiteral("PRIMARY KEY (EmployeeID, menuid)")});

    // Request-entry options keyed by EntryID. Status defaults to 1, so an entry inserted without a
    // status starts at 1.
    ddl << table(QStringLiteral("patient_data.tbOPDReqEntrySettings"),
                 {QStringLiteral("EntryID VARCHAR(10) NOT NULL PRIMARY KEY"), QStringLiteral("Entry VARCHAR(300)"),
                  QStringLiteral("Status {BOOL} NOT NULL DEFAULT 1")});

    // --- patient_data: patients and visits --------------------------------------------------------
    ddl << table(QStringLiteral("patient_data.tbMaster"),
                 {QStringLiteral("HospNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("LastName VARCHAR(60) NOT NULL"), QStringLiteral("FirstName VARCHAR(60)"),
                  QStringLiteral("MiddleName VARCHAR(60)"), QStringLiteral("Sex CHAR(1)"),
                  QStringLiteral("BirthDate {TIMESTAMP}"), QStringLiteral("Age VARCHAR(20)"),
                  QStringLiteral("CivilStatus VARCHAR(20)"), QStringLiteral("BloodType VARCHAR(5)"),
                  QStringLiteral("HouseStreet VARCHAR(120)"), QStringLiteral("Barangay VARCHAR(80)"),
                  QStringLiteral("Town VARCHAR(80)"), QStringLiteral("Province VARCHAR(80)"),
                  QStringLiteral("ZipCode VARCHAR(10)"), QStringLiteral("ContactNumber VARCHAR(40)"),
                  QStringLiteral("CardNumber VARCHAR(30)"), QStringLiteral("AccountNum VARCHAR(20)"),
                  QStringLiteral("FileNum VARCHAR(20)"), QStringLiteral("PatientType VARCHAR(5)"),
                  QStringLiteral("UserID VARCHAR(20)"), QStringLiteral("CreatedDate {TIMESTAMP} DEFAULT {NOW}")});
    // The name index ix_tbMaster_LastName_FirstName_MiddleName leads with LastName, so a search on
    // the last name alone can use it too.
    ddl << index(QStringLiteral("patient_data.tbMaster"), QStringLiteral("LastName, FirstName, MiddleName"));
    // This and the next three lines each create a single-column index named ix_tbMaster_ plus the
    // column: CardNumber, ZipCode, BirthDate and AccountNum.
    ddl << index(QStringLiteral("patient_data.tbMaster"), QStringLiteral("CardNumber"));
    ddl << index(QStringLiteral("patient_data.tbMaster"), QStringLiteral("ZipCode"));
    ddl << index(QStringLiteral("patient_data.tbMaster"), QStringLiteral("BirthDate"));
    ddl << index(QStringLiteral("patient_data.tbMaster"), QStringLiteral("AccountNum"));
    // Spelling checks compare names without regard to case.
    ddl << QStringLiteral("CREATE INDEX ix_tbMaster_upper_LastName ON patient_data.tbMaster (UPPER(LastName))");

    // Holds extra patient details, at most one row per patient. HospNum is both the primary key
    // and a reference to tbMaster, so a row can be added only for a HospNum already in tbMaster. A
    // tbMaster row cannot be deleted while its tbMaster2 row remains.
    ddl << table(QStringLiteral("patient_data.tbMaster2"),
                 {QStringLiteral("HospNum VARCHAR(20) NOT NULL PRIMARY KEY REFERENCES patient_data.tbMaster (HospNum)"),
                  QStringLiteral("Occupation VARCHAR(80)"), QStringLiteral("Nationality VARCHAR(40)"),
                  QStringLiteral("Religion VARCHAR(40)"), QStringLiteral("Email VARCHAR(120)"),
                  QStringLiteral("FatherName VARCHAR(120)"), QStringLiteral("MotherName VARCHAR(120)"),
                  QStringLiteral("SpouseName VARCHAR(120)"), QStringLiteral("EmergencyContact VARCHAR(120)"),
                  QStringLiteral("EmergencyContactNumber VARCHAR(40)"), QStringLiteral("PhilHealthNum VARCHAR(20)"),
                  QStringLiteral("SeniorCitizenID VARCHAR(30)")});

    // One row per visit, keyed by IDNum and tied to its patient through HospNum, which must exist
    // in tbMaster. A visit has five numbered slots each for services, doctors, and service start
    // and end times, plus three each for diagnoses and causes of consultation. OPDStatus starts at
    // 'A'; the partial index below selects the rows whose status is 'R'.
    ddl << table(QStringLiteral("patient_data.tbOutPatient"),
                 {QStringLiteral("IDNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("HospNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbMaster (HospNum)"),
                  QStringLiteral("AdmDate {TIMESTAMP} NOT NULL"), QStringLiteral("DcrDate {TIMESTAMP}"),
                  QStringLiteral("BillingDate {TIMESTAMP}"), QStringLiteral("ExpirationDate {TIMESTAMP}"),
                  QStringLiteral("OPDStatus CHAR(1) NOT NULL DEFAULT 'A'"), QStringLiteral("ERNum VARCHAR(20)"),
                  QStringLiteral("RegistrationType INTEGER"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("HostName VARCHAR(60)"), QStringLiteral("ServiceID1 VARCHAR(10)"),
                  QStringLiteral("ServiceID2 VARCHAR(10)"), QStringLiteral("ServiceID3 VARCHAR(10)"),
                  QStringLiteral("ServiceID4 VARCHAR(10)"), QStringLiteral("ServiceID5 VARCHAR(10)"),
                  QStringLiteral("DoctorID1 VARCHAR(10)"), QStringLiteral("DoctorID2 VARCHAR(10)"),
                  QStringLiteral("DoctorID3 VARCHAR(10)"), QStringLiteral("DoctorID4 VARCHAR(10)"),
                  QStringLiteral("DoctorID5 VARCHAR(10)"), QStringLiteral("AccountNum VARCHAR(20)"),
                  QStringLiteral("PatientTypeCombo VARCHAR(5)"), QStringLiteral("HMOApprovalNum VARCHAR(40)"),
                  QStringLiteral("LateCharges {BOOL} NOT NULL DEFAULT 0"), QStringLiteral("Age VARCHAR(20)"),
                  QStringLiteral("ChiefComplaint VARCHAR(500)"), QStringLiteral("OPClassification VARCHAR(5)"),
                  QStringLiteral("ReasonOfReferral VARCHAR(200)"), QStringLiteral("ReferredFrom VARCHAR(200)"),
                  QStringLiteral("Tamblor {BOOL} NOT NULL DEFAULT 0"), QStringLiteral("HomeService CHAR(1)"),
                  QStringLiteral("DiagnosisID1 VARCHAR(10)"), QStringLiteral("DiagnosisID2 VARCHAR(10)"),
                  QStringLiteral("DiagnosisID3 VARCHAR(10)"), QStringLiteral("CauseofConsultationid1 VARCHAR(10)"),
                  QStringLiteral("CauseofConsultationid2 VARCHAR(10)"),
                  QStringLiteral("CauseofConsultationid3 VARCHAR(10)"), QStringLiteral("Findings VARCHAR(2000)"),
                  QStringLiteral("Medications VARCHAR(2000)"), QStringLiteral("Remarks VARCHAR(2000)"),
                  QStringLiteral("ServDateStart1 {TIMESTAMP}"), QStringLiteral("ServDateEnd1 {TIMESTAMP}"),
                  QStringLiteral("ServDateStart2 {TIMESTAMP}"), QStringLiteral("ServDateEnd2 {TIMESTAMP}"),
                  QStringLiteral("ServDateStart3 {TIMESTAMP}"), QStringLiteral("ServDateEnd3 {TIMESTAMP}"),
                  QStringLiteral("ServDateStart4 {TIMESTAMP}"), QStringLiteral("ServDateEnd4 {TIMESTAMP}"),
                  QStringLiteral("ServDateStart5 {TIMESTAMP}"), QStringLiteral("ServDateEnd5 {TIMESTAMP}"),
                  QStringLiteral("RemarksDateTime {TIMESTAMP}"), QStringLiteral("RemarksDateTimeEnd {TIMESTAMP}")});
    // Creates ten single-column indexes, one per name in the list, each named ix_tbOutPatient_
    // plus the column, such as ix_tbOutPatient_ServiceID3. fromLatin1 turns each narrow literal
    // into the QString that index expects.
    for (const char* column : {"HospNum", "AdmDate", "DcrDate", "ERNum", "ServiceID1", "ServiceID2", "ServiceID3",
                               "ServiceID4", "ServiceID5", "UserID"})
        ddl << index(QStringLiteral("patient_data.tbOutPatient"), QString::fromLatin1(column));
    // Revoked visits are few: their own index keeps their search off the whole table.
    ddl << QStringLiteral("CREATE INDEX ix_tbOutPatient_revoked ON patient_data.tbOutPatient (AdmDate) WHERE OPDStatus = 'R'");

    // Timestamped clinical notes of a visit, any number per IDNum. IDNum must exist in
    // tbOutPatient, while HospNum carries no reference.
    ddl << table(QStringLiteral("patient_data.tbOutPatientHistory"),
                 {QStringLiteral("HistoryID {ID}"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbOutPatient (IDNum)"),
                  QStringLiteral("HospNum VARCHAR(20)"), QStringLiteral("AdmDiagnosis VARCHAR(2000)"),
                  QStringLiteral("Findings VARCHAR(2000)"), QStringLiteral("Medications VARCHAR(2000)"),
                  QStringLiteral("ChiefComplaints VARCHAR(2000)"), QStringLiteral("DiagnosisID4 VARCHAR(10)"),
                  QStringLiteral("AdmDiagnosisDateTime {TIMESTAMP}"),
                  QStringLiteral("AdmDiagnosisDateTimeEnd {TIMESTAMP}"),
                  QStringLiteral("FindingsDateTime {TIMESTAMP}"), QStringLiteral("FindingsDateTimeEnd {TIMESTAMP}"),
                  QStringLiteral("MedicationsDateTime {TIMESTAMP}"),
                  QStringLiteral("MedicationsDateTimeEnd {TIMESTAMP}"), QStringLiteral("Height VARCHAR(20)"),
                  QStringLiteral("Weight VARCHAR(20)"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});
    // The composite index ix_tbOutPatientHistory_IDNum_Transdate can serve reading one visit's
    // notes in time order.
    ddl << index(QStringLiteral("patient_data.tbOutPatientHistory"), QStringLiteral("IDNum, Transdate"));

    // A log of changes to patient data. Every column except UpdateID and Transdate may be null,
    // and neither Hospnum nor IDNum references the patient or visit tables, so rows are accepted
    // for any numbers.
    ddl << table(QStringLiteral("patient_data.tbAdmpatientInfoupdate"),
                 {QStringLiteral("UpdateID {ID}"), QStringLiteral("Hospnum VARCHAR(20)"),
                  QStringLiteral("IDNum VARCHAR(20)"), QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}"),
                  QStringLiteral("UserID VARCHAR(20)"), QStringLiteral("Remarks VARCHAR(2000)"),
                  QStringLiteral("Module VARCHAR(60)"), QStringLiteral("Version VARCHAR(20)")});
    // Creates four indexes whose names keep each column's spelling as listed, for example
    // ix_tbAdmpatientInfoupdate_Hospnum.
    for (const char* column : {"Hospnum", "IDNum", "UserID", "Transdate"})
        ddl << index(QStringLiteral("patient_data.tbAdmpatientInfoupdate"), QString::fromLatin1(column));

    // --- patient_data: counters -------------------------------------------------------------------
    ddl << table(QStringLiteral("patient_data.tbOPDChargeSlip"),
                 {QStringLiteral("EmpId VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("ChargeSlip INTEGER NOT NULL DEFAULT 0"),
                  QStringLiteral("Counter INTEGER NOT NULL DEFAULT 0")});
    // A single-row counter table. Its row, with CounterID 1, is inserted after applyDdl, and the
    // charge-slip, HospNum, OPDIDNum and ERNum counters all start at 0.
    ddl << table(QStringLiteral("patient_data.tbAdmNewLastNumber"),
                 {QStringLiteral("CounterID INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("OPD VARCHAR(10)"),
                  QStringLiteral("Out_OPDChargeslip INTEGER NOT NULL DEFAULT 0"),
                  QStringLiteral("HospNum INTEGER NOT NULL DEFAULT 0"),
                  QStringLiteral("OPDIDNum INTEGER NOT NULL DEFAULT 0"),
                  QStringLiteral("ERNum INTEGER NOT NULL DEFAULT 0")});
    // A second counter table holding one TransNum counter, which starts at 0 in the CounterID 1
    // row inserted below.
    ddl << table(QStringLiteral("patient_data.tbAdmLastNumber"),
                 {QStringLiteral("CounterID INTEGER NOT NULL PRIMARY KEY"),
                  QStringLiteral("TransNum INTEGER NOT NULL DEFAULT 0")});

    // --- password: employees ------------------------------------------------------------------------
    ddl << table(QStringLiteral("password.tbPasswordMaster"),
                 {QStringLiteral("EmployeeID VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("LastName VARCHAR(60)"), QStringLiteral("FirstName VARCHAR(60)"),
                  QStringLiteral("MiddleName VARCHAR(60)"), QStringLiteral("DepartmentID VARCHAR(10)"),
                  QStringLiteral("Position VARCHAR(60)"), QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // Password holds the legacy cipher text written by older modules; PasswordHash the Argon2id hash.
    ddl << table(QStringLiteral("password.tbPasswordMain"),
                 {QStringLiteral("EmployeeID VARCHAR(20) NOT NULL"),
                  QStringLiteral("DepartmentID VARCHAR(10) NOT NULL DEFAULT '18'"),
                  QStringLiteral("Password VARCHAR(200)"), QStringLiteral("PasswordHash VARCHAR(200)"),
                  QStringLiteral("LastName VARCHAR(60)"), QStringLiteral("FirstName VARCHAR(60)"),
                  QStringLiteral("FailedLogins INTEGER NOT NULL DEFAULT 0"),
                  QStringLiteral("LastFailedLogin {TIMESTAMP}"), QStringLiteral("PRIMARY KEY (EmployeeID, DepartmentID)")});

    // --- build_file: code tables --------------------------------------------------------------------
    ddl << table(QStringLiteral("build_file.tbCoService"),
                 {QStringLiteral("ServiceID VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Service VARCHAR(80) NOT NULL"), QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // ix_tbCoService_Service supports lookup and ordering by service name.
    ddl << index(QStringLiteral("build_file.tbCoService"), QStringLiteral("Service"));
    // The doctor list. ServiceID is a plain code with no reference to tbCoService, and Status
    // starts at 'A', as in the other code tables.
    ddl << table(QStringLiteral("build_file.tbCoDoctor"),
                 {QStringLiteral("DoctorID VARCHAR(10) NOT NULL PRIMARY KEY"), QStringLiteral("LastName VARCHAR(60)"),
                  QStringLiteral("FirstName VARCHAR(60)"), QStringLiteral("MiddleName VARCHAR(60)"),
                  QStringLiteral("Specialization VARCHAR(80)"), QStringLiteral("DrClinic VARCHAR(40)"),
                  QStringLiteral("ServiceID VARCHAR(10)"), QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // The two-column name index ix_tbCoDoctor_LastName_FirstName.
    ddl << index(QStringLiteral("build_file.tbCoDoctor"), QStringLiteral("LastName, FirstName"));
    // Registration types keyed by an integer Code. This step creates the table empty.
    // tbOutPatient.RegistrationType uses the same integer type but has no reference to this table.
    ddl << table(QStringLiteral("build_file.tbCoRegistrationType"),
                 {QStringLiteral("Code INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("Name VARCHAR(60)")});
    // Revenue codes. Ispackage defaults to 0 and RecordStatus to 'A', so a code inserted with only
    // its ID and name gets those two values.
    ddl << table(QStringLiteral("build_file.tbCoRevenueCode"),
                 {QStringLiteral("RevenueID VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("ItemName VARCHAR(80) NOT NULL"), QStringLiteral("OPDActive CHAR(1)"),
                  QStringLiteral("LocationID VARCHAR(10)"), QStringLiteral("Ispackage {BOOL} NOT NULL DEFAULT 0"),
                  QStringLiteral("StockCardRevenueID VARCHAR(10)"), QStringLiteral("DRCR CHAR(1)"),
                  QStringLiteral("LGRP CHAR(1)"), QStringLiteral("RecordStatus CHAR(1) NOT NULL DEFAULT 'A'")});
    // ix_tbCoRevenueCode_OPDActive_ItemName can serve an equality test on OPDActive combined with
    // searching or ordering by ItemName.
    ddl << index(QStringLiteral("build_file.tbCoRevenueCode"), QStringLiteral("OPDActive, ItemName"));
    // A fixed holiday recurs every year on its day and month.
    ddl << table(QStringLiteral("build_file.tbCoHolidays"),
                 {QStringLiteral("HolidayID {ID}"), QStringLiteral("HolidayDate {TIMESTAMP} NOT NULL"),
                  QStringLiteral("HolidayMonthDay CHAR(5) NOT NULL"), QStringLiteral("HolidayName VARCHAR(120) NOT NULL"),
                  QStringLiteral("HolidayGreeting VARCHAR(200)"), QStringLiteral("isFixed {BOOL} NOT NULL DEFAULT 0")});
    // ix_tbCoHolidays_HolidayDate, for lookups by full date.
    ddl << index(QStringLiteral("build_file.tbCoHolidays"), QStringLiteral("HolidayDate"));
    // ix_tbCoHolidays_HolidayMonthDay indexes the five-character day-and-month value, which
    // carries no year.
    ddl << index(QStringLiteral("build_file.tbCoHolidays"), QStringLiteral("HolidayMonthDay"));
    // Towns and provinces with their zip codes, each row under a generated {ID} key. Nothing makes
    // a town unique, so the same town may appear more than once.
    ddl << table(QStringLiteral("build_file.tbCoAddress"),
                 {QStringLiteral("AddressID {ID}"), QStringLiteral("Town VARCHAR(80) NOT NULL"),
                  QStringLiteral("Province VARCHAR(80) NOT NULL"), QStringLiteral("ZipCode VARCHAR(10)")});
    // ix_tbCoAddress_Town; the next line adds ix_tbCoAddress_ZipCode.
    ddl << index(QStringLiteral("build_file.tbCoAddress"), QStringLiteral("Town"));
    ddl << index(QStringLiteral("build_file.tbCoAddress"), QStringLiteral("ZipCode"));
    // HMO and company accounts; a company may have its own list of items and rates.
    ddl << table(QStringLiteral("build_file.tbCoCompany"),
                 {QStringLiteral("AccountNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Company VARCHAR(120) NOT NULL"), QStringLiteral("Address VARCHAR(200)"),
                  QStringLiteral("IsHMO {BOOL} NOT NULL DEFAULT 0"), QStringLiteral("IsRateH {BOOL} NOT NULL DEFAULT 0"),
                  QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // A company's own rate per item. The key (AccountNum, RevenueID, ItemID) allows one RateA per
    // account and item, and AccountNum must exist in tbCoCompany, which is listed just before.
    ddl << table(QStringLiteral("build_file.tbCoCompanyItemRate"),
                 {QStringLiteral("AccountNum VARCHAR(20) NOT NULL REFERENCES build_file.tbCoCompany (AccountNum)"),
                  QStringLiteral("RevenueID VARCHAR(10) NOT NULL"), QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
                  QStringLiteral("RateA {MONEY} NOT NULL"), QStringLiteral("PRIMARY KEY (AccountNum, RevenueID, ItemID)")});
    // Diagnosis codes. A code added without these columns starts with Billable at 1 and
    // AllowAsPrimary at 'Y'.
    ddl << table(QStringLiteral("build_file.tbCoICD10"),
                 {QStringLiteral("ICDCode VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Description VARCHAR(120) NOT NULL"), QStringLiteral("Billable {BOOL} NOT NULL DEFAULT 1"),
                  QStringLiteral("Sex CHAR(1)"), QStringLiteral("AllowAsPrimary CHAR(1) NOT NULL DEFAULT 'Y'")});
    // ix_tbCoICD10_Description, for searching codes by description.
    ddl << index(QStringLiteral("build_file.tbCoICD10"), QStringLiteral("Description"));

    // --- station: vital signs, read by the list's completeness colouring ----------------------------
    ddl << table(QStringLiteral("station.tbNurseVitalSigns"),
                 {QStringLiteral("TransNum {ID}"), QStringLiteral("Idnum VARCHAR(20) NOT NULL"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}"),
                  QStringLiteral("TransDateEnd {TIMESTAMP}"), QStringLiteral("BP VARCHAR(20)"),
                  QStringLiteral("Temperature VARCHAR(10)"), QStringLiteral("PulseRate VARCHAR(10)"),
                  QStringLiteral("RespRate VARCHAR(10)"), QStringLiteral("O2Sat VARCHAR(10)"),
                  QStringLiteral("NInitial VARCHAR(20)"), QStringLiteral("ProcItemID VARCHAR(20)"),
                  QStringLiteral("Protocol VARCHAR(200)"), QStringLiteral("Remarks VARCHAR(500)"),
                  QStringLiteral("Remarks2 VARCHAR(500)")});
    // ix_tbNurseVitalSigns_Idnum_TransNum holds one visit's readings in the order of their
    // generated TransNum.
    ddl << index(QStringLiteral("station.tbNurseVitalSigns"), QStringLiteral("Idnum, TransNum"));

    // --- billing: patients' bills (old accounts) and loyalty cards ----------------------------------
    ddl << table(QStringLiteral("billing.tbPatientBill"),
                 {QStringLiteral("BillID {ID}"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("BillDate {TIMESTAMP} NOT NULL"),
                  QStringLiteral("Amount {MONEY} NOT NULL DEFAULT 0"),
                  QStringLiteral("AmountPaid {MONEY} NOT NULL DEFAULT 0")});
    // ix_tbPatientBill_HospNum finds every bill of a patient across visits. Amount and AmountPaid
    // both default to 0.
    ddl << index(QStringLiteral("billing.tbPatientBill"), QStringLiteral("HospNum"));
    // Loyalty cards keyed by CardNumber. Points defaults to 0, while OddPoints has no default and
    // stays null until written.
    ddl << table(QStringLiteral("billing.tbCardHeader"),
                 {QStringLiteral("CardNumber VARCHAR(30) NOT NULL PRIMARY KEY"), QStringLiteral("HospNum VARCHAR(20)"),
                  QStringLiteral("Points {REAL} NOT NULL DEFAULT 0"), QStringLiteral("OddPoints {REAL}")});
    // ix_tbCardHeader_HospNum, for finding a patient's cards.
    ddl << index(QStringLiteral("billing.tbCardHeader"), QStringLiteral("HospNum"));

    // Runs every statement collected above. The three inserts that follow depend on this call
    // having created the counter tables.
    applyDdl(c, ddl);

    // The single-row tables always have their row: clock reads select from them.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbAdmNewLastNumber (CounterID, OPD) VALUES (1, 'OPD')"));
    // Uses CounterID 1, as the first counter row does; TransNum takes its default of 0.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbAdmLastNumber (CounterID) VALUES (1)"));
    // Gives the charge-slip table its row, with ChargeSlip and Counter at their default of 0.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbOPDChargeSlip (EmpId) VALUES ('')"));
}

} // namespace

// Registers this schema as step 1, with its description and createFoundation. The other files'
// steps carry higher numbers, such as 6, 15 and 29, and step 6 fills
// build_file.tbCoRegistrationType, which this step creates.
std::vector<Migration> foundationMigrations() {
    return {{1, QStringLiteral("patients, visits, settings, rights and code tables"), &createFoundation}};
}

} // namespace opd::db
