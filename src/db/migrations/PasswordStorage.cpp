// Step 8: the site switch that says every module of the site checks passwords by their hash, so the
// older reversible form may be dropped when an employee signs in.
#include "../Schema.h"

namespace opd::db {

namespace {

void addPasswordHashOnly(Connection& c) {
    applyDdl(c, {QStringLiteral("ALTER TABLE patient_data.tbHospitalInfo ADD COLUMN IsPasswordHashOnly {BOOL} "
                                "NOT NULL DEFAULT 0")});
}

} // namespace

std::vector<Migration> passwordStorageMigrations() {
    return {{8, QStringLiteral("password storage switch"), &addPasswordHashOnly}};
}

} // namespace opd::db
