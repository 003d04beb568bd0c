// Step 17: what a nurse's window reads about a visit besides its requests: the departments that have
// cleared the patient (a cleared department takes no more requests or charges), the diets, and the
// visit's ward record (diet, patient's own medicines, transplant and dialysis codes, women's-centre
// account flag) that the wards and the departments keep.
#include "../Schema.h"

namespace opd::db {

namespace {

void createWardRecords(Connection& c) {
    applyDdl(c, {QStringLiteral("CREATE TABLE station.tbNurseClearedDepartment (\n"
                                "  ClearanceID {ID},\n"
                                "  IDNum VARCHAR(20) NOT NULL,\n"
                                "  DepartmentID VARCHAR(10) NOT NULL,\n"
                                "  ClearDate {TIMESTAMP},\n"
                                "  ClearedBy VARCHAR(20)\n)"),
                 // One clearance per department and visit.
                 QStringLiteral("CREATE UNIQUE INDEX ux_tbNurseClearedDepartment_IDNum_DepartmentID ON "
                                "station.tbNurseClearedDepartment (IDNum, DepartmentID)"),
                 QStringLiteral("CREATE TABLE build_file.tbCoDiet (\n"
                                "  DietID VARCHAR(10) NOT NULL PRIMARY KEY,\n"
                                "  Diet VARCHAR(80) NOT NULL,\n"
                                "  Status CHAR(1) NOT NULL DEFAULT 'A'\n)"),
                 QStringLiteral("CREATE TABLE patient_data.tbPatient2 (\n"
                                "  IDNum VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                                "  DietID VARCHAR(10),\n"
                                "  PatientsMed {BOOL} NOT NULL DEFAULT 0,\n"
                                "  TransplantID VARCHAR(20),\n"
                                "  DialysisID VARCHAR(20),\n"
                                "  OkeyOB {BOOL},\n"
                                "  UserID VARCHAR(20),\n"
                                "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
                 QStringLiteral("CREATE INDEX ix_tbPatient2_DietID ON patient_data.tbPatient2 (DietID)"),
                 // The ward reports list a day's discharge notices.
                 QStringLiteral("CREATE INDEX ix_tbNurseDischargeNotice_NoticeDate ON "
                                "station.tbNurseDischargeNotice (NoticeDate)")});
}

} // namespace

std::vector<Migration> wardRecordMigrations() {
    return {{17, QStringLiteral("department clearances, diets and the visits' ward records"),
             &createWardRecords}};
}

} // namespace opd::db
