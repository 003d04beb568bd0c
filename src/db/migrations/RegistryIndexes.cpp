// Step 3: indexes of the out-patient list, which keeps the newest visits of a state, optionally of one
// patient, name, locale or service.
#include "../Schema.h"

namespace opd::db {

namespace {

void createRegistryIndexes(Connection& c) {
    QStringList ddl{
        // The visits of a state (active ones have no discharge date) newest first, with what tells an
        // emergency-room or revoked visit apart and the patient: the list walks them in the index alone.
        QStringLiteral("CREATE INDEX ix_tbOutPatient_list ON patient_data.tbOutPatient"
                       " (DcrDate, AdmDate, IDNum, ERNum, OPDStatus, HospNum)"),
        // The same for the emergency-room visits, a small share of all that the walk above would pass.
        QStringLiteral("CREATE INDEX ix_tbOutPatient_er_list ON patient_data.tbOutPatient"
                       " (DcrDate, AdmDate, IDNum, OPDStatus, HospNum) WHERE ERNum <> ''"),
        // A patient's visits with the same, for searches by name, card, locale or hospital number.
        QStringLiteral("CREATE INDEX ix_tbOutPatient_patient_list ON patient_data.tbOutPatient"
                       " (HospNum, DcrDate, AdmDate, IDNum, ERNum, OPDStatus)"),
        // The patients of a locale, without reading their records.
        QStringLiteral("CREATE INDEX ix_tbMaster_zip_list ON patient_data.tbMaster (ZipCode, HospNum)")};
    // The list compares last names in code-point order, so that a range finds exactly the names that
    // begin with the typed text. SQLite's index on UPPER(LastName) already has that order.
    if (c.backend() == Backend::Postgres) {
        ddl << QStringLiteral("CREATE INDEX ix_tbMaster_upper_LastName_c ON patient_data.tbMaster"
                              " ((UPPER(LastName)) COLLATE \"C\")");
        // The planner knows how common a name's beginning is only from statistics of the indexed
        // expression, which a new index does not gather.
        ddl << QStringLiteral("ANALYZE patient_data.tbMaster");
    }
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> registryIndexMigrations() {
    return {{3, QStringLiteral("indexes of the out-patient list"), &createRegistryIndexes}};
}

} // namespace opd::db
