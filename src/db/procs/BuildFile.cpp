/*
 * Builds the SQL for the code-table lookups (addresses, services, holidays, company rates,
 * examinations, departments, packages, discounts and doctors) and runs each through
 * Connection::query with positional parameters. Typed text is trimmed and upper-cased. The
 * address, service and discount searches match it as a prefix by comparing substr(UPPER(column),
 * 1, length) with it, so characters in it never act as a pattern. The examination searches share
 * the helpers in the unnamed namespace: requireListing finds a listing's catalogue table, and
 * recordColumns and selectListing compose its columns and its active-row filter. Every function
 * appends its parameters to one list in the order of the placeholders they fill.
 */
#include "BuildFile.h"

#include "Catalogue.h"
#include "db/DbError.h"

#include <algorithm>

namespace opd::db::build_file {

// A kind other than addressSearchKind throws before any SQL is built, so a caller cannot get the
// address list under another shared-search kind.
ResultSet global_SearchAddress(Connection& c, const QString& text, int kind) {
    if (kind != addressSearchKind)
        throw DbError(QStringLiteral("global_SearchAddress: search kind %1 is not supported.").arg(kind));
    // The address list is a few thousand rows: a prefix test on the composed text is cheap.
    static const QString select =
        QStringLiteral("SELECT Town || ', ' || Province AS Address, COALESCE(ZipCode, '') AS ZipCode FROM "
                       "build_file.tbCoAddress");
    static const QString order = QStringLiteral(" ORDER BY Address, ZipCode");
    // An all-blank text lists every address. Otherwise the leading prefix.size() characters of the
    // upper-cased composed address must equal it: "san " becomes "SAN", which matches "SAN JOSE,
    // ..." but not "PASAN, ...".
    const QString prefix = text.trimmed().toUpper();
    if (prefix.isEmpty())
        return c.query(select + order);
    // The WHERE clause spells out Town || ', ' || Province again instead of using the Address
    // alias. The parameters go in placeholder order: the length first, then the prefix.
    return c.query(select + QStringLiteral(" WHERE substr(UPPER(Town || ', ' || Province), 1, ?) = ?") +
                       order,
                   {prefix.size(), prefix});
}

ResultSet global_SearchService(Connection& c, const QString& text, int kind) {
    if (kind != serviceSearchKind)
        throw DbError(QStringLiteral("global_SearchService: search kind %1 is not supported.").arg(kind));
    // Only services with Status 'A' are listed. The prefix test is appended with AND because this
    // statement already has a WHERE.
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
    // The date and month-day expressions come from the Dialect and are spliced in as SQL rather
    // than bound, so the same statement runs on either server kind. No caller text reaches this
    // statement.
    return c.query(
        QStringLiteral("SELECT HolidayName, COALESCE(HolidayGreeting, '') AS HolidayGreeting"
                       " FROM build_file.tbCoHolidays"
                       " WHERE %1 = %2 OR (isFixed <> 0 AND HolidayMonthDay = %3)"
                       " ORDER BY isFixed, HolidayName")
            .arg(d.dateText(QStringLiteral("HolidayDate")), d.dateText(d.now()), d.monthDayText(d.now())));
}

// LIMIT 1 makes this an existence test: one row when the account has at least one item rate, and
// none otherwise.
ResultSet spBuild_CanAddItems(Connection& c, const QString& accountNumber) {
    return c.query(
        QStringLiteral("SELECT AccountNum FROM build_file.tbCoCompanyItemRate WHERE AccountNum = ? LIMIT 1"),
        {accountNumber});
}

ResultSet spBuild_GetItemRate(Connection& c, const QString& accountNumber, const QString& revenueCode,
                              const QString& itemCode) {
    // RateA is rounded to two decimals in SQL. The three keys are bound as given (untrimmed) in
    // the order account, revenue, item, and an unknown combination gives an empty result rather
    // than an error.
    return c.query(QStringLiteral("SELECT ROUND(RateA, 2) AS RateA FROM build_file.tbCoCompanyItemRate"
                                  " WHERE AccountNum = ? AND RevenueID = ? AND ItemID = ?"),
                   {accountNumber, revenueCode, itemCode});
}

} // namespace opd::db::build_file

// --- examinations, services and what prices them -----------------------------------------------------

