#pragma once

#include "DemoBasics.h"

#include "db/Connection.h"

namespace opd::cli::demo {

// The nursing record of the demo hospital's newest visits: a few more vital-sign readings through the
// visit (so that the nurse's chart has a course to show), shift notes, nursing profiles with the
// patients' allergies, and problem lists of the patients with ICD-10 codes where the code list has
// them. Bounded to the newest few hundred visits, whatever the size of the demo. Runs inside the
// caller's transaction after the visits are written. Returns the rows written.
qint64 writeNursingDemo(db::Connection& c, quint64 seed, Stamp now);

} // namespace opd::cli::demo
