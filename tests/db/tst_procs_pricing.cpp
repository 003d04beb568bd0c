// The procedures that item lookup and pricing read, over a small price list: examinations of each kind
// of listing, medicines and supplies in two locations, a package, and the accounts that change a price.
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Inventory.h"
#include "db/procs/PatientData.h"
#include "db/procs/Station.h"

#include <QtTest>

using opd::db::Connection;
using opd::db::DbError;
using opd::db::ResultSet;
using opd::test::TestDatabase;
namespace build_file = opd::db::build_file;
namespace billing = opd::db::billing;
namespace inventory = opd::db::inventory;
namespace patient_data = opd::db::patient_data;
namespace station = opd::db::station;

namespace {

// Each test slot runs against a fresh TestDatabase: init builds it and fill seeds the price list
// before every test function and every data row, and cleanup drops it, so no case sees another's
// writes. Table-driven slots take their cases from the matching _data function through QFETCH,
// call one procedure wrapper through c(), and compare one column of the returned ResultSet.
// column() collects that column in row order, so each expectation checks both which rows come back
// and their order. Many rows pass apostrophes, percent signs, underscores, padded or oversized
// codes and a statement-shaped string, and expect each to be matched as plain characters. The
// remaining slots insert their own rows before calling.
const QString hostile = QStringLiteral("'; DROP TABLE build_file.tbCoLabExam; --");
// Seven copies of a real code, 42 characters in all; findExam and companyRateOfDepartment expect
// it to find nothing, even though its first six characters are LB0001.
const QString tooLong = QStringLiteral("LB0001LB0001LB0001LB0001LB0001LB0001LB0001");

// Reads one field as text from every row, in the order the procedure returned them; an empty
// ResultSet gives an empty list, which is how the tables express "no match".
QStringList column(const ResultSet& rows, const QString& field) {
    QStringList list;
    for (const auto row : rows)
        list << row.text(field);
    return list;
}

// Takes the row by value, adds the ten rate columns computed from one base price, and returns the
// copy, so the caller's map is unchanged.
QVariantMap rated(QVariantMap row, int rateA) {
    // Each rate class is a fixed ratio of RateA; for example, a base of 180 gives RateF 162 and
    // RateSA 225, and a base of 1350 gives RateF 1215. These are the figures
    // recordCarriesEveryRateAndNullsWhereUnpriced and companyRateOfDepartment expect.
    for (const auto& [rate, factor] : {std::pair{"RateA", 1.0},
                                       {"RateB", 1.1},
                                       {"RateC", 1.2},
                                       {"RateD", 1.3},
                                       {"RateE", 1.4},
                                       {"RateF", 0.9},
                                       {"RateH", 1.15},
                                       {"RateI", 1.05},
                                       {"RateSA", 1.25},
                                       {"RateG", 0.95}})
        row.insert(QString::fromLatin1(rate), rateA * factor);
    return row;
}

} // namespace

