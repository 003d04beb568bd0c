// Step 14: the in-patient confinements that the out-patient desks read: the admissions of the wards,
// the diagnoses written during each, and what the nursing stations hand the patient at discharge
// (instructions and take-home medicines). The wards' own modules write these rows; the out-patient
// module lists them in a patient's registration history.
#include "../Schema.h"

namespace opd::db {

namespace {

void createConfinements(Connection& c) {
    applyDdl(
        c,
        {QStringLiteral("CREATE TABLE patient_data.tbPatient (\n"
                        "  IDNum VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                        "  HospNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbMaster (HospNum),\n"
                        "  AdmDate {TIMESTAMP} NOT NULL,\n"
                        "  DcrDate {TIMESTAMP},\n"
                        "  BillingDate {TIMESTAMP},\n"
                        "  RoomID VARCHAR(10),\n"
                        "  DoctorID VARCHAR(10),\n"
                        "  Age VARCHAR(20),\n"
                        "  UserID VARCHAR(20)\n)"),
         // A patient's confinements, newest first.
         QStringLiteral(
             "CREATE INDEX ix_tbPatient_HospNum_AdmDate ON patient_data.tbPatient (HospNum, AdmDate)"),
         QStringLiteral("CREATE TABLE patient_data.tbPatientHistory (\n"
                        "  HistoryID {ID},\n"
                        "  IDNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbPatient (IDNum),\n"
                        "  HospNum VARCHAR(20),\n"
                        "  AdmDiagnosis VARCHAR(2000),\n"
                        "  FinalDiagnosis VARCHAR(2000),\n"
                        "  UserID VARCHAR(20),\n"
                        "  Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
         QStringLiteral("CREATE INDEX ix_tbPatientHistory_IDNum_Transdate ON patient_data.tbPatientHistory "
                        "(IDNum, Transdate)"),
         // The station database lies in a file of its own on SQLite, so the admission number is
         // not a foreign key there; the wards write it from the admission they discharge.
         QStringLiteral("CREATE TABLE station.tbNurseDischargeInstructions (\n"
                        "  InstructionID {ID},\n"
                        "  IDNum VARCHAR(20) NOT NULL,\n"
                        "  Instruction VARCHAR(2000) NOT NULL,\n"
                        "  Diet VARCHAR(200),\n"
                        "  FollowUpDate {TIMESTAMP},\n"
                        "  NurseID VARCHAR(20),\n"
                        "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
         QStringLiteral("CREATE INDEX ix_tbNurseDischargeInstructions_IDNum ON "
                        "station.tbNurseDischargeInstructions (IDNum, InstructionID)"),
         QStringLiteral("CREATE TABLE station.tbNurseDischargeMedications (\n"
                        "  MedicationID {ID},\n"
                        "  IDNum VARCHAR(20) NOT NULL,\n"
                        "  ItemID VARCHAR(20),\n"
                        "  Medicine VARCHAR(200) NOT NULL,\n"
                        "  Dosage VARCHAR(60),\n"
                        "  Frequency VARCHAR(60),\n"
                        "  Quantity INTEGER,\n"
                        "  Remarks VARCHAR(500),\n"
                        "  NurseID VARCHAR(20),\n"
                        "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
         QStringLiteral("CREATE INDEX ix_tbNurseDischargeMedications_IDNum ON "
                        "station.tbNurseDischargeMedications (IDNum, MedicationID)")});
}

} // namespace

std::vector<Migration> confinementMigrations() {
    return {{14, QStringLiteral("in-patient confinements and their discharge instructions and medications"),
             &createConfinements}};
}

} // namespace opd::db
