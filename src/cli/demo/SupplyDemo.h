#pragma once

#include "db/Connection.h"

namespace opd::cli {

// What the demo pharmacy adds to its medicines for the nurses' requests: a code for every generic
// medicine it stocks (for sites that prescribe by generic name) and the VA account's own prices of some
// medicines. Left as it is when the generic list already holds rows. Runs inside the caller's
// transaction, after the medicines are written.
void writeSupplyDemo(db::Connection& c);

} // namespace opd::cli
