#pragma once

#include "db/Connection.h"

namespace opd::cli::demo {

// The demo hospital's cash assessments: about one recent visit in fifty had laboratory and X-ray
// examinations assessed; about half of them are paid at the cashier, some revoked, the rest (of visits
// not yet discharged) pending. Runs inside the caller's transaction after the visits and the price lists
// are written. Returns the assessments written.
qint64 writeAssessmentDemo(db::Connection& c, quint64 seed);

} // namespace opd::cli::demo
