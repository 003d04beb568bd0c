/*
 * Looks up a company account's own item list and item rates through the build_file procedures.
 */
#include "CompanyRates.h"

#include "db/procs/BuildFile.h"

#include <cmath>

namespace opd::app {

bool CompanyCanAddItems(db::Connection& connection, const QString& accountNumber) {
    return !db::build_file::spBuild_CanAddItems(connection, accountNumber).isEmpty();
}

double GetCompanyItemRate(db::Connection& connection, const QString& accountNumber,
                          const QString& revenueCode, const QString& itemCode) {
    const db::ResultSet rows =
        db::build_file::spBuild_GetItemRate(connection, accountNumber, revenueCode, itemCode);
    if (rows.isEmpty())
        return 0.0;
    // Only the first row's RateA is used, rounded to two decimals: 12.3456 × 100 = 1234.56, which
    // rounds to 1235 and gives 12.35.
    return std::round(rows.first().number(QStringLiteral("RateA")) * 100.0) / 100.0;
}

} // namespace opd::app
