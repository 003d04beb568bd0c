/*
 * Tests the drug lookup and the drug list dialog against a fresh test database for each test. The
 * database holds two locations, six items and their stock. `searchDrug` and
 * `drugTellsItsGenericAndPrices` drive `clsDrug` directly. `showList` swaps the dialog for a
 * recording picker, so it can check when a list would open and what it would be asked. The
 * key-driven tests open the real `frmListDrugs` through `showWith`, which queues the clerk's
 * keystrokes to run once the modal dialog is up.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "components/drugs/clsDrug.h"
#include "components/drugs/frmListDrugs.h"
#include "db/DbError.h"
#include "db/procs/Inventory.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using opd::components::clsDrug;
using opd::components::clsListDrugs;
using opd::components::clsListGeneric;
using opd::components::DrugListRequest;
using opd::components::frmListDrugs;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Each test slot gets fresh `db`, `messages` and `opened` from `init`, so no state carries over
// between tests.
class TestDrugs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Scripted message boxes; `cleanup` fails any test that left one shown, so each test must show
    // none.
    ScriptedMessages messages;
    // Requests seen by the recording picker in `showList`, in the order it was called.
    QList<DrugListRequest> opened;
    // Set by the queued lambda in `showWith` only when a `frmListDrugs` was really the active
    // modal widget; it shows a list actually opened.
    bool listOpened = false;

    opd::db::Connection& c() { return db->connection(); }
    // Adds one master item; every item gets the same classification and unit, and status defaults
    // to "A". The seeded "100004" is made "I", which `searchDrug` expects not to be found.
    void item(const char* id, const char* name, const char* generic, const char* kind, double in, double out,
              const char* status = "A") {
        c().insertRow(QStringLiteral("inventory.tbInvMaster"),
                      {{QStringLiteral("ItemID"), QLatin1String(id)},
                       {QStringLiteral("ItemName"), QLatin1String(name)},
                       {QStringLiteral("GenericName"), QLatin1String(generic)},
                       {QStringLiteral("ClassificationName"), QStringLiteral("ANALGESIC")},
                       {QStringLiteral("Unit"), QStringLiteral("TAB")},
                       {QStringLiteral("DrugsORCSR"), QLatin1String(kind)},
                       {QStringLiteral("SellingPriceIn"), in},
                       {QStringLiteral("SellingPriceOut"), out},
                       {QStringLiteral("Status"), QLatin1String(status)}});
    }
    // One stock row per item and location; an item with no row at a location is not kept there.
    void stock(const char* id, const char* location, double onHand) {
        c().insertRow(QStringLiteral("inventory.tbinvent"),
                      {{QStringLiteral("ItemID"), QLatin1String(id)},
                       {QStringLiteral("LocationID"), QLatin1String(location)},
                       {QStringLiteral("OnHand"), onHand}});
    }
    static QLineEdit* box(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    static QTableWidget* grid(QWidget& w) { return w.findChild<QTableWidget*>(QStringLiteral("grdList")); }
    // Column 0 of every grid row, top to bottom, used to compare the listed order.
    static QStringList codes(QWidget& w) {
        QStringList texts;
        for (int r = 0; r < grid(w)->rowCount(); ++r)
            texts << grid(w)->item(r, 0)->text();
        return texts;
    }
    // Shows a list with the real dialog; `keys` is what the clerk does once it is open.
    QString showWith(clsListDrugs& list, const QString& text, bool inStockOnly, const QString& location,
                     const std::function<void(frmListDrugs&)>& keys) {
        // Reset so a `true` left by an earlier call cannot pass off a list that never opened.
        listOpened = false;
        // A zero timer runs only once the event loop turns, which here is inside the dialog's
        // modal loop started by `ShowList`. That makes `activeModalWidget` the dialog.
        QTimer::singleShot(0, this, [this, keys] {
            auto* dialog = qobject_cast<frmListDrugs*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            listOpened = true;
            keys(*dialog);
            // If the keys did not close the dialog, it is rejected so the modal loop ends and
            // `ShowList` returns instead of hanging the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        return list.ShowList(text, inStockOnly, location);
    }

  private Q_SLOTS:
    void init() {
        // Each test starts from an empty database, so rows added by a test never leak into the
        // next.
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        opened.clear();
        // Location "20" is the pharmacy and "21" central supply. The bandage "500002" is stocked
        // at both (8 and 2), so tests can tell which location's stock is shown.
        for (const auto& [id, name] : {std::pair{"20", "PHARMACY"}, {"21", "CENTRAL SUPPLY"}})
            c().insertRow(QStringLiteral("inventory.tbInvLocation"),
                          {{QStringLiteral("LocationID"), QLatin1String(id)},
                           {QStringLiteral("Location"), QLatin1String(name)}});
        item("100001", "BIOGESIC 500MG", "PARACETAMOL", "D", 4.5, 5.25);
        item("100002", "CALPOL 250MG/5ML", "PARACETAMOL", "D", 80, 95.5);
        item("100003", "ADVIL 200MG", "IBUPROFEN", "D", 7, 8.75);
        item("100004", "ALAXAN FR", "IBUPROFEN + PARACETAMOL", "D", 9, 10, "I");
        item("500001", "ALCOHOL 70% 500ML", "ETHYL ALCOHOL", "S", 60, 72);
        item("500002", "BANDAGE 'ELASTIC' 4IN", "BANDAGE", "S", 30, 36);
        stock("100001", "20", 120);
        // Zero on hand at the pharmacy: still found by code, but dropped from a list asked for
        // in-stock only.
        stock("100002", "20", 0);
        stock("100003", "20", 15);
        stock("100004", "20", 50);
        stock("500001", "21", 40);
        stock("500002", "21", 8);
        stock("500002", "20", 2);
    }
    void cleanup() {
        // On failure, the texts of the unexpected messages are joined with "|" into the failure
        // message.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        db.reset();
    }

    // A drug is found by its exact code at the location that keeps it, with its prices and stock there.
    void searchDrug_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name"); // empty: not found
        QTest::addColumn<double>("priceOut");
        QTest::addColumn<double>("onHand");
        // An empty name means no find. The expected price and stock are then 0, as the fields are
        // cleared.
        QTest::newRow("a medicine at the pharmacy") << "100001"
                                                    << "20"
                                                    << "BIOGESIC 500MG" << 5.25 << 120.0;
        // Spaces around the code are trimmed before the search; `DrugCode` comes back trimmed.
        QTest::newRow("trimmed") << " 100003 "
                                 << "20"
                                 << "ADVIL 200MG" << 8.75 << 15.0;
        QTest::newRow("out of stock is still found") << "100002"
                                                     << "20"
                                                     << "CALPOL 250MG/5ML" << 95.5 << 0.0;
        // 8 is the stock at "21"; the 2 at "20" must not be the value returned.
        QTest::newRow("stock of the location asked") << "500002"
                                                     << "21"
                                                     << "BANDAGE 'ELASTIC' 4IN" << 36.0 << 8.0;
        // "500001" has stock only at "21", so at "20" it is not found.
        QTest::newRow("a location that does not keep it") << "500001"
                                                          << "20"
                                                          << "" << 0.0 << 0.0;
        QTest::newRow("inactive") << "100004"
                                  << "20"
                                  << "" << 0.0 << 0.0;
        QTest::newRow("unknown") << "999999"
                                 << "20"
                                 << "" << 0.0 << 0.0;
        // The quote and the `%` must match as literal text, so neither finds an item.
        QTest::newRow("a quote") << "100001' OR '1'='1"
                                 << "20"
                                 << "" << 0.0 << 0.0;
        QTest::newRow("a pattern") << "1000%"
                                   << "20"
                                   << "" << 0.0 << 0.0;
        QTest::newRow("longer than the column") << "100001100001100001100001100001"
                                                << "20"
                                                << "" << 0.0 << 0.0;
        QTest::newRow("empty") << ""
                               << "20"
                               << "" << 0.0 << 0.0;
    }
    void searchDrug() {
        QFETCH(QString, code);
        QFETCH(QString, location);
        QFETCH(QString, name);
        QFETCH(double, priceOut);
        QFETCH(double, onHand);
        clsDrug drug;
        QVERIFY(drug.InitConnect(&c()));
        // A successful find comes first, so the rows that fail prove that the drug's fields are
        // cleared and not left from "100003".
        QVERIFY(drug.Drug.SearchDrug(QStringLiteral("100003"), QStringLiteral("20"))); // an earlier find
        QCOMPARE(drug.Drug.SearchDrug(code, location), !name.isEmpty());
        QCOMPARE(drug.Drug.DrugName, name);
        // The code is kept trimmed on success and is an empty string on failure.
        QCOMPARE(drug.Drug.DrugCode, name.isEmpty() ? QString() : code.trimmed());
        // `Status` follows whether the search succeeded.
        QCOMPARE(drug.Drug.Status, !name.isEmpty());
        QCOMPARE(drug.Drug.Invent.SellingPriceOut, priceOut);
        QCOMPARE(drug.Drug.Invent.StockOnHand, onHand);
        if (name.isEmpty())
            QVERIFY(drug.Drug.Generic.GenericName.isEmpty()); // nothing of the earlier find is left
    }

    void drugTellsItsGenericAndPrices() {
        clsDrug drug;
        QVERIFY(drug.InitConnection(&c()));
        QVERIFY(drug.Drug.SearchDrug(QStringLiteral("100002"), QStringLiteral("20")));
        QCOMPARE(drug.Drug.Invent.SellingPriceIn, 80.0);
        QCOMPARE(drug.Drug.Generic.GenericName, QStringLiteral("PARACETAMOL"));
        QCOMPARE(drug.Drug.Generic.ClassificationName, QStringLiteral("ANALGESIC"));
        QCOMPARE(drug.Drug.DrugsORCSR, QStringLiteral("D"));
        clsDrug unconnected;
        // Without a connection, `InitConnect` returns false, and a later search throws `DbError`
        // instead of returning false.
        QVERIFY(!unconnected.InitConnect(nullptr));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 unconnected.Drug.SearchDrug(QStringLiteral("100001"), QStringLiteral("20")));
    }

    // ShowList: a code is taken at once; a name prefix opens the list; nothing opens nothing.
    void showList_data() {
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QString>("kind"); // DrugsORCSR
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inStockOnly");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("listShown");
        // An exact code is returned without any list, so `opened` stays empty.
        QTest::newRow("a code: at once") << false << ""
                                         << "100003" << false << "20" << false;
        QTest::newRow("a name: the list") << false << ""
                                          << "b" << false << "20" << true;
        QTest::newRow("a generic name: the list") << true << ""
                                                  << "PARA" << false << "20" << true;
        // The generic list matches generic names only, and no generic begins with "BIO".
        QTest::newRow("a brand is no generic") << true << ""
                                               << "BIO" << false << "20" << false;
        QTest::newRow("nothing begins so") << false << ""
                                           << "ZZ" << false << "20" << false;
        // Alcohol is stocked only at "21", so asking at "20" lists nothing and opens nothing.
        QTest::newRow("only what the location keeps") << false << ""
                                                      << "ALCO" << false << "20" << false;
        // Calpol has 0 on hand at "20", so with `inStockOnly` it is dropped.
        QTest::newRow("only in stock") << false << ""
                                       << "CALPOL" << true << "20" << false;
        // The `DrugsORCSR` property narrows to supplies ("S"), and the only "BIO" item is a drug
        // ("D").
        QTest::newRow("supplies only") << false << "S"
                                       << "BIO" << false << "20" << false;
        // At "21" the prefix with its quote matches "BANDAGE 'ELASTIC' 4IN", so the quote is
        // literal text.
        QTest::newRow("a quote is text") << false << ""
                                         << "BANDAGE '" << false << "21" << true;
        QTest::newRow("percent is text") << false << ""
                                         << "%" << false << "20" << false;
        QTest::newRow("underscore is text") << false << ""
                                            << "B_" << false << "20" << false;
        // A supply's exact code is not taken when drugs are asked, and it opens no list either.
        QTest::newRow("a code of a supply, drugs asked") << false << "D"
                                                         << "500002" << false << "20" << false;
    }
    void showList() {
        QFETCH(bool, byGeneric);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, inStockOnly);
        QFETCH(QString, location);
        QFETCH(bool, listShown);
        // Stands in for the dialog: it records the request and picks the first row's code, or an
        // empty string when the query has no rows.
        const clsListDrugs::Picker picker = [this](opd::db::Connection& connection,
                                                   const DrugListRequest& r) {
            opened << r;
            const auto rows = clsListDrugs::rows(connection, r, 10);
            return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("DrugCode"));
        };
        std::unique_ptr<clsListDrugs> list =
            byGeneric ? std::make_unique<clsListGeneric>(picker) : std::make_unique<clsListDrugs>(picker);
        QVERIFY(list->InitConnection(&c()));
        // Sets the `DrugsORCSR` kind filter; an empty value means no kind filter.
        list->setProperty("DrugsORCSR", kind);
        const QString picked = list->ShowList(text, inStockOnly, location);
        QCOMPARE(opened.size(), listShown ? 1 : 0);
        const bool exactCode = text == QLatin1String("100003");
        // A pick comes only from an opened list (the picker takes the first row) or from the exact
        // code "100003"; every other row expects an empty result.
        QCOMPARE(picked.isEmpty(), !listShown && !exactCode);
        if (listShown) {
            QCOMPARE(opened.first().byGeneric, byGeneric);
            // The list is asked with the trimmed text and the same location that was passed in.
            QCOMPARE(opened.first().text, text.trimmed());
            QCOMPARE(opened.first().locationId, location);
        }
    }

    // The list by keys: typing narrows, Down goes into it, Enter picks; the stock and price are shown.
    void typeDownEnter() {
        // The real dialog picker, given the scripted messages, so the list appears as the clerk
        // sees it.
        clsListDrugs list(frmListDrugs::picker(messages));
        QVERIFY(list.InitConnection(&c()));
        QStringList first, narrowed;
        QString stockShown, priceShown;
        const QString picked =
            showWith(list, QStringLiteral("b"), false, QStringLiteral("20"), [&](frmListDrugs& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Medicines and Supplies"));
                first = codes(d);
                // Columns 4 and 6 are the stock and the price. Row 0 at "20" is the bandage, so
                // they must read 2 and 36.
                stockShown = grid(d)->item(0, 4)->text();
                priceShown = grid(d)->item(0, 6)->text();
                QTest::keyClicks(box(d), QStringLiteral("i"));
                narrowed = codes(d);
                // Backspace returns to the full "b" list before going down into the grid.
                QTest::keyClick(box(d), Qt::Key_Backspace);
                QTest::keyClick(box(d), Qt::Key_Down);
                QTest::keyClick(grid(d), Qt::Key_Down);
                QTest::keyClick(grid(d), Qt::Key_Return);
            });
        QVERIFY(listOpened);
        // Both items begin with "b" at "20"; "BANDAGE…" sorts before "BIOGESIC…".
        QCOMPARE(first, (QStringList{QStringLiteral("500002"), QStringLiteral("100001")})); // by name
        // Typing "i" makes the filter "bi", which only "BIOGESIC 500MG" matches.
        QCOMPARE(narrowed, QStringList{QStringLiteral("100001")});
        // Formatting comes from the system locale, so the test builds the expected text the same
        // way instead of hard-coding "2.00".
        QCOMPARE(stockShown, QLocale::system().toString(2.0, 'f', 2)); // the bandage's stock at 20, not at 21
        QCOMPARE(priceShown, QLocale::system().toString(36.0, 'f', 2));
        QCOMPARE(picked, QStringLiteral("100001"));
    }

    // A word inside a name is found, the names that begin with it first; sizes follow in the order of
    // their numbers, not of their digits.
    void wordInsideANameAndSizesInNumberOrder() {
        item("500010", "DISPOSABLE SYRINGE 10 ML", "SYRINGE", "S", 8, 10);
        item("500011", "DISPOSABLE SYRINGE 1 ML", "SYRINGE", "S", 5, 6);
        item("500012", "DISPOSABLE SYRINGE 100 ML", "SYRINGE", "S", 20, 24);
        item("500013", "DISPOSABLE SYRINGE 3ML", "SYRINGE", "S", 6, 7);
        item("500014", "SYRINGE PUMP SET", "SYRINGE", "S", 90, 99);
        // Gloves contain no "syri", so they must not be listed.
        item("500015", "DISPOSABLE GLOVES", "GLOVES", "S", 2, 3);
        for (const char* id : {"500010", "500011", "500012", "500013", "500014", "500015"})
            stock(id, "21", 10);
        clsListDrugs list(frmListDrugs::picker(messages));
        QVERIFY(list.InitConnection(&c()));
        QStringList listed;
        const QString picked =
            showWith(list, QStringLiteral("syri"), false, QStringLiteral("21"), [&](frmListDrugs& d) {
                listed = codes(d);
                QTest::keyClick(box(d), Qt::Key_Down); // the second row: the smallest syringe
                QTest::keyClick(grid(d), Qt::Key_Return);
            });
        QVERIFY(listOpened);
        // "SYRINGE PUMP SET" begins with the word and comes first. The disposable syringes follow
        // by number: 1, 3, 10, 100 ML.
        QCOMPARE(listed, (QStringList{"500014", "500011", "500013", "500010", "500012"}));
        QCOMPARE(picked, QStringLiteral("500011"));
        // Case and leading zeros do not change the sort key, so "007" sorts as 7.
        QCOMPARE(opd::db::inventory::naturalKey(QStringLiteral("syringe 007 ml")),
                 opd::db::inventory::naturalKey(QStringLiteral("SYRINGE 7 ML")));
    }

    // The generic list is by generic name; Escape picks nothing.
    void genericListAndEscape() {
        clsListGeneric list(frmListDrugs::picker(messages));
        QVERIFY(list.InitConnection(&c()));
        QStringList listed;
        const QString cancelled =
            showWith(list, QStringLiteral("para"), false, QStringLiteral("20"), [&](frmListDrugs& d) {
                QVERIFY(d.windowTitle().endsWith(QStringLiteral("by Generic Name")));
                listed = codes(d);
                QTest::keyClick(box(d), Qt::Key_Down);
                QTest::keyClick(grid(d), Qt::Key_Escape);
            });
        QVERIFY(listOpened);
        // Generic names beginning with "para" at "20": Biogesic and Calpol. Alaxan is inactive and
        // starts with "IBUPROFEN", so it is absent.
        QCOMPARE(listed, (QStringList{QStringLiteral("100001"), QStringLiteral("100002")}));
        QCOMPARE(cancelled, QString());
        // The same list opened again picks the second row, so a cancel leaves the next `ShowList`
        // working.
        const QString picked =
            showWith(list, QStringLiteral("para"), false, QStringLiteral("20"), [](frmListDrugs& d) {
                QTest::keyClick(box(d), Qt::Key_Down);
                QTest::keyClick(grid(d), Qt::Key_Down);
                QTest::keyClick(grid(d), Qt::Key_Return);
            });
        QCOMPARE(picked, QStringLiteral("100002"));
    }
};

QTEST_MAIN(TestDrugs)
#include "tst_drugs.moc"
