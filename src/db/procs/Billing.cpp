#include "Billing.h"

namespace opd::db::billing {

bool IsOpenRateItem(Connection& c, const QString& revenueId, const QString& itemId) {
    const QString revenue = revenueId.trimmed();
    if (revenue == QLatin1String("PH") || revenue == QLatin1String("CS"))
        return false;
    const ResultSet rows = c.query(
        QStringLiteral("SELECT FixRate FROM billing.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        {revenue, itemId.trimmed()});
    return !rows.isEmpty() && rows.first().text(QStringLiteral("FixRate")).trimmed() == QLatin1String("N");
}

bool IsPatientCardItem(Connection& c, const QString& revenueId, const QString& itemId) {
    const ResultSet rows = c.query(
        QStringLiteral("SELECT COALESCE(IsPatientCard, 0) AS IsPatientCard FROM billing.tbBillExamListing"
                       " WHERE RevenueID = ? AND ItemID = ?"),
        {revenueId.trimmed(), itemId.trimmed()});
    return !rows.isEmpty() && rows.first().integer(QStringLiteral("IsPatientCard")) == 1;
}

double CardPointsValue(Connection& c) {
    const ResultSet rows =
        c.query(QStringLiteral("SELECT PointsValue FROM billing.tbCardSettings ORDER BY SettingID LIMIT 1"));
    return rows.isEmpty() ? 0.0 : rows.first().number(QStringLiteral("PointsValue"));
}

} // namespace opd::db::billing
