#pragma once

#include "db/Connection.h"

#include <QString>

// The server procedures of the code-table database (BUILD_FILE) that this module calls, under the
// names the other modules of the hospital system know them by.
namespace opd::db::build_file {

// Search kinds of the shared code search that the registry uses.
inline constexpr int addressSearchKind = 7;
inline constexpr int serviceSearchKind = 3;

// Kind 7: every address as "Town, Province" (column Address) with its ZipCode, ordered by Address;
// a non-empty text keeps the addresses that begin with it, regardless of case. Other kinds throw DbError.
ResultSet global_SearchAddress(Connection& c, const QString& text, int kind);

// Kind 3: the active services (columns Service, serviceid) ordered by Service; a non-empty text keeps
// those that begin with it, regardless of case. Other kinds throw DbError.
ResultSet global_SearchService(Connection& c, const QString& text, int kind);

// Today's holidays on the server clock (columns HolidayName, HolidayGreeting): a holiday dated today, or
// a fixed holiday whose month and day are today's. No row on an ordinary day.
ResultSet Build_GetHolidayToday(Connection& c);

// A row when the company account has its own list of items and rates.
ResultSet spBuild_CanAddItems(Connection& c, const QString& accountNumber);

// The company's own rate of an item (column RateA); no row when it has none.
ResultSet spBuild_GetItemRate(Connection& c, const QString& accountNumber, const QString& revenueCode,
                              const QString& itemCode);

} // namespace opd::db::build_file
