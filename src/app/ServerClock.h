#pragma once

#include "GlobalValues.h"

#include <QDateTime>

namespace opd::db {
class Connection;
}

namespace opd::app {

// Sets ServerDate to the database server's clock. Without a connection, without a hospital-info row, or
// on any failure it takes the workstation's clock instead and reports nothing (the fallback is logged).
void RefreshServerDate(db::Connection* connection, GlobalValues& values);

// Reads the server's clock into ServerNow and returns it. Failures throw to the caller.
QDateTime GetServerNow(db::Connection& connection, GlobalValues& values);

} // namespace opd::app
