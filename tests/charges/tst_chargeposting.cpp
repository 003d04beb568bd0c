// Posting a charge slip: every department's rows read back, the discount as one credit, the refusals
// before anything is written, all or nothing when the database fails half-way, slip numbers that two
// desks never share, stock that runs out, and the patient card's points.
#include "PostingFixture.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/ChargeEntry.h"
#include "charges/ChargePosting.h"
#include "db/DbError.h"
#include "db/procs/Station.h"

#include "MoneyValues.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace opd::charges;
using opd::db::Connection;
using opd::test::TestDatabase;
using namespace opd::test::posting;

namespace {

// The tables a posting may write to. A refused or failed save is proved to have written nothing by
// every one of them staying empty.
const QStringList writtenTables = {QStringLiteral("billing.tbBillOPDailyOut"),
                                   QStringLiteral("billing.tbCardTransaction"),
                                   QStringLiteral("inventory.tbInvStockCard"),
                                   QStringLiteral("radiology.tbRadioOutCharge"),
                                   QStringLiteral("radiology.tbOBOutCharge"),
                                   QStringLiteral("radiology.tbMRIRequest"),
                                   QStringLiteral("radiology.tbMammoRequest"),
                                   QStringLiteral("cardio.tbHrtRequest"),
                                   QStringLiteral("clinical_area.tbEndoRequest"),
                                   QStringLiteral("clinical_area.tbPulmoRequest"),
                                   QStringLiteral("laboratory.tbLabMaster"),
                                   QStringLiteral("laboratory.tbLabBarcodeMaster"),
                                   QStringLiteral("patient_data.tbChargePrint"),
                                   QStringLiteral("patient_data.tbOPDChargeRemarks"),
                                   QStringLiteral("patient_data.tbSeniorDiscountDetails"),
                                   QStringLiteral("station.tbPackageItemsUnused")};

// Sums the row counts of every posting table except `except`. A test passes the table it has
// renamed away, which could not be counted under its usual name.
int rowsWritten(Connection& c, const QString& except = {}) {
    int n = 0;
    for (const QString& t : writtenTables)
        if (t != except)
            n += count(c, t);
    return n;
}

// The slip counter, which the tests expect to stay at 0 until a save takes a number.
qint64 slipCounter(Connection& c) {
    return c.scalar(QStringLiteral("SELECT ChargeSlip FROM patient_data.tbOPDChargeSlip")).toLongLong();
}

} // namespace

