/*
 * Defines three import kinds that write catalogue and stock tables row by row: examinations with
 * their rates, stock items with their stock at each location, and packages with their items. Each
 * check compares codes in the file against the departments already stored and records a problem
 * for each offending row. Each write walks the rows in order and calls upsert on every table a row
 * touches; upsert looks up the key and then updates or inserts. One chosen upsert per row decides
 * whether the summary counts that row as added or updated.
 */
#include "cli/import/PriceKinds.h"

#include "db/Connection.h"
#include "db/procs/Catalogue.h"

#include <QHash>
#include <QSet>

namespace opd::cli {

namespace {

using Type = ImportColumn::Type;
namespace catalogue = db::catalogue;

// A blank cell gives fallback; any other cell is true only when it reads exactly "1".
bool flag(const ImportRow& row, const QString& column, bool fallback) {
    const QString value = row[column];
    return value.isEmpty() ? fallback : value == QLatin1String("1");
}

// A blank cell becomes a null string value, so the column is stored as NULL.
QVariant orNull(const QString& value) {
    return value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value);
}

// The select must name its column Code, which is why each caller uses AS Code; duplicate codes
// collapse in the set.
QSet<QString> codesOf(db::Connection& c, const QString& select) {
    QSet<QString> codes;
    for (const auto row : c.query(select))
        codes.insert(row.text(QStringLiteral("Code")));
    return codes;
}

// Blank cells are let through, so an optional column is judged only when it is filled; message
// takes the cell's value as %1.
void refuseUnknown(const QList<ImportRow>& rows, const QString& column, const QSet<QString>& known,
                   const QString& message, QList<ImportProblem>& problems) {
    for (const ImportRow& row : rows)
        if (!row[column].isEmpty() && !known.contains(row[column]))
            problems << ImportProblem{row.line, column, message.arg(row[column])};
}

// Adds the row, or updates it when a row with the key is there; true when it was added.
bool upsert(db::Connection& c, const QString& table, const QStringList& keyColumns, const QVariantList& key,
            const QStringList& columns, const QVariantList& values) {
    // Table and column names are written into the statement text, and only values are bound. For
    // example, table T with key {A, B} and columns {C} first runs SELECT 1 FROM T WHERE A = ? AND
    // B = ?. It then runs either UPDATE T SET C = ? WHERE A = ? AND B = ?, bound as values then
    // key, or INSERT INTO T (A, B, C) VALUES (?, ?, ?), bound as key then values.
    QStringList where;
    for (const QString& k : keyColumns)
        where << k + QStringLiteral(" = ?");
    const QString condition = where.join(QStringLiteral(" AND "));
    if (!c.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, condition), key).isEmpty()) {
        QStringList set;
        for (const QString& column : columns)
            set << column + QStringLiteral(" = ?");
        c.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set.join(QStringLiteral(", ")), condition),
            values + key);
        return false;
    }
    QStringList marks;
    for (qsizetype i = 0; i < keyColumns.size() + columns.size(); ++i)
        marks << QStringLiteral("?");
    c.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, (keyColumns + columns).join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        key + values);
    return true;
}