// Qt Test fixture: the helpers are ordinary members that Qt does not run, and only the functions
// under private Q_SLOTS are collected as tests, with init and cleanup wrapped around each one.
class TestProcsPricing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Valid only between init and cleanup, while db holds a database.
    Connection& c() { return db->connection(); }

    // Adds an active outpatient department. The location is a QVariant, so a caller can store NULL
    // (LB, EY, PA, PK) or an empty string (XR); locationOfDepartment expects both to read back as
    // an empty LocationID.
    void department(const QString& id, const QString& name, const QVariant& location, bool package = false) {
        c().insertRow(QStringLiteral("build_file.tbCoRevenueCode"),
                      {{QStringLiteral("RevenueID"), id},
                       {QStringLiteral("ItemName"), name},
                       {QStringLiteral("OPDActive"), QStringLiteral("Y")},
                       {QStringLiteral("LocationID"), location},
                       {QStringLiteral("Ispackage"), package ? 1 : 0}});
    }
    // Adds a laboratory examination priced through rated. The status defaults to A; LB0009 is the
    // only row given I, and the tables expect searches never to return it.
    void labExam(const QString& id, const QString& name, const QString& section, const QString& automatic,
                 int rateA, const QString& status = QStringLiteral("A")) {
        c().insertRow(QStringLiteral("build_file.tbCoLabExam"),
                      rated({{QStringLiteral("LabExamID"), id},
                             {QStringLiteral("LabExam"), name},
                             {QStringLiteral("LabSectionID"), section},
                             {QStringLiteral("Automarkup"), automatic},
                             {QStringLiteral("Status"), status}},
                            rateA));
    }
    // Adds an other-revenue item with Fixrate Y under the department code passed as section;
    // findExam and companyRateOfDepartment find it only under that department.
    void otherRevenue(const QString& id, const QString& name, const QString& section, int rateA) {
        c().insertRow(QStringLiteral("build_file.tbCoOtherRevenue"),
                      rated({{QStringLiteral("OtherRevenueID"), id},
                             {QStringLiteral("OtherRevenue"), name},
                             {QStringLiteral("OtherSectionID"), section},
                             {QStringLiteral("Fixrate"), QStringLiteral("Y")}},
                            rateA));
    }
    // Every stock item gets the same selling prices, 5.5 in and 6.25 out, so searchDrug can check
    // both without a per-row column. The kind, D or S, is what ShowList's supplies-only filter
    // tells apart.
    void stockItem(const QString& id, const QString& name, const QString& generic, const QString& kind) {
        c().insertRow(QStringLiteral("inventory.tbInvMaster"), {{QStringLiteral("ItemID"), id},
                                                                {QStringLiteral("ItemName"), name},
                                                                {QStringLiteral("GenericName"), generic},
                                                                {QStringLiteral("DrugsORCSR"), kind},
                                                                {QStringLiteral("SellingPriceIn"), 5.5},
                                                                {QStringLiteral("SellingPriceOut"), 6.25}});
    }
    // Stores one location's stock of an item. A null onHand (100003 at 21) is kept on purpose, to
    // show that lookups report unknown stock as 0.
    void stock(const QString& id, const QString& location, const QVariant& onHand) {
        c().insertRow(QStringLiteral("inventory.tbinvent"), {{QStringLiteral("ItemID"), id},
                                                             {QStringLiteral("LocationID"), location},
                                                             {QStringLiteral("OnHand"), onHand}});
    }
    // Thin wrapper for tables that have no helper of their own.
    void insert(const QString& table, const QVariantMap& row) { c().insertRow(table, row); }

    // Seeds the price list every slot starts from. Most rows exist for one expectation: a padded
    // section, names with SQL-significant characters, a withdrawn exam, nulled rates, an item kept
    // at one location only, and billing flags in each stored form.
    void fill() {
        department(QStringLiteral("LB"), QStringLiteral("LABORATORY"), QVariant());
        // An empty string rather than NULL, so both forms of "no location" are covered.
        department(QStringLiteral("XR"), QStringLiteral("X-RAY"), QString(QLatin1String("")));
        department(QStringLiteral("EY"), QStringLiteral("ENDOSCOPY"), QVariant());
        department(QStringLiteral("PA"), QStringLiteral("PULMONARY"), QVariant());
        department(QStringLiteral("PH"), QStringLiteral("PHARMACY"), QStringLiteral("21"));
        department(QStringLiteral("CS"), QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("22"));
        // The only department flagged as a package; packageComponents expects Check_If_Package to
        // return nothing when LB is given instead.
        department(QStringLiteral("PK"), QStringLiteral("PACKAGES"), QVariant(), true);

        for (const auto& [id, name] :
             {std::pair{"1", "HEMATOLOGY"}, {"2", "CLINICAL CHEMISTRY"}, {"H", "HORMONES"}})
            insert(QStringLiteral("build_file.tbCoLabSection"),
                   {{QStringLiteral("LabSectionID"), QString::fromLatin1(id)},
                    {QStringLiteral("LabSection"), QString::fromLatin1(name)}});
        // Automarkup is Y here and N on every other exam; these are the two answers
        // laboratoryExamination reads back.
        labExam(QStringLiteral("LB0001"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("2"),
                QStringLiteral("Y"), 180);
        // The section is stored with blanks around it; GetLabSectionID is expected to return plain
        // H.
        labExam(QStringLiteral("LB0002"), QStringLiteral("FERRITIN"), QStringLiteral(" H "),
                QStringLiteral("N"), 1350);
        labExam(QStringLiteral("LB0003"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"),
                QStringLiteral("N"), 350);
        // LB0004 to LB0008 carry an apostrophe, a percent sign, digits after 100, an underscore,
        // and an X in the underscore's place, so searches can show that each is taken literally.
        // The expected order puts AXB PANEL before A_B PANEL.
        labExam(QStringLiteral("LB0004"), QStringLiteral("O'BRIEN ANTIBODY"), QStringLiteral("1"),
                QStringLiteral("N"), 900);
        labExam(QStringLiteral("LB0005"), QStringLiteral("100% SATURATION INDEX"), QStringLiteral("2"),
                QStringLiteral("N"), 500);
        labExam(QStringLiteral("LB0006"), QStringLiteral("1000 UNIT CHALLENGE"), QStringLiteral("2"),
                QStringLiteral("N"), 500);
        labExam(QStringLiteral("LB0007"), QStringLiteral("A_B PANEL"), QStringLiteral("2"),
                QStringLiteral("N"), 700);
        labExam(QStringLiteral("LB0008"), QStringLiteral("AXB PANEL"), QStringLiteral("2"),
                QStringLiteral("N"), 700);
        // Status I: expected to be absent from every search result, including the catalogue's F
        // page, though its name begins with F.
        labExam(QStringLiteral("LB0009"), QStringLiteral("FOLATE (WITHDRAWN)"), QStringLiteral("2"),
                QStringLiteral("N"), 700, QStringLiteral("I"));
        // A code holding an apostrophe, which findExam must still find. Together with LB0001 to
        // LB0009 it makes the ten rows searchExam counts after each case.
        labExam(QStringLiteral("LB'01"), QStringLiteral("QUOTED CODE TEST"), QStringLiteral("2"),
                QStringLiteral("N"), 100);
        // An item without a price for rate classes SA and I.
        c().execute(QStringLiteral(
            "UPDATE build_file.tbCoLabExam SET RateSA = NULL, RateI = NULL WHERE LabExamID = 'LB0003'"));
        for (const auto& [id, name] : {std::pair{"SR", "SERUM"}, {"PL", "PLASMA (CITRATE)"}})
            insert(QStringLiteral("build_file.tbCoLabSpecimen"),
                   {{QStringLiteral("SpecimenID"), QString::fromLatin1(id)},
                    {QStringLiteral("Specimen"), QString::fromLatin1(name)}});
        // These links feed LabSpecimensOfExam; LB0003 and LB'01 get none, so the specimens table
        // expects empty lists for them.
        for (const auto& [exam, specimen] : {std::pair{"LB0001", "SR"}, {"LB0001", "PL"}, {"LB0002", "SR"}})
            insert(QStringLiteral("build_file.tbCoLabSpecimenExam"),
                   {{QStringLiteral("LabExamID"), QString::fromLatin1(exam)},
                    {QStringLiteral("SpecimenID"), QString::fromLatin1(specimen)}});

        // One X-ray exam and one respiratory exam, with bases of 700 and 2200. PA0001 carries
        // OtherSectionID PA, which searchExam's respiratory row passes as its section; its RateF
        // comes to 2200 × 0.9 = 1980.
        insert(QStringLiteral("build_file.tbCoXrayExam"),
               rated({{QStringLiteral("XRayExamID"), QStringLiteral("XR0001")},
                      {QStringLiteral("XrayExam"), QStringLiteral("FOOT AP AND OBLIQUE")}},
                     700));
        insert(QStringLiteral("build_file.tbCoRTSExam"),
               rated({{QStringLiteral("RTSExamID"), QStringLiteral("PA0001")},
                      {QStringLiteral("RtsExam"), QStringLiteral("FLOW VOLUME LOOP")},
                      {QStringLiteral("OtherSectionID"), QStringLiteral("PA")}},
                     2200));
        // One plain other revenue and two package items. Their names begin FAMILY, FLEXIBLE and
        // FULL, the order the other-revenue and catalogue searches expect.
        otherRevenue(QStringLiteral("EY0001"), QStringLiteral("FLEXIBLE SIGMOIDOSCOPY"), QStringLiteral("EY"),
                     7500);
        otherRevenue(QStringLiteral("PK0001"), QStringLiteral("FAMILY CHECK-UP PACKAGE"),
                     QStringLiteral("PK"), 6500);
        otherRevenue(QStringLiteral("PK0010"), QStringLiteral("FULL CHECK-UP PACKAGE"), QStringLiteral("PK"),
                     9500);

        // These names are chosen for prefix searches: PARA'S holds an apostrophe and PA%N a
        // percent sign. The generic names DEXTROMETHORPHAN and DICLOFENAC share a first letter, so
        // only DI tells them apart. PAPER TAPE is the one supply (S) and has no generic name.
        stockItem(QStringLiteral("100001"), QStringLiteral("PARACETAMOL TAB 500MG (TALA)"),
                  QStringLiteral("PARACETAMOL"), QStringLiteral("D"));
        stockItem(QStringLiteral("100002"), QStringLiteral("PARA'S COUGH SYRUP 60ML"),
                  QStringLiteral("DEXTROMETHORPHAN"), QStringLiteral("D"));
        stockItem(QStringLiteral("100003"), QStringLiteral("PA%N RELIEF GEL"), QStringLiteral("DICLOFENAC"),
                  QStringLiteral("D"));
        stockItem(QStringLiteral("500001"), QStringLiteral("PAPER TAPE 1IN"), QString(), QStringLiteral("S"));
        for (const auto& [id, name] : {std::pair{"21", "MAIN PHARMACY"}, {"22", "CENTRAL SUPPLY"}})
            insert(QStringLiteral("inventory.tbInvLocation"),
                   {{QStringLiteral("LocationID"), QString::fromLatin1(id)},
                    {QStringLiteral("Location"), QString::fromLatin1(name)}});
        // 100001 is kept at both locations, with nothing left at 22. 100002 is kept only at 21, so
        // GetOnHand for it at 22 finds no stock row. 500001 is kept only at 22, so SearchDrug at
        // 21 returns no row.
        stock(QStringLiteral("100001"), QStringLiteral("21"), 100);
        stock(QStringLiteral("100001"), QStringLiteral("22"), 0);
        stock(QStringLiteral("100002"), QStringLiteral("21"), 2);
        stock(QStringLiteral("100003"), QStringLiteral("21"), QVariant());
        stock(QStringLiteral("500001"), QStringLiteral("22"), 40);

        // Two package headers under PK, with amounts equal to their other-revenue base prices.
        insert(QStringLiteral("build_file.tbCoAdmPackage"),
               {{QStringLiteral("PackageID"), QStringLiteral("PK0001")},
                {QStringLiteral("PackageName"), QStringLiteral("FAMILY CHECK-UP PACKAGE")},
                {QStringLiteral("RevenueID"), QStringLiteral("PK")},
                {QStringLiteral("Amount"), 6500}});
        insert(QStringLiteral("build_file.tbCoAdmPackage"),
               {{QStringLiteral("PackageID"), QStringLiteral("PK0010")},
                {QStringLiteral("PackageName"), QStringLiteral("FULL CHECK-UP PACKAGE")},
                {QStringLiteral("RevenueID"), QStringLiteral("PK")},
                {QStringLiteral("Amount"), 9500}});
        // *location tests the first character, so an empty location string stores both LocationID
        // and Amount as NULL. Only PK0001's LB0001 line has no location, and packageComponents
        // expects Check_If_Package to leave it out. That is why every row the procedure does
        // return can be asserted at 12.5 and quantity 2.
        for (const auto& [package, revenue, item, location] : {std::tuple{"PK0001", "LB", "LB0001", ""},
                                                               {"PK0001", "PH", "100001", "21"},
                                                               {"PK0001", "CS", "500001", "22"},
                                                               {"PK0010", "PH", "100002", "21"}})
            insert(QStringLiteral("build_file.tbCoPackageItems"),
                   {{QStringLiteral("PackageID"), QString::fromLatin1(package)},
                    {QStringLiteral("RevenueID"), QString::fromLatin1(revenue)},
                    {QStringLiteral("SummaryCode"), QString::fromLatin1(revenue)},
                    {QStringLiteral("ItemID"), QString::fromLatin1(item)},
                    {QStringLiteral("Quantity"), 2},
                    {QStringLiteral("Amount"), *location ? QVariant(12.5) : QVariant()},
                    {QStringLiteral("LocationID"),
                     *location ? QVariant(QString::fromLatin1(location)) : QVariant()}});

        // Billing rows behind IsOpenRateItem and IsPatientCardItem. A FixRate of N, or N padded
        // with a blank, marks open rate (EY, XR), except on the PH medicine row. IsPatientCard 1
        // earns points, while NULL and 0 do not. LB0002 has no billing row at all.
        for (const auto& [revenue, item, card, fixRate] : {std::tuple{"LB", "LB0001", QVariant(1), "Y"},
                                                           {"EY", "EY0001", QVariant(), "N"},
                                                           {"PH", "100001", QVariant(1), "N"},
                                                           {"XR", "XR0001", QVariant(0), "N "}})
            insert(QStringLiteral("billing.tbBillExamListing"),
                   {{QStringLiteral("RevenueID"), QString::fromLatin1(revenue)},
                    {QStringLiteral("ItemID"), QString::fromLatin1(item)},
                    {QStringLiteral("IsPatientCard"), card},
                    {QStringLiteral("FixRate"), QString::fromLatin1(fixRate)}});
    }

  private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each data row, so every case
    // starts from a freshly filled database.
    void init() {
        db = std::make_unique<TestDatabase>();
        fill();
    }
    // Runs after each case; releasing the TestDatabase discards whatever the case inserted.
    void cleanup() { db.reset(); }

    // --- the code search's listings ---------------------------------------------------------------------
    void searchExam_data() {
        // listing selects which item table is searched. The rows pair 18 with the laboratory, 29
        // with X-ray, 25 with the respiratory exam, 21 with other revenues, and 14 with a listing
        // that has no items.
        QTest::addColumn<int>("listing");
        QTest::addColumn<QString>("text");
        // section narrows the respiratory and other-revenue listings to one department, matched
        // without regard to case (pk finds the PK items).
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        // F matches FASTING BLOOD SUGAR and FERRITIN, in name order; FOLATE also begins with F but
        // is withdrawn.
        QTest::newRow("name prefix, by name") << 18 << "F"
                                              << "" << 50 << QStringList{"LB0001", "LB0002"};
        QTest::newRow("small letters and blanks") << 18 << " fe "
                                                  << "" << 50 << QStringList{"LB0002"};
        QTest::newRow("apostrophe") << 18 << "O'B"
                                    << "" << 50 << QStringList{"LB0004"};
        QTest::newRow("percent sign is a character") << 18 << "100%"
                                                     << "" << 50 << QStringList{"LB0005"};
        QTest::newRow("underscore is a character") << 18 << "A_B"
                                                   << "" << 50 << QStringList{"LB0007"};
        // If % were a wildcard, this would return every active lab exam; no name begins with a
        // percent sign, so the list is empty.
        QTest::newRow("a lone percent sign") << 18 << "%"
                                             << "" << 50 << QStringList{};
        // Search is by name prefix only: BLOOD occurs inside LB0001's name and still finds
        // nothing.
        QTest::newRow("text inside a name") << 18 << "BLOOD"
                                            << "" << 50 << QStringList{};
        QTest::newRow("withdrawn item") << 18 << "FOLATE"
                                        << "" << 50 << QStringList{};
        // hostile is text shaped like a statement; it must match no row.
        QTest::newRow("statement as text") << 18 << hostile << "" << 50 << QStringList{};
        // Empty text lists from the first name onward. The expected order puts 100% SATURATION
        // before 1000 UNIT, and AXB before A_B, so a limit of 3 stops at LB0008.
        QTest::newRow("empty text: from the start") << 18 << ""
                                                    << "" << 3 << QStringList{"LB0005", "LB0006", "LB0008"};
        // The limit caps the row count: of the two F matches, only the first by name comes back.
        QTest::newRow("first page") << 18 << "F"
                                    << "" << 1 << QStringList{"LB0001"};
        QTest::newRow("X-ray") << 29 << "FO"
                               << "" << 50 << QStringList{"XR0001"};
        QTest::newRow("respiratory, its department") << 25 << "F"
                                                     << "PA" << 50 << QStringList{"PA0001"};
        QTest::newRow("other revenues of a department") << 21 << "F"
                                                        << "EY" << 50 << QStringList{"EY0001"};
        QTest::newRow("other revenues, packages") << 21 << "F"
                                                  << "pk" << 50 << QStringList{"PK0001", "PK0010"};
        // Without a section, the other revenues of every department are merged and sorted by name:
        // FAMILY, FLEXIBLE, FULL.
        QTest::newRow("other revenues, every department")
            << 21 << "F"
            << "" << 50 << QStringList{"PK0001", "EY0001", "PK0010"};
        QTest::newRow("a listing without items") << 14 << ""
                                                 << "" << 50 << QStringList{};
    }
    void searchExam() {
        QFETCH(int, listing);
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(column(build_file::global_SearchExam(c(), listing, text, section, limit),
                        QStringLiteral("ResultCode")),
                 expected);
        // Checked after every case, hostile included, to confirm the search left all ten seeded
        // lab rows in place.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoLabExam")).toInt(), 10);
    }

    void findExam_data() {
        QTest::addColumn<int>("listing");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name"); // empty: no row
        QTest::newRow("code") << 18 << "LB0002"
                              << ""
                              << "FERRITIN";
        // Codes are trimmed and compared without regard to case.
        QTest::newRow("code in small letters") << 18 << " lb0002 "
                                               << ""
                                               << "FERRITIN";
        QTest::newRow("code with an apostrophe") << 18 << "LB'01"
                                                 << ""
                                                 << "QUOTED CODE TEST";
        QTest::newRow("code longer than the column") << 18 << tooLong << ""
                                                     << "";
        // Codes are compared whole: LB000% and LB000_ would each match several codes as patterns,
        // but they are expected to find none.
        QTest::newRow("percent sign") << 18 << "LB000%"
                                      << ""
                                      << "";
        QTest::newRow("underscore") << 18 << "LB000_"
                                    << ""
                                    << "";
        QTest::newRow("statement as code") << 18 << hostile << ""
                                           << "";
        // An item is found only in its own listing; LB0001 is a lab code, so the X-ray listing
        // returns nothing.
        QTest::newRow("item of another listing") << 29 << "LB0001"
                                                 << ""
                                                 << "";
        QTest::newRow("other revenue in its department") << 21 << "EY0001"
                                                         << "EY"
                                                         << "FLEXIBLE SIGMOIDOSCOPY";
        // Other revenues are also bound to their department: EY0001 under PK finds nothing.
        QTest::newRow("other revenue of another department") << 21 << "EY0001"
                                                             << "PK"
                                                             << "";
    }
    void findExam() {
        QFETCH(int, listing);
        QFETCH(QString, code);
        QFETCH(QString, section);
        QFETCH(QString, name);
        const ResultSet rows = build_file::global_FindExam(c(), listing, code, section);
        // The name column depends on the table searched: LabExam for 18, OtherRevenue for 21, and
        // XrayExam otherwise, which covers the 29 row.
        const QString description = listing == 18   ? QStringLiteral("LabExam")
                                    : listing == 21 ? QStringLiteral("OtherRevenue")
                                                    : QStringLiteral("XrayExam");
        QCOMPARE(column(rows, description), name.isEmpty() ? QStringList{} : QStringList{name});
    }

    // A found record brings every rate column: 180 × 0.9 = 162 for RateF and 180 × 1.25 = 225 for
    // RateSA. LB0003's nulled rates must stay NULL rather than turn into 0, while its RateA keeps
    // 350.
    void recordCarriesEveryRateAndNullsWhereUnpriced() {
        const ResultSet priced = build_file::global_FindExam(c(), 18, QStringLiteral("LB0001"), {});
        QCOMPARE(priced.size(), 1);
        const auto row = priced.first();
        QCOMPARE(row.number(QStringLiteral("RateA")), 180.0);
        QCOMPARE(row.number(QStringLiteral("RateF")), 162.0);
        QCOMPARE(row.number(QStringLiteral("RateSA")), 225.0);
        QCOMPARE(row.text(QStringLiteral("LabSectionID")), QStringLiteral("2"));
        const ResultSet unpricedRows = build_file::global_FindExam(c(), 18, QStringLiteral("LB0003"), {});
        const auto unpriced = unpricedRows.first();
        QVERIFY(unpriced.isNull(QStringLiteral("RateSA")));
        QVERIFY(unpriced.isNull(QStringLiteral("RateI")));
        QCOMPARE(unpriced.number(QStringLiteral("RateA")), 350.0);
        const ResultSet otherRows = build_file::global_FindExam(c(), 21, QStringLiteral("EY0001"), {});
        const auto other = otherRows.first();
        QCOMPARE(other.text(QStringLiteral("Fixrate")), QStringLiteral("Y"));
        QCOMPARE(other.text(QStringLiteral("OtherSectionID")), QStringLiteral("EY"));
    }

    // A listing number the procedures do not handle, and catalogue text that is only blanks, raise
    // DbError instead of returning an empty set. By contrast, searchExam accepts empty text.
    void unknownListingIsRefused() {
        QVERIFY_THROWS_EXCEPTION(DbError, build_file::global_SearchExam(c(), 1, QStringLiteral("A"), {}, 10));
        QVERIFY_THROWS_EXCEPTION(DbError, build_file::global_FindExam(c(), 99, QStringLiteral("A"), {}));
        QVERIFY_THROWS_EXCEPTION(DbError, build_file::global_SearchCatalogue(c(), QStringLiteral("  "), 10));
    }

    void searchCatalogue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected"); // "department item"
        // Across departments the catalogue sorts by name alone (FAMILY, FASTING, FERRITIN,
        // FLEXIBLE, FLOW, FOOT, FULL), so the two PK items land at both ends.
        QTest::newRow("every department, by name")
            << "F" << 20 << QStringList{"PK PK0001", "LB LB0001", "LB LB0002", "EY EY0001",
                                        "PA PA0001", "XR XR0001", "PK PK0010"};
        QTest::newRow("first page") << "F" << 2 << QStringList{"PK PK0001", "LB LB0001"};
        QTest::newRow("two letters") << "fl" << 20 << QStringList{"EY EY0001", "PA PA0001"};
        // No name begins with %, so a literal match finds nothing.
        QTest::newRow("percent sign") << "%" << 20 << QStringList{};
        // A_ finds A_B PANEL but not AXB PANEL, so the underscore is a plain character.
        QTest::newRow("underscore") << "A_" << 20 << QStringList{"LB LB0007"};
    }
    void searchCatalogue() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const auto row : build_file::global_SearchCatalogue(c(), text, limit))
            found << row.text(QStringLiteral("RevenueID")) + QLatin1Char(' ') +
                         row.text(QStringLiteral("ResultCode"));
        QCOMPARE(found, expected);
    }

    // --- the laboratory ------------------------------------------------------------------------------
    void laboratoryExamination() {
        // LB0002's section was stored as " H "; the result is expected trimmed to H. An unknown
        // code and hostile give no row.
        QCOMPARE(column(build_file::GetLabSectionID(c(), QStringLiteral("LB0002")),
                        QStringLiteral("LabSectionID")),
                 QStringList{"H"});
        QCOMPARE(build_file::GetLabSectionID(c(), QStringLiteral("LB9999")).size(), 0);
        QCOMPARE(build_file::GetLabSectionID(c(), hostile).size(), 0);
        QCOMPARE(column(build_file::spBuild_ValidateLabAutoMarkUp(c(), QStringLiteral("LB0001")),
                        QStringLiteral("Automarkup")),
                 QStringList{"Y"});
        QCOMPARE(column(build_file::spBuild_ValidateLabAutoMarkUp(c(), QStringLiteral("LB0002")),
                        QStringLiteral("Automarkup")),
                 QStringList{"N"});
        // Only lab examinations answer; an X-ray code gets no row rather than an N.
        QCOMPARE(build_file::spBuild_ValidateLabAutoMarkUp(c(), QStringLiteral("XR0001")).size(), 0);
    }

    void specimens_data() {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QStringList>("expected");
        // LB0001's two specimens come back ordered by SpecimenID, PL before SR.
        QTest::newRow("two, by specimen") << "LB0001" << QStringList{"PL", "SR"};
        QTest::newRow("one") << "LB0002" << QStringList{"SR"};
        QTest::newRow("none") << "LB0003" << QStringList{};
        // LB'01 is a lab exam with no specimen links, so the apostrophe passes through and yields
        // an empty list.
        QTest::newRow("unknown examination") << "LB'01" << QStringList{};
    }
    void specimens() {
        QFETCH(QString, exam);
        QFETCH(QStringList, expected);
        QCOMPARE(column(build_file::LabSpecimensOfExam(c(), exam), QStringLiteral("SpecimenID")), expected);
    }

    // --- departments, stock locations and packages -------------------------------------------------------
    void locationOfDepartment_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pharmacy") << "PH" << QStringList{"21"};
        // LB stores NULL and XR an empty string, and both read back as an empty LocationID, while
        // an unknown department gives no row at all.
        QTest::newRow("no location (NULL)") << "LB" << QStringList{""};
        QTest::newRow("no location (empty)") << "XR" << QStringList{""};
        QTest::newRow("unknown department") << "ZZ" << QStringList{};
    }
    void locationOfDepartment() {
        QFETCH(QString, revenue);
        QFETCH(QStringList, expected);
        QCOMPARE(column(build_file::Check_LocationID(c(), revenue), QStringLiteral("LocationID")), expected);
    }

    void packageComponents_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("expected");
        // Only components with a location come back, CS before PH; the unstocked LB0001 line of
        // PK0001 is dropped.
        QTest::newRow("stocked components only") << "PK"
                                                 << "PK0001" << QStringList{"CS 500001 22", "PH 100001 21"};
        // Package codes are compared whole: PK001 matches neither PK0001 nor PK0010.
        QTest::newRow("a package code is no prefix") << "PK"
                                                     << "PK001" << QStringList{};
        QTest::newRow("another package") << "PK"
                                         << "PK0010" << QStringList{"PH 100002 21"};
        // LB is not a package department, so even a real package code yields nothing.
        QTest::newRow("not a package department") << "LB"
                                                  << "PK0001" << QStringList{};
    }
    void packageComponents() {
        QFETCH(QString, revenue);
        QFETCH(QString, package);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const auto row : build_file::Check_If_Package(c(), revenue, package)) {
            found << QStringList{row.text(QStringLiteral("RevenueID")), row.text(QStringLiteral("ItemID")),
                                 row.text(QStringLiteral("LocationID"))}
                         .join(QLatin1Char(' '));
            // Every returned component was seeded with quantity 2 and amount 12.5; the line with a
            // NULL amount never reaches this check.
            QCOMPARE(row.number(QStringLiteral("Quantity")), 2.0);
            QCOMPARE(row.number(QStringLiteral("Amount")), 12.5);
        }
        QCOMPARE(found, expected);
    }

    void searchRevenue() {
        // Mode 0 with no text lists every department sorted by name, CENTRAL SUPPLY first and
        // X-RAY last. With p, it keeps only those whose names start with P, matched without regard
        // to case.
        QCOMPARE(column(station::sp_AOPD_SearchRevenue(c(), QStringLiteral("0"), QString()),
                        QStringLiteral("RevenueID")),
                 (QStringList{"CS", "EY", "LB", "PK", "PH", "PA", "XR"}));
        QCOMPARE(column(station::sp_AOPD_SearchRevenue(c(), QStringLiteral("0"), QStringLiteral("p")),
                        QStringLiteral("RevenueID")),
                 (QStringList{"PK", "PH", "PA"}));
        // Mode 2 returns one row holding only a count: 3 for P, and 0 for %, which is matched
        // literally.
        QCOMPARE(column(station::sp_AOPD_SearchRevenue(c(), QStringLiteral("2"), QStringLiteral("P")),
                        QStringLiteral("recCount")),
                 QStringList{"3"});
        QCOMPARE(column(station::sp_AOPD_SearchRevenue(c(), QStringLiteral("2"), QStringLiteral("%")),
                        QStringLiteral("recCount")),
                 QStringList{"0"});
        // Mode 1 looks a department up by its exact code, case ignored. PH comes back with
        // location 21 and both flags set; LB comes back with no location and SearchInventory off.
        // The single letter L finds nothing, even though LABORATORY starts with it.
        const ResultSet ph = station::sp_AOPD_SearchRevenue(c(), QStringLiteral("1"), QStringLiteral("ph"));
        QCOMPARE(ph.size(), 1);
        QCOMPARE(ph.first().text(QStringLiteral("Revenue")), QStringLiteral("PHARMACY"));
        QCOMPARE(ph.first().text(QStringLiteral("LocationID")), QStringLiteral("21"));
        QVERIFY(ph.first().flag(QStringLiteral("SearchInventory")));
        QVERIFY(ph.first().flag(QStringLiteral("WithItems")));
        const ResultSet lb = station::sp_AOPD_SearchRevenue(c(), QStringLiteral("1"), QStringLiteral("LB"));
        QCOMPARE(lb.first().text(QStringLiteral("LocationID")), QString());
        QVERIFY(!lb.first().flag(QStringLiteral("SearchInventory")));
        QCOMPARE(station::sp_AOPD_SearchRevenue(c(), QStringLiteral("1"), QStringLiteral("L")).size(), 0);
        // Mode 3 is refused with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 station::sp_AOPD_SearchRevenue(c(), QStringLiteral("3"), QString()));
    }

    // --- billing flags ----------------------------------------------------------------------------------
    void openRateAndCardPoints_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("openRate");
        QTest::addColumn<bool>("cardPoints");
        // A FixRate of Y means a fixed price, and IsPatientCard 1 means the item earns card
        // points.
        QTest::newRow("fixed rate, earns points") << "LB"
                                                  << "LB0001" << false << true;
        QTest::newRow("open rate, no points (NULL)") << "EY"
                                                     << "EY0001" << true << false;
        // A FixRate stored as "N " still counts as open rate, and IsPatientCard 0 as no points.
        QTest::newRow("open rate padded with a blank") << "XR"
                                                       << "XR0001" << true << false;
        // The PH row has FixRate N, yet IsOpenRateItem answers false for it.
        QTest::newRow("medicines are never open rate") << "PH"
                                                       << "100001" << false << true;
        // Both flags are looked up by department and item together; with no matching billing row,
        // each answers false.
        QTest::newRow("same item, another department") << "XR"
                                                       << "LB0001" << false << false;
        QTest::newRow("no billing row") << "LB"
                                        << "LB0002" << false << false;
    }
    void openRateAndCardPoints() {
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(bool, openRate);
        QFETCH(bool, cardPoints);
        QCOMPARE(billing::IsOpenRateItem(c(), revenue, item), openRate);
        QCOMPARE(billing::IsPatientCardItem(c(), revenue, item), cardPoints);
    }

    void cardPointsValue() {
        // With no tbCardSettings row the value is an empty Money; once SettingID 1 is stored with
        // 200, it reads as 200 pesos.
        QCOMPARE(billing::CardPointsValue(c()), opd::app::Money());
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardSettings (SettingID, PointsValue) VALUES (1, 200)"));
        QCOMPARE(billing::CardPointsValue(c()), opd::app::Money::pesos(200));
    }

    // --- medicines and supplies ----------------------------------------------------------------------------
    void searchDrug_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name"); // empty: not found
        QTest::addColumn<double>("onHand");
        // StockOnHand comes from the stock row for that exact location: 100 at 21, 0 at 22.
        QTest::newRow("in stock") << "100001"
                                  << "21"
                                  << "PARACETAMOL TAB 500MG (TALA)" << 100.0;
        QTest::newRow("kept there, none left") << "100001"
                                               << "22"
                                               << "PARACETAMOL TAB 500MG (TALA)" << 0.0;
        // A NULL OnHand is reported as 0, not as a missing value.
        QTest::newRow("stock unknown reads 0") << "100003"
                                               << "21"
                                               << "PA%N RELIEF GEL" << 0.0;
        // The item exists but has no stock row at 21, so no row is returned; being in the master
        // table alone is not enough.
        QTest::newRow("not kept at the location") << "500001"
                                                  << "21"
                                                  << "" << 0.0;
        QTest::newRow("unknown code") << "100009"
                                      << "21"
                                      << "" << 0.0;
        // Overlong, patterned and statement-shaped codes all find nothing.
        QTest::newRow("code longer than the column") << "1000011000011000011000011000011"
                                                     << "21"
                                                     << "" << 0.0;
        QTest::newRow("percent sign") << "10000%"
                                      << "21"
                                      << "" << 0.0;
        QTest::newRow("statement as code") << hostile << "21"
                                           << "" << 0.0;
    }
    void searchDrug() {
        QFETCH(QString, code);
        QFETCH(QString, location);
        QFETCH(QString, name);
        QFETCH(double, onHand);
        const ResultSet rows = inventory::SearchDrug(c(), code, location);
        QCOMPARE(column(rows, QStringLiteral("DrugName")),
                 name.isEmpty() ? QStringList{} : QStringList{name});
        // Prices are checked only when a row came back; every stock item was seeded with 6.25 out
        // and 5.5 in.
        if (!rows.isEmpty()) {
            QCOMPARE(rows.first().number(QStringLiteral("StockOnHand")), onHand);
            QCOMPARE(rows.first().number(QStringLiteral("SellingPriceOut")), 6.25);
            QCOMPARE(rows.first().number(QStringLiteral("SellingPriceIn")), 5.5);
        }
    }

    void itemList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QStringList>("expected");
        // ShowList matches a name prefix among the items kept at the location and sorts by name:
        // PA%N, then PARA'S, then PARACETAMOL.
        QTest::newRow("name prefix at the pharmacy")
            << "PA"
            << "21"
            << "" << false << QStringList{"100003", "100002", "100001"};
        QTest::newRow("apostrophe") << "para'"
                                    << "21"
                                    << "" << false << QStringList{"100002"};
        QTest::newRow("percent sign is a character") << "PA%"
                                                     << "21"
                                                     << "" << false << QStringList{"100003"};
        // No item name contains an underscore, so PA_ could only match as a wildcard; the empty
        // list shows it is taken literally.
        QTest::newRow("underscore is a character") << "PA_"
                                                   << "21"
                                                   << "" << false << QStringList{};
        // At 22, PARACETAMOL is listed even with 0 on hand, and PAPER sorts before it.
        QTest::newRow("central supply") << "PA"
                                        << "22"
                                        << "" << false << QStringList{"500001", "100001"};
        // Kind S keeps only supplies, dropping the D item.
        QTest::newRow("supplies only") << "PA"
                                       << "22"
                                       << "S" << false << QStringList{"500001"};
        // byGeneric searches GenericName: DI picks DICLOFENAC, not DEXTROMETHORPHAN.
        QTest::newRow("by generic name") << "DI"
                                         << "21"
                                         << "" << true << QStringList{"100003"};
        // Empty text lists every item that has a stock row at the location.
        QTest::newRow("everything kept at a location") << ""
                                                       << "22"
                                                       << "" << false << QStringList{"500001", "100001"};
    }
    void itemList() {
        QFETCH(QString, text);
        QFETCH(QString, location);
        QFETCH(QString, kind);
        QFETCH(bool, byGeneric);
        QFETCH(QStringList, expected);
        QCOMPARE(
            column(inventory::ShowList(c(), text, location, kind, byGeneric, 50), QStringLiteral("DrugCode")),
            expected);
    }

    // The stock of the item being priced, whatever was looked up before it.
    void onHandOfEachItem() {
        QCOMPARE(inventory::GetOnHand(c(), QStringLiteral("100001"), QStringLiteral("21")), 100.0);
        QCOMPARE(inventory::GetOnHand(c(), QStringLiteral("100002"), QStringLiteral("21")), 2.0);
        // Asking for 100001 again after 100002 must give 100 again, not a value left over from the
        // previous call.
        QCOMPARE(inventory::GetOnHand(c(), QStringLiteral("100001"), QStringLiteral("21")), 100.0);
        // NULL stock reads as 0.
        QCOMPARE(inventory::GetOnHand(c(), QStringLiteral("100003"), QStringLiteral("21")), 0.0);
        // No stock row for 100002 at 22 also gives 0.
        QCOMPARE(inventory::GetOnHand(c(), QStringLiteral("100002"), QStringLiteral("22")), 0.0);
    }

    // --- what an account or a visit changes in the price ------------------------------------------------
    void companyRateOfDepartment_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("expected");
        // RateF is 0.9 of the base: 1350 gives 1215, 7500 gives 6750, 2200 gives 1980. EY0001 is
        // kept among the other revenues but is still reached through its department.
        QTest::newRow("laboratory") << "LB"
                                    << "LB0002" << QStringList{"1215"};
        QTest::newRow("service kept among the other revenues") << "EY"
                                                               << "EY0001" << QStringList{"6750"};
        QTest::newRow("respiratory") << "PA"
                                     << "PA0001" << QStringList{"1980"};
        // A department finds only its own items: LB0002 under XR and EY0001 under PK give nothing.
        QTest::newRow("item of another department") << "XR"
                                                    << "LB0002" << QStringList{};
        QTest::newRow("other revenue under another department") << "PK"
                                                                << "EY0001" << QStringList{};
        QTest::newRow("unknown item") << "LB" << tooLong << QStringList{};
    }
    void companyRateOfDepartment() {
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const auto row : patient_data::spOPD_Get_RateF(c(), revenue, item))
            found << QString::number(row.number(QStringLiteral("RateF")));
        QCOMPARE(found, expected);
    }

    void accountsAndVisits() {
        // A company tag ties an ID number to a hospital number. The check needs both, so the same
        // ID with another hospital number finds nothing.
        insert(QStringLiteral("patient_data.tbOPDCompanyTag"),
               {{QStringLiteral("IDNum"), QStringLiteral("26000001B")},
                {QStringLiteral("HospNum"), QStringLiteral("00000001")},
                {QStringLiteral("AccountNum"), QStringLiteral("C0001")}});
        QCOMPARE(patient_data::spAOPD_CheckLearCompany(c(), QStringLiteral("26000001B"),
                                                       QStringLiteral("00000001"))
                     .size(),
                 1);
        QCOMPARE(patient_data::spAOPD_CheckLearCompany(c(), QStringLiteral("26000001B"),
                                                       QStringLiteral("00000002"))
                     .size(),
                 0);

        // VA rates are keyed by account, department, item and location. The seeded rate has an
        // empty location, which a null location argument matches and 21 does not.
        insert(QStringLiteral("patient_data.tbVAAccount"),
               {{QStringLiteral("AccountNum"), QStringLiteral("V0001")}});
        insert(QStringLiteral("patient_data.tbVARate"),
               {{QStringLiteral("AccountNum"), QStringLiteral("V0001")},
                {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                {QStringLiteral("ItemID"), QStringLiteral("LB0001")},
                {QStringLiteral("LocationID"), QString(QLatin1String(""))},
                {QStringLiteral("VARate"), 125}});
        QCOMPARE(patient_data::spAOPD_CheckVAAccount(c(), QStringLiteral("V0001")).size(), 1);
        // The account number is compared whole, so V000% finds nothing.
        QCOMPARE(patient_data::spAOPD_CheckVAAccount(c(), QStringLiteral("V000%")).size(), 0);
        const ResultSet va = patient_data::spAOPD_GetVARate(
            c(), QStringLiteral("V0001"), QStringLiteral("LB"), QStringLiteral("LB0001"), QString());
        QCOMPARE(va.size(), 1);
        QCOMPARE(va.first().number(QStringLiteral("VARate")), 125.0);
        QCOMPARE(patient_data::spAOPD_GetVARate(c(), QStringLiteral("V0001"), QStringLiteral("LB"),
                                                QStringLiteral("LB0001"), QStringLiteral("21"))
                     .size(),
                 0);

        insert(QStringLiteral("patient_data.tbOPDInternational"),
               {{QStringLiteral("IDNum"), QStringLiteral("26000001B")},
                {QStringLiteral("Nationality"), QStringLiteral("JAPANESE")}});
        // The ID number is trimmed before the lookup.
        QCOMPARE(patient_data::sp_AOPD_CheckIfInternational(c(), QStringLiteral(" 26000001B ")).size(), 1);
        QCOMPARE(patient_data::sp_AOPD_CheckIfInternational(c(), QStringLiteral("26000002B")).size(), 0);
    }

    void discountsAndDoctorsFees() {
        // A discount rate belongs to a type and a department: SC gives 20 for LB and nothing for
        // XR.
        insert(QStringLiteral("build_file.tbCoDiscountType"),
               {{QStringLiteral("DiscountType"), QStringLiteral("SC")},
                {QStringLiteral("Description"), QStringLiteral("SENIOR CITIZEN")}});
        insert(QStringLiteral("build_file.tbCoDiscountRates"),
               {{QStringLiteral("DiscountType"), QStringLiteral("SC")},
                {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                {QStringLiteral("Rate"), 20}});
        const ResultSet rate = build_file::DiscountRate(c(), QStringLiteral("SC"), QStringLiteral("LB"));
        QCOMPARE(rate.size(), 1);
        QCOMPARE(rate.first().number(QStringLiteral("Rate")), 20.0);
        QCOMPARE(build_file::DiscountRate(c(), QStringLiteral("SC"), QStringLiteral("XR")).size(), 0);
        // DiscountTypes matches the description with case ignored (sen finds SENIOR CITIZEN) and
        // returns the type code. S_ finds nothing, though as a pattern it would fit SC.
        QCOMPARE(
            column(build_file::DiscountTypes(c(), QStringLiteral("sen")), QStringLiteral("DiscountType")),
            QStringList{"SC"});
        QCOMPARE(build_file::DiscountTypes(c(), QStringLiteral("S_")).size(), 0);

        // Three fee rows for one doctor; status 0 marks the one DoctorFees is expected to leave
        // out.
        for (const auto& [description, amount, status] :
             {std::tuple{"FOLLOW-UP", 500, 1}, {"CONSULTATION", 800, 1}, {"OLD RATE", 300, 0}})
            insert(QStringLiteral("build_file.tbCoDoctorBill"),
                   {{QStringLiteral("DoctorID"), QStringLiteral("1001")},
                    {QStringLiteral("Description"), QString::fromLatin1(description)},
                    {QStringLiteral("Amount"), amount},
                    {QStringLiteral("Status"), status}});
        // Only active fees come back, sorted by description: CONSULTATION before FOLLOW-UP.
        QCOMPARE(column(build_file::DoctorFees(c(), QStringLiteral("1001")), QStringLiteral("Description")),
                 (QStringList{"CONSULTATION", "FOLLOW-UP"}));
        QCOMPARE(build_file::DoctorFees(c(), QStringLiteral("1002")).size(), 0);
    }
};

// Generates main() with a QCoreApplication, since no widgets are used. The .moc include below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestProcsPricing)
#include "tst_procs_pricing.moc"
