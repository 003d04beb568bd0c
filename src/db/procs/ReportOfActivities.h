#pragma once

#include "db/Connection.h"

#include <QDate>

// The out-patient department's activities of a period, worked out for the report of activities.
namespace opd::db::patient_data {

// Works out the period's activities (start and end days included) and keeps them in
// patient_data.tbOPDReportOfActivities under the period, in place of an earlier run's rows of the
// same period, in one transaction. Sections, in their order:
//   1 the out-patient visits: registrations, new and old patients, emergency-room visits, visits
//     discharged, registrations revoked;
//   2 the consultations (visits with an attending doctor) by service;
//   3 the charges posted by department: slips (Quantity) and the net amount, credits taken off;
//   4 the examinations requested from each department (the nursing log book's out-patient lines,
//     medicines and supplies not counted, revoked requests not counted);
//   5 the examinations each department processed in the period.
// Revoked registrations count only under "Registrations revoked". Rows worked out more than a week
// before are let go. Returns the number of rows kept for the period.
// Throws DbError when the period is not a valid one or the database fails (nothing is kept then).
int sp_AOPD_ReportOfActivities(Connection& c, const QDate& start, const QDate& end);

} // namespace opd::db::patient_data
