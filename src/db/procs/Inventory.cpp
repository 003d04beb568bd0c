#include "Inventory.h"

#include "Catalogue.h"

#include <algorithm>

namespace opd::db::inventory {

namespace {

const QString columns = QStringLiteral(
    "m.ItemID AS DrugCode, m.ItemName AS DrugName, m.Status, COALESCE(m.GenericName, '') AS GenericName,"
    " COALESCE(m.ClassificationName, '') AS ClassificationName, COALESCE(m.Unit, '') AS Unit, m.DrugsORCSR,"
    " m.SellingPriceIn, m.SellingPriceOut, COALESCE(i.OnHand, 0) AS StockOnHand");

} // namespace

ResultSet SearchDrug(Connection& c, const QString& code, const QString& locationId) {
    return c.query(QStringLiteral("SELECT ") + columns +
                       QStringLiteral(" FROM inventory.tbInvMaster m JOIN inventory.tbinvent i"
                                      " ON i.ItemID = m.ItemID AND i.LocationID = ?"
                                      " WHERE m.ItemID = ? AND m.Status = 'A'"),
                   {locationId.trimmed(), code.trimmed().toUpper()});
}

ResultSet ShowList(Connection& c, const QString& text, const QString& locationId, const QString& kind,
                   bool byGeneric, int limit, bool inStockOnly) {
    const QString name = byGeneric ? QStringLiteral("m.GenericName") : QStringLiteral("m.ItemName");
    QVariantList params{locationId.trimmed()};
    QString sql = QStringLiteral("SELECT ") + columns +
                  QStringLiteral(" FROM inventory.tbInvMaster m JOIN inventory.tbinvent i"
                                 " ON i.ItemID = m.ItemID AND i.LocationID = ? WHERE m.Status = 'A'");
    const QString prefix = text.trimmed().toUpper();
    if (!prefix.isEmpty())
        sql += QStringLiteral(" AND ") + catalogue::prefixCondition(c.dialect(), name, prefix, params);
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND m.DrugsORCSR = ?");
        params << kind;
    }
    if (inStockOnly)
        sql += QStringLiteral(" AND COALESCE(i.OnHand, 0) > 0");
    sql += QStringLiteral(" ORDER BY %1, m.ItemName, m.ItemID LIMIT ?")
               .arg(catalogue::nameKey(c.dialect(), name));
    params << std::max(limit, 0);
    return c.query(sql, params);
}

double GetOnHand(Connection& c, const QString& itemId, const QString& locationId) {
    const ResultSet rows = c.query(QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM "
                                                  "inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
                                   {itemId.trimmed(), locationId.trimmed()});
    return rows.isEmpty() ? 0.0 : rows.first().number(QStringLiteral("OnHand"));
}

} // namespace opd::db::inventory
