#pragma once

#include "app/Money.h"

#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::app {
struct SiteSettings;
}

namespace opd::charges {

// A medicine or supply found at a stock location.
struct StockItem {
    QString code;
    QString name;
    QString location;
    app::Money sellingPriceIn;
    app::Money sellingPriceOut;
};

// Medicines and supplies of a stocked department: found by code at the department's location, priced
// by their selling price, and checked against the stock of the very item and location being charged
// (never against whatever item was looked up last).
class StockPricing {
  public:
    StockPricing(db::Connection& connection, const app::SiteSettings& settings)
        : connection_(connection), settings_(settings) {}

    std::optional<StockItem> find(const QString& code, const QString& location) const;

    // Why the item cannot be charged at all (no stock left), or "" when it can; only with the site's
    // AllowZeroOnHand check on.
    QString refusalAtPick(const StockItem& item) const;
    // Why the quantity cannot be charged (above the stock of this item at this location), or "".
    QString refusalAtQuantity(const StockItem& item, const app::Quantity& quantity) const;

    static const QString notFoundMessage;

  private:
    db::Connection& connection_;
    const app::SiteSettings& settings_;
};

// Whether another line (not `current`) holds the same department and item: the same item in two
// departments is no duplicate. Lines are (department, item) pairs, compared trimmed.
bool isDuplicateLine(const QList<QPair<QString, QString>>& lines, int current, const QString& revenueId,
                     const QString& itemCode);

} // namespace opd::charges
