#pragma once

#include "ChargeLine.h"
#include "ItemLookup.h"

#include <QList>
#include <QString>
#include <functional>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// A hospital package as the package list shows it.
struct PackageSummary {
    QString code;
    QString description;
    app::Money gross;
};

// One item of a package: what it is, how many and for how much (the amount is for the whole quantity),
// where its stock is taken from, and whether the clerk takes it.
struct PackageItem {
    QString code;
    QString revenueId;
    QString description;
    app::Quantity quantity;
    app::Money amount;
    QString locationId;
    bool selected = true;
    QString specimenId;
    QString labSectionId;
    QString packageId;

    // The price of one unit; an item without a quantity has none (it is refused before it is copied).
    app::Money unitPrice() const;
};

// The packages and their items, as the package dialog lists them.
namespace packages {

// The active packages by code: code, name and gross amount.
QList<PackageSummary> list(db::Connection& connection);
// The items of a package, each taken; descriptions from the department's listing or the stock list.
QList<PackageItem> items(db::Connection& connection, const QString& packageCode);
// The stock on hand of an item at a location (0 without a row).
double onHand(db::Connection& connection, const QString& locationId, const QString& itemId);

} // namespace packages

// What "Accept" of the package dialog decides: the refusal, or the items to copy into the calling
// grid and those that go with the package unused. The caller marks the package as chosen only when
// nothing was refused, so a refused package leaves the calling window exactly as it was.
struct PackageAcceptance {
    QString refusal; // "" when accepted
    QString packageId;
    QList<PackageItem> taken;
    QList<PackageItem> notTaken;
    bool accepted() const { return refusal.isEmpty(); }
};

class PackageChoice {
  public:
    using StockOnHand = std::function<double(const QString& locationId, const QString& itemId)>;

    static const QString noItems;
    static const QString noneSelected;

    // With checkStock on (the site's AllowZeroOnHand switch), every taken item with a location must
    // have its quantity in stock.
    static PackageAcceptance accept(const QList<PackageItem>& items, bool checkStock,
                                    const StockOnHand& stock);

    // A taken item as a charge line: department, code, description, quantity, amount as the package
    // prices it (kept as typed: the time rules do not reprice a package), unit price, location, section,
    // specimen and package.
    static ChargeLine chargeLine(const PackageItem& item);
    // An item not taken, as the charge window keeps the package's unused items.
    static PackageComponent unusedComponent(const PackageItem& item);
};

} // namespace opd::charges
