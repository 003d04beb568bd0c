/*
 * Reads and lowers medicine and supply stock for pricing. SearchDrug and ShowList share one column
 * list that joins the item master to the location's stock row, so an item with no stock row at
 * that location never appears. ShowList filters in SQL and then orders and trims the rows in
 * memory using naturalKey. AppendStockCard first lowers the stock conditionally and then writes
 * the stock card row, both on the caller's connection.
 */
#include "Inventory.h"

#include "OutCharge.h"

#include "Catalogue.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace opd::db::inventory {

namespace {

const QString columns = QStringLiteral(
    "m.ItemID AS DrugCode, m.ItemName AS DrugName, m.Status, COALESCE(m.GenericName, '') AS GenericName,"
    " COALESCE(m.ClassificationName, '') AS ClassificationName, COALESCE(m.Unit, '') AS Unit, m.DrugsORCSR,"
    " m.SellingPriceIn, m.SellingPriceOut, COALESCE(i.OnHand, 0) AS StockOnHand");

} // namespace

// The code is upper-cased and the location trimmed. The location is bound first because its
// placeholder, in the JOIN, comes before the code's.
ResultSet SearchDrug(Connection& c, const QString& code, const QString& locationId) {
    return c.query(QStringLiteral("SELECT ") + columns +
                       QStringLiteral(" FROM inventory.tbInvMaster m JOIN inventory.tbinvent i"
                                      " ON i.ItemID = m.ItemID AND i.LocationID = ?"
                                      " WHERE m.ItemID = ? AND m.Status = 'A'"),
                   {locationId.trimmed(), code.trimmed().toUpper()});
}

// For example, "AMOXIL 0250MG" becomes "AMOXIL " followed by seventeen zeros, then "250MG". A run
// longer than twenty digits is kept whole without padding.
QString naturalKey(const QString& name) {
    // Digit runs become fixed-width numbers (leading zeros dropped, padded to 20), so that text order is
    // number order.
    const QString upper = name.trimmed().toUpper();
    QString key;
    key.reserve(upper.size() + 16);
    for (qsizetype i = 0; i < upper.size();) {
        if (!upper[i].isDigit()) {
            key += upper[i++];
            continue;
        }
        qsizetype end = i;
        while (end < upper.size() && upper[end].isDigit())
            ++end;
        qsizetype first = i;
        // At least one digit is always kept, so "000" becomes "0" before it is padded.
        while (first < end - 1 && upper[first] == QLatin1Char('0'))
            ++first;
        const QStringView digits = QStringView(upper).mid(first, end - first);
        key += QString(qMax<qsizetype>(0, 20 - digits.size()), QLatin1Char('0'));
        key += digits;
        i = end;
    }
    return key;
}

// params begins with the location for the JOIN's placeholder. Each later value is appended in the
// same order as its placeholder.
ResultSet ShowList(Connection& c, const QString& text, const QString& locationId, const QString& kind,
                   bool byGeneric, int limit, bool inStockOnly) {
    const QString name = byGeneric ? QStringLiteral("m.GenericName") : QStringLiteral("m.ItemName");
    QVariantList params{locationId.trimmed()};
    QString sql = QStringLiteral("SELECT ") + columns +
                  QStringLiteral(" FROM inventory.tbInvMaster m JOIN inventory.tbinvent i"
                                 " ON i.ItemID = m.ItemID AND i.LocationID = ? WHERE m.Status = 'A'");
    const QString typed = text.trimmed().toUpper();
    if (!typed.isEmpty()) {
        // A word anywhere in the name: the typed text as plain text, its pattern characters escaped.
        QString plain = typed;
        plain.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        sql += QStringLiteral(" AND UPPER(%1) LIKE ? ESCAPE '!'").arg(name);
        params << QLatin1Char('%') + plain + QLatin1Char('%');
    }
    // An empty kind adds no condition, so both medicines and supplies are listed.
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND m.DrugsORCSR = ?");
        params << kind;
    }
    if (inStockOnly)
        sql += QStringLiteral(" AND COALESCE(i.OnHand, 0) > 0");
    // A stock list is a few thousand items at most: ordered here, by the value of the numbers in the
    // names, which no index order gives.
    const ResultSet found = c.query(sql, params);
    const QString nameField = byGeneric ? QStringLiteral("GenericName") : QStringLiteral("DrugName");
    // begins puts the names that start with the typed text ahead of the others. With an empty
    // text, startsWith is true for every row, so the order falls to the keys alone. After the
    // searched name's key, ties are broken by the brand name's key and then by the code.
    struct Keyed {
        bool begins;
        QString key;
        QString itemName;
        QString code;
        int row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(found.size()));
    for (int r = 0; r < found.size(); ++r) {
        const auto row = found.row(r);
        const QString n = row.text(nameField).trimmed().toUpper();
        keyed.push_back({n.startsWith(typed), naturalKey(n), naturalKey(row.text(QStringLiteral("DrugName"))),
                         row.text(QStringLiteral("DrugCode")).trimmed(), r});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.begins != b.begins)
            return a.begins;
        return std::tie(a.key, a.itemName, a.code) < std::tie(b.key, b.itemName, b.code);
    });
    std::vector<QVariantList> rows;
    // A negative limit keeps no rows, and a limit above the match count keeps them all.
    const size_t kept = std::min(keyed.size(), size_t(std::max(limit, 0)));
    rows.reserve(kept);
    for (size_t i = 0; i < kept; ++i)
        rows.push_back(found.values(keyed[i].row));
    return ResultSet(found.columns(), std::move(rows));
}

// A missing stock row and a zero stock both return 0, so callers cannot tell them apart.
double GetOnHand(Connection& c, const QString& itemId, const QString& locationId) {
    const ResultSet rows = c.query(QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM "
                                                  "inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
                                   {itemId.trimmed(), locationId.trimmed()});
    return rows.isEmpty() ? 0.0 : rows.first().number(QStringLiteral("OnHand"));
}

// With allowBelowZero on, the "? = 1" test makes the decrement unconditional: 3 on hand less 5
// leaves -2. With it off, the same request updates nothing and returns nullopt. When
// allowBelowZero is on and the location has no stock row, the UPDATE touches nothing, yet the card
// row below is still written.
std::optional<qint64> AppendStockCard(Connection& c, const StockIssue& s, bool allowBelowZero) {
    // One statement checks and lowers the stock, so two desks cannot both take the last box.
    const ResultSet stock = c.query(
        QStringLiteral("UPDATE inventory.tbinvent SET OnHand = COALESCE(OnHand, 0) - ? WHERE ItemID = ? AND "
                       "LocationID = ? AND (? = 1 OR COALESCE(OnHand, 0) >= ?) RETURNING OnHand"),
        {quantityOf(s.quantity), s.itemId.trimmed(), s.locationId.trimmed(), allowBelowZero ? 1 : 0,
         quantityOf(s.quantity)});
    if (stock.isEmpty() && !allowBelowZero)
        return std::nullopt;
    // UnitCost is written as 0, and both revenue columns receive stockRevenueId. An empty
    // packageId and a missing discount rate are stored as NULL.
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
    // The result is whatever insertRow returns for SequenceNumber, converted to a 64-bit integer.
    return sequence.toLongLong();
}

} // namespace opd::db::inventory
