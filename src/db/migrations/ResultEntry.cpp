// Step 21: the result entry of a visit. The ICD-10 list gets a table of the words of its descriptions
// (a search by words reads only the codes carrying them); the visit's free texts hold long notes; the
// physical-examination profile has its own row per visit; the laboratory results that the departments
// return are kept per examination and result date.
#include "../Schema.h"
#include "../procs/BuildFileIcd.h"

namespace opd::db {

namespace {

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

void createResultEntry(Connection& c) {
    const bool postgres = c.backend() == Backend::Postgres;
    QStringList ddl;
    // Words compare as bytes on both backends, so that a prefix is one range of the key.
    ddl << table(QStringLiteral("build_file.tbCoICD10Word"),
                 {postgres ? QStringLiteral("Word VARCHAR(60) COLLATE \"C\" NOT NULL")
                           : QStringLiteral("Word VARCHAR(60) NOT NULL"),
                  QStringLiteral("ICDCode VARCHAR(10) NOT NULL REFERENCES build_file.tbCoICD10 (ICDCode)"),
                  QStringLiteral("PRIMARY KEY (Word, ICDCode)")});
    // A code's words are checked in this index alone.
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbCoICD10Word_ICDCode ON build_file.tbCoICD10Word (ICDCode, Word)");

    ddl << table(QStringLiteral("patient_data.tbOutPatientProfile"),
                 {QStringLiteral(
                      "IDNum VARCHAR(20) NOT NULL PRIMARY KEY REFERENCES patient_data.tbOutPatient (IDNum)"),
                  QStringLiteral("HospNum VARCHAR(20)"), QStringLiteral("PEHEENT TEXT"),
                  QStringLiteral("PEChestLung TEXT"), QStringLiteral("PECVS TEXT"),
                  QStringLiteral("PEabdomen TEXT"), QStringLiteral("Others TEXT"),
                  QStringLiteral("Management TEXT"), QStringLiteral("PertinentLab TEXT"),
                  QStringLiteral("PresentIllness TEXT"), QStringLiteral("Remarks TEXT"),
                  QStringLiteral("RecordStatus VARCHAR(5)"),
                  QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});

    ddl << table(QStringLiteral("laboratory.tbLabResult"),
                 {QStringLiteral("ResultID {ID}"), QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("HospNum VARCHAR(20)"), QStringLiteral("RequestNum VARCHAR(20)"),
                  QStringLiteral("Reference VARCHAR(20)"), // the charge slip of the examination
                  QStringLiteral("LabExamID VARCHAR(20) NOT NULL"),
                  QStringLiteral("NormalValue VARCHAR(200)"), QStringLiteral("Result VARCHAR(2000)"),
                  QStringLiteral("ResultDate {TIMESTAMP} NOT NULL"), QStringLiteral("UserID VARCHAR(20)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbLabResult_IDNum ON laboratory.tbLabResult (IDNum, ResultDate)");

    // A visit's notes may be long: SQLite keeps any length, PostgreSQL is told.
    if (postgres) {
        for (const char* column : {"Findings", "Medications", "Remarks"})
            ddl << QStringLiteral("ALTER TABLE patient_data.tbOutPatient ALTER COLUMN %1 TYPE TEXT")
                       .arg(QLatin1String(column));
        for (const char* column : {"AdmDiagnosis", "Findings", "Medications"})
            ddl << QStringLiteral("ALTER TABLE patient_data.tbOutPatientHistory ALTER COLUMN %1 TYPE TEXT")
                       .arg(QLatin1String(column));
    }
    applyDdl(c, ddl);
    build_file::indexIcdWords(c);
}

} // namespace

std::vector<Migration> resultEntryMigrations() {
    return {{21, QStringLiteral("result entry"), &createResultEntry}};
}

} // namespace opd::db
