// Packages copied into an entry grid: the items and their names from the database, what "Accept"
// refuses before anything is handed over (an empty package, an item without a quantity, stock that is
// short), the unit price of an item, items left out; the doctor and service loaded by code; the
// discount rate a clerk may type.
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/Packages.h"
#include "charges/ServiceAndDoctor.h"
#include "app/ui/ColourLegend.h"
#include "charges/ui/frmOPDPackage.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace opd::charges;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Builds a PackageItem of package P1 for the acceptance tables. The revenue is "LB", or "PH" when
// a location is given. The description is "ITEM " plus the code, which is where the "ITEM A" in
// the expected refusals comes from. Quantity and amount are rounded to hundredths and centavos
// with qRound64, so 2 and 300 become 200 and 30000 exactly rather than being truncated from an
// inexact double.
PackageItem item(const QString& code, double quantity, double amount, const QString& location = {}) {
    PackageItem i;
    i.code = code;
    i.revenueId = location.isEmpty() ? QStringLiteral("LB") : QStringLiteral("PH");
    i.description = QStringLiteral("ITEM ") + code;
    i.quantity = opd::app::Quantity::fromHundredths(qRound64(quantity * 100));
    i.amount = opd::app::Money::fromCentavos(qRound64(amount * 100));
    i.locationId = location;
    // Every helper item belongs to P1, so an accepted result is expected to report "P1".
    i.packageId = QStringLiteral("P1");
    return i;
}

// On-hand callback for tests where the stock figure must not matter; it reports 1000 for any
// location and item.
double plenty(const QString&, const QString&) {
    return 1000;
}

} // namespace

