// Step 4: the formats of the numbers registration gives, kept with their counters.
#include "../Schema.h"

namespace opd::db {

namespace {

// Existing rows need a value for a NOT NULL column, so each row already in tbAdmNewLastNumber
// takes the DEFAULT format given here when its column is added.
void addNumberFormats(Connection& c) {
    applyDdl(c, {QStringLiteral("ALTER TABLE patient_data.tbAdmNewLastNumber ADD COLUMN HospNumFormat VARCHAR(40) "
                                "NOT NULL DEFAULT '{seq:8}'"),
                 QStringLiteral("ALTER TABLE patient_data.tbAdmNewLastNumber ADD COLUMN IDNumFormat VARCHAR(40) "
                                "NOT NULL DEFAULT '{yy}{seq:6}B'"),
                 QStringLiteral("ALTER TABLE patient_data.tbAdmNewLastNumber ADD COLUMN ERNumFormat VARCHAR(40) "
                                "NOT NULL DEFAULT 'ER{seq:6}'")});
}

} // namespace

// Step 4 of the schema, with its description and the function that applies it.
std::vector<Migration> registrationNumberMigrations() {
    return {{4, QStringLiteral("registration number formats"), &addNumberFormats}};
}

} // namespace opd::db
