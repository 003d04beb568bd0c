#pragma once

#include "db/Connection.h"

namespace opd::cli::demo {

// What the nurse's check lists show in the demo hospital: the common laboratory, X-ray and ultrasound
// examinations, the lipid profile's members, examinations always stat or always routine, and the
// departments ordered through their own pick windows. Runs inside the caller's transaction after the
// price lists are written; leaves a hospital that has its own lists as it is.
void writeOrderDemo(db::Connection& c);

} // namespace opd::cli::demo