class Examinations : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("examinations"); }
    QString table() const override {
        return QStringLiteral("the examinations and services of the departments with their rates");
    }
    // RateA is required. Each other rate column the catalogue lists is added as optional, in
    // catalogue order, between RateA and the flags.
    QList<ImportColumn> columns() const override {
        QList<ImportColumn> list{
            {QStringLiteral("RevenueID"), Type::Code, 10, true,
             QStringLiteral("the department; must be imported first")},
            {QStringLiteral("ItemID"), Type::Code, 20, true, QStringLiteral("the item's code")},
            {QStringLiteral("Name"), Type::Text, 120, true, {}},
            {QStringLiteral("LabSectionID"), Type::Code, 5, false,
             QStringLiteral("laboratory only: its section")},
            {QStringLiteral("LabSection"), Type::Text, 80, false, QStringLiteral("the section's name")},
            {QStringLiteral("AutoMarkUp"), Type::Flag, 1, false,
             QStringLiteral("laboratory only: Y when the time rules mark it up by themselves (default N)")},
            {QStringLiteral("RateA"), Type::Money, 14, true, QStringLiteral("the price of rate class A")}};
        for (const char* rate : catalogue::rateColumns)
            if (QLatin1String(rate) != QLatin1String("RateA"))
                list << ImportColumn{QString::fromLatin1(rate), Type::Money, 14, false,
                                     QStringLiteral("blank: no price for that class")};
        list << ImportColumn{QStringLiteral("OpenRate"), Type::Flag, 1, false,
                             QStringLiteral("Y when the price is typed at charging (default N)")}
             << ImportColumn{QStringLiteral("PatientCard"), Type::Flag, 1, false,
                             QStringLiteral("Y when it earns patient-card points (default N)")}
             << ImportColumn{QStringLiteral("Active"), Type::Flag, 1, false, {}};
        return list;
    }
    // An item is identified within its department, so one ItemID may appear under two departments.
    QStringList key() const override { return {QStringLiteral("RevenueID"), QStringLiteral("ItemID")}; }
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        // A department that is not stored is refused, with the command that imports departments.
        refuseUnknown(
            rows, QStringLiteral("RevenueID"),
            codesOf(c, QStringLiteral("SELECT RevenueID AS Code FROM build_file.tbCoRevenueCode")),
            QStringLiteral("department \"%1\" is not defined; import it with opd-admin import departments "
                           "first."),
            problems);
        for (const ImportRow& row : rows) {
            // LB is treated as the laboratory: its rows need a section and no other department's
            // rows may have one. The test therefore fires whenever "is laboratory" and "has a
            // section" differ.
            const bool lab = row[QStringLiteral("RevenueID")] == QLatin1String("LB");
            if (lab != !row[QStringLiteral("LabSectionID")].isEmpty())
                problems << ImportProblem{
                    row.line, QStringLiteral("LabSectionID"),
                    lab ? QStringLiteral("a laboratory examination needs its section.")
                        : QStringLiteral("only laboratory examinations have a section.")};
        }
    }
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        ImportSummary summary;
        // Rows are written one at a time, each with its own lookups and writes, and no progress is
        // reported.
        for (const ImportRow& r : rows) {
            const QString revenue = r[QStringLiteral("RevenueID")];
            const QString item = r[QStringLiteral("ItemID")];
            // The department's own examination table is used when the catalogue has one; otherwise
            // the item goes into the other-revenue listing's table.
            const catalogue::ExamTable* own = catalogue::examTableOfDepartment(revenue);
            const catalogue::ExamTable& t =
                own ? *own : *catalogue::examTable(catalogue::otherRevenueListing);
            // An open rate is stored as Fixrate N and a fixed one as Y, both in the other-revenue
            // table and in the billing listing.
            const bool open = flag(r, QStringLiteral("OpenRate"), false);
            QStringList columns{QString::fromLatin1(t.nameColumn)};
            QVariantList values{r[QStringLiteral("Name")]};
            if (t.listing == catalogue::labListing) {
                const QString section = r[QStringLiteral("LabSectionID")];
                const QString sectionName = r[QStringLiteral("LabSection")];
                // The section is upserted before the item that refers to it. Without a LabSection
                // name it is called SECTION plus its code, e.g. "SECTION 03".
                upsert(c, QStringLiteral("build_file.tbCoLabSection"), {QStringLiteral("LabSectionID")},
                       {section}, {QStringLiteral("LabSection")},
                       {sectionName.isEmpty() ? QStringLiteral("SECTION ") + section : sectionName});
                columns << QStringLiteral("LabSectionID") << QStringLiteral("Automarkup");
                values << section
                       << (flag(r, QStringLiteral("AutoMarkUp"), false) ? QStringLiteral("Y")
                                                                        : QStringLiteral("N"));
            }
            // Tables that have an other-section column get the department code there.
            if (catalogue::hasOtherSection(t)) {
                columns << QStringLiteral("OtherSectionID");
                values << revenue;
            }
            if (t.listing == catalogue::otherRevenueListing) {
                columns << QStringLiteral("Fixrate");
                values << (open ? QStringLiteral("N") : QStringLiteral("Y"));
            }
            // Every rate column is written, with a blank cell as NULL, so an update also clears
            // any rate left blank in the file.
            for (const char* rate : catalogue::rateColumns) {
                columns << QString::fromLatin1(rate);
                values << orNull(r[QString::fromLatin1(rate)]);
            }
            columns << QStringLiteral("Status");
            // Active defaults to true, stored as A; false is stored as I.
            values << (flag(r, QStringLiteral("Active"), true) ? QStringLiteral("A") : QStringLiteral("I"));
            // This upsert decides whether the row counts as added or updated.
            const bool added = upsert(c, QStringLiteral("build_file.") + QString::fromLatin1(t.table),
                                      {QString::fromLatin1(t.idColumn)}, {item}, columns, values);
            // The billing listing is keyed by department and item, and gets the patient-card flag
            // as 1 or 0 plus the row's RateH cell.
            upsert(c, QStringLiteral("billing.tbBillExamListing"),
                   {QStringLiteral("RevenueID"), QStringLiteral("ItemID")}, {revenue, item},
                   {QStringLiteral("IsPatientCard"), QStringLiteral("FixRate"), QStringLiteral("RateH")},
                   {flag(r, QStringLiteral("PatientCard"), false) ? 1 : 0,
                    open ? QStringLiteral("N") : QStringLiteral("Y"), orNull(r[QStringLiteral("RateH")])});
            ++(added ? summary.added : summary.updated);
        }
        return summary;
    }
};

