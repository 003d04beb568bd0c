// Step 31: where the patient was born, one of the personal facts a clinical summary states.
#include "../Schema.h"

namespace opd::db {

namespace {

void addBirthPlace(Connection& c) {
    applyDdl(c, {QStringLiteral("ALTER TABLE patient_data.tbMaster2 ADD COLUMN BirthPlace VARCHAR(80)")});
}

} // namespace

std::vector<Migration> birthPlaceMigrations() {
    return {{31, QStringLiteral("the patient's birth place"), &addBirthPlace}};
}

} // namespace opd::db