// Each test function gets a fresh database, message recorder and settings from init, so nothing
// one test inserts or switches on reaches the next.
class TestPackages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Records the texts the dialog shows instead of opening message boxes; dialogByKeys reads them
    // back to see the refusal.
    ScriptedMessages messages;
    // Reset in init because dialogByKeys turns on item selection and the stock check.
    opd::app::SiteSettings settings;

    // Runs raw SQL on the current database, so it is only usable between init and cleanup.
    void exec(const QString& sql) { db->connection().execute(sql); }

  private Q_SLOTS:
    // Seeds one lab exam, one other-revenue service and one pharmacy item with 3 on hand. Package
    // P1 gets three items; P2 gets none.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        settings = opd::app::SiteSettings();
        exec(QStringLiteral("INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, RateA) "
                            "VALUES ('LB0001', 'CBC', 'H', 500)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                            "OtherSectionID, RateA) VALUES ('OR01', 'SUTURING', 'OR', 800)"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PHARMACY')"));
        exec(QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName) VALUES "
                            "('100', 'PARACETAMOL 500MG TAB')"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('100', 'PHA', 3)"));
        exec(
            QStringLiteral("INSERT INTO build_file.tbCoAdmPackage (PackageID, PackageName, RevenueID, Amount)"
                           " VALUES ('P1', 'PRENATAL', 'PK', 1500), ('P2', 'EMPTY PACKAGE', 'PK', 0)"));
        // P1's suturing line is 2 units for 300, which gives the 150.00 unit price checked below.
        // Its pharmacy line wants 2 of the 3 tablets on hand, so it is short only once
        // dialogByKeys lowers the stock to 1.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoPackageItems (PackageID, RevenueID, ItemID, Quantity, Amount, "
            "LocationID) VALUES ('P1', 'LB', 'LB0001', 1, 400, NULL), ('P1', 'OR', 'OR01', 2, 300, NULL),"
            " ('P1', 'PH', '100', 2, 25, 'PHA')"));
    }
    void cleanup() { db.reset(); }

    void itemsWithTheirNames() {
        // Descriptions come from each department's own catalogue (lab exam, other revenue,
        // inventory master), not from the package row. The test expects the items in the order LB,
        // OR, PH.
        const QList<PackageItem> items = packages::items(db->connection(), QStringLiteral("P1"));
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].description, QStringLiteral("CBC"));
        QCOMPARE(items[0].labSectionId, QStringLiteral("H"));
        QCOMPARE(items[1].description, QStringLiteral("SUTURING"));
        // unitPrice divides the amount by the quantity: 300 / 2 = 150.00.
        QCOMPARE(items[1].unitPrice().plain(), QStringLiteral("150.00"));
        QCOMPARE(items[2].description, QStringLiteral("PARACETAMOL 500MG TAB"));
        QCOMPARE(items[2].locationId, QStringLiteral("PHA"));
        // A package with no item rows gives an empty list, not an error.
        QVERIFY(packages::items(db->connection(), QStringLiteral("P2")).isEmpty());
        QCOMPARE(packages::onHand(db->connection(), QStringLiteral("PHA"), QStringLiteral("100")), 3.0);
        // An item with no stock row at that location counts as 0 on hand.
        QCOMPARE(packages::onHand(db->connection(), QStringLiteral("PHA"), QStringLiteral("999")), 0.0);
    }

    // refusal is the expected message, empty when the package is accepted; taken is how many items
    // are handed over.
    void acceptance_data() {
        QTest::addColumn<QList<PackageItem>>("items");
        QTest::addColumn<bool>("checkStock");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("taken");
        // Two unselected items. "none taken" pairs them so nothing is chosen; "one left out" pairs
        // one with a selected item.
        PackageItem left = item(QStringLiteral("B"), 1, 100);
        left.selected = false;
        PackageItem none1 = item(QStringLiteral("A"), 1, 100);
        none1.selected = false;
        QTest::newRow("no items") << QList<PackageItem>{} << false << PackageChoice::noItems << 0;
        QTest::newRow("none taken") << QList<PackageItem>{none1, left} << false << PackageChoice::noneSelected
                                    << 0;
        // A zero quantity is refused even with the stock check off, so this check does not depend
        // on stock.
        QTest::newRow("quantity 0") << QList<PackageItem>{item(QStringLiteral("A"), 0, 100)} << false
                                    << "ITEM A has no quantity in this package, so it cannot be charged. "
                                       "Correct the package's items first."
                                    << 0;
        // Five tablets wanted against the 3 seeded at PHA refuses the whole package. Nothing is
        // taken, even though item A alone would pass.
        QTest::newRow("stock short")
            << QList<PackageItem>{item(QStringLiteral("A"), 1, 100),
                                  item(QStringLiteral("100"), 5, 25, "PHA")}
            << true << "ITEM 100 has 3 stock/s left. The system can't process the specified item." << 0;
        // The same shortage passes when checkStock is false, so the on-hand callback decides
        // nothing then.
        QTest::newRow("stock not checked")
            << QList<PackageItem>{item(QStringLiteral("100"), 5, 25, "PHA")} << false << QString() << 1;
        QTest::newRow("one left out")
            << QList<PackageItem>{item(QStringLiteral("A"), 1, 100), left} << true << QString() << 1;
    }
    void acceptance() {
        QFETCH(QList<PackageItem>, items);
        QFETCH(bool, checkStock);
        QFETCH(QString, refusal);
        QFETCH(int, taken);
        // The callback captures this, so it queries whichever database init created for the
        // current row.
        const PackageAcceptance result =
            PackageChoice::accept(items, checkStock, [this](const QString& l, const QString& i) {
                return packages::onHand(db->connection(), l, i);
            });
        QCOMPARE(result.refusal, refusal);
        QCOMPARE(result.taken.size(), taken);
        // A refused result carries neither a package id nor left-out items, so a caller cannot act
        // on half of a refusal.
        if (!result.accepted()) {
            QVERIFY(result.packageId.isEmpty());
            QVERIFY(result.notTaken.isEmpty());
        } else {
            QCOMPARE(result.packageId, QStringLiteral("P1"));
            // On acceptance each input item lands in exactly one of taken or notTaken.
            QCOMPARE(result.taken.size() + result.notTaken.size(), items.size());
        }
    }

    // Quantity 2 for 300: a charge line at 150 a unit whose amount the time rules leave alone; the item
    // left out keeps its unit price too.
    void copiedAsLines() {
        const PackageAcceptance result =
            PackageChoice::accept({item(QStringLiteral("A"), 2, 300)}, false, &plenty);
        // chargeLine turns one taken item into a row of the entry grid, indexed by the column
        // constants.
        const ChargeLine line = PackageChoice::chargeLine(result.taken.first());
        // The quantity is written without decimals, while the money columns keep two.
        QCOMPARE(line[QuantityColumn], QStringLiteral("2"));
        QCOMPARE(line[UnitPriceColumn], QStringLiteral("150.00"));
        QCOMPARE(line[AmountColumn], QStringLiteral("300.00"));
        QCOMPARE(line[PackageIdColumn], QStringLiteral("P1"));
        QCOMPARE(line[TypedAmountColumn], QStringLiteral("Y"));
        // The left-out record's amount is the unit price, 150, not the package line's 300.
        QCOMPARE(PackageChoice::unusedComponent(result.taken.first()).amount, opd::app::Money::pesos(150));
    }

    // The dialog by keys: an empty package cannot be accepted; with item choice on, Space leaves an item
    // out; short stock is refused with the dialog still open and nothing accepted.
    void dialogByKeys() {
        // Item selection lets Space leave an item out. With AllowZeroOnHand on, Accept checks
        // stock, as the refusal further down shows.
        settings.isAllowSelectionOnItemPackage = true;
        settings.AllowZeroOnHand = true;
        // The dialog takes the connection, the settings and the message recorder by which the test
        // observes it.
        frmOPDPackage dialog(db->connection(), settings, messages, QStringLiteral("Assessment"), {});
        dialog.show();
        // Widgets are found by object name; if the form renames one, these lookups return null and
        // the test crashes rather than fails.
        auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("mshflexPackage"));
        auto* itemsGrid = dialog.findChild<QTableWidget*>(QStringLiteral("mshflexPackageItems"));
        auto* accept = dialog.findChild<QPushButton*>(QStringLiteral("cmdAccept"));
        QCOMPARE(list->rowCount(), 2);
        // Row 1 is the empty package: Return loads no items and Accept stays disabled.
        list->setCurrentCell(1, 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(itemsGrid->rowCount(), 0);
        QVERIFY(!accept->isEnabled());

        list->setFocus();
        // Row 0 is P1; Return loads its three items and enables Accept.
        list->setCurrentCell(0, 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(itemsGrid->rowCount(), 3);
        QVERIFY(accept->isEnabled());
        // Two tablets wanted, one in stock: refused, the dialog stays open and hands nothing over.
        exec(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = 1 WHERE ItemID = '100'"));
        // The stock was lowered after the items were loaded, so the refusal shows that stock is
        // read when Accept is clicked, not when the package is opened.
        accept->click();
        // Exactly one message, and Accepted stays empty while the dialog remains visible.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().first().contains(QStringLiteral("has 1 stock/s left")));
        QVERIFY(dialog.Accepted.taken.isEmpty());
        QVERIFY(dialog.isVisible());

        // Row 2 is the pharmacy item, the only short one; Space marks it as left out.
        itemsGrid->setCurrentCell(2, 1);
        QTest::keyClick(itemsGrid, Qt::Key_Space);
        // The item left out is red, and the legend under the items says what red means.
        QCOMPARE(itemsGrid->item(2, 1)->foreground().color(), QColor(Qt::red));
        // The legend is found by type, since it has no object name here.
        auto* legend = dialog.findChild<opd::app::ui::ColourLegend*>();
        QVERIFY(legend && legend->isVisible());
        QCOMPARE(legend->entries().first().colour, QColor(Qt::red));
        QCOMPARE(legend->entries().first().meaning, QStringLiteral("Item left out of the package"));
        // With the short item left out, the same click now accepts, so only taken items are
        // checked against stock.
        accept->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Accepted.taken.size(), 2);
        QCOMPARE(dialog.Accepted.notTaken.size(), 1);
        QCOMPARE(dialog.Accepted.notTaken.first().code, QStringLiteral("100"));
    }

    // Names are joined with ", ", and a NULL middle name is dropped without a trailing comma.
    void doctorCompleteName() {
        exec(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) "
                            "VALUES ('D1', 'CRUZ', 'JUAN', 'P'), ('D2', 'REYES', 'ANA', NULL)"));
        clsDoctor doctor(db->connection());
        doctor.setCode(QStringLiteral("D1"));
        QCOMPARE(doctor.CompleteName(), QStringLiteral("CRUZ, JUAN, P"));
        doctor.setCode(QStringLiteral("D2"));
        QCOMPARE(doctor.CompleteName(), QStringLiteral("REYES, ANA"));
        // An unknown code clears both the name and Code rather than keeping the code typed.
        doctor.setCode(QStringLiteral("NOBODY"));
        QCOMPARE(doctor.CompleteName(), QString());
        QCOMPARE(doctor.Code(), QString());
    }

    // Accepted: a plain or decimal number up to and including 100, optionally followed by " %".
    // Refused: above 100, letters, trailing letters, a negative number or nothing.
    void discountRates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("20") << "20" << false;
        QTest::newRow("12.5 %") << "12.5 %" << false;
        QTest::newRow("100") << "100" << false;
        QTest::newRow("120") << "120" << true;
        QTest::newRow("letters") << "ABC" << true;
        QTest::newRow("number then letters") << "20X" << true;
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("blank") << "" << true;
    }
    void discountRates() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // A non-empty refusal text is what counts as refused.
        QCOMPARE(!discountRateRefusal(typed).isEmpty(), refused);
    }
};

// QTEST_MAIN, unlike the other test files, because this one opens a dialog and needs a widget
// application.
QTEST_MAIN(TestPackages)
#include "tst_packages.moc"