namespace opd::db::build_file {

namespace {

// Turns an unknown listing number into a DbError, so the search and find functions can use the
// returned reference without a null check.
const catalogue::ExamTable& requireListing(int listing) {
    const catalogue::ExamTable* t = catalogue::examTable(listing);
    if (!t)
        throw DbError(QStringLiteral("The code search has no examination listing %1.").arg(listing));
    return *t;
}

// Joins catalogue::rateColumns into one comma-separated list, in that array's order; every listing
// and catalogue branch uses the same list.
QString rateList() {
    QStringList columns;
    for (const char* rate : catalogue::rateColumns)
        columns << QString::fromLatin1(rate);
    return columns.join(QStringLiteral(", "));
}

// Every listing returns its id aliased as ResultCode, its name column and the rates. Some listings
// add columns: the laboratory listing adds LabSectionID (NULL shown as empty), tables with a
// section add OtherSectionID, and other revenues add Fixrate.
QString recordColumns(const catalogue::ExamTable& t) {
    QString columns = QStringLiteral("%1 AS ResultCode, %2, %3")
                          .arg(QLatin1String(t.idColumn), QLatin1String(t.nameColumn), rateList());
    if (t.listing == catalogue::labListing)
        columns += QStringLiteral(", COALESCE(LabSectionID, '') AS LabSectionID");
    if (catalogue::hasOtherSection(t))
        columns += QStringLiteral(", OtherSectionID");
    if (t.listing == catalogue::otherRevenueListing)
        columns += QStringLiteral(", Fixrate");
    return columns;
}

// The rows of one listing: "SELECT ... FROM ... WHERE Status = 'A' [AND OtherSectionID = ?]".
QString selectListing(const catalogue::ExamTable& t, const QString& sectionId, QVariantList& params) {
    QString sql = QStringLiteral("SELECT %1 FROM build_file.%2 WHERE Status = 'A'")
                      .arg(recordColumns(t), QLatin1String(t.table));
    // The section filter is added only when the table has an OtherSectionID and the trimmed,
    // upper-cased section is not empty. In every other case the argument narrows nothing.
    const QString section = sectionId.trimmed().toUpper();
    if (catalogue::hasOtherSection(t) && !section.isEmpty()) {
        sql += QStringLiteral(" AND OtherSectionID = ?");
        // params is appended to, not replaced: callers add their own values after this one to
        // match the placeholders that follow.
        params << section;
    }
    return sql;
}

} // namespace

ResultSet global_SearchExam(Connection& c, int listing, const QString& text, const QString& sectionId,
                            int limit) {
    const catalogue::ExamTable& t = requireListing(listing);
    const QString name = QString::fromLatin1(t.nameColumn);
    // The parameters end up in this order: the optional section, whatever prefixCondition appends,
    // and then the row limit.
    QVariantList params;
    QString sql = selectListing(t, sectionId, params);
    const QString prefix = text.trimmed().toUpper();
    if (!prefix.isEmpty())
        sql += QStringLiteral(" AND ") + catalogue::prefixCondition(c.dialect(), name, prefix, params);
    sql += QStringLiteral(" ORDER BY %1, %2 LIMIT ?")
               .arg(catalogue::nameKey(c.dialect(), name), QLatin1String(t.idColumn));
    // A negative limit is clamped to 0, which returns no rows rather than an unlimited list.
    params << std::max(limit, 0);
    return c.query(sql, params);
}

ResultSet global_FindExam(Connection& c, int listing, const QString& code, const QString& sectionId) {
    const catalogue::ExamTable& t = requireListing(listing);
    QVariantList params;
    QString sql =
        selectListing(t, sectionId, params) + QStringLiteral(" AND %1 = ?").arg(QLatin1String(t.idColumn));
    // The code is trimmed and upper-cased before the exact comparison with the id column, so a
    // code stored in lower case never matches.
    params << code.trimmed().toUpper();
    return c.query(sql, params);
}

ResultSet global_SearchCatalogue(Connection& c, const QString& text, int limit) {
    const QString prefix = text.trimmed().toUpper();
    // An empty prefix is refused, because otherwise every department's table would be read from
    // its beginning.
    if (prefix.isEmpty())
        throw DbError(QStringLiteral("A search of the whole catalogue needs the beginning of a name."));
    const Dialect& d = c.dialect();
    // Each department's first rows come from a range of its name index; the few are then merged.
    QStringList branches;
    QVariantList params;
    // Each catalogue table becomes one branch. Its RevenueID is a quoted literal when the table
    // defines one, and its own OtherSectionID column otherwise, so every row keeps its department
    // through the union. Each branch is sorted and limited inside its own subquery and aliased by
    // its table name.
    for (const catalogue::ExamTable& t : catalogue::examTables) {
        const QString name = QString::fromLatin1(t.nameColumn);
        const QString revenue = *t.revenueId ? QStringLiteral("'%1'").arg(QLatin1String(t.revenueId))
                                             : QStringLiteral("OtherSectionID");
        branches << QStringLiteral(
                        "SELECT * FROM (SELECT %1 AS RevenueID, %2 AS ResultCode, %3 AS Description, %4,"
                        " UPPER(%3) AS SortKey FROM build_file.%5 WHERE Status = 'A' AND %6"
                        " ORDER BY %7, %2 LIMIT ?) AS %5_first")
                        .arg(revenue, QLatin1String(t.idColumn), name, rateList(), QLatin1String(t.table),
                             catalogue::prefixCondition(d, name, prefix, params),
                             catalogue::nameKey(d, name));
        // Each branch's limit follows right after that branch's prefix parameters, which keeps the
        // list in placeholder order; the outer limit is appended last.
        params << std::max(limit, 0);
    }
    // The merged rows sort by the upper-cased name. Outside SQLite the C collation is named so
    // that the order does not depend on the server's locale.
    const QString order = d.isSqlite() ? QStringLiteral("SortKey") : QStringLiteral("SortKey COLLATE \"C\"");
    params << std::max(limit, 0);
    // With limit n and k tables, at most k*n rows reach the outer query, which keeps the first n
    // by name, department and code. For example, limit 20 over 10 tables merges at most 200 rows.
    return c.query(
        QStringLiteral("SELECT * FROM (%1) AS catalogue ORDER BY %2, RevenueID, ResultCode LIMIT ?")
            .arg(branches.join(QStringLiteral(" UNION ALL ")), order),
        params);
}

ResultSet GetLabSectionID(Connection& c, const QString& labExamId) {
    // TRIM and COALESCE return a NULL or padded section as an empty or tight text; the exam id is
    // trimmed before it is bound.
    return c.query(
        QStringLiteral("SELECT TRIM(COALESCE(LabSectionID, '')) AS LabSectionID FROM build_file.tbCoLabExam"
                       " WHERE LabExamID = ?"),
        {labExamId.trimmed()});
}

ResultSet spBuild_ValidateLabAutoMarkUp(Connection& c, const QString& labExamId) {
    return c.query(QStringLiteral("SELECT Automarkup FROM build_file.tbCoLabExam WHERE LabExamID = ?"),
                   {labExamId.trimmed()});
}

ResultSet LabExamIsSpecial(Connection& c, const QString& labExamId) {
    return c.query(QStringLiteral("SELECT isSpecial FROM build_file.tbCoLabExam WHERE LabExamID = ?"),
                   {labExamId.trimmed()});
}

ResultSet LabSpecimensOfExam(Connection& c, const QString& labExamId) {
    return c.query(QStringLiteral("SELECT a.SpecimenID, COALESCE(b.Specimen, '') AS Specimen"
                                  " FROM build_file.tbCoLabSpecimenExam a"
                                  " LEFT JOIN build_file.tbCoLabSpecimen b ON a.SpecimenID = b.SpecimenID"
                                  " WHERE a.LabExamID = ? ORDER BY Specimen, a.SpecimenID"),
                   {labExamId.trimmed()});
}

bool CheckDepartment(Connection& c, const QString& revenueId) {
    // True when any row matches: the trimmed code must be a revenue code with OPDActive 'Y'.
    return !c.query(QStringLiteral("SELECT RevenueID FROM build_file.tbCoRevenueCode"
                                   " WHERE OPDActive = 'Y' AND RevenueID = ?"),
                    {revenueId.trimmed()})
                .isEmpty();
}

bool IsPackageDepartment(Connection& c, const QString& revenueId) {
    // True only for a revenue code whose Ispackage is 1; an unknown code gives false.
    return !c.query(QStringLiteral("SELECT RevenueID FROM build_file.tbCoRevenueCode"
                                   " WHERE RevenueID = ? AND Ispackage = 1"),
                    {revenueId.trimmed()})
                .isEmpty();
}

ResultSet Check_LocationID(Connection& c, const QString& revenueId) {
    return c.query(
        QStringLiteral("SELECT TRIM(COALESCE(LocationID, '')) AS LocationID FROM build_file.tbCoRevenueCode"
                       " WHERE RevenueID = ?"),
        {revenueId.trimmed()});
}

QString StockCardRevenueID(Connection& c, const QString& revenueId) {
    // The LocationID test is in the WHERE clause, so an unknown department and a department
    // without a stock location both give an empty string.
    const ResultSet rows = c.query(
        QStringLiteral(
            "SELECT TRIM(COALESCE(StockCardRevenueID, '')) AS StockCardRevenueID"
            " FROM build_file.tbCoRevenueCode WHERE RevenueID = ? AND TRIM(COALESCE(LocationID, '')) <> ''"),
        {revenueId.trimmed()});
    return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("StockCardRevenueID"));
}

