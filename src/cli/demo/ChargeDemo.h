#pragma once

#include "db/Connection.h"

#include <QtGlobal>
#include <functional>

namespace opd::cli::demo {

// The demo hospital's posted charges: a slip of one to three lines (laboratory, X-ray, medicines) on
// visits spread from the first day of last month to now, each keyed, priced and posted at its own
// moment under the site's switches, for visits of every account kind (cash, HMO, company list, VA,
// company tag, Tamblor, international), some with a senior's or disability discount; about one slip in
// eight has a line cancelled again, so that the charges lists show reversals. Inside the caller's
// transaction, after the visits and the price lists are written. Returns the slips posted.
// now is the demo's present moment, as "yyyy-MM-dd HH:mm:ss".
qint64 writeChargeDemo(db::Connection& c, quint64 seed, const QString& now,
                       const std::function<void(const QString&)>& progress);

} // namespace opd::cli::demo
