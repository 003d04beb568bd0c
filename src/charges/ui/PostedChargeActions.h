#pragma once

#include "charges/ChargeCancellation.h"

#include <QString>

namespace opd::app {
struct AppContext;
}
namespace opd::db {
class Connection;
}

namespace opd::charges {

// Re-prints a posted slip on the re-print template (the discount slip when the slip carries a credit) and
// shows it. A template that cannot be read is told; nothing else is touched.
void reprintPostedSlip(app::AppContext& context, db::Connection& connection, const QString& idNum,
                       const QString& refNum);

// Cancels one posted line through the one cancellation routine: the refusal is told, else the clerk is
// asked and the line reversed. True when the list of charges should be shown again (a line was
// cancelled, or another desk changed it meanwhile). A database failure is thrown to the caller's action.
bool cancelPostedCharge(app::AppContext& context, db::Connection& connection, const PostedCharge& line,
                        const CancelDesk& desk);

} // namespace opd::charges
