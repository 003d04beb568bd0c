// Step 27: the nursing record of a visit and the patient's own lists. The station keeps its audit log
// (one row per delete of a reading), the nurses' shift notes and the nursing profile of each visit
// (past, family and social history and the physical examination); the patient's allergies and problem
// list belong to the patient and outlive the visit they were recorded in.
#include "../Schema.h"

namespace opd::db {

namespace {

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

void createNursingRecords(Connection& c) {
    QStringList ddl;
    ddl << table(QStringLiteral("station.tbStationLogs"),
                 {QStringLiteral("LogID {ID}"), QStringLiteral("Idnum VARCHAR(20) NOT NULL"),
                  QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}"),
                  QStringLiteral("Remarks VARCHAR(500) NOT NULL"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("Hostname VARCHAR(120)"), QStringLiteral("StationID VARCHAR(10)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbStationLogs_Idnum ON station.tbStationLogs (Idnum, Transdate)");

    ddl << table(QStringLiteral("station.tbNurseNotes"),
                 {QStringLiteral("NoteID {ID}"), QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("Transdate {TIMESTAMP} NOT NULL"), QStringLiteral("Dayshift VARCHAR(20)"),
                  QStringLiteral("Notes TEXT NOT NULL"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("StationID VARCHAR(10)")});
    ddl << QStringLiteral("CREATE INDEX ix_tbNurseNotes_IDNum ON station.tbNurseNotes (IDNum, Transdate)");

    QStringList profile = {QStringLiteral("Hospnum VARCHAR(20) NOT NULL"),
                           QStringLiteral("IDNum VARCHAR(20) NOT NULL")};
    for (const char* group : {"PH1", "PH2", "PH3", "PH4", "FH1", "FH2", "FH3", "FH4", "PSH1", "PSH2", "PSH3"})
        profile << QStringLiteral("%1 VARCHAR(5)").arg(QLatin1String(group));
    for (const char* text : {"BriefHistory", "PEskin", "PEheadneck", "PEthorax", "PEabdomen", "PEextremeties",
                             "PElympnodes", "PEgenitalia", "PErectal", "PEneurological"})
        profile << QStringLiteral("%1 TEXT").arg(QLatin1String(text));
    profile << QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}")
            << QStringLiteral("UserID VARCHAR(20)") << QStringLiteral("PRIMARY KEY (Hospnum, IDNum)");
    ddl << table(QStringLiteral("station.tbNurseProfile"), profile);
    ddl << QStringLiteral("CREATE INDEX ix_tbNurseProfile_IDNum ON station.tbNurseProfile (IDNum)");

    ddl << table(QStringLiteral("patient_data.tbPatientAllergy"),
                 {QStringLiteral(
                      "HospNum VARCHAR(20) NOT NULL PRIMARY KEY REFERENCES patient_data.tbMaster (HospNum)"),
                  QStringLiteral("Allergy1 VARCHAR(5)"), QStringLiteral("Allergy2 VARCHAR(5)"),
                  QStringLiteral("Allergy3 VARCHAR(5)"), QStringLiteral("Allergy4 VARCHAR(5)"),
                  QStringLiteral("Allergy5 VARCHAR(5)"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("Transdate {TIMESTAMP} NOT NULL DEFAULT {NOW}")});

    // Status: 'A' active, 'R' resolved. The visit is the one the problem was recorded in.
    ddl << table(QStringLiteral("patient_data.tbPatientProblem"),
                 {QStringLiteral("ProblemID {ID}"),
                  QStringLiteral("HospNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbMaster (HospNum)"),
                  QStringLiteral("IDNum VARCHAR(20)"), QStringLiteral("Problem VARCHAR(500) NOT NULL"),
                  QStringLiteral("ICDCode VARCHAR(10)"), QStringLiteral("OnsetDate {DATE}"),
                  QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'"),
                  QStringLiteral("ResolvedDate {DATE}"), QStringLiteral("RecordedBy VARCHAR(20) NOT NULL"),
                  QStringLiteral("RecordedDate {TIMESTAMP} NOT NULL DEFAULT {NOW}"),
                  QStringLiteral("UpdatedBy VARCHAR(20)"), QStringLiteral("UpdatedDate {TIMESTAMP}")});
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbPatientProblem_HospNum ON patient_data.tbPatientProblem (HospNum, Status)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> nursingRecordMigrations() {
    return {{27, QStringLiteral("station log, nurses' notes and profiles, patients' allergies and problems"),
             &createNursingRecords}};
}

} // namespace opd::db