// Posts slips built by the fixture's slip() and line() helpers into a fresh database that
// fillHospital seeds for each slot. It then reads back what was written, or checks that a refused
// or failed save wrote nothing.
class TestChargePosting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    opd::app::SiteSettings settings;

    // Only valid between init() and cleanup(), since db is null outside them.
    Connection& c() { return db->connection(); }

  private Q_SLOTS:
    // Settings are reset to defaults, so each slot turns on only the switches it names.
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = {};
        fillHospital(c());
    }
    void cleanup() { db.reset(); }

    // Each row gives a revenue code and the table and condition where its line must land. It also
    // gives how many billing lines and charge-print rows the save adds for that line. The
    // radiology and women's-centre codes write no billing line. The medicine code writes a
    // stock-card row and a charge print but no billing line.
    void everyDepartmentWritesItsRows_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("departmentTable");
        QTest::addColumn<QString>("departmentWhere");
        QTest::addColumn<int>("billingLines");
        QTest::addColumn<int>("chargePrints");
        QTest::newRow("x-ray") << "XR"
                               << ""
                               << "radiology.tbRadioOutCharge"
                               << "RadioType = '2'" << 0 << 0;
        QTest::newRow("ct scan") << "CT"
                                 << ""
                                 << "radiology.tbRadioOutCharge"
                                 << "RadioType = '1'" << 0 << 0;
        QTest::newRow("ultrasound") << "US"
                                    << ""
                                    << "radiology.tbRadioOutCharge"
                                    << "RadioType = '3'" << 0 << 0;
        QTest::newRow("nuclear") << "NU"
                                 << ""
                                 << "radiology.tbRadioOutCharge"
                                 << "RadioType = '7'" << 0 << 0;
        QTest::newRow("women's centre") << "WC"
                                        << ""
                                        << "radiology.tbOBOutCharge"
                                        << "1 = 1" << 0 << 0;
        QTest::newRow("heart station") << "HS"
                                       << ""
                                       << "cardio.tbHrtRequest"
                                       << "RequestStatus = 'N'" << 1 << 0;
        QTest::newRow("endoscopy") << "EY"
                                   << ""
                                   << "clinical_area.tbEndoRequest"
                                   << "RequestNum = '1'" << 1 << 0;
        QTest::newRow("pulmonary") << "PA"
                                   << ""
                                   << "clinical_area.tbPulmoRequest"
                                   << "RequestNum = '1'" << 1 << 0;
        QTest::newRow("laboratory") << "LB"
                                    << ""
                                    << "laboratory.tbLabMaster"
                                    << "SpecimenID = 'BL'" << 1 << 0;
        QTest::newRow("mri") << "MI"
                             << ""
                             << "radiology.tbMRIRequest"
                             << "1 = 1" << 1 << 1;
        QTest::newRow("mammography") << "MM"
                                     << ""
                                     << "radiology.tbMammoRequest"
                                     << "1 = 1" << 1 << 1;
        QTest::newRow("other service") << "OR"
                                       << ""
                                       << "patient_data.tbChargePrint"
                                       << "Kind = 'OPD'" << 1 << 1;
        // The only row with a location: the line is then item M1 from stock location L1 instead of
        // item X1.
        QTest::newRow("medicine") << "PH"
                                  << "L1"
                                  << "inventory.tbInvStockCard"
                                  << "StockRevenueID = 'PH'" << 0 << 1;
    }
    void everyDepartmentWritesItsRows() {
        QFETCH(QString, dept);
        QFETCH(QString, location);
        QFETCH(QString, departmentTable);
        QFETCH(QString, departmentWhere);
        QFETCH(int, billingLines);
        QFETCH(int, chargePrints);
        // With lab specimens shown, the laboratory line keeps the specimen its master row is
        // looked up by.
        settings.IsAllowOPDShowLabSpecimen = true;
        // Every line is 250.50 for quantity 2, so the same amount check below fits every
        // department.
        ChargeLine l = line(dept, location.isEmpty() ? QStringLiteral("X1") : QStringLiteral("M1"),
                            QStringLiteral("250.50"), location, QStringLiteral("2"));
        // A laboratory line needs its section and specimen. BL matches the SpecimenID the row
        // condition looks for.
        if (dept == QLatin1String("LB")) {
            l[CardOrSectionColumn] = QStringLiteral("HE");
            l[SpecimenColumn] = QStringLiteral("BL");
        }
        ChargePosting posting(c(), settings);
        const QString number = posting.SaveCharges(slip({l}));
        // C1V is the first number a fresh database gives under default settings.
        QCOMPARE(number, QStringLiteral("C1V"));

        // The visit number the fixture's slip uses, together with the slip number just issued;
        // every written row is expected to carry both.
        const QVariantList key{QStringLiteral("260001B"), number};
        // Exactly one row lands in the department's own table for this visit and slip.
        QCOMPARE(count(c(), departmentTable,
                       departmentWhere + QStringLiteral(" AND IDNum = ? AND RefNum = ?"), key),
                 1);
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut"),
                       QStringLiteral("IDNum = ? AND RefNum = ?"), key),
                 billingLines);
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbChargePrint"),
                       QStringLiteral("IDNum = ? AND RefNum = ?"), key),
                 chargePrints);
        // The fixture's remark is saved once per slip, whatever the department.
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbOPDChargeRemarks"),
                       QStringLiteral("IDNum = ? AND RefNum = ? AND Remarks = 'FASTING SINCE 6 O''CLOCK'"),
                       key),
                 1);
        // The amount goes as keyed, the gross, to whichever table holds the line.
        QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM %1 WHERE %2 AND RefNum = ?")
                                .arg(departmentTable, departmentWhere),
                            {number})
                     .toDouble(),
                 250.50);
        // The billing line carries the patient, the revenue code as a debit, the quantity and the
        // slip's doctor, station, user and room.
        if (billingLines) {
            const auto b = c().query(
                QStringLiteral("SELECT * FROM billing.tbBillOPDailyOut WHERE RefNum = ?"), {number});
            const auto row = b.first();
            QCOMPARE(row.text(QStringLiteral("HospNum")), QStringLiteral("00000001"));
            QCOMPARE(row.text(QStringLiteral("RevenueID")), dept);
            QCOMPARE(row.text(QStringLiteral("DRCR")), QStringLiteral("D"));
            QCOMPARE(row.number(QStringLiteral("Quantity")), 2.0);
            QCOMPARE(row.text(QStringLiteral("DoctorID")), QStringLiteral("D01"));
            QCOMPARE(row.text(QStringLiteral("ChargeStation")), QStringLiteral("OPD"));
            QCOMPARE(row.text(QStringLiteral("UserID")), QStringLiteral("E100"));
            QCOMPARE(row.text(QStringLiteral("RoomID")), QStringLiteral("OPD-1"));
        }
        // The list of charges entered shows the line, whichever table holds it.
        const auto list = opd::db::station::Opd_List_AllCharges(
            c(), QStringLiteral("00000001"), QStringLiteral("260001B"), QStringLiteral("OPD"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.values(0).at(1).toString(), dept);
        QCOMPARE(list.values(0).at(5).toDouble(), 250.50);
        QCOMPARE(list.values(0).at(6).toString(), number);
        QCOMPARE(list.values(0).at(9).toString(), location);
        QCOMPARE(list.values(0).at(10).toString(),
                 location.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // The barcode joins the section's prefix, the slip and the specimen; an examination that keeps no
    // specimen gets a barcode without one.
    void laboratoryBarcodeJoinsSectionPrefixSlipAndSpecimen_data() {
        // The leading "H" comes from section HE's prefix, then the slip C1V, then the specimen
        // when there is one: "HC1VBL", or "HC1V" without one.
        QTest::addColumn<QString>("specimen");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("blood") << "BL" << "HC1VBL";
        QTest::newRow("no specimen kept") << QString() << "HC1V";
    }
    void laboratoryBarcodeJoinsSectionPrefixSlipAndSpecimen() {
        QFETCH(QString, specimen);
        QFETCH(QString, barcode);
        settings.IsAllowOPDShowLabSpecimen = true;
        ChargeLine l = line(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("300"));
        l[CardOrSectionColumn] = QStringLiteral("HE");
        l[SpecimenColumn] = specimen;
        ChargePosting(c(), settings).SaveCharges(slip({l}));
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT Barcode FROM laboratory.tbLabBarcodeMaster WHERE ItemID = 'CBC'"))
                     .toString(),
                 barcode);
        // The same barcode is also written once to the barcode table itself.
        QCOMPARE(count(c(), QStringLiteral("laboratory.tbLabBarcode"), QStringLiteral("Barcode = ?"), {barcode}),
                 1);
    }

    // Three units of M1 are charged from location L1; stock falls by exactly those 3.
    void medicineLowersStockAndIsDatedByTheServer() {
        ChargePosting(c(), settings)
            .SaveCharges(slip({line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("15"),
                                    QStringLiteral("L1"), QStringLiteral("3"))}));
        // The fixture's stock of M1 less the 3 units charged.
        QCOMPARE(c().scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'"))
                     .toDouble(),
                 99997.0);
        const QDateTime written = opd::db::ResultSet::toDateTime(
            c().scalar(QStringLiteral("SELECT TransDate FROM inventory.tbInvStockCard")));
        QVERIFY(written.isValid());
        // The stock card's date must lie within ten minutes of the database server's clock, so it
        // is taken from the server rather than the desk.
        QVERIFY(qAbs(written.secsTo(c().serverNow())) < 600);
    }

    void discountPostsGrossLinesAndOneCredit() {
        settings.IsAllowOPDShowDiscount = true;
        // A service at 100 and 20 units of medicine whose amount totals 100, under a 20 %
        // discount.
        PostingInput in = slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
                                line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("100"),
                                     QStringLiteral("L1"), QStringLiteral("20"))});
        in.discount = SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"), opd::app::Percent::whole(20), {}};
        const QString number = ChargePosting(c(), settings).SaveCharges(in);
        // The debit line stays at the gross 100; the discount is not taken off it.
        QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM billing.tbBillOPDailyOut WHERE DRCR = 'D'"))
                     .toDouble(),
                 100.0);
        // The stock card keeps the gross 100 as well, and records the 20 % rate beside it.
        QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM inventory.tbInvStockCard")).toDouble(), 100.0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT DiscountRate FROM inventory.tbInvStockCard")).toDouble(),
                 20.0);
        // One credit line for the whole slip: 20 % of 100 + 100 = 40, under the discount's code
        // and name.
        const auto credit = c().query(
            QStringLiteral("SELECT * FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND RefNum = ?"),
            {number});
        QCOMPARE(credit.size(), 1);
        QCOMPARE(credit.first().number(QStringLiteral("Amount")), 40.0);
        QCOMPARE(credit.first().text(QStringLiteral("RevenueID")), QStringLiteral("SC"));
        QCOMPARE(credit.first().text(QStringLiteral("Description")), QStringLiteral("SENIOR CITIZEN"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT SUM(DiscountAmount) FROM patient_data.tbSeniorDiscountDetails"))
                .toDouble(),
            40.0);
    }

    // A package component not charged on the slip is kept in the unused-items table under the slip
    // number. The charged line still carries its package ID.
    void packageItemsNotChargedAreKept() {
        ChargeLine l = line(QStringLiteral("OR"), QStringLiteral("PK1"), QStringLiteral("1000"));
        l[PackageIdColumn] = QStringLiteral("PK1");
        PostingInput in = slip({l});
        // 2 units of M2 worth 24 from location L1, belonging to package PK1.
        in.packageItems = {PackageComponent{QStringLiteral("PH"), QStringLiteral("MD"), QStringLiteral("M2"),
                                            opd::app::Quantity::units(2), opd::app::Money::pesos(24),
                                            QStringLiteral("L1"), QStringLiteral("PK1")}};
        const QString number = ChargePosting(c(), settings).SaveCharges(in);
        const auto rows = c().query(
            QStringLiteral("SELECT * FROM station.tbPackageItemsUnused WHERE RefNum = ?"), {number});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().text(QStringLiteral("PackageID")), QStringLiteral("PK1"));
        QCOMPARE(rows.first().text(QStringLiteral("ItemID")), QStringLiteral("M2"));
        QCOMPARE(rows.first().number(QStringLiteral("Amount")), 24.0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT PackageID FROM billing.tbBillOPDailyOut")).toString(),
                 QStringLiteral("PK1"));
    }

    void approvalNumberIsStoredAsTyped() {
        PostingInput in = slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))});
        // Quotes, a semicolon and comment dashes must come back exactly as typed.
        in.approvalNumber = QStringLiteral("AB'12\"; DROP TABLE x --");
        ChargePosting(c(), settings).SaveCharges(in);
        QCOMPARE(ChargePosting(c(), settings).currentApprovalNumber(QStringLiteral("260001B")),
                 QStringLiteral("AB'12\"; DROP TABLE x --"));
    }

    // Each row gives the slip's lines, whether price validation is on, and the exact message
    // expected both from refusal() and from the PostingRefused a save throws.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QList<ChargeLine>>("lines");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QString>("message");
        const ChargeLine good = line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"));
        ChargeLine zero = line(QStringLiteral("OR"), QStringLiteral("S2"), QStringLiteral("0"));
        ChargeLine blankAmount = line(QStringLiteral("OR"), QStringLiteral("S3"), QStringLiteral("100"));
        blankAmount[AmountColumn].clear();
        ChargeLine offList =
            line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("7"), QStringLiteral("L1"));
        // A slip with no line is refused as blank.
        QTest::newRow("no line") << QList<ChargeLine>{} << false << ChargePosting::blankSlip;
        // The zero amount is on the first of three lines, so the refusal must come before any good
        // line is written.
        QTest::newRow("zero amount on line 1 of 3")
            << QList<ChargeLine>{zero, good, good} << false << ChargePosting::zeroAmount;
        // A line with its amount cleared is refused like a zero amount.
        QTest::newRow("a half-keyed line without amount")
            << QList<ChargeLine>{good, blankAmount} << false << ChargePosting::zeroAmount;
        // With validation on, a medicine priced 7 that is not on the price lists is refused as
        // invalid.
        QTest::newRow("a price not on the lists")
            << QList<ChargeLine>{offList} << true << ChargePosting::invalidItems;
        // What the screen refuses, the posting refuses too, whoever calls it.
        QTest::newRow("a negative amount")
            << QList<ChargeLine>{good, line(QStringLiteral("OR"), QStringLiteral("S4"), QStringLiteral("-500"))}
            << false << ChargePosting::zeroAmount;
        // The posting refuses with the same message the entry screen gives for a quantity not
        // above zero.
        QTest::newRow("quantity 0") << QList<ChargeLine>{line(QStringLiteral("OR"), QStringLiteral("S4"),
                                                              QStringLiteral("100"), {}, QStringLiteral("0"))}
                                    << false << ChargeEntry::quantityNotPositive;
        QTest::newRow("quantity -1 of a stocked item")
            << QList<ChargeLine>{line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("5"),
                                      QStringLiteral("L1"), QStringLiteral("-1"))}
            << false << ChargeEntry::quantityNotPositive;
        ChargeLine nan = good;
        nan[AmountColumn] = QStringLiteral("NaN");
        QTest::newRow("an amount that is no number")
            << QList<ChargeLine>{nan} << false
            << QStringLiteral("The amount of ITEM S1 must be a number such as 1,250.50; \"NaN\" is not.");
        // One past the column's range, refused with the limit spelled out.
        ChargeLine huge = good;
        huge[AmountColumn] = QStringLiteral("99999999999999999.99");
        QTest::newRow("an amount beyond the column")
            << QList<ChargeLine>{huge} << false
            << QStringLiteral("The amount of ITEM S1 may not be more than 999,999,999,999.99; "
                              "\"99999999999999999.99\" is too large.");
    }
    // refusal() gives the message without writing anything. SaveCharges then throws the same text,
    // leaves every table empty and takes no slip number.
    void refusalsWriteNothing() {
        QFETCH(QList<ChargeLine>, lines);
        QFETCH(bool, validate);
        QFETCH(QString, message);
        settings.isAllowValidationOnChargingEntries = validate;
        ChargePosting posting(c(), settings);
        QCOMPARE(posting.refusal(slip(lines).lines, {}), message);
        try {
            posting.SaveCharges(slip(lines));
            QFAIL("the slip was posted");
        } catch (const PostingRefused& e) {
            QCOMPARE(e.text, message);
        }
        QCOMPARE(rowsWritten(c()), 0);
        QCOMPARE(slipCounter(c()), 0);
        // The next save that passes gets the first number: a refusal took none.
        settings.isAllowValidationOnChargingEntries = false;
        QCOMPARE(posting.SaveCharges(
                     slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))})),
                 QStringLiteral("C1V"));
    }

    // With the validation switch on, a line passes when its price is the price the pricing service gives
    // the visit now: a service at its class rate, a medicine at its selling price, a package item at its
    // unit price; a tampered price does not.
    void listedPricesPass() {
        settings.isAllowValidationOnChargingEntries = true;
        // Service S1 is 100 at rate A and 90 at rate H.
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                                   "OtherSectionID, RateA, RateH) VALUES ('S1', 'CONSULTATION', 'OR', 100, 90)"));
        c().execute(QStringLiteral("UPDATE inventory.tbInvMaster SET SellingPriceOut = 5 WHERE ItemID = 'M1'"));
        ChargeLine pkg = line(QStringLiteral("OR"), QStringLiteral("S9"), QStringLiteral("50"));
        pkg[PackageIdColumn] = QStringLiteral("PK1");
        c().execute(
            QStringLiteral("INSERT INTO build_file.tbCoAdmPackage (PackageID, PackageName, RevenueID) VALUES "
                           "('PK1', 'CHECK-UP', 'OR')"));
        // The package item's 100 for 2 units is a unit price of 50, which is what the S9 line was
        // keyed at.
        c().execute(
            QStringLiteral("INSERT INTO build_file.tbCoPackageItems (PackageID, RevenueID, ItemID, Quantity, "
                           "Amount) VALUES ('PK1', 'OR', 'S9', 2, 100)"));
        const QList<ChargeLine> lines{
            line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
            line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("5"), QStringLiteral("L1")), pkg};
        const ChargePosting posting(c(), settings);
        // With the default visit pricing all three lines match their listed prices, so nothing is
        // refused.
        QCOMPARE(posting.refusal(slip(lines).lines, {}), QString());
        // Rate class H prices the service at 90: the 100 the cash desk keyed is refused for an HMO visit.
        opd::charges::VisitPricing hmo;
        hmo.rateClass = QStringLiteral("H");
        QCOMPARE(posting.refusal(slip(lines).lines, hmo), ChargePosting::invalidItems);
        // A service at 99 instead of 100 and a medicine at 4 instead of 5 are each refused on
        // their own.
        for (const auto& [dept, item, amount] : {std::tuple{"OR", "S1", "99"}, std::tuple{"PH", "M1", "4"}}) {
            ChargeLine tampered = line(QString::fromLatin1(dept), QString::fromLatin1(item), QString::fromLatin1(amount),
                                       QString::fromLatin1(dept) == QLatin1String("PH") ? QStringLiteral("L1") : QString());
            QCOMPARE(posting.refusal(slip({tampered}).lines, {}), ChargePosting::invalidItems);
        }
    }

    // A discount outside 0 .. 100 % is refused by the posting itself, whoever calls it.
    void discountOutsideItsRangeWritesNothing() {
        PostingInput in = slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("1000"))});
        // A 120 % discount is refused before anything is written and before a slip number is
        // taken.
        in.discount = SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"), opd::app::Percent::whole(120), {}};
        QVERIFY_THROWS_EXCEPTION(PostingRefused, ChargePosting(c(), settings).SaveCharges(in));
        QCOMPARE(rowsWritten(c()), 0);
        QCOMPARE(slipCounter(c()), 0);
    }

    void failingPriceCheckBlocksTheSave() {
        settings.isAllowValidationOnChargingEntries = true;
        // Dropping a table the price check reads makes the check end in a database error. The save
        // must stop there instead of posting unchecked prices.
        c().execute(QStringLiteral("DROP TABLE billing.tbBillExamListing"));
        ChargePosting posting(c(), settings);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 posting.SaveCharges(slip({line(QStringLiteral("OR"), QStringLiteral("S1"),
                                                                QStringLiteral("100"))})));
        QCOMPARE(rowsWritten(c()), 0);
        QCOMPARE(slipCounter(c()), 0);
    }

    // The save runs as one unit: a failure on the fourth line takes back the first three. A later
    // retry posts each line exactly once under the first slip number.
    void failureHalfWayWritesNothingAndRetryPostsOnce() {
        const QList<ChargeLine> lines{
            line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
            line(QStringLiteral("HS"), QStringLiteral("ECG"), QStringLiteral("200")),
            line(QStringLiteral("EY"), QStringLiteral("EGD"), QStringLiteral("300")),
            line(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("400"))};
        PostingInput in = slip(lines);
        in.card.cardNumber = QStringLiteral("CARD1");
        // The laboratory's table is away: the fourth line fails after three were written.
        c().execute(QStringLiteral("ALTER TABLE laboratory.tbLabMaster RENAME TO tbLabMasterAway"));
        ChargePosting posting(c(), settings);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, posting.SaveCharges(in));
        // The renamed table is skipped because it cannot be counted under its usual name; every
        // other table must be empty.
        QCOMPARE(rowsWritten(c(), QStringLiteral("laboratory.tbLabMaster")), 0);
        QCOMPARE(slipCounter(c()), 0);
        // The endoscopy request counter is rolled back too, so the retry does not skip a request
        // number.
        QCOMPARE(c().scalar(QStringLiteral("SELECT RequestNum FROM clinical_area.tbEndoSlip")).toInt(), 0);
        // No transaction is left open on the connection after the failure.
        QCOMPARE(c().transactionDepth(), 0);

        c().execute(QStringLiteral("ALTER TABLE laboratory.tbLabMasterAway RENAME TO tbLabMaster"));
        // Back to C1V: the failed attempt kept no slip number.
        QCOMPARE(posting.SaveCharges(in), QStringLiteral("C1V"));
        // One billing line for each of the four lines, with nothing doubled from the failed
        // attempt.
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut")), 4);
        QCOMPARE(count(c(), QStringLiteral("cardio.tbHrtRequest")), 1);
        QCOMPARE(count(c(), QStringLiteral("clinical_area.tbEndoRequest")), 1);
        QCOMPARE(count(c(), QStringLiteral("laboratory.tbLabMaster")), 1);
        QCOMPARE(slipCounter(c()), 1);
    }

    // Two units of M2 are asked for with only 1 on hand. The whole slip, service line included, is
    // refused and stock stays at 1.
    void stockThatRanOutRefusesTheWholeSlip() {
        const QList<ChargeLine> lines{line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
                                      line(QStringLiteral("PH"), QStringLiteral("M2"), QStringLiteral("24"),
                                           QStringLiteral("L1"), QStringLiteral("2"))};
        ChargePosting posting(c(), settings);
        QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.SaveCharges(slip(lines)));
        QCOMPARE(rowsWritten(c()), 0);
        QCOMPARE(slipCounter(c()), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M2'"))
                     .toDouble(),
                 1.0);

        // With stock allowed below zero the same slip posts, and M2 falls to 1 - 2 = -1.
        settings.AllowZeroOnHand = true; // the site lets stock go below zero
        posting.SaveCharges(slip(lines));
        QCOMPARE(c().scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M2'"))
                     .toDouble(),
                 -1.0);
    }

    // Consecutive saves number 1 and then 2 either way; the tax-registered row uses the OPD prefix
    // and no suffix.
    void slipNumbersEitherWay_data() {
        QTest::addColumn<bool>("taxRegistered");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("ordinary") << false << "C1V"
                                  << "C2V";
        QTest::newRow("tax-registered") << true << "OPD1"
                                        << "OPD2";
    }
    void slipNumbersEitherWay() {
        QFETCH(bool, taxRegistered);
        QFETCH(QString, first);
        QFETCH(QString, second);
        settings.isAllowBIRChargeslipSetting = taxRegistered;
        ChargePosting posting(c(), settings);
        const auto lines =
            QList<ChargeLine>{line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))};
        QCOMPARE(posting.SaveCharges(slip(lines)), first);
        QCOMPARE(posting.SaveCharges(slip(lines)), second);
    }

    // Two threads, each with its own connection to the same database, post 15 slips apiece at the
    // same time. All 30 slip numbers and all 30 endoscopy request numbers must be distinct.
    void twoDesksNeverShareASlipNumber() {
        constexpr int perDesk = 15;
        // Each thread appends only to its own list, so the lists are never shared between threads.
        QStringList numbers[2];
        std::atomic<int> failures{0};
        auto desk = [&](int which) {
            try {
                auto own = Connection::open(db->url());
                ChargePosting posting(*own, settings);
                for (int i = 0; i < perDesk; ++i)
                    numbers[which] << posting.SaveCharges(
                        slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
                              line(QStringLiteral("EY"), QStringLiteral("EGD"), QStringLiteral("300"))}));
            } catch (...) {
                ++failures;
            }
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QSet<QString> distinct(numbers[0].begin(), numbers[0].end());
        distinct.unite(QSet<QString>(numbers[1].begin(), numbers[1].end()));
        QCOMPARE(distinct.size(), 2 * perDesk);
        // 2 billing lines per slip x 2 desks x 15 slips = 60.
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut")), 2 * 2 * perDesk);
        QCOMPARE(count(c(), QStringLiteral("clinical_area.tbEndoRequest")), 2 * perDesk);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(DISTINCT RequestNum) FROM clinical_area.tbEndoRequest"))
                .toInt(),
            2 * perDesk);
    }

    // Points are the whole multiples of the points value in amount plus carry, and the rest is
    // carried. 149.60 at 50 earns 2 with 49.60 left. 30 + 20 earns 1 with 0 left. A points value
    // of 0 earns nothing and carries the whole amount.
    void cardPointsCarryTheRemainder_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("carry");
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<double>("left");
        QTest::newRow("149.60 at 50") << 149.60 << 0.0 << 50.0 << qint64(2) << 49.60;
        QTest::newRow("carry completes a point") << 30.0 << 20.0 << 50.0 << qint64(1) << 0.0;
        QTest::newRow("below one point") << 30.0 << 0.0 << 50.0 << qint64(0) << 30.0;
        QTest::newRow("no points value") << 500.0 << 0.0 << 0.0 << qint64(0) << 500.0;
    }
    void cardPointsCarryTheRemainder() {
        QFETCH(double, amount);
        QFETCH(double, carry);
        QFETCH(double, value);
        QFETCH(qint64, points);
        QFETCH(double, left);
        const auto p = ChargePosting::earn(opd::test::moneyOf(amount), opd::test::moneyOf(carry),
                                           opd::test::moneyOf(value));
        QCOMPARE(p.points, points);
        QCOMPARE(p.carry, opd::test::moneyOf(left));
    }

    // The card holds 3 points and 10 odd points at 50 a point. Two of the three lines are marked
    // for the card, and each earns on its own, in slip order.
    void cardTransactionsFromTheCardsOwnOddPoints() {
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardSettings (SettingID, PointsValue) VALUES (1, 50)"));
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardHeader (CardNumber, HospNum, Points, OddPoints) VALUES "
                           "('CARD1', '00000001', 3, 10)"));
        ChargeLine a = line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("40"));
        ChargeLine b = line(QStringLiteral("OR"), QStringLiteral("S2"), QStringLiteral("149.60"));
        ChargeLine none = line(QStringLiteral("OR"), QStringLiteral("S3"), QStringLiteral("500"));
        a[CardOrSectionColumn] = b[CardOrSectionColumn] = QStringLiteral("1");
        PostingInput in = slip({a, none, b});
        // The card answer carries no odd-points value of its own, so the card's stored 10 is what
        // the first line builds on.
        in.card =
            CardAnswer{QStringLiteral("CARD1"), {}}; // the dialog's value is stale; the card's own counts
        ChargePosting(c(), settings).SaveCharges(in);
        const auto rows =
            c().query(QStringLiteral("SELECT Points, OddPoints FROM billing.tbCardTransaction ORDER BY "
                                     "TransID"));
        QCOMPARE(rows.size(), 2);
        // 40 + the card's 10 = 50 makes exactly 1 point with nothing left.
        QCOMPARE(rows.row(0).integer(QStringLiteral("Points")), 1); // 40 + 10
        QCOMPARE(rows.row(0).number(QStringLiteral("OddPoints")), 0.0);
        // 149.60 + 0 left from the first line makes 2 points and leaves 49.60.
        QCOMPARE(rows.row(1).integer(QStringLiteral("Points")), 2); // 149.60
        QCOMPARE(rows.row(1).number(QStringLiteral("OddPoints")), 49.6);
        const auto header = c().query(QStringLiteral("SELECT Points, OddPoints FROM billing.tbCardHeader"));
        // 3 + 1 + 2 = 6 points, and the header keeps the last remainder, 49.60.
        QCOMPARE(header.first().number(QStringLiteral("Points")), 6.0);
        QCOMPARE(header.first().number(QStringLiteral("OddPoints")), 49.6);
    }

    // With a points value of 0, the card and its marked line write no card row, yet the slip still
    // posts with its one billing line.
    void cardWithoutPointsValuePostsWithoutCardRows() {
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardSettings (SettingID, PointsValue) VALUES (1, 0)"));
        ChargeLine a = line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("40"));
        a[CardOrSectionColumn] = QStringLiteral("1");
        PostingInput in = slip({a});
        in.card = CardAnswer{QStringLiteral("CARD1"), opd::app::Money::pesos(5)};
        QCOMPARE(ChargePosting(c(), settings).SaveCharges(in), QStringLiteral("C1V"));
        QCOMPARE(count(c(), QStringLiteral("billing.tbCardTransaction")), 0);
        QCOMPARE(count(c(), QStringLiteral("billing.tbBillOPDailyOut")), 1);
    }

    // D01 is on file and "0" means no doctor asked. An unknown, blank or quoted code is not known.
    // For client TASKEN any code passes, and the test expects the same for " tasken ", so the
    // client name is matched without case or surrounding spaces.
    void requestingDoctor_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("on file") << ""
                                 << "D01" << true;
        QTest::newRow("none asked") << ""
                                    << "0" << true;
        QTest::newRow("unknown") << ""
                                 << "D99" << false;
        QTest::newRow("blank") << ""
                               << "" << false;
        QTest::newRow("quote") << ""
                               << "D0'1" << false;
        QTest::newRow("unknown where not checked") << "TASKEN"
                                                   << "D99" << true;
        QTest::newRow("unknown where not checked, as stored") << " tasken "
                                                              << "D99" << true;
    }
    void requestingDoctor() {
        QFETCH(QString, client);
        QFETCH(QString, code);
        QFETCH(bool, known);
        settings.ClientName = client;
        QCOMPARE(ChargePosting(c(), settings).requestingDoctorKnown(code), known);
    }
};

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChargePosting)
#include "tst_chargeposting.moc"
