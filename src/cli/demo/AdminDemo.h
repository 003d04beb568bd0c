#pragma once

#include "db/Connection.h"

namespace opd::cli {

// The demo hospital's record of changes to patients' records: the newest visits edited once by the
// clerk who registered them, so that the user-updates window has something to find. Left as it is
// when the record already holds rows. Runs inside the caller's transaction.
void writeAdminDemo(db::Connection& c);

} // namespace opd::cli
