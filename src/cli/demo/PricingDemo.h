#pragma once

#include "db/Connection.h"

#include <QString>
#include <functional>

namespace opd::cli {

// The demo hospital's price lists: the examinations and services of every department with a rate per
// rate class, laboratory sections and specimens, doctors' fees, medicines and supplies with their stock
// in the pharmacy and the central supply, packages, discount types, the patient-card setting, and the
// HMO, company and VA accounts' own rates. The same seed gives the same data. Tables that already hold
// rows are left as they are. Runs inside the caller's transaction, after the departments, doctors and
// companies are written.
struct PricingDemoSummary {
    int examinations = 0;
    int stockItems = 0;
    int packages = 0;
};
PricingDemoSummary writePricingDemo(db::Connection& c, quint64 seed,
                                    const std::function<void(const QString&)>& say);

} // namespace opd::cli
