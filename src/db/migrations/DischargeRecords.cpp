// Step 15: what closing a visit reads and writes besides the visit itself: the discharge notices (the
// nurses' discharge orders / clearances), the admitting office's notices of patients sent for admission,
// the claim form's clinical record, and the two lists a discharge checks for unfinished work — the
// examination requests sent to the departments and the cash assessments.
#include "../Schema.h"

namespace opd::db {

namespace {

// Creates five tables and four indexes through one call to applyDdl. Unlike the steps that use a
// table helper, each CREATE TABLE here is written out as literal text, so every column line
// carries its own comma and newline and the last one ends with "\n)". Every table ties its rows to
// a visit through IDNum, but none of them declares a reference to patient_data.tbOutPatient.
void createDischargeRecords(Connection& c) {
    // The statements are listed so that each table stands before the index that names it.
    // RecordStatus on the discharge notice is NOT NULL because the unique index covers only rows
    // where RecordStatus <> 'R'. A null status would make that test unknown and leave the row
    // outside the index. For example, for one IDNum, two rows with status R and one row with any
    // other status are all accepted, but a second non-R row fails on the index. The trailing comma
    // after the last element is allowed in a braced list.
    applyDdl(
        c,
        {
            QStringLiteral("CREATE TABLE station.tbNurseDischargeNotice (\n"
                           "  NoticeID {ID},\n"
                           "  IDNum VARCHAR(20) NOT NULL,\n"
                           "  UserID VARCHAR(20),\n"
                           "  OrderedDate {TIMESTAMP},\n"
                           "  NoticeDate {TIMESTAMP},\n"
                           "  BillUpTo {TIMESTAMP},\n"
                           "  FinalDiagnosis VARCHAR(2000),\n"
                           "  Procedures VARCHAR(2000),\n"
                           "  MedicalFees VARCHAR(2000),\n"
                           "  Remarks VARCHAR(2000),\n"
                           "  RecordStatus CHAR(1) NOT NULL,\n"
                           "  PatientName VARCHAR(160),\n"
                           "  PatientType CHAR(1) NOT NULL DEFAULT 'O',\n"
                           "  RevokedBy VARCHAR(20),\n"
                           "  RevokedDate {TIMESTAMP},\n"
                           "  RevokeReason VARCHAR(500)\n)"),
            // One notice in force per visit; revoked ones stay as history.
            QStringLiteral(
                "CREATE UNIQUE INDEX ux_tbNurseDischargeNotice_active ON station.tbNurseDischargeNotice "
                "(IDNum) WHERE RecordStatus <> 'R'"),
            QStringLiteral("CREATE TABLE patient_data.tbERAdmittingCommunication (\n"
                           "  CommunicationID {ID},\n"
                           "  HospNum VARCHAR(20) NOT NULL,\n"
                           "  IDNum VARCHAR(20) NOT NULL,\n"
                           "  UserID VARCHAR(20),\n"
                           "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
            QStringLiteral(
                "CREATE INDEX ix_tbERAdmittingCommunication_IDNum ON patient_data.tbERAdmittingCommunication "
                "(IDNum)"),
            QStringLiteral("CREATE TABLE patient_data.tbCF4Entry (\n"
                           "  IDNum VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                           "  ChiefComplaint VARCHAR(2000),\n"
                           "  PresentIllness VARCHAR(4000),\n"
                           "  PastHistory VARCHAR(2000),\n"
                           "  PhysicalExamination VARCHAR(4000),\n"
                           "  CourseInWard VARCHAR(4000),\n"
                           "  Outcome VARCHAR(200),\n"
                           "  StationID VARCHAR(10),\n"
                           "  UserID VARCHAR(20),\n"
                           "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
            QStringLiteral("CREATE TABLE station.tbNurseCommunicationFile (\n"
                           "  CommunicationID {ID},\n"
                           "  IDNum VARCHAR(20) NOT NULL,\n"
                           "  HospNum VARCHAR(20),\n"
                           "  RevenueID VARCHAR(10) NOT NULL,\n"
                           "  ItemID VARCHAR(20) NOT NULL,\n"
                           "  RequestNum VARCHAR(20),\n"
                           "  RecordStatus CHAR(1),\n"
                           "  UserID VARCHAR(20),\n"
                           "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
            QStringLiteral(
                "CREATE INDEX ix_tbNurseCommunicationFile_IDNum ON station.tbNurseCommunicationFile (IDNum)"),
            QStringLiteral("CREATE TABLE billing.tbCashAssessment (\n"
                           "  AssessmentID {ID},\n"
                           "  AssessNum VARCHAR(20),\n"
                           "  IDNum VARCHAR(20) NOT NULL,\n"
                           "  HospNum VARCHAR(20),\n"
                           "  DepartmentID VARCHAR(10) NOT NULL,\n"
                           "  RevenueID VARCHAR(10),\n"
                           "  ItemID VARCHAR(20),\n"
                           "  Description VARCHAR(160),\n"
                           "  Quantity NUMERIC(10,2),\n"
                           "  Amount {MONEY},\n"
                           "  RecordStatus CHAR(1),\n"
                           "  UserID VARCHAR(20),\n"
                           "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)"),
            QStringLiteral("CREATE INDEX ix_tbCashAssessment_IDNum ON billing.tbCashAssessment (IDNum)"),
        });
}

} // namespace

// Returns a single Migration: step number 15, its description, and a pointer to
// createDischargeRecords. That function sits in an unnamed namespace, so this entry is the only
// way other files can reach it. tbCF4Entry takes IDNum as its primary key, so a visit has at most
// one claim-form clinical record and a second insert for the same visit fails. The other four
// tables add rows under a generated {ID} key and index IDNum for lookups by visit.
std::vector<Migration> dischargeRecordMigrations() {
    return {{15, QStringLiteral("discharge notices, admitting notices, claim forms, pending work"),
             &createDischargeRecords}};
}

} // namespace opd::db
