#include "BuildFile.h"

#include "db/DbError.h"

namespace opd::db::build_file {

ResultSet global_SearchAddress(Connection& c, const QString& text, int kind) {
    if (kind != addressSearchKind)
        throw DbError(QStringLiteral("global_SearchAddress: search kind %1 is not supported.").arg(kind));
    // The address list is a few thousand rows: a prefix test on the composed text is cheap.
    static const QString select =
        QStringLiteral("SELECT Town || ', ' || Province AS Address, COALESCE(ZipCode, '') AS ZipCode FROM "
                       "build_file.tbCoAddress");
    static const QString order = QStringLiteral(" ORDER BY Address, ZipCode");
    const QString prefix = text.trimmed().toUpper();
    if (prefix.isEmpty())
        return c.query(select + order);
    return c.query(select + QStringLiteral(" WHERE substr(UPPER(Town || ', ' || Province), 1, ?) = ?") +
                       order,
                   {prefix.size(), prefix});
}

ResultSet global_SearchService(Connection& c, const QString& text, int kind) {
    if (kind != serviceSearchKind)
        throw DbError(QStringLiteral("global_SearchService: search kind %1 is not supported.").arg(kind));
    static const QString select = QStringLiteral(
        "SELECT Service, ServiceID AS serviceid FROM build_file.tbCoService WHERE Status = 'A'");
    static const QString order = QStringLiteral(" ORDER BY Service, ServiceID");
    const QString prefix = text.trimmed().toUpper();
    if (prefix.isEmpty())
        return c.query(select + order);
    return c.query(select + QStringLiteral(" AND substr(UPPER(Service), 1, ?) = ?") + order,
                   {prefix.size(), prefix});
}

ResultSet Build_GetHolidayToday(Connection& c) {
    // Compared as date text, so that a holiday stored as a bare date matches as well as one stored at
    // midnight; the holiday list is short. A holiday of this year comes before a fixed one.
    const Dialect& d = c.dialect();
    return c.query(
        QStringLiteral("SELECT HolidayName, COALESCE(HolidayGreeting, '') AS HolidayGreeting"
                       " FROM build_file.tbCoHolidays"
                       " WHERE %1 = %2 OR (isFixed <> 0 AND HolidayMonthDay = %3)"
                       " ORDER BY isFixed, HolidayName")
            .arg(d.dateText(QStringLiteral("HolidayDate")), d.dateText(d.now()), d.monthDayText(d.now())));
}

ResultSet spBuild_CanAddItems(Connection& c, const QString& accountNumber) {
    return c.query(
        QStringLiteral("SELECT AccountNum FROM build_file.tbCoCompanyItemRate WHERE AccountNum = ? LIMIT 1"),
        {accountNumber});
}

ResultSet spBuild_GetItemRate(Connection& c, const QString& accountNumber, const QString& revenueCode,
                              const QString& itemCode) {
    return c.query(QStringLiteral("SELECT ROUND(RateA, 2) AS RateA FROM build_file.tbCoCompanyItemRate"
                                  " WHERE AccountNum = ? AND RevenueID = ? AND ItemID = ?"),
                   {accountNumber, revenueCode, itemCode});
}

} // namespace opd::db::build_file