class StockItems : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("stock-items"); }
    QString table() const override {
        return QStringLiteral("medicines and supplies with their stock per location");
    }
    QList<ImportColumn> columns() const override {
        return {
            {QStringLiteral("ItemID"), Type::Code, 20, true, QStringLiteral("the item's code, e.g. 100001")},
            {QStringLiteral("Name"), Type::Text, 160, true, QStringLiteral("name, form and strength")},
            {QStringLiteral("GenericName"), Type::Text, 120, false, {}},
            {QStringLiteral("Classification"), Type::Text, 80, false, {}},
            {QStringLiteral("Unit"), Type::Text, 20, false, QStringLiteral("e.g. TAB, BOT, PC")},
            {QStringLiteral("Supply"), Type::Flag, 1, false,
             QStringLiteral("Y for a supply, N (the default) for a medicine")},
            {QStringLiteral("Cost"), Type::Money, 14, true, QStringLiteral("the unit cost")},
            {QStringLiteral("SellingPriceIn"), Type::Money, 14, true, QStringLiteral("price to in-patients")},
            {QStringLiteral("SellingPriceOut"), Type::Money, 14, true,
             QStringLiteral("price to out-patients")},
            {QStringLiteral("LocationID"), Type::Code, 10, true,
             QStringLiteral("the stock location of an imported department")},
            {QStringLiteral("OnHand"), Type::Quantity, 14, false, QStringLiteral("the stock there (blank: 0)")},
            {QStringLiteral("Active"), Type::Flag, 1, false, {}}};
    }
    // There is one row per item and location; the item's own fields repeat on each of its rows, so
    // the last of those rows written sets them.
    QStringList key() const override { return {QStringLiteral("ItemID"), QStringLiteral("LocationID")}; }
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        // Only locations that some department keeps stock at are accepted; a blank LocationID is
        // let through here.
        refuseUnknown(
            rows, QStringLiteral("LocationID"),
            codesOf(c, QStringLiteral("SELECT LocationID AS Code FROM build_file.tbCoRevenueCode"
                                      " WHERE COALESCE(LocationID, '') <> ''")),
            QStringLiteral("no department keeps its stock at location \"%1\"; import the departments with "
                           "their locations first."),
            problems);
    }
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        ImportSummary summary;
        for (const ImportRow& r : rows) {
            const QString location = r[QStringLiteral("LocationID")];
            // The first department at this location, ordered by RevenueID, gives a new location
            // its name. first() needs at least one such department, which check's refusal of
            // unknown locations provides.
            const auto department = c.query(QStringLiteral("SELECT ItemName FROM build_file.tbCoRevenueCode "
                                                           "WHERE LocationID = ? ORDER BY RevenueID"),
                                            {location});
            // A missing stock location is created before any stock is recorded at it.
            if (c.query(QStringLiteral("SELECT 1 FROM inventory.tbInvLocation WHERE LocationID = ?"),
                        {location})
                    .isEmpty())
                c.execute(QStringLiteral(
                              "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES (?, ?)"),
                          {location, department.first().text(QStringLiteral("ItemName"))});
            const QString cost = r[QStringLiteral("Cost")];
            // The cost fills both the list cost and the average cost. DrugsORCSR is S for a supply
            // and D for a medicine, and the status is A unless Active is false.
            upsert(c, QStringLiteral("inventory.tbInvMaster"), {QStringLiteral("ItemID")},
                   {r[QStringLiteral("ItemID")]},
                   {QStringLiteral("ItemName"), QStringLiteral("GenericName"),
                    QStringLiteral("ClassificationName"), QStringLiteral("Unit"),
                    QStringLiteral("DrugsORCSR"), QStringLiteral("ListCost"), QStringLiteral("AverageCost"),
                    QStringLiteral("SellingPriceIn"), QStringLiteral("SellingPriceOut"),
                    QStringLiteral("Status")},
                   {r[QStringLiteral("Name")], orNull(r[QStringLiteral("GenericName")]),
                    orNull(r[QStringLiteral("Classification")]), orNull(r[QStringLiteral("Unit")]),
                    flag(r, QStringLiteral("Supply"), false) ? QStringLiteral("S") : QStringLiteral("D"),
                    cost, cost, r[QStringLiteral("SellingPriceIn")], r[QStringLiteral("SellingPriceOut")],
                    flag(r, QStringLiteral("Active"), true) ? QStringLiteral("A") : QStringLiteral("I")});
            const QString onHand = r[QStringLiteral("OnHand")];
            // Stock is keyed by item and location, and a blank OnHand stores 0. This upsert
            // decides added or updated, so one new item at two locations counts as two added.
            const bool added = upsert(c, QStringLiteral("inventory.tbinvent"),
                                      {QStringLiteral("ItemID"), QStringLiteral("LocationID")},
                                      {r[QStringLiteral("ItemID")], location}, {QStringLiteral("OnHand")},
                                      {onHand.isEmpty() ? QStringLiteral("0") : onHand});
            ++(added ? summary.added : summary.updated);
        }
        return summary;
    }
};

