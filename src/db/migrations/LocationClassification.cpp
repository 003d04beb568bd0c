// The shared list of out-patient location classifications that a workstation's location is filed
// under. IDs 1 and 2 are the site's defaults and are never deleted.
#include "../Schema.h"

namespace opd::db {

namespace {

void createLocationClassifications(Connection& c) {
    // The ID is taken as the highest one plus one when a classification is added, so it is a plain
    // key rather than an identity. The primary key also serves the lists, which are ordered by ID.
    applyDdl(c, {QStringLiteral("CREATE TABLE build_file.tbcoOPDLocationClassification (\n"
                                "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                                "  Description VARCHAR(100),\n"
                                "  Status {BOOL} NOT NULL DEFAULT 1\n"
                                ")")});
    const QString insert = QStringLiteral(
        "INSERT INTO build_file.tbcoOPDLocationClassification (ID, Description, Status) VALUES (?, ?, ?)");
    c.execute(insert, {1, QStringLiteral("GENERAL OPD"), 1});
    c.execute(insert, {2, QStringLiteral("SPECIALTY CLINIC"), 1});
}

} // namespace

std::vector<Migration> locationClassificationMigrations() {
    return {{2, QStringLiteral("location classifications"), &createLocationClassifications}};
}

} // namespace opd::db
