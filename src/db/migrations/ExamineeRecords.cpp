// Step 23: the visits of the sea-farer desk. A pre-employment (or post-employment) medical examination
// is a visit with an examinee record: its P.E. number, the employer, the position applied for, the
// result (pending, fit or unfit) and when the result was released to the examinee. A visit under a
// client company's occupational medicine programme (OMP) has an OMP record: the company, the
// employee's number and department, and the purpose of the visit.
#include "../Schema.h"

namespace opd::db {

namespace {

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

void createExamineeRecords(Connection& c) {
    QStringList ddl;
    ddl << table(
        QStringLiteral("patient_data.tbPEMEExaminee"),
        {QStringLiteral(
             "IDNum VARCHAR(20) NOT NULL PRIMARY KEY REFERENCES patient_data.tbOutPatient (IDNum)"),
         QStringLiteral("PENum VARCHAR(20) NOT NULL UNIQUE"),
         // PRE before employment, POST at its end.
         QStringLiteral("ExamKind VARCHAR(4) NOT NULL DEFAULT 'PRE' CHECK (ExamKind IN ('PRE', 'POST'))"),
         QStringLiteral("AccountNum VARCHAR(20)"), QStringLiteral("Employer VARCHAR(120)"),
         QStringLiteral("Position VARCHAR(80)"),
         // P pending, F fit to work, U unfit.
         QStringLiteral("Result CHAR(1) NOT NULL DEFAULT 'P' CHECK (Result IN ('P', 'F', 'U'))"),
         QStringLiteral("ResultRemarks VARCHAR(500)"), QStringLiteral("ReleasedDate {TIMESTAMP}"),
         QStringLiteral("ReleasedBy VARCHAR(20)"), QStringLiteral("UserID VARCHAR(20)"),
         QStringLiteral("TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbPEMEExaminee_ReleasedDate ON patient_data.tbPEMEExaminee (ReleasedDate)");
    ddl << table(QStringLiteral("patient_data.tbOMPPatient"),
                 {QStringLiteral(
                      "IDNum VARCHAR(20) NOT NULL PRIMARY KEY REFERENCES patient_data.tbOutPatient (IDNum)"),
                  QStringLiteral("AccountNum VARCHAR(20) NOT NULL"), QStringLiteral("EmployeeNo VARCHAR(30)"),
                  QStringLiteral("Department VARCHAR(80)"), QStringLiteral("Purpose VARCHAR(80)"),
                  QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbOMPPatient_AccountNum ON patient_data.tbOMPPatient (AccountNum)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> examineeRecordMigrations() {
    return {
        {23, QStringLiteral("examinee and occupational medicine records of visits"), &createExamineeRecords}};
}

} // namespace opd::db