class Packages : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("packages"); }
    QString table() const override {
        return QStringLiteral("packages and the items each is made of, one item a row");
    }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("PackageID"), Type::Code, 20, true, QStringLiteral("the package's code")},
                {QStringLiteral("Package"), Type::Text, 120, true, QStringLiteral("its name")},
                {QStringLiteral("PackageRevenueID"), Type::Code, 10, true,
                 QStringLiteral("the department of packages it is sold under; must be imported first")},
                {QStringLiteral("Amount"), Type::Money, 14, true, QStringLiteral("the package's price")},
                {QStringLiteral("RevenueID"), Type::Code, 10, true, QStringLiteral("the item's department")},
                {QStringLiteral("ItemID"), Type::Code, 20, true, QStringLiteral("the item's code")},
                {QStringLiteral("Quantity"), Type::Quantity, 14, true, QStringLiteral("how many of the item")},
                {QStringLiteral("ItemAmount"), Type::Money, 14, false,
                 QStringLiteral("the item's share of the price")},
                {QStringLiteral("LocationID"), Type::Code, 10, false,
                 QStringLiteral("medicines and supplies: the stock location of the item's department")}};
    }
    // There is one row per item of a package, and the package's own cells repeat on each of its
    // rows.
    QStringList key() const override {
        return {QStringLiteral("PackageID"), QStringLiteral("RevenueID"), QStringLiteral("ItemID")};
    }
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        // The package's department must be one marked as selling packages.
        refuseUnknown(
            rows, QStringLiteral("PackageRevenueID"),
            codesOf(c, QStringLiteral(
                           "SELECT RevenueID AS Code FROM build_file.tbCoRevenueCode WHERE Ispackage = 1")),
            QStringLiteral("\"%1\" is no department of packages; import it with Package Y first."), problems);
        // Departments without a location map to an empty string, so a filled LocationID must equal
        // a stored location to pass.
        QHash<QString, QString> locationOf;
        for (const auto row : c.query(QStringLiteral(
                 "SELECT RevenueID, COALESCE(LocationID, '') AS LocationID FROM build_file.tbCoRevenueCode")))
            locationOf.insert(row.text(QStringLiteral("RevenueID")), row.text(QStringLiteral("LocationID")));
        for (const ImportRow& row : rows) {
            const QString revenue = row[QStringLiteral("RevenueID")];
            // An unknown item department is refused, and its location is not checked.
            if (!locationOf.contains(revenue)) {
                problems << ImportProblem{
                    row.line, QStringLiteral("RevenueID"),
                    QStringLiteral("department \"%1\" is not defined; import it with opd-admin "
                                   "import departments first.")
                        .arg(revenue)};
                continue;
            }
            const QString location = row[QStringLiteral("LocationID")];
            // For example, a row for department PH with LocationID "X" is refused when PH's stored
            // location is not "X"; a blank LocationID always passes.
            if (!location.isEmpty() && location != locationOf.value(revenue))
                problems << ImportProblem{row.line, QStringLiteral("LocationID"),
                                          QStringLiteral("department %1 keeps no stock at location \"%2\".")
                                              .arg(revenue, location)};
        }
    }
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        ImportSummary summary;
        for (const ImportRow& r : rows) {
            const QString package = r[QStringLiteral("PackageID")];
            const QString department = r[QStringLiteral("PackageRevenueID")];
            const QString amount = r[QStringLiteral("Amount")];
            // The package header is upserted on each of its rows, so the last row's name,
            // department and amount are the ones stored.
            upsert(c, QStringLiteral("build_file.tbCoAdmPackage"), {QStringLiteral("PackageID")}, {package},
                   {QStringLiteral("PackageName"), QStringLiteral("RevenueID"), QStringLiteral("Amount")},
                   {r[QStringLiteral("Package")], department, amount});
            // The package is found and priced as a service of its department, at one price for every class.
            QStringList columns{QStringLiteral("OtherRevenue"), QStringLiteral("OtherSectionID"),
                                QStringLiteral("Fixrate")};
            QVariantList values{r[QStringLiteral("Package")], department, QStringLiteral("Y")};
            for (const char* rate : catalogue::rateColumns) {
                columns << QString::fromLatin1(rate);
                values << amount;
            }
            // The package's code serves as its OtherRevenueID.
            upsert(c, QStringLiteral("build_file.tbCoOtherRevenue"), {QStringLiteral("OtherRevenueID")},
                   {package}, columns, values);
            // The listing entry sits under the package's department, with the package code as the
            // item, fixed at the package amount.
            upsert(c, QStringLiteral("billing.tbBillExamListing"),
                   {QStringLiteral("RevenueID"), QStringLiteral("ItemID")}, {department, package},
                   {QStringLiteral("FixRate"), QStringLiteral("RateH")}, {QStringLiteral("Y"), amount});
            const QString revenue = r[QStringLiteral("RevenueID")];
            // The item's own department is stored as its SummaryCode. This upsert alone decides
            // added or updated, so the counts are of package items, not of packages.
            const bool added =
                upsert(c, QStringLiteral("build_file.tbCoPackageItems"),
                       {QStringLiteral("PackageID"), QStringLiteral("RevenueID"), QStringLiteral("ItemID")},
                       {package, revenue, r[QStringLiteral("ItemID")]},
                       {QStringLiteral("SummaryCode"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                        QStringLiteral("LocationID")},
                       {revenue, r[QStringLiteral("Quantity")], orNull(r[QStringLiteral("ItemAmount")]),
                        orNull(r[QStringLiteral("LocationID")])});
            ++(added ? summary.added : summary.updated);
        }
        return summary;
    }
};

} // namespace

// Each factory returns a new instance of its kind, and none of the kinds holds state.
std::shared_ptr<ImportKind> makeExaminationImport() {
    return std::make_shared<Examinations>();
}

std::shared_ptr<ImportKind> makeStockItemImport() {
    return std::make_shared<StockItems>();
}

std::shared_ptr<ImportKind> makePackageImport() {
    return std::make_shared<Packages>();
}

} // namespace opd::cli
