/*
 * Reads the report dialogs' two pick lists from the build_file tables. The first is the active
 * out-patient revenues as id and name pairs sorted by name; the second is the active services as
 * single "ID - name" texts sorted by ID.
 */
#include "ReportChoices.h"

#include "db/Connection.h"

namespace opd::reports::ReportChoices {

QList<Revenue> opdRevenues(db::Connection& connection) {
    QList<Revenue> list;
    const db::ResultSet rows =
        connection.query(QStringLiteral("SELECT RevenueID, ItemName FROM build_file.tbCoRevenueCode WHERE "
                                        "OPDActive = 'Y' ORDER BY ItemName"));
    for (const auto row : rows)
        list << Revenue{row.text(QStringLiteral("RevenueID")), row.text(QStringLiteral("ItemName"))};
    return list;
}

QStringList sp_AOPD_Search_Services(db::Connection& connection) {
    QStringList list;
    // The ID and name are joined in SQL with ||, so each row yields one text column named Service.
    const db::ResultSet rows = connection.query(
        QStringLiteral("SELECT ServiceID || ' - ' || Service AS Service FROM build_file.tbCoService "
                       "WHERE Status = 'A' ORDER BY ServiceID"));
    for (const auto row : rows)
        list << row.text(QStringLiteral("Service"));
    return list;
}

} // namespace opd::reports::ReportChoices
