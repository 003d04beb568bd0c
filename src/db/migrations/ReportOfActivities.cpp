// Step 22: the rows of the report of activities. The report's procedure works out a period's
// activities (visits, consultations, charges, examinations requested and done) and keeps them here
// under the period, replacing what an earlier run of the same period kept; the report template reads
// them back. One row per activity of a section.
#include "../Schema.h"

namespace opd::db {

namespace {

void createReportOfActivities(Connection& c) {
    applyDdl(c, {QStringLiteral("CREATE TABLE patient_data.tbOPDReportOfActivities (\n"
                                "  PeriodStart {DATE} NOT NULL,\n"
                                "  PeriodEnd {DATE} NOT NULL,\n"
                                "  SectionNo INTEGER NOT NULL,\n"
                                "  Section VARCHAR(80) NOT NULL,\n"
                                "  LineNo INTEGER NOT NULL,\n"
                                "  Activity VARCHAR(120) NOT NULL,\n"
                                "  Quantity NUMERIC(14,2) NOT NULL DEFAULT 0,\n"
                                "  Amount {MONEY},\n"
                                "  PreparedAt {TIMESTAMP} NOT NULL DEFAULT {NOW},\n"
                                "  PRIMARY KEY (PeriodStart, PeriodEnd, SectionNo, Activity)\n)")});
}

} // namespace

std::vector<Migration> reportOfActivitiesMigrations() {
    return {{22, QStringLiteral("rows of the report of activities"), &createReportOfActivities}};
}

} // namespace opd::db