ResultSet Doctor(Connection& c, const QString& doctorId) {
    return c.query(
        QStringLiteral("SELECT TRIM(COALESCE(LastName, '')) AS LastName, TRIM(COALESCE(FirstName, ''))"
                       " AS FirstName, TRIM(COALESCE(MiddleName, '')) AS MiddleName"
                       " FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
        {doctorId.trimmed()});
}

ResultSet Check_If_Package(Connection& c, const QString& revenueId, const QString& packageId) {
    // The join on r has no column that ties it to p. It only requires the given revenue code to be
    // a package department: any other code gives no rows, and any package department lists the
    // same package's components. Components with no LocationID are left out.
    return c.query(
        QStringLiteral(
            "SELECT p.RevenueID, p.SummaryCode, p.ItemID, p.Quantity, COALESCE(p.Amount, 0) AS Amount,"
            " p.LocationID, p.PackageID FROM build_file.tbCoPackageItems p"
            " JOIN build_file.tbCoRevenueCode r ON r.RevenueID = ? AND r.Ispackage = 1"
            " WHERE p.PackageID = ? AND COALESCE(p.LocationID, '') <> ''"
            " ORDER BY p.RevenueID, p.ItemID"),
        {revenueId.trimmed(), packageId.trimmed()});
}

ResultSet DiscountRate(Connection& c, const QString& discountType, const QString& revenueId) {
    return c.query(QStringLiteral("SELECT COALESCE(Rate, 0) AS Rate FROM build_file.tbCoDiscountRates"
                                  " WHERE DiscountType = ? AND RevenueID = ?"),
                   {discountType.trimmed(), revenueId.trimmed()});
}

ResultSet DiscountTypes(Connection& c, const QString& text) {
    const QString prefix = text.trimmed().toUpper();
    QString sql = QStringLiteral("SELECT DiscountType, Description FROM build_file.tbCoDiscountType");
    QVariantList params;
    if (!prefix.isEmpty()) {
        // The prefix is compared with both the type and the description, so the length and the
        // prefix are bound twice, in that order.
        sql += QStringLiteral(
            " WHERE substr(UPPER(DiscountType), 1, ?) = ? OR substr(UPPER(Description), 1, ?) = ?");
        params << int(prefix.size()) << prefix << int(prefix.size()) << prefix;
    }
    return c.query(sql + QStringLiteral(" ORDER BY Description, DiscountType"), params);
}

ResultSet DiscountTypeCodes(Connection& c, const QString& text) {
    const QString prefix = text.trimmed().toUpper();
    QString sql =
        QStringLiteral("SELECT RevenueID, TRIM(ItemName) AS ItemDesc FROM build_file.tbCoRevenueCode"
                       " WHERE DRCR = 'C' AND LGRP = 'D' AND RecordStatus = 'A'");
    QVariantList params;
    if (!prefix.isEmpty()) {
        // The parentheses keep the two-way OR inside the fixed DRCR, LGRP and RecordStatus
        // filters, and the length and prefix are bound twice.
        sql += QStringLiteral(
            " AND (substr(UPPER(RevenueID), 1, ?) = ? OR substr(UPPER(TRIM(ItemName)), 1, ?) = ?)");
        params << int(prefix.size()) << prefix << int(prefix.size()) << prefix;
    }
    return c.query(sql + QStringLiteral(" ORDER BY ItemName, RevenueID"), params);
}

ResultSet DoctorFees(Connection& c, const QString& doctorId) {
    // Only fees with Status 1 are returned; the doctor id is trimmed before it is bound.
    return c.query(QStringLiteral("SELECT Description, Amount FROM build_file.tbCoDoctorBill"
                                  " WHERE DoctorID = ? AND Status = 1 ORDER BY Description"),
                   {doctorId.trimmed()});
}

} // namespace opd::db::build_file
