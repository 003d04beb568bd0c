// Enter in a charge line's item code: the item found in the department's listings, the doctor listing or
// the location's stock, the line filled and priced, duplicates and items out of stock refused.
#include "ScriptedMessages.h"
#include "ScriptedPickers.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/ItemLookup.h"
#include "charges/RevenueCode.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"

#include <QtTest>

using namespace opd::charges;
using opd::test::ScriptedMessages;
using opd::test::ScriptedPickers;
using opd::test::TestDatabase;

namespace {

// Builds a line with only the department and item columns set, so every other column starts as a
// default ChargeLine leaves it; the item defaults to empty, which is the usual starting point
// before a lookup.
ChargeLine lineOf(const char* revenue, const char* item = "") {
    ChargeLine l;
    l[RevenueColumn] = QString::fromLatin1(revenue);
    l[ItemColumn] = QString::fromLatin1(item);
    return l;
}

} // namespace

// Each test slot gets a fresh database, settings, rules, message recorder and pickers from init,
// so a flag one test sets does not reach the next.
class TestItemLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reassigned in init; tests change single fields (AllowZeroOnHand, IsAllowOPDShowLabSpecimen,
    // ClientName) after init and before the lookup that reads them.
    opd::app::SiteSettings settings;
    // Built in init after the settings it is given, and released in cleanup before the database.
    std::unique_ptr<TimeRateRules> rules;
    // Records what would be shown to the user; tests assign a fresh one between steps so texts()
    // holds only the latest step's messages.
    ScriptedMessages messages;
    // Scripted lists built on the test connection: calls logs each list opened in order, and
    // cancel, specimen and fee set what the next list returns.
    std::unique_ptr<ScriptedPickers> pickers;

    void exec(const QString& sql, const QVariantList& params = {}) { db->connection().execute(sql, params); }

    // Always looks up on the last line of the list, with a default VisitPricing and the rules' own
    // moment. A new ItemLookup is made on each call, so only lines, messages and pickers carry
    // state from one call to the next.
    LookupOutcome lookUp(QList<ChargeLine>& lines, const char* typed) {
        ItemLookup lookup(db->connection(), settings, *rules, messages, *pickers);
        return lookup.lookUp(lines, int(lines.size()) - 1, QString::fromLatin1(typed), VisitPricing{},
                             rules->moment());
    }

  private Q_SLOTS:
    // Seven departments: EY has OPDActive NULL and so counts as inactive, PH carries stock
    // location PHA and PK is the one marked as a package department.
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = opd::app::SiteSettings();
        // The clock is fixed, the second source always returns false and the mark-up rates are
        // defaults, so listed rates come through unchanged: XR0001 prices at its RateA of 1000.
        rules = std::make_unique<TimeRateRules>(
            settings, TimeRateRules::Sources{[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                             [] { return false; }, [] { return MarkUpRates{}; }});
        messages = ScriptedMessages();
        pickers = std::make_unique<ScriptedPickers>(db->connection());
        exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive, "
                            "LocationID, Ispackage) VALUES "
                            "('XR', 'X-RAY', 'Y', NULL, 0), ('LB', 'LABORATORY', 'Y', NULL, 0), ('MD', "
                            "'DOCTORS', 'Y', NULL, 0),"
                            "('PH', 'PHARMACY', 'Y', 'PHA', 0), ('PK', 'PACKAGES', 'Y', NULL, 1), ('OR', "
                            "'OPERATING ROOM', 'Y', NULL, 0),"
                            "('EY', 'ENDOSCOPY', NULL, NULL, 0)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA) VALUES "
                            "('XR0001', 'CHEST PA', 1000), ('XR0002', 'CHEST LATERAL', 900)"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, Automarkup, RateA) "
            "VALUES ('LB0001', 'CBC', 'H', 'Y', 500)"));
        // XR9 is a service filed under the x-ray section, which is how typing READ on an x-ray
        // line finds it; P1 and P12 here are the package rows that carry their rates.
        exec(QStringLiteral("INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                            "OtherSectionID, RateA) VALUES "
                            "('OR01', 'MINOR OR FEE', 'OR', 1500), ('P1', 'PRENATAL BASIC', 'PK', 2000),"
                            "('P12', 'PRENATAL COMPLETE', 'PK', 5000), ('XR9', 'READING FEE', 'XR', 300)"));
        exec(
            QStringLiteral("INSERT INTO build_file.tbCoAdmPackage (PackageID, PackageName, RevenueID) VALUES "
                           "('P1', 'PRENATAL BASIC', 'PK'), ('P12', 'PRENATAL COMPLETE', 'PK')"));
        // P12 has three components: two at stock location PHA and LB0001 with no location; only
        // the located two come back from a package pick.
        exec(QStringLiteral("INSERT INTO build_file.tbCoPackageItems (PackageID, RevenueID, ItemID, "
                            "Quantity, Amount, LocationID) "
                            "VALUES ('P1', 'PH', '100', 1, 12.5, 'PHA'), ('P12', 'PH', '100', 2, 25, 'PHA'),"
                            "('P12', 'PH', '200', 1, 40, 'PHA'), ('P12', 'LB', 'LB0001', 1, 500, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PHARMACY')"));
        // A charged medicine shows SellingPriceOut, so item 100 reads 12.50 rather than its 10 in
        // SellingPriceIn.
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut) "
            "VALUES ('100', 'PARACETAMOL 500MG TAB', 10, 12.5), ('200', 'FERROUS SULFATE', 3, 4)"));
        // Item 100 has 50 on hand at PHA and item 200 has none, which drives the stock refusals
        // and the quantity limit of 50.
        exec(QStringLiteral("INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES "
                            "('100', 'PHA', 50), ('200', 'PHA', 0)"));
    }
    // Pickers hold the test connection, so they are released before the database, and the rules
    // too.
    void cleanup() {
        pickers.reset();
        rules.reset();
        db.reset();
    }

    // What each department's line becomes, and which lists were asked in which order.
    void fillsTheLine_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        // The lists the pickers were asked for, in call order, as the scripted pickers log them.
        QTest::addColumn<QStringList>("calls");
        // Even an exact code opens two searches here, and both are logged before the line is
        // filled from XR0001.
        QTest::newRow("x-ray by code") << "XR"
                                       << "XR0001"
                                       << "XR0001"
                                       << "CHEST PA"
                                       << "1000.00" << QStringList{"21:XR0001:XR", "29:XR0001:"};
        // READ matches the x-ray department's own service XR9, so only the first search runs and
        // the exam listing is never asked.
        QTest::newRow("x-ray by name, the department's own service first")
            << "XR"
            << "READ"
            << "XR9"
            << "READING FEE"
            << "300.00" << QStringList{"21:READ:XR"};
        QTest::newRow("x-ray by name") << "XR"
                                       << "CHEST L"
                                       << "XR0002"
                                       << "CHEST LATERAL"
                                       << "900.00" << QStringList{"21:CHEST L:XR", "29:CHEST L:"};
        // OR has no exam table of its own, so the one search over its services is the only call.
        QTest::newRow("service of a department without a table") << "OR"
                                                                 << "OR01"
                                                                 << "OR01"
                                                                 << "MINOR OR FEE"
                                                                 << "1500.00" << QStringList{"21:OR01:OR"};
        // The doctor list searched by SAN returns D001, and no unit price is set at a site without
        // a doctor fee table.
        QTest::newRow("doctor") << "MD"
                                << "SAN"
                                << "D001"
                                << "DR. JOSE SANTOS"
                                << "" << QStringList{"21:SAN:MD", "doctor:SAN"};
        // A number typed on a pharmacy line is found in stock directly, with no list opened, and
        // the line takes location PHA.
        QTest::newRow("medicine by number") << "PH"
                                            << "100"
                                            << "100"
                                            << "PARACETAMOL 500MG TAB"
                                            << "12.50" << QStringList{};
        QTest::newRow("medicine by name") << "PH"
                                          << "PARA"
                                          << "100"
                                          << "PARACETAMOL 500MG TAB"
                                          << "12.50" << QStringList{"drugs:PARA:PHA"};
        // The inactive department gives an unchanged line with no list opened and no message.
        QTest::newRow("inactive department: nothing") << "EY"
                                                      << "EY1"
                                                      << ""
                                                      << ""
                                                      << "" << QStringList{};
        // The typed quotes, percent sign and underscore reach both searches as they are, and the
        // row requires that nothing matches.
        QTest::newRow("a name with quotes and wildcards matches nothing")
            << "XR"
            << "C%' OR '_"
            << ""
            << ""
            << "" << QStringList{"21:C%' OR '_:XR", "29:C%' OR '_:"};
    }
    // An empty expected item means the outcome is Unchanged, any other means Filled; only a filled
    // pharmacy line expects location PHA.
    void fillsTheLine() {
        QFETCH(QString, revenue);
        QFETCH(QString, typed);
        QList<ChargeLine> lines{lineOf(revenue.toLatin1().constData())};
        const LookupOutcome outcome = lookUp(lines, typed.toLatin1().constData());
        QFETCH(QString, item);
        QFETCH(QString, description);
        QFETCH(QString, price);
        QFETCH(QStringList, calls);
        QCOMPARE(outcome.result,
                 item.isEmpty() ? LookupOutcome::Result::Unchanged : LookupOutcome::Result::Filled);
        QCOMPARE(lines[0][ItemColumn], item);
        QCOMPARE(lines[0][DescriptionColumn], description);
        QCOMPARE(lines[0][UnitPriceColumn], price);
        QCOMPARE(lines[0][LocationColumn], revenue == QLatin1String("PH") && !item.isEmpty() ? "PHA" : "");
        QCOMPARE(pickers->calls, calls);
        // No row shows a message, the ones that find nothing included.
        QCOMPARE(messages.shown.size(), 0);
    }

    // The same item on another line of the same department is refused before and after the pick, and the
    // refused pick leaves nothing on the line; another department's line is no duplicate.
    void duplicates() {
        // The first line already holds XR0001 in XR, so typing the same code on the second line is
        // refused before any list is opened.
        QList<ChargeLine> lines{lineOf("XR", "XR0001"), lineOf("XR")};
        lookUp(lines, "XR0001");
        QCOMPARE(messages.texts(), QStringList{ItemLookup::duplicateItem});
        QVERIFY(pickers->calls.isEmpty());

        messages = ScriptedMessages();
        // CHEST PA goes through the list, which yields XR0001 again; the refusal comes after the
        // pick, the result stays Unchanged and the line stays blank.
        const LookupOutcome picked = lookUp(lines, "CHEST PA");
        QCOMPARE(messages.texts(), QStringList{ItemLookup::duplicateItem});
        QCOMPARE(picked.result, LookupOutcome::Result::Unchanged);
        QCOMPARE(lines[1][ItemColumn], QString());
        QCOMPARE(lines[1][DescriptionColumn], QString());

        messages = ScriptedMessages();
        // The earlier line belongs to LB, so the same code on an XR line is not a duplicate and is
        // filled.
        QList<ChargeLine> other{lineOf("LB", "XR0001"), lineOf("XR")};
        QCOMPARE(lookUp(other, "XR0001").result, LookupOutcome::Result::Filled);

        messages = ScriptedMessages();
        // A stock duplicate is refused two ways: a typed code with duplicateItem and an Unchanged
        // result, a pick from the drug list with duplicateStock and a Refused result.
        QList<ChargeLine> stock{lineOf("PH", "100"), lineOf("PH")};
        stock[0][DescriptionColumn] = QStringLiteral("PARACETAMOL 500MG TAB");
        QCOMPARE(lookUp(stock, "100").result,
                 LookupOutcome::Result::Unchanged); // typed code: refused at once
        QCOMPARE(messages.texts(), QStringList{ItemLookup::duplicateItem});
        messages = ScriptedMessages();
        QCOMPARE(lookUp(stock, "PARA").result, LookupOutcome::Result::Refused); // picked from the list
        QCOMPARE(messages.texts(), QStringList{ItemLookup::duplicateStock});
        QCOMPARE(stock[1][DescriptionColumn], QString());
    }

    // Medicines and supplies: a cancelled list leaves the line alone, an unknown code is said so, an item
    // without stock is refused and cleared (only with the site's check on).
    void stockRefusals() {
        // A cancelled drug list leaves the line Unchanged and shows nothing.
        QList<ChargeLine> lines{lineOf("PH")};
        pickers->cancel = true;
        QCOMPARE(lookUp(lines, "PARA").result, LookupOutcome::Result::Unchanged);
        QVERIFY(messages.shown.isEmpty());
        pickers->cancel = false;

        // 999 is not in the inventory master, so the code is reported as missing and the line is
        // left alone.
        QCOMPARE(lookUp(lines, "999").result, LookupOutcome::Result::Unchanged);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Code Not Exists!")});

        messages = ScriptedMessages();
        // With AllowZeroOnHand false, item 200 is charged though it has 0 on hand; setting it true
        // below turns the refusal on.
        QCOMPARE(lookUp(lines, "200").result, LookupOutcome::Result::Filled); // no check: charged
        settings.AllowZeroOnHand = true;
        lines = {lineOf("PH")};
        // A price is placed on the fresh line so the check below shows the refusal clears price as
        // well as item, description and location.
        lines[0][UnitPriceColumn] = QStringLiteral("9.00");
        const LookupOutcome refused = lookUp(lines, "200");
        QCOMPARE(refused.result, LookupOutcome::Result::Refused);
        QCOMPARE(
            messages.texts(),
            QStringList{"FERROUS SULFATE has no stocks left. The system can't process the specified item."});
        QCOMPARE(refused.box, QString());
        for (int c : {ItemColumn, DescriptionColumn, UnitPriceColumn, LocationColumn})
            QCOMPARE(lines[0][c], QString());

        // The quantity is checked against the line's own item, whatever was found last.
        ItemLookup lookup(db->connection(), settings, *rules, messages, *pickers);
        // stockRefusal reads the line's own item and location: 50 units equal item 100's on-hand
        // at PHA and pass, 51 are refused, and an x-ray line is never checked, even for 1000.
        ChargeLine paracetamol = lineOf("PH", "100");
        paracetamol[LocationColumn] = QStringLiteral("PHA");
        paracetamol[DescriptionColumn] = QStringLiteral("PARACETAMOL 500MG TAB");
        QCOMPARE(lookup.stockRefusal(paracetamol, opd::app::Quantity::units(50)), QString());
        QVERIFY(
            lookup.stockRefusal(paracetamol, opd::app::Quantity::units(51)).startsWith("There is no enough stock left for PARACETAMOL"));
        QCOMPARE(lookup.stockRefusal(lineOf("XR", "XR0001"), opd::app::Quantity::units(1000)), QString());
    }

    // A package brings the stocked components of the package picked, not of the text typed; a refused
    // duplicate package brings none.
    void packageComponents() {
        // PRENATAL C picks P12, and its components come back as P12/100/PHA/2 and P12/200/PHA/1;
        // item 200 is included though out of stock, since AllowZeroOnHand is false here.
        QList<ChargeLine> lines{lineOf("PK")};
        const LookupOutcome outcome = lookUp(lines, "PRENATAL C");
        QCOMPARE(lines[0][ItemColumn], QStringLiteral("P12"));
        QStringList items;
        for (const PackageComponent& p : outcome.packageItems)
            items << QStringLiteral("%1/%2/%3/%4").arg(p.packageId, p.itemId, p.locationId, p.quantity.plain());
        QCOMPARE(items, (QStringList{"P12/100/PHA/2", "P12/200/PHA/1"}));

        // A second PK line picking the same package is a duplicate: Unchanged, with an empty
        // component list.
        lines.append(lineOf("PK"));
        const LookupOutcome duplicate = lookUp(lines, "PRENATAL C");
        QCOMPARE(duplicate.result, LookupOutcome::Result::Unchanged);
        QVERIFY(duplicate.packageItems.isEmpty());
    }

    // A laboratory pick asks for its specimen and keeps the section on the line when specimens are shown.
    void laboratorySpecimen() {
        // With specimens shown, the scripted specimen SER is written to the line, and LB0001's
        // section H fills both the card-or-section and mark-up-section columns.
        settings.IsAllowOPDShowLabSpecimen = true;
        pickers->specimen = QStringLiteral("SER");
        QList<ChargeLine> lines{lineOf("LB")};
        lookUp(lines, "LB0001");
        QCOMPARE(lines[0][SpecimenColumn], QStringLiteral("SER"));
        QCOMPARE(lines[0][CardOrSectionColumn], QStringLiteral("H"));
        QCOMPARE(lines[0][MarkUpSectionColumn], QStringLiteral("H"));
        QCOMPARE(lines[0][AutoMarkUpColumn], QStringLiteral("Y"));
        QVERIFY(pickers->calls.contains(QStringLiteral("specimen:LB0001")));
    }

    // At the site that charges doctors by their fee table: no fee row clears the line and goes back to the
    // department; a chosen fee becomes the unit price and the amount.
    void doctorsFees() {
        // ClientName VEK selects pricing by the doctor fee table; D001 has no fee row yet, so the
        // line's department is cleared, the outcome asks to go back to it and one message
        // captioned Message is shown.
        settings.ClientName = QStringLiteral("VEK");
        QList<ChargeLine> lines{lineOf("MD")};
        const LookupOutcome none = lookUp(lines, "SAN");
        QCOMPARE(none.result, LookupOutcome::Result::Refused);
        QVERIFY(none.backToDepartment);
        QCOMPARE(lines[0][RevenueColumn], QString());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, QStringLiteral("Message"));

        // Once a 500 fee row exists and the fee list returns 500, both unit price and amount read
        // 500.00, and the fee list was asked with the doctor's code and name.
        exec(QStringLiteral("INSERT INTO build_file.tbCoDoctorBill (DoctorID, Description, Amount, Status) "
                            "VALUES ('D001', 'CONSULTATION', 500, 1)"));
        pickers->fee = opd::app::Money::pesos(500);
        lines = {lineOf("MD")};
        const LookupOutcome fee = lookUp(lines, "SAN");
        QVERIFY(fee.toUnitPriceOrAmount);
        QCOMPARE(lines[0][UnitPriceColumn], QStringLiteral("500.00"));
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("500.00"));
        QVERIFY(pickers->calls.contains(QStringLiteral("fee:D001:DR. JOSE SANTOS")));
    }

    // A typed department code: exact codes are taken, a part opens the department search (a cancel is
    // invalid, whatever was picked before), nothing matching is refused.
    void validateRevenue_data() {
        QTest::addColumn<QString>("typed");
        // Each search takes the next entry in order; the rows are written so the number of picks
        // matches the searches made.
        QTest::addColumn<QStringList>("picks"); // what the user picks in each search; "" cancels
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("described");
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("shown");
        // Lower case and a trailing space still match XR exactly; X-RAY reports no inventory
        // search and an empty location, while PH reports 1 and PHA.
        QTest::newRow("exact code") << "xr " << QStringList{} << true << "XR X-RAY 0 " << QStringList{}
                                    << QStringList{};
        QTest::newRow("stocked department")
            << "PH" << QStringList{} << true << "PH PHARMACY 1 PHA" << QStringList{} << QStringList{};
        // PHAR is only part of a name, so one Revenue Codes search runs and the pick PH is
        // validated like a typed PH.
        QTest::newRow("part of a name, picked") << "PHAR" << QStringList{"PH"} << true << "PH PHARMACY 1 PHA"
                                                << QStringList{"Revenue Codes:PHAR"} << QStringList{};
        // Cancelling the search makes the code invalid and nothing is described.
        QTest::newRow("part of a name, cancelled")
            << "X" << QStringList{""} << false << "" << QStringList{"Revenue Codes:X"} << QStringList{};
        // QQ matches nothing, so no search opens and the not-found message is shown.
        QTest::newRow("nothing like it")
            << "QQ" << QStringList{} << false << "" << QStringList{} << QStringList{"Item does not exists."};
    }
    void validateRevenue() {
        QFETCH(QString, typed);
        QFETCH(QStringList, picks);
        QStringList searches;
        // The search callback logs caption and criteria, then returns the next scripted pick, an
        // empty pick becoming nullopt, which the revenue code treats as a cancel.
        opd::charges::clsRevenueCode revenue(
            db->connection(), messages,
            [&](const QString& caption, const QString& criteria) -> std::optional<QString> {
                searches << caption + QLatin1Char(':') + criteria;
                const QString pick = picks.takeFirst();
                return pick.isEmpty() ? std::nullopt : std::optional<QString>(pick);
            });
        QFETCH(bool, valid);
        QFETCH(QString, described);
        QCOMPARE(revenue.ValidateRevenue(typed), valid);
        // The description is compared only for valid codes, since an invalid one has nothing to
        // describe.
        if (valid)
            QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                         .arg(revenue.RevenueID(), revenue.Revenue())
                         .arg(int(revenue.SearchInventory()))
                         .arg(revenue.LocationID()),
                     described);
        QTEST(searches, "searches");
        QTEST(messages.texts(), "shown");
    }
};

// Runs the slots without a GUI application, since the messages and pickers are scripted.
QTEST_GUILESS_MAIN(TestItemLookup)
#include "tst_itemlookup.moc"
