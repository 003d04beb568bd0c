#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

// Lookups of a company account's own item list and rates (used when the site allows specialised
// company rates).
namespace opd::app {

// True when the company account has its own list of items and rates.
bool CompanyCanAddItems(db::Connection& connection, const QString& accountNumber);

// The company's rate of the item, rounded to centavos; 0 when it has none, and the caller keeps the
// ordinary price.
double GetCompanyItemRate(db::Connection& connection, const QString& accountNumber,
                          const QString& revenueCode, const QString& itemCode);

} // namespace opd::app
