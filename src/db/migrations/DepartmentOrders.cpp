// Step 18: what ordering examinations from the departments reads and writes beyond the log book. The
// common examinations that the nurse's check lists show, laboratory profiles and their members, the
// stat rule of a laboratory examination, the departments of the other-departments list, the per-user
// work tables of a request save (stat requests, lines handed to a department's charging), the visit's
// HMO letter of authority and the visit's transplant and dialysis states.
#include "../Schema.h"

namespace opd::db {

namespace {

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

void createDepartmentOrders(Connection& c) {
    QStringList ddl;
    // Common = 'Y': the examination is one of the department's common ones, listed for a quick pick.
    for (const char* exams : {"tbCoLabExam", "tbCoXrayExam", "tbCoUltraExam"})
        ddl << QStringLiteral("ALTER TABLE build_file.%1 ADD COLUMN Common CHAR(1) NOT NULL DEFAULT 'N'")
                   .arg(QLatin1String(exams));
    // Stat: 'Y' always stat, 'N' always routine, NULL: stat after five and on the seventh day.
    ddl << QStringLiteral("ALTER TABLE build_file.tbCoLabExam ADD COLUMN Stat CHAR(1)");
    // A profile is a laboratory examination ordered for its member examinations.
    ddl << table(
        QStringLiteral("build_file.tbCoLabProfile"),
        {QStringLiteral("ProfileID VARCHAR(20) NOT NULL REFERENCES build_file.tbCoLabExam (LabExamID)"),
         QStringLiteral("ExamID VARCHAR(20) NOT NULL REFERENCES build_file.tbCoLabExam (LabExamID)"),
         QStringLiteral("PRIMARY KEY (ProfileID, ExamID)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbCoLabProfile_ExamID ON build_file.tbCoLabProfile (ExamID)");

    // The departments the nurse orders from through their own pick windows, in the list's order.
    ddl << table(QStringLiteral("station.tbNurseOtherExams"),
                 {QStringLiteral("RevenueID VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("ItemName VARCHAR(80) NOT NULL")});

    // Per-user work tables of a save, emptied for the user at the start of each save.
    ddl << table(QStringLiteral("station.tbNurse_StatRequest"),
                 {QStringLiteral("StatRequestID {ID}"), QStringLiteral("UserID VARCHAR(20) NOT NULL"),
                  QStringLiteral("ItemID VARCHAR(20) NOT NULL"), QStringLiteral("SpecimenID VARCHAR(60)"),
                  QStringLiteral("SectionID VARCHAR(10)"), QStringLiteral("Stat VARCHAR(10)"),
                  QStringLiteral("StationID VARCHAR(10)"),
                  QStringLiteral("RequestDate {TIMESTAMP} NOT NULL")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbNurse_StatRequest_UserID ON station.tbNurse_StatRequest (UserID)");
    ddl << table(
        QStringLiteral("station.tbNurse_DepartmentCharging"),
        {QStringLiteral("ChargingID {ID}"), QStringLiteral("UserID VARCHAR(20) NOT NULL"),
         QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
         QStringLiteral("ItemID VARCHAR(20) NOT NULL"), QStringLiteral("RequestNum VARCHAR(20) NOT NULL"),
         QStringLiteral("ReferenceNum VARCHAR(30)"), QStringLiteral("Amount {MONEY} NOT NULL DEFAULT 0"),
         QStringLiteral("TransDate {TIMESTAMP} NOT NULL")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbNurse_DepartmentCharging_UserID ON station.tbNurse_DepartmentCharging (UserID)");
    // The charge slip under which a department charged the request when the site charges directly.
    ddl << QStringLiteral("ALTER TABLE station.tbNurseCommunicationFile ADD COLUMN ReferenceNum VARCHAR(30)");
    ddl << QStringLiteral("CREATE INDEX ix_tbNurseCommunicationFile_RequestNum ON "
                          "station.tbNurseCommunicationFile (RequestNum)");

    // The HMO's letter of authority of a visit and its approval number.
    ddl << table(QStringLiteral("patient_data.tbOpdHMOLOA"),
                 {QStringLiteral("IDNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("LOANum VARCHAR(40)"), QStringLiteral("ApprovalNo VARCHAR(40)"),
                  QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> departmentOrderMigrations() {
    return {{18, QStringLiteral("departmental orders: common examinations, profiles, save work tables"),
             &createDepartmentOrders}};
}

} // namespace opd::db
