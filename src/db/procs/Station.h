#pragma once

#include "db/Connection.h"

#include <QString>

// The server procedures of the nursing-station database (STATION) that this module calls, under the
// names the other modules of the hospital system know them by.
namespace opd::db::station {

// The revenue (department) codes, by kind:
// "0": the OPD-active departments whose name or code begins with text (every one when text is empty),
//      columns Revenue, RevenueID, ordered by Revenue;
// "1": the department whose code is text, columns RevenueID, Revenue, WithItems, SearchInventory (1 when
//      it has a stock location) and LocationID (empty when none); no row for an unknown code;
// "2": one row, column recCount: how many departments a kind "0" search for text would list.
// Other kinds throw DbError.
ResultSet sp_AOPD_SearchRevenue(Connection& c, const QString& kind, const QString& text);

} // namespace opd::db::station
