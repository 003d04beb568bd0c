// Medicines and supplies: found at the department's location, priced, and checked against the stock of
// the very item and location charged.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/StockPricing.h"

#include <QtTest>

using opd::charges::StockPricing;
using opd::test::TestDatabase;

// Fresh database and default settings per test function, set up in init.
class TestStockPricing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    opd::app::SiteSettings settings;

    // Inserts a master row with selling prices 10 in and 12.5 out, plus its stock at PHA. Values
    // are bound through ? placeholders.
    void item(const char* id, const char* name, double onHand) {
        auto& c = db->connection();
        c.execute(QStringLiteral(
                      "INSERT INTO inventory.tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut) "
                      "VALUES (?, ?, 10, 12.5)"),
                  {QString::fromLatin1(id), QString::fromLatin1(name)});
        c.execute(QStringLiteral(
                      "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES (?, 'PHA', ?)"),
                  {QString::fromLatin1(id), onHand});
    }

  private Q_SLOTS:
    // The three items cover plenty (100), little (2) and none (0) on hand at PHA.
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = opd::app::SiteSettings();
        db->connection().execute(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PHARMACY')"));
        item("A100", "PARACETAMOL 500MG TAB", 100);
        item("B002", "AMOXICILLIN 500MG CAP", 2);
        item("Z000", "CEFUROXIME 750MG VIAL", 0);
    }
    void cleanup() { db.reset(); }

    // Each line is checked against its own item's stock, whatever was looked up last.
    void quantityAgainstTheLinesOwnStock() {
        // AllowZeroOnHand is the switch that makes StockPricing refuse.
        settings.AllowZeroOnHand = true;
        StockPricing stock(db->connection(), settings);
        const auto a = stock.find(QStringLiteral("A100"), QStringLiteral("PHA"));
        // b is looked up after a, yet a is still checked against its own 100, so each found record
        // carries its own stock.
        const auto b = stock.find(QStringLiteral("B002"), QStringLiteral("PHA"));
        QVERIFY(a && b);
        // 50 of 100 passes and 50 of 2 is refused; exactly 2 of 2 passes below, so the limit is
        // inclusive.
        QCOMPARE(stock.refusalAtQuantity(*a, opd::app::Quantity::units(50)), QString());
        QCOMPARE(stock.refusalAtQuantity(*b, opd::app::Quantity::units(50)),
                 QStringLiteral(
                     "There is no enough stock left for AMOXICILLIN 500MG CAP. Remaining stock is 2. The "
                     "system can't process the specified item."));
        QCOMPARE(stock.refusalAtQuantity(*b, opd::app::Quantity::units(2)), QString());
        const auto z = stock.find(QStringLiteral("Z000"), QStringLiteral("PHA"));
        // refusalAtPick refuses an item with nothing on hand as soon as it is chosen, before any
        // quantity is typed.
        QCOMPARE(
            stock.refusalAtPick(*z),
            QStringLiteral(
                "CEFUROXIME 750MG VIAL has no stocks left. The system can't process the specified item."));
        QCOMPARE(stock.refusalAtPick(*a), QString());
        // Without the site's check nothing is refused.
        settings.AllowZeroOnHand = false;
        // The setting is changed after stock was built and the same object stops refusing, so it
        // reads the settings at each call.
        QCOMPARE(stock.refusalAtQuantity(*b, opd::app::Quantity::units(50)), QString());
        QCOMPARE(stock.refusalAtPick(*z), QString());
    }

    void findAndPrice() {
        StockPricing stock(db->connection(), settings);
        // CSR has no stock row for A100, so nothing is found.
        QVERIFY(!stock.find(QStringLiteral("A100"), QStringLiteral("CSR"))); // not kept at that location
        // "A1%" is not found, so the code is matched exactly, not as a LIKE pattern.
        QVERIFY(!stock.find(QStringLiteral("A1%"), QStringLiteral("PHA")));
        const auto a = stock.find(QStringLiteral("A100"), QStringLiteral("PHA"));
        QCOMPARE(a->sellingPriceOut.plain(), QStringLiteral("12.50"));
        QCOMPARE(a->sellingPriceIn.plain(), QStringLiteral("10.00"));
    }

    // Department and code are compared trimmed. The same code under another department is not a
    // duplicate, and an empty code never is.
    void duplicates_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same department and item") << "LB"
                                                  << "LB0001" << true;
        QTest::newRow("padded the same") << " LB "
                                         << "LB0001 " << true;
        QTest::newRow("same item, other department") << "XR"
                                                     << "LB0001" << false;
        QTest::newRow("only on the current line") << "US"
                                                  << "US0001" << false;
        QTest::newRow("empty code") << "LB"
                                    << "" << false;
    }
    void duplicates() {
        QFETCH(QString, revenue);
        QFETCH(QString, code);
        QFETCH(bool, duplicate);
        // Index 1 is the line being edited and is skipped, so US/US0001 matches nothing else. The
        // third line has an empty code.
        const QList<QPair<QString, QString>> lines{{QStringLiteral("LB"), QStringLiteral("LB0001")},
                                                   {QStringLiteral("US"), QStringLiteral("US0001")},
                                                   {QStringLiteral("LB"), QString()}};
        QCOMPARE(opd::charges::isDuplicateLine(lines, 1, revenue, code), duplicate);
    }
};

QTEST_GUILESS_MAIN(TestStockPricing)
#include "tst_stockpricing.moc"
