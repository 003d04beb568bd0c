// Step 10: what charges are priced from. The examinations and services of every department with a
// rate per rate class, the laboratory's sections and specimens, the billing flags of each item,
// medicines and supplies with their stock per location, packages and their components, company tags,
// VA accounts, international patients, discount types, doctors' fees and the patient-card setting.
#include "../Schema.h"
#include "../procs/Catalogue.h"

namespace opd::db {

namespace {

// Builds a CREATE TABLE statement by joining the column texts with a comma and a new line, so a
// table constraint such as a PRIMARY KEY is passed as one more entry. For name a.b and columns {X
// INTEGER, Y INTEGER} it gives "CREATE TABLE a.b (\n  X INTEGER,\n  Y INTEGER\n)".
QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

// The index on a name as searches compare it (catalogue::nameKey).
QString nameIndex(const Dialect& d, const QString& schema, const QString& tableName, const QString& column,
                  const QString& leading = {}) {
    // The indexed expression is the dialect's catalogue::nameKey of the column, wrapped in
    // parentheses so it is taken as an expression. With a leading column, that column comes first,
    // so the index serves searches that fix it and then match a name.
    const QString columns = leading.isEmpty()
                                ? QStringLiteral("(%1)").arg(catalogue::nameKey(d, column))
                                : QStringLiteral("%1, (%2)").arg(leading, catalogue::nameKey(d, column));
    // The index name is made from the table, plus the leading column when there is one. For
    // tbInvMaster it gives ix_tbInvMaster_name; with OtherSectionID it gives
    // ix_<table>_OtherSectionID_name, so the two name indexes of one table don't collide.
    const QString indexName = leading.isEmpty() ? QStringLiteral("ix_%1_name").arg(tableName)
                                                : QStringLiteral("ix_%1_%2_name").arg(tableName, leading);
    return QStringLiteral("CREATE INDEX %1 ON %2.%3 (%4)").arg(indexName, schema, tableName, columns);
}

// One {MONEY} column for each entry of catalogue::rateColumns, in that order and nullable, so
// every rated table gets the same set of rate classes.
QStringList rateColumns() {
    QStringList columns;
    for (const char* rate : catalogue::rateColumns)
        columns << QString::fromLatin1(rate) + QStringLiteral(" {MONEY}");
    return columns;
}

// Collects every statement of step 10 in order and hands the whole list to applyDdl at the end. A
// table that another one references is added to the list before it: sections and specimens before
// their links, packages before their items, discount types before their rates, and locations and
// items before stock.
void createPricingCatalogue(Connection& c) {
    // The dialect is needed because nameKey gives a different expression for each database, and
    // the index must match the expression the searches use.
    const Dialect& d = c.dialect();
    QStringList ddl;

    // --- build_file: departments' examinations and services -----------------------------------------
    ddl << QStringLiteral(
        "ALTER TABLE build_file.tbCoRevenueCode ADD COLUMN WithItems {BOOL} NOT NULL DEFAULT 1");
    ddl << table(QStringLiteral("build_file.tbCoLabSection"),
                 {QStringLiteral("LabSectionID VARCHAR(5) NOT NULL PRIMARY KEY"),
                  QStringLiteral("LabSection VARCHAR(80) NOT NULL")});
    // Each exam table gets its ID and name columns, then the extra columns its listing calls for,
    // then the rate columns, with Status last.
    for (const catalogue::ExamTable& t : catalogue::examTables) {
        const QString name = QString::fromLatin1(t.table);
        QStringList columns{
            QStringLiteral("%1 VARCHAR(20) NOT NULL PRIMARY KEY").arg(QLatin1String(t.idColumn)),
            QStringLiteral("%1 VARCHAR(120) NOT NULL").arg(QLatin1String(t.nameColumn))};
        // Only tables in the laboratory listing get the section, the automatic mark-up flag and
        // the special flag.
        if (t.listing == catalogue::labListing)
            columns << QStringLiteral("LabSectionID VARCHAR(5)")
                    << QStringLiteral("Automarkup CHAR(1) NOT NULL DEFAULT 'N'")
                    << QStringLiteral("isSpecial {BOOL} NOT NULL DEFAULT 0");
        // Tables that hasOtherSection accepts file each service under a department. The same test
        // below adds their second name index.
        if (catalogue::hasOtherSection(t))
            columns << QStringLiteral("OtherSectionID VARCHAR(10) NOT NULL");
        // Only other-revenue tables get their own fixed-rate flag, which defaults to 'Y'.
        if (t.listing == catalogue::otherRevenueListing)
            columns << QStringLiteral("Fixrate CHAR(1) NOT NULL DEFAULT 'Y'");
        columns << rateColumns() << QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'");
        ddl << table(QStringLiteral("build_file.") + name, columns);
        // A name prefix is a range of this index; services kept by department search within theirs.
        ddl << nameIndex(d, QStringLiteral("build_file"), name, QString::fromLatin1(t.nameColumn));
        // With OtherSectionID leading, a search within one department reads one range of this
        // index instead of the whole name index.
        if (catalogue::hasOtherSection(t))
            ddl << nameIndex(d, QStringLiteral("build_file"), name, QString::fromLatin1(t.nameColumn),
                             QStringLiteral("OtherSectionID"));
    }
    // The statements run in list order, so this index comes after the loop's CREATE TABLE
    // statements.
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbCoLabExam_LabSectionID ON build_file.tbCoLabExam (LabSectionID)");
    ddl << table(QStringLiteral("build_file.tbCoLabSpecimen"),
                 {QStringLiteral("SpecimenID VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Specimen VARCHAR(80) NOT NULL")});
    // Links examinations to the specimens they take. The composite key lets each exam and specimen
    // pair appear only once.
    ddl << table(
        QStringLiteral("build_file.tbCoLabSpecimenExam"),
        {QStringLiteral("LabExamID VARCHAR(20) NOT NULL REFERENCES build_file.tbCoLabExam (LabExamID)"),
         QStringLiteral("SpecimenID VARCHAR(10) NOT NULL REFERENCES build_file.tbCoLabSpecimen (SpecimenID)"),
         QStringLiteral("PRIMARY KEY (LabExamID, SpecimenID)")});

    // Packages: a package is an item of a package department; its components are charged with it.
    ddl << table(QStringLiteral("build_file.tbCoAdmPackage"),
                 {QStringLiteral("PackageID VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("PackageName VARCHAR(120) NOT NULL"),
                  QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
                  QStringLiteral("Amount {MONEY} NOT NULL DEFAULT 0"),
                  QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // The key (PackageID, RevenueID, ItemID) lets an item appear once in a package. Its count goes
    // in Quantity, which defaults to 1.
    ddl << table(
        QStringLiteral("build_file.tbCoPackageItems"),
        {QStringLiteral("PackageID VARCHAR(20) NOT NULL REFERENCES build_file.tbCoAdmPackage (PackageID)"),
         QStringLiteral("RevenueID VARCHAR(10) NOT NULL"), QStringLiteral("SummaryCode VARCHAR(10)"),
         QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
         QStringLiteral("Quantity NUMERIC(10,2) NOT NULL DEFAULT 1"), QStringLiteral("Amount {MONEY}"),
         QStringLiteral("LocationID VARCHAR(10)"),
         QStringLiteral("PRIMARY KEY (PackageID, RevenueID, ItemID)")});

    // Discounts by type and department, doctors' fees.
    ddl << table(QStringLiteral("build_file.tbCoDiscountType"),
                 {QStringLiteral("DiscountType VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Description VARCHAR(80) NOT NULL")});
    // One rate for each discount type and department. The key turns a second row for the same pair
    // into an error.
    ddl << table(
        QStringLiteral("build_file.tbCoDiscountRates"),
        {QStringLiteral(
             "DiscountType VARCHAR(10) NOT NULL REFERENCES build_file.tbCoDiscountType (DiscountType)"),
         QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
         QStringLiteral("Rate NUMERIC(7,2) NOT NULL DEFAULT 0"),
         QStringLiteral("PRIMARY KEY (DiscountType, RevenueID)")});
    // A doctor's fees are told apart by their description, so one doctor may have several fees but
    // not two with the same description.
    ddl << table(
        QStringLiteral("build_file.tbCoDoctorBill"),
        {QStringLiteral("DoctorID VARCHAR(10) NOT NULL"), QStringLiteral("Description VARCHAR(80) NOT NULL"),
         QStringLiteral("Amount {MONEY} NOT NULL"), QStringLiteral("Status {BOOL} NOT NULL DEFAULT 1"),
         QStringLiteral("PRIMARY KEY (DoctorID, Description)")});

    // --- billing: each item's billing flags, the patient-card setting ---------------------------------
    ddl << table(QStringLiteral("billing.tbBillExamListing"),
                 {QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
                  QStringLiteral("ItemID VARCHAR(20) NOT NULL"), QStringLiteral("IsPatientCard {BOOL}"),
                  QStringLiteral("FixRate CHAR(1) NOT NULL DEFAULT 'Y'"), QStringLiteral("RateH {MONEY}"),
                  QStringLiteral("PRIMARY KEY (RevenueID, ItemID)")});
    // A separate table holds the patient-card setting. Each row has its own SettingID and a points
    // value that defaults to 0.
    ddl << table(QStringLiteral("billing.tbCardSettings"),
                 {QStringLiteral("SettingID INTEGER NOT NULL PRIMARY KEY"),
                  QStringLiteral("PointsValue NUMERIC(10,2) NOT NULL DEFAULT 0")});

    // --- inventory: medicines and supplies, their stock per location ----------------------------------
    ddl << table(QStringLiteral("inventory.tbInvLocation"),
                 {QStringLiteral("LocationID VARCHAR(10) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Location VARCHAR(80) NOT NULL")});
    // DrugsORCSR: 'D' a medicine, 'S' a supply.
    ddl << table(
        QStringLiteral("inventory.tbInvMaster"),
        {QStringLiteral("ItemID VARCHAR(20) NOT NULL PRIMARY KEY"),
         QStringLiteral("ItemName VARCHAR(160) NOT NULL"), QStringLiteral("GenericName VARCHAR(120)"),
         QStringLiteral("ClassificationName VARCHAR(80)"), QStringLiteral("Unit VARCHAR(20)"),
         QStringLiteral("DrugsORCSR CHAR(1) NOT NULL DEFAULT 'D'"), QStringLiteral("ListCost {MONEY}"),
         QStringLiteral("AverageCost {MONEY}"), QStringLiteral("SellingPriceIn {MONEY}"),
         QStringLiteral("SellingPriceOut {MONEY}"), QStringLiteral("Status CHAR(1) NOT NULL DEFAULT 'A'")});
    // The item name is indexed on the same search key, named ix_tbInvMaster_name.
    ddl << nameIndex(d, QStringLiteral("inventory"), QStringLiteral("tbInvMaster"),
                     QStringLiteral("ItemName"));
    // Built directly, not through nameIndex, because nameIndex would also name it
    // ix_tbInvMaster_name and clash with the index above.
    ddl << QStringLiteral("CREATE INDEX ix_tbInvMaster_generic ON inventory.tbInvMaster (%1)")
               .arg(catalogue::nameKey(d, QStringLiteral("GenericName")));
    // Stock has one row per item and location, and both keys must exist in their tables. OnHand
    // may be null.
    ddl << table(
        QStringLiteral("inventory.tbinvent"),
        {QStringLiteral("ItemID VARCHAR(20) NOT NULL REFERENCES inventory.tbInvMaster (ItemID)"),
         QStringLiteral("LocationID VARCHAR(10) NOT NULL REFERENCES inventory.tbInvLocation (LocationID)"),
         QStringLiteral("OnHand NUMERIC(12,2)"), QStringLiteral("PRIMARY KEY (ItemID, LocationID)")});

    // --- patient_data: what an account or a visit changes in the price --------------------------------
    ddl << table(QStringLiteral("patient_data.tbOPDCompanyTag"),
                 {QStringLiteral("IDNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("AccountNum VARCHAR(20) NOT NULL")});
    // The table lists the accounts that carry VA rates, and tbVARate refers to it.
    ddl << table(QStringLiteral("patient_data.tbVAAccount"),
                 {QStringLiteral("AccountNum VARCHAR(20) NOT NULL PRIMARY KEY")});
    // LocationID is part of the primary key, so it can't be null. It defaults to '' when a rate
    // names no location.
    ddl << table(
        QStringLiteral("patient_data.tbVARate"),
        {QStringLiteral("AccountNum VARCHAR(20) NOT NULL REFERENCES patient_data.tbVAAccount (AccountNum)"),
         QStringLiteral("RevenueID VARCHAR(10) NOT NULL"), QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
         QStringLiteral("LocationID VARCHAR(10) NOT NULL DEFAULT ''"),
         QStringLiteral("VARate {MONEY} NOT NULL"),
         QStringLiteral("PRIMARY KEY (AccountNum, RevenueID, ItemID, LocationID)")});
    ddl << table(QStringLiteral("patient_data.tbOPDInternational"),
                 {QStringLiteral("IDNum VARCHAR(20) NOT NULL PRIMARY KEY"),
                  QStringLiteral("Nationality VARCHAR(40)")});

    // Every statement collected above is passed in one call, in the order it was added.
    applyDdl(c, ddl);
}

} // namespace

// Registers this work as migration step 10, under its description.
std::vector<Migration> pricingCatalogueMigrations() {
    return {{10, QStringLiteral("examinations, services, medicines and what prices them"),
             &createPricingCatalogue}};
}

} // namespace opd::db
