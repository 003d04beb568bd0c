/*
 * Checks a typed department code in two tries. First an exact search (mode "1") that must give
 * exactly one row, whose fields are then stored. Failing that, a count search (mode "2") decides
 * whether the department search opens, and the code picked there goes through the same exact
 * search.
 */
#include "RevenueCode.h"

#include "app/Messages.h"
#include "db/procs/Station.h"

namespace opd::charges {

bool clsRevenueCode::take(const QString& code) {
    const auto rows = db::station::sp_AOPD_SearchRevenue(connection_, QStringLiteral("1"), code);
    // No rows and several rows both fail, and the fields from any earlier code stay as they were.
    if (rows.size() != 1)
        return false;
    const auto row = rows.first();
    revenueId_ = row.text(QStringLiteral("RevenueID"));
    revenue_ = row.text(QStringLiteral("Revenue"));
    withItems_ = row.flag(QStringLiteral("WithItems"));
    searchInventory_ = row.flag(QStringLiteral("SearchInventory"));
    locationId_ = row.text(QStringLiteral("LocationID"));
    return true;
}

bool clsRevenueCode::ValidateRevenue(const QString& code) {
    if (take(code))
        return true;
    const auto count = db::station::sp_AOPD_SearchRevenue(connection_, QStringLiteral("2"), code);
    if (count.isEmpty() || count.first().integer(QStringLiteral("recCount")) < 1) {
        messages_.exclamation(QStringLiteral("Item does not exists."));
        return false;
    }
    const std::optional<QString> picked = search_(QStringLiteral("Revenue Codes"), code.trimmed());
    // A cancelled search is invalid, whatever was picked before.
    return picked && take(*picked);
}

} // namespace opd::charges
