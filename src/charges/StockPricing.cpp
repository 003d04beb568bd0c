/*
 * Looks up a stock item's selling prices at a location and turns its on-hand stock into refusal
 * texts. find copies the first row and keeps the location trimmed, so both refusal checks read the
 * stock of that same code and location. Both checks return "" whenever the site's AllowZeroOnHand
 * setting is off. isDuplicateLine stands apart and reads no database.
 */
#include "StockPricing.h"

#include <cmath>

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Inventory.h"

#include <QList>
#include <QPair>

namespace opd::charges {

const QString StockPricing::notFoundMessage = QStringLiteral("Code Not Exists!");

std::optional<StockItem> StockPricing::find(const QString& code, const QString& location) const {
    const auto rows = db::inventory::SearchDrug(connection_, code, location);
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    StockItem item;
    item.code = row.text(QStringLiteral("DrugCode"));
    item.name = row.text(QStringLiteral("DrugName"));
    item.location = location.trimmed();
    item.sellingPriceIn = app::Money::fromDb(row.value(QStringLiteral("SellingPriceIn")));
    item.sellingPriceOut = app::Money::fromDb(row.value(QStringLiteral("SellingPriceOut")));
    return item;
}

QString StockPricing::refusalAtPick(const StockItem& item) const {
    if (!settings_.AllowZeroOnHand)
        return {};
    const double onHand = db::inventory::GetOnHand(connection_, item.code, item.location);
    // A stock that is no number, or zero or less, refuses the item.
    if (std::isfinite(onHand) && onHand > 0)
        return {};
    return item.name + QStringLiteral(" has no stocks left. The system can't process the specified item.");
}

QString StockPricing::refusalAtQuantity(const StockItem& item, const app::Quantity& quantity) const {
    if (!settings_.AllowZeroOnHand)
        return {};
    // A stock that is no number (a damaged import) counts as none: it never switches the check off.
    double onHand = db::inventory::GetOnHand(connection_, item.code, item.location);
    if (!std::isfinite(onHand))
        onHand = 0;
    // The comparison is in hundredths: a stock of 2.5 allows up to 250. The 1e-6 keeps 2.29,
    // stored a hair below, from flooring to 228 instead of 229.
    if (double(quantity.hundredths()) <= std::floor(onHand * 100.0 + 1e-6))
        return {};
    return QStringLiteral("There is no enough stock left for ") + item.name +
           QStringLiteral(". Remaining stock is ") + QString::number(onHand) +
           QStringLiteral(". The system can't process the specified item.");
}

bool isDuplicateLine(const QList<QPair<QString, QString>>& lines, int current, const QString& revenueId,
                     const QString& itemCode) {
    const QString revenue = revenueId.trimmed();
    const QString item = itemCode.trimmed();
    // A line with no item code is never a duplicate.
    if (item.isEmpty())
        return false;
    for (int i = 0; i < lines.size(); ++i)
        if (i != current && lines[i].first.trimmed() == revenue && lines[i].second.trimmed() == item)
            return true;
    return false;
}

} // namespace opd::charges
