/*
 * Reads active packages and their items from the build-file tables and decides what the package
 * dialog's Accept does. items() names every item with one statement, built once, that joins each
 * department's listing and the inventory master. accept() refuses or splits the items into taken
 * and not-taken lists. The caller turns the taken items into charge lines with chargeLine() and
 * the others into package components with unusedComponent().
 */
#include "Packages.h"

#include "ChargeEntry.h"
#include "TimeRateRules.h"
#include "db/Connection.h"
#include "db/procs/Catalogue.h"

#include <algorithm>
#include <cmath>

namespace opd::charges {

const QString PackageChoice::noItems =
    QStringLiteral("The package has no items. Choose another package or ask for its items to be set up.");
const QString PackageChoice::noneSelected = QStringLiteral("Please select Package Items!");

// The amount covers the whole quantity, so 300 for a quantity of 3 gives a unit of 100. A zero or
// negative quantity gives an empty Money instead of dividing.
app::Money PackageItem::unitPrice() const {
    return quantity.isPositive() ? amount.per(quantity) : app::Money();
}

namespace packages {

// Only packages with Status 'A' are listed; a null Amount reads as 0.
QList<PackageSummary> list(db::Connection& c) {
    QList<PackageSummary> all;
    for (const auto row :
         c.query(QStringLiteral("SELECT PackageID, PackageName, COALESCE(Amount, 0) AS Amount"
                                " FROM build_file.tbCoAdmPackage WHERE Status = 'A'"
                                " ORDER BY PackageID")))
        all.append({row.text(QStringLiteral("PackageID")).trimmed(),
                    row.text(QStringLiteral("PackageName")).trimmed(),
                    app::Money::fromDb(row.value(QStringLiteral("Amount")))});
    return all;
}

namespace {

// The statement that lists a package's items with their names: each department's listing joined on
// the item's code, the stock list for items taken from a location.
QString itemsStatement() {
    QStringList joins;
    QStringList names;
    // Aliases run t1, t2, ... in examTables order. The final SELECT reads t1.LabSectionID, so the
    // first exam table must have that column.
    int n = 0;
    for (const db::catalogue::ExamTable& t : db::catalogue::examTables) {
        const QString alias = QStringLiteral("t%1").arg(++n);
        // A table tied to one department joins only items of that RevenueID. A table with an empty
        // revenueId matches the item's RevenueID against its own OtherSectionID.
        const QString department = *t.revenueId
                                       ? QStringLiteral("p.RevenueID = '%1'").arg(QLatin1String(t.revenueId))
                                       : QStringLiteral("%1.OtherSectionID = p.RevenueID").arg(alias);
        joins << QStringLiteral(" LEFT JOIN build_file.%1 %2 ON %3 AND %2.%4 = p.ItemID")
                     .arg(QLatin1String(t.table), alias, department, QLatin1String(t.idColumn));
        names << QStringLiteral("%1.%2").arg(alias, QLatin1String(t.nameColumn));
    }
    // The inventory master is joined only for items with a location, so a stocked item can take
    // its stock name.
    joins << QStringLiteral(
        " LEFT JOIN inventory.tbInvMaster inv ON COALESCE(p.LocationID, '') <> '' AND inv.ItemID = p.ItemID");
    // inv.ItemName goes first in the COALESCE, so the stock name wins over the listing names,
    // which are tried in table order. The item's own ID is the last fallback.
    names.prepend(QStringLiteral("inv.ItemName"));
    return QStringLiteral("SELECT p.ItemID, p.RevenueID, COALESCE(%1, p.ItemID) AS Description,"
                          " COALESCE(p.Quantity, 0) AS Quantity, COALESCE(p.Amount, 0) AS Amount,"
                          " COALESCE(p.LocationID, '') AS LocationID, p.PackageID,"
                          " COALESCE(t1.LabSectionID, '') AS LabSectionID"
                          " FROM build_file.tbCoPackageItems p%2 WHERE p.PackageID = ?"
                          " ORDER BY p.RevenueID, p.ItemID")
        .arg(names.join(QStringLiteral(", ")), joins.join(QString()));
}

} // namespace

QList<PackageItem> items(db::Connection& c, const QString& packageCode) {
    // A function-local static, so the statement is built once on the first call and reused
    // afterwards.
    static const QString statement = itemsStatement();
    QList<PackageItem> all;
    for (const auto row : c.query(statement, {packageCode.trimmed()})) {
        PackageItem item;
        item.code = row.text(QStringLiteral("ItemID")).trimmed();
        item.revenueId = row.text(QStringLiteral("RevenueID")).trimmed();
        item.description = row.text(QStringLiteral("Description")).trimmed();
        item.quantity = app::Quantity::fromDb(row.value(QStringLiteral("Quantity")));
        item.amount = app::Money::fromDb(row.value(QStringLiteral("Amount")));
        item.locationId = row.text(QStringLiteral("LocationID")).trimmed();
        item.labSectionId = row.text(QStringLiteral("LabSectionID")).trimmed();
        item.packageId = row.text(QStringLiteral("PackageID")).trimmed();
        all.append(item);
    }
    return all;
}

double onHand(db::Connection& c, const QString& locationId, const QString& itemId) {
    const auto rows = c.query(QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM inventory.tbinvent"
                                             " WHERE LocationID = ? AND ItemID = ?"),
                              {locationId.trimmed(), itemId.trimmed()});
    return rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("OnHand"));
}

} // namespace packages

