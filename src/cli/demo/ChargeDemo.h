#pragma once

#include "db/Connection.h"

#include <QtGlobal>
#include <functional>

namespace opd::cli::demo {

// The demo hospital's posted charges: a slip of one to three lines (services, laboratory, medicines) on
// each of the latest out-patient visits, and about one slip in eight with a line cancelled again, so
// that the charges lists show reversals. Posted and cancelled as the desks do it, inside the caller's
// transaction, after the visits and the price lists are written. Returns the slips posted.
qint64 writeChargeDemo(db::Connection& c, quint64 seed, const std::function<void(const QString&)>& progress);

} // namespace opd::cli::demo
