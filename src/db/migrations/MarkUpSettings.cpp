// Step 9: when the "after six" mark-up begins for every revenue, kept with the other mark-up times
// (empty: 18:00:01, as for the laboratory).
#include "../Schema.h"

namespace opd::db {

namespace {

void addAfterSixTime(Connection& c) {
    applyDdl(c, {QStringLiteral("ALTER TABLE patient_data.tbOPD_Settings ADD COLUMN dtAfterSixMarkup VARCHAR(8)")});
}

} // namespace

std::vector<Migration> markUpSettingMigrations() {
    return {{9, QStringLiteral("after-six mark-up time"), &addAfterSixTime}};
}

} // namespace opd::db