PackageAcceptance PackageChoice::accept(const QList<PackageItem>& items, bool checkStock,
                                        const StockOnHand& stock) {
    PackageAcceptance result;
    // Refusals come in a fixed order: an empty package, then no item selected, then the first
    // selected item, in list order, that fails its quantity or stock check.
    if (items.isEmpty()) {
        result.refusal = noItems;
        return result;
    }
    const bool anyTaken =
        std::any_of(items.begin(), items.end(), [](const PackageItem& i) { return i.selected; });
    if (!anyTaken) {
        result.refusal = noneSelected;
        return result;
    }
    for (const PackageItem& item : items) {
        if (!item.selected)
            continue;
        if (!item.quantity.isPositive()) {
            result.refusal = QStringLiteral("%1 has no quantity in this package, so it cannot be charged. "
                                            "Correct the package's items first.")
                                 .arg(item.description);
            return result;
        }
        if (checkStock && !item.locationId.isEmpty()) {
            // Without a stock function the on-hand count is taken as 0, so every selected stocked
            // item is refused.
            const double left = stock ? stock(item.locationId, item.code) : 0;
            // The check compares hundredths with a small tolerance for floating error. For a
            // quantity of 2 (200 hundredths), 1.5 on hand (150) is refused and 2 on hand (200) is
            // accepted. A NaN or infinite count is always refused.
            if (!std::isfinite(left) || left * 100.0 < double(item.quantity.hundredths()) - 1e-6) {
                result.refusal = QStringLiteral("%1 has %2 stock/s left. The system can't process the "
                                                "specified item.")
                                     .arg(item.description, QString::number(left));
                return result;
            }
        }
    }
    // The lists are filled only after every check has passed, so a refused result has both taken
    // and notTaken empty.
    for (const PackageItem& item : items)
        (item.selected ? result.taken : result.notTaken).append(item);
    // The package ID comes from the first item, whether it is selected or not.
    result.packageId = items.first().packageId;
    return result;
}

ChargeLine PackageChoice::chargeLine(const PackageItem& item) {
    ChargeLine line;
    line[RevenueColumn] = item.revenueId;
    line[ItemColumn] = item.code;
    line[DescriptionColumn] = item.description;
    line[QuantityColumn] = item.quantity.plain();
    line[AmountColumn] = ChargeEntry::money(item.amount);
    line[UnitPriceColumn] = ChargeEntry::money(item.unitPrice());
    // The package, base and unit price columns all start from the same unit price.
    // TypedAmountColumn "Y" keeps the package's amount as typed.
    line[PackagePriceColumn] = line[UnitPriceColumn];
    line[BasePriceColumn] = line[UnitPriceColumn];
    line[LocationColumn] = item.locationId;
    line[CardOrSectionColumn] = item.labSectionId;
    line[MarkUpSectionColumn] = item.labSectionId;
    line[SpecimenColumn] = item.specimenId;
    line[PackageIdColumn] = item.packageId;
    line[TypedAmountColumn] = QStringLiteral("Y");
    return line;
}

PackageComponent PackageChoice::unusedComponent(const PackageItem& item) {
    PackageComponent p;
    p.revenueId = item.revenueId;
    // The summary code repeats the revenue ID. Unlike PackageItem::amount, the component's amount
    // is the unit price, not the whole amount.
    p.summaryCode = item.revenueId;
    p.itemId = item.code;
    p.quantity = item.quantity;
    p.amount = item.unitPrice();
    p.locationId = item.locationId;
    p.packageId = item.packageId;
    return p;
}

} // namespace opd::charges
