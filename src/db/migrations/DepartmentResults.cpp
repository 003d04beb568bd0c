// Step 26: the results the departments return to the ward. The imaging departments (X-ray, ultrasound,
// CT scan, nuclear medicine) and the pulmonary laboratory keep a findings text and an impression per
// examination; the heart station keeps its result form (A: echocardiography) with the attending doctor
// and the cardiologist; rehabilitation medicine keeps the result, the initial evaluation and the
// endorsement. A laboratory result is detailed by its measured values, each with its unit and its
// reference range (bounds for a number, a text for the others).
#include "../Schema.h"

namespace opd::db {

namespace {

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

// What an interpreted examination keeps: whose, which, when, read by whom, and what was seen.
QStringList interpretedColumns() {
    return {QStringLiteral("TransNum VARCHAR(20) NOT NULL"), // the department's transaction number
            QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
            QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
            QStringLiteral("ItemID VARCHAR(20)"),
            QStringLiteral("ExamName VARCHAR(160) NOT NULL"),
            QStringLiteral("TransDate {TIMESTAMP} NOT NULL"),
            QStringLiteral("ResultDate {TIMESTAMP}"),
            QStringLiteral("RadiologistID VARCHAR(10)"), // the reading doctor
            QStringLiteral("Radiologist2ID VARCHAR(10)"),
            QStringLiteral("Findings TEXT"),
            QStringLiteral("Impression TEXT"),
            QStringLiteral("FileNum VARCHAR(20)"),
            QStringLiteral("RoomID VARCHAR(20)"),
            QStringLiteral("Remarks VARCHAR(2000)"),
            QStringLiteral("UserID VARCHAR(20)")};
}

void createDepartmentResults(Connection& c) {
    QStringList ddl;
    // RadioType as on the charges: 1 CT scan, 2 X-ray, 3 ultrasound, 7 nuclear medicine.
    ddl << table(QStringLiteral("radiology.tbRadioResult"),
                 QStringList{QStringLiteral("ResultID {ID}"), QStringLiteral("RadioType VARCHAR(2) NOT NULL"),
                             QStringLiteral("XraySectionID VARCHAR(10)")} +
                     interpretedColumns());
    ddl << QStringLiteral("CREATE UNIQUE INDEX ux_tbRadioResult_TransNum ON radiology.tbRadioResult "
                          "(RadioType, TransNum)");
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbRadioResult_IDNum ON radiology.tbRadioResult (IDNum, RadioType)");

    ddl << table(QStringLiteral("clinical_area.tbPulmoResult"),
                 QStringList{QStringLiteral("ResultID {ID}")} + interpretedColumns());
    ddl << QStringLiteral(
        "CREATE UNIQUE INDEX ux_tbPulmoResult_TransNum ON clinical_area.tbPulmoResult (TransNum)");
    ddl << QStringLiteral("CREATE INDEX ix_tbPulmoResult_IDNum ON clinical_area.tbPulmoResult (IDNum)");

    ddl << table(QStringLiteral("cardio.tbHrtResult"),
                 {QStringLiteral("ResultID {ID}"), QStringLiteral("RequestNum VARCHAR(20) NOT NULL UNIQUE"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("HospNum VARCHAR(20) NOT NULL"), QStringLiteral("ItemID VARCHAR(20)"),
                  QStringLiteral("ExamName VARCHAR(160) NOT NULL"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL"), QStringLiteral("ResultDate {TIMESTAMP}"),
                  QStringLiteral("Form CHAR(1) NOT NULL DEFAULT ''"), // A: echocardiography
                  QStringLiteral("AttendingDoctorID VARCHAR(10)"),
                  QStringLiteral("CardiologistID VARCHAR(10)"), QStringLiteral("Findings TEXT"),
                  QStringLiteral("Impression TEXT"), QStringLiteral("UserID VARCHAR(20)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbHrtResult_IDNum ON cardio.tbHrtResult (IDNum)");

    ddl << table(QStringLiteral("clinical_area.tbPTResult"),
                 {QStringLiteral("ResultID {ID}"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("RequestNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("HospNum VARCHAR(20) NOT NULL"), QStringLiteral("ItemID VARCHAR(20)"),
                  QStringLiteral("ExamName VARCHAR(160) NOT NULL"), QStringLiteral("ResultDate {TIMESTAMP}"),
                  QStringLiteral("Result TEXT"), QStringLiteral("InitialEvaluation TEXT"),
                  QStringLiteral("Endorsement TEXT"), QStringLiteral("TherapistID VARCHAR(20)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbPTResult_IDNum ON clinical_area.tbPTResult (IDNum)");

    // NumericValue holds the value when it is a plain number (null otherwise), so that a flag is read
    // the same way by the screens and by a printout.
    ddl << table(QStringLiteral("laboratory.tbLabResultValue"),
                 {QStringLiteral("ValueID {ID}"),
                  QStringLiteral("ResultID BIGINT NOT NULL REFERENCES laboratory.tbLabResult (ResultID)"),
                  QStringLiteral("LineNo INTEGER NOT NULL"), QStringLiteral("Analyte VARCHAR(80) NOT NULL"),
                  QStringLiteral("ResultValue VARCHAR(200)"), QStringLiteral("NumericValue NUMERIC(14,4)"),
                  QStringLiteral("Unit VARCHAR(30)"), QStringLiteral("LowValue NUMERIC(14,4)"),
                  QStringLiteral("HighValue NUMERIC(14,4)"), QStringLiteral("ReferenceText VARCHAR(120)")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbLabResultValue_ResultID ON laboratory.tbLabResultValue (ResultID, LineNo)");
    ddl << QStringLiteral("CREATE INDEX ix_tbLabResult_Reference ON laboratory.tbLabResult (Reference)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> departmentResultMigrations() {
    return {{26,
             QStringLiteral("departmental results: imaging, heart station, rehabilitation, pulmonary and "
                            "laboratory values"),
             &createDepartmentResults}};
}

} // namespace opd::db
