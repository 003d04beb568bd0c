#include "Station.h"

#include "Catalogue.h"
#include "db/DbError.h"

namespace opd::db::station {

ResultSet sp_AOPD_SearchRevenue(Connection& c, const QString& kind, const QString& text) {
    const QString value = text.trimmed().toUpper();
    if (kind == QLatin1String("1"))
        return c.query(
            QStringLiteral("SELECT RevenueID, ItemName AS Revenue, WithItems,"
                           " CASE WHEN COALESCE(LocationID, '') <> '' THEN 1 ELSE 0 END AS SearchInventory,"
                           " COALESCE(LocationID, '') AS LocationID"
                           " FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"),
            {value});
    if (kind != QLatin1String("0") && kind != QLatin1String("2"))
        throw DbError(
            QStringLiteral("sp_AOPD_SearchRevenue: search kind \"%1\" is not supported.").arg(kind));
    // The department list is short: a prefix test on each row is cheap.
    QString where = QStringLiteral(" WHERE OPDActive = 'Y' AND RecordStatus = 'A'");
    QVariantList params;
    if (!value.isEmpty()) {
        where +=
            QStringLiteral(" AND (substr(UPPER(ItemName), 1, ?) = ? OR substr(UPPER(RevenueID), 1, ?) = ?)");
        params << int(value.size()) << value << int(value.size()) << value;
    }
    if (kind == QLatin1String("2"))
        return c.query(QStringLiteral("SELECT COUNT(*) AS recCount FROM build_file.tbCoRevenueCode") + where,
                       params);
    return c.query(QStringLiteral("SELECT ItemName AS Revenue, RevenueID FROM build_file.tbCoRevenueCode") +
                       where + QStringLiteral(" ORDER BY ItemName, RevenueID"),
                   params);
}

} // namespace opd::db::station
