#pragma once

#include "db/Connection.h"

#include <QString>

// A patient's earlier visits, as the registration history and the clinical information read them.
namespace opd::db::patient_data {

// Every out-patient consultation of the patient, once per visit, newest first (revoked registrations
// left out). Columns, in this order: HospNum, IDNum, "Consultation Date", "Discharge Date",
// "Billing Date" (timestamps, NULL while not discharged or billed), "Initial Diagnosis" (the first
// one written), "Final Diagnosis" (the last findings written), both empty text when none.
ResultSet sp_AOPD_LoadConsultation(Connection& c, const QString& hospNum);

// Every in-patient confinement of the patient for which the nursing station recorded discharge
// instructions or discharge medications, once per confinement, newest admission first. Columns:
// HospNum, IDNum, "Admission Date", "Discharge Date", "Billing Date", "Initial Diagnosis",
// "Final Diagnosis", as above.
ResultSet sp_AOPD_LoadConfinementDischarges(Connection& c, const QString& hospNum);

} // namespace opd::db::patient_data
