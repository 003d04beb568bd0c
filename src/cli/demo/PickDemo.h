#pragma once

#include "db/Connection.h"

namespace opd::cli::demo {

// Enough examinations for every department that the nurse orders from a pick window of its own, or from the
// other-department window, to fill that window; and the endoscopy, MRI and mammography services among the
// other departments. Runs inside the caller's transaction after the price lists; examinations already there
// are left as they are.
void writePickDemo(db::Connection& c);

} // namespace opd::cli::demo
