#pragma once

#include "db/Connection.h"

namespace opd::cli {

// The demo hospital's dosage frequencies, as the pharmacy writes them on a prescription line. Left as
// it is when the list already holds rows. Runs inside the caller's transaction.
void writeDosageDemo(db::Connection& c);

} // namespace opd::cli
