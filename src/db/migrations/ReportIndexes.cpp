// Step 28: indexes the period reports read a visit's patient and first visit through.
#include "../Schema.h"

namespace opd::db {

namespace {

void createReportIndexes(Connection& c) {
    applyDdl(c, {
                    // A patient's sex and birth date without reading the whole record: the statistical
                    // reports count every visit of a period by age group and sex.
                    QStringLiteral("CREATE INDEX ix_tbMaster_sex_birth ON patient_data.tbMaster"
                                   " (HospNum, Sex, BirthDate)"),
                    // A patient's registrations that were not revoked, by date: whether a visit is the
                    // patient's first is one look at the entry before it.
                    QStringLiteral("CREATE INDEX ix_tbOutPatient_first_visit ON patient_data.tbOutPatient"
                                   " (HospNum, AdmDate) WHERE OPDStatus <> 'R'"),
                });
}

} // namespace

std::vector<Migration> reportIndexMigrations() {
    return {{28, QStringLiteral("indexes of the period reports"), &createReportIndexes}};
}

} // namespace opd::db
