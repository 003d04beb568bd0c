#pragma once

#include "OutCharge.h"
#include "db/Connection.h"

// The server procedures of the heart station (CARDIO) and the clinical areas (CLINICAL_AREA) that
// posting charges calls. The request counters advance in one statement inside the caller's transaction,
// so two desks never get the same request number.
namespace opd::db::cardio {

// A heart-station request ("HS"), new ("N").
void sp_HrtAddOPDRequest(Connection& c, const OutCharge& charge);

} // namespace opd::db::cardio

namespace opd::db::clinical_area {

// The next endoscopy request number.
QString sp_Endo_IncRequestNum(Connection& c);
void sp_Endo_AddRequest(Connection& c, const QString& requestNum, const OutCharge& charge);
// The next pulmonary request number.
QString sp_pulmoincrequestnum(Connection& c);
void sp_PulmoAddRequest(Connection& c, const QString& requestNum, const OutCharge& charge);

} // namespace opd::db::clinical_area
