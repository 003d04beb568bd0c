#pragma once

#include "DemoCatalogue.h"

#include "db/Connection.h"

#include <functional>
#include <vector>

namespace opd::cli::demo {

// The demo hospital's in-patient confinements: about one patient in forty was admitted to a ward once
// or a few times since registering, with the diagnoses written during each stay and, for most
// discharged stays, the nurses' discharge instructions and take-home medicines. Runs inside the
// caller's transaction after the patients and the doctors are written. Returns the confinements written.
qint64 writeConfinementDemo(db::Connection& c, quint64 seed, const std::vector<Patient>& patients, Stamp now,
                            const std::function<void(const QString&)>& progress);

} // namespace opd::cli::demo
