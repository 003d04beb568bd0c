// Step 16: the nursing log book. Every examination, medicine or supply a nurse requests for a visit is
// one row of station.tbNurseCommunicationFile; the departments pick the rows up, mark them processed and
// later resulted. A row with an empty RecordStatus is still pending; 'R' is a revoked request.
// The running transaction number of the log book (patient_data.tbAdmLastNumber.TransNum) groups the
// lines of one save.
#include "../Schema.h"

namespace opd::db {

namespace {

void createNursingLogBook(Connection& c) {
    const QString table = QStringLiteral("ALTER TABLE station.tbNurseCommunicationFile ADD COLUMN ");
    QStringList ddl;
    for (const char* column : {
             "TransType CHAR(1) NOT NULL DEFAULT 'O'", // O = out-patient request
             "Amount {MONEY} NOT NULL DEFAULT 0",
             "Quantity NUMERIC(10,2) NOT NULL DEFAULT 1",
             "SectionID VARCHAR(10)",
             "DoctorID VARCHAR(20)",    // requesting doctor; '0' when typed by name
             "DoctorName VARCHAR(120)", // requesting doctor as shown
             "Remarks VARCHAR(2000)",
             "Description VARCHAR(160)",
             "StationID VARCHAR(10)",
             "Stat VARCHAR(10)",
             "Specimen VARCHAR(60)",
             "TransplantCode VARCHAR(20)",
             "DialysisCode VARCHAR(20)",
             "AMPickup VARCHAR(20)",
             "ProcedureReason VARCHAR(2000)",
             "TransNum INTEGER",
             "ProcessDate {TIMESTAMP}",
             "ProcessBy VARCHAR(20)",
             "ResultDate {TIMESTAMP}",
             "ResultBy VARCHAR(20)",
             "RevokedBy VARCHAR(20)",
             "RevokedDate {TIMESTAMP}",
         })
        ddl << table + QLatin1String(column);
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbNurseCommunicationFile_pending ON station.tbNurseCommunicationFile "
        "(IDNum, RevenueID, ItemID, RecordStatus)");
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbNurseCommunicationFile_TransNum ON station.tbNurseCommunicationFile "
        "(TransNum)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> nursingLogBookMigrations() {
    return {{16, QStringLiteral("nursing log book"), &createNursingLogBook}};
}

} // namespace opd::db
