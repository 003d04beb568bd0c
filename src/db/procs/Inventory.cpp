#include "Inventory.h"

#include "OutCharge.h"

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

std::optional<qint64> AppendStockCard(Connection& c, const StockIssue& s, bool allowBelowZero) {
    // One statement checks and lowers the stock, so two desks cannot both take the last box.
    const ResultSet stock = c.query(
        QStringLiteral("UPDATE inventory.tbinvent SET OnHand = COALESCE(OnHand, 0) - ? WHERE ItemID = ? AND "
                       "LocationID = ? AND (? = 1 OR COALESCE(OnHand, 0) >= ?) RETURNING OnHand"),
        {quantityOf(s.quantity), s.itemId.trimmed(), s.locationId.trimmed(), allowBelowZero ? 1 : 0,
         quantityOf(s.quantity)});
    if (stock.isEmpty() && !allowBelowZero)
        return std::nullopt;
    const QVariant sequence = c.insertRow(
        QStringLiteral("inventory.tbInvStockCard"),
        {{QStringLiteral("HospNum"), s.hospNum.trimmed()},
         {QStringLiteral("IDNum"), s.idNum.trimmed()},
         {QStringLiteral("ItemID"), s.itemId.trimmed()},
         {QStringLiteral("TransDate"), s.transDate},
         {QStringLiteral("RefNum"), s.refNum},
         {QStringLiteral("Quantity"), quantityOf(s.quantity)},
         {QStringLiteral("UnitCost"), 0},
         {QStringLiteral("Amount"), centavos(s.amount)},
         {QStringLiteral("UserID"), s.userId},
         {QStringLiteral("LocationID"), s.locationId.trimmed()},
         {QStringLiteral("RoomID"), s.roomId.trimmed()},
         {QStringLiteral("RevenueID"), s.revenueId.trimmed()},
         {QStringLiteral("StockRevenueID"), s.stockRevenueId},
         {QStringLiteral("StockRevenueID2"), s.stockRevenueId},
         {QStringLiteral("PatientType"), s.patientType},
         {QStringLiteral("Description"), s.description.trimmed()},
         {QStringLiteral("PackageID"),
          s.packageId.trimmed().isEmpty() ? QVariant() : QVariant(s.packageId.trimmed())},
         {QStringLiteral("DiscountRate"), s.discountRate ? s.discountRate->toDb() : QVariant()}},
        QStringLiteral("SequenceNumber"));
    return sequence.toLongLong();
}

} // namespace opd::db::inventory
