// Requesting medicines and supplies for a visit: the item found by code, by a name picked from the list,
// as a generic or as a free item; refusals of unknown, inactive, out-of-stock and repeated items; dosage
// and quantity with the stock of the line's own item; VA prices; and the save of the complete lines into
// the nursing log book, all or nothing.
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "SupplyFixture.h"
#include "db/DbError.h"

#include <QtTest>

using namespace opd::clinical;
using opd::app::EntryLines;
using opd::db::Connection;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Registers SupplyDesk with Qt's meta-type system, which QTest::addColumn needs before a data
// table can hold desk values in the sameItemTwice, prices, location and save rows.
Q_DECLARE_METATYPE(opd::clinical::SupplyDesk)

class TestSupplyRequest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Rebuilt in init. The tests set only AllowZeroOnHand on it, from the checkStock column; rows
    // with it true refuse items and quantities the stock cannot cover.
    opd::app::SiteSettings settings;
    // Collects every message the request shows. Tests compare texts() to the one expected message,
    // or to an empty list, and count shown to prove no further message appeared.
    ScriptedMessages messages;
    QStringList listAsked; // what the item list was opened on
    QString listAnswer;    // what the item list picks
    // Counts calls to the dosage picker. The dosage test expects 1 for a short text and 0 for a
    // 500-character one, so overlong text is refused before the picker is asked.
    int dosageAsked = 0;

    // Valid only between init and cleanup, because db is created in init and reset in cleanup.
    Connection& c() { return db->connection(); }

    // Builds a request on the fixture's own connection, so the rows it writes are the ones the
    // test then queries. Both pickers report back into the fixture's fields. The desk defaults to
    // the pharmacy.
    std::unique_ptr<SupplyRequest> request(SupplyDesk desk = SupplyDesk::Pharmacy) {
        SupplyPickers pickers;
        // Each opening of the list is recorded as text@location. codeLookup expects the typed name
        // in upper case with @20, so the request uppercases the name and passes the desk's
        // location.
        pickers.drugList = [this](const QString& text, const QString& location) {
            listAsked << text + QLatin1Char('@') + location;
            return listAnswer;
        };
        // Answers from the test database through the fixture helper, so a dosage such as BID
        // resolves to the quantity stored for it there.
        pickers.dosage = [this](const QString& text) {
            ++dosageAsked;
            return opd::test::dosageOf(c(), text);
        };
        // Each call gives a fresh request; no test shares one between two grids.
        return std::make_unique<SupplyRequest>(c(), settings, messages, desk, pickers);
    }

    // Mirrors the grid a desk shows. The generic flag and the unit price are kept in hidden
    // columns, and completeness is decided by SupplyRequest::isComplete for this desk.
    static std::unique_ptr<EntryLines> newLines(SupplyDesk desk) {
        auto lines = std::make_unique<EntryLines>(SupplyRequest::headers());
        lines->setHiddenColumns({SupplyGenericColumn, SupplyUnitPriceColumn});
        // The desk is captured by value because completeness differs by desk: a central-supply
        // line keyed without a dosage still completes, so sameItemTwice sees a second line appear.
        lines->setCompleteRule(
            [desk](const EntryLines& l, int line) { return SupplyRequest::isComplete(l, line, desk); });
        return lines;
    }

    // Enter in a cell as the grid does it: the check, then the cell takes the text and a line is
    // appended after a complete last line.
    static bool enter(SupplyRequest& r, EntryLines& lines, int line, int column, QString text,
                      const SupplyVisit& visit = opd::test::supplyVisit()) {
        // Columns with no check, such as remarks or description, take their text unconditionally.
        bool taken = true;
        if (column == SupplyCodeColumn)
            taken = r.acceptCode(lines, line, text, visit);
        else if (column == SupplyDosageColumn)
            taken = r.acceptDosage(lines, line, text);
        else if (column == SupplyQuantityColumn)
            taken = r.acceptQuantity(lines, line, text);
        // A refused entry leaves the cell and the line count untouched; sameItemTwice and the
        // quantity rows rely on this to show a refusal keeps what the line held.
        if (taken) {
            // The check may replace the text. In the "name picked" row "amox" becomes "100001", so
            // the cell stores the resolved code rather than what was typed.
            lines.setCell(line, column, text);
            lines.appendIfLastComplete();
        }
        return taken;
    }

    // A whole pharmacy line keyed: code, dosage, quantity, remarks.
    static void keyLine(SupplyRequest& r, EntryLines& lines, int line, const QString& code,
                        const QString& dosage, const QString& quantity, const QString& remarks = {}) {
        // Code, dosage and quantity must each be accepted. A refusal fails the test at this point
        // instead of keying a half line.
        QVERIFY(enter(r, lines, line, SupplyCodeColumn, code));
        // Only the pharmacy takes a dosage; at central supply the dosage argument is ignored, and
        // callers pass it empty.
        if (r.isPharmacy())
            QVERIFY(enter(r, lines, line, SupplyDosageColumn, dosage));
        QVERIFY(enter(r, lines, line, SupplyQuantityColumn, quantity));
        // The result is not checked because remarks have no check and are always taken.
        enter(r, lines, line, SupplyRemarksColumn, remarks);
    }

    // Counts rows in the nursing log book. The failure and incomplete-line tests expect 0 to prove
    // that a save wrote nothing.
    int logBookRows() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt();
    }
    // Reads the transaction counter. A successful save moves it up by exactly one; a refused or
    // empty save leaves it as it was.
    qint64 counter() {
        return c().scalar(QStringLiteral("SELECT TransNum FROM patient_data.tbAdmLastNumber")).toLongLong();
    }

  private Q_SLOTS:
    // Every test starts on a new database filled with the supply hospital data. The fields are
    // reset so that no setting, message, picker answer or count carries over from an earlier test.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillSupplyHospital(c());
        settings = opd::app::SiteSettings();
        messages = ScriptedMessages();
        listAsked.clear();
        listAnswer.clear();
        dosageAsked = 0;
    }
    // Drops the database so the next init starts clean.
    void cleanup() { db.reset(); }

    // One row per way a code can be keyed: with or without the generic setting, with or without
    // the stock check, and what the list picks for a name.
    void codeLookup_data() {
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<bool>("checkStock");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked"); // what the list answers
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        // The dosage and quantity cells joined with '/': "/" means both are empty, and "PRN/1"
        // means dosage PRN with quantity 1.
        QTest::addColumn<QString>("dosageAndQuantity");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QString>("message");

        // A known, active code fills the description, the unit price 10.00 and generic flag 0, and
        // leaves dosage and quantity for the user.
        QTest::newRow("code") << false << false << "100001"
                              << "" << true << "100001"
                              << "AMOXIL 500 MG CAPSULE"
                              << "10.00"
                              << "/"
                              << "0"
                              << "";
        // With Bygeneric on, the same item also gets dosage PRN and quantity 1 filled in by the
        // lookup.
        QTest::newRow("code by generic site") << true << false << "100001"
                                              << "" << true << "100001"
                                              << "AMOXIL 500 MG CAPSULE"
                                              << "10.00"
                                              << "PRN/1"
                                              << "0"
                                              << "";
        // A generic code is found only while Bygeneric is on. Its line carries generic flag 1 and
        // a 0.00 amount.
        QTest::newRow("generic code") << true << false << "90001"
                                      << "" << true << "90001"
                                      << "AMOXICILLIN(ANTIBIOTIC)"
                                      << "0.00"
                                      << "/"
                                      << "1"
                                      << "";
        // The same generic code with Bygeneric off is reported as not found, like any unknown
        // code.
        QTest::newRow("generic code off") << false << false << "90001"
                                          << "" << false << ""
                                          << ""
                                          << ""
                                          << "/"
                                          << "" << SupplyRequest::codeNotFound;
        // Text starting with a letter opens the list. The code the list picks is looked up as if
        // it had been typed, and the cell ends up holding it.
        QTest::newRow("name picked") << false << false << "amox"
                                     << "100001" << true << "100001"
                                     << "AMOXIL 500 MG CAPSULE"
                                     << "10.00"
                                     << "/"
                                     << "0"
                                     << "";
        // When the list returns nothing, the entry is refused without any message and the line
        // stays empty.
        QTest::newRow("name, nothing picked") << false << false << "ZZZ"
                                              << "" << false << ""
                                              << ""
                                              << ""
                                              << "/"
                                              << ""
                                              << "";
        // "00" is a free item. It is taken with an empty description, a 0.00 amount and no generic
        // flag, and the list is not opened.
        QTest::newRow("free item") << false << false << "00"
                                   << "" << true << "00"
                                   << ""
                                   << "0.00"
                                   << "/"
                                   << ""
                                   << "";
        // An inactive item is refused with its own message instead of codeNotFound.
        QTest::newRow("inactive") << false << false << "100003"
                                  << "" << false << ""
                                  << ""
                                  << ""
                                  << "/"
                                  << "" << SupplyRequest::inactiveItem;
        // An item that this desk's lookup does not return is reported with the same message as an
        // unknown code.
        QTest::newRow("kept elsewhere") << false << false << "100004"
                                        << "" << false << ""
                                        << ""
                                        << ""
                                        << "/"
                                        << "" << SupplyRequest::codeNotFound;
        // With the stock check on, an item with nothing on hand is refused, and the message names
        // the item's description.
        QTest::newRow("no stock, checked")
            << false << true << "100002"
            << "" << false << ""
            << ""
            << ""
            << "/"
            << ""
            << "BIOGESIC 500 MG TABLET has no stocks left. The system can't process the specified item.";
        // With the check off, the same empty-stock item is accepted at its price of 4.00.
        QTest::newRow("no stock, not checked") << false << false << "100002"
                                               << "" << true << "100002"
                                               << "BIOGESIC 500 MG TABLET"
                                               << "4.00"
                                               << "/"
                                               << "0"
                                               << "";
        // Text starting with a quote is treated as a name: the list is opened on it in upper case
        // and returns nothing, so the entry is refused without a message.
        QTest::newRow("hostile text") << false << false << "'; DROP T"
                                      << "" << false << ""
                                      << ""
                                      << ""
                                      << "/"
                                      << ""
                                      << "";
        // Eleven digits are looked up as a code, not as a name, and are reported as not found.
        QTest::newRow("too long") << false << false << "12345678901"
                                  << "" << false << ""
                                  << ""
                                  << ""
                                  << "/"
                                  << "" << SupplyRequest::codeNotFound;
    }
    // The generic setting is written to the hospital row before the request is built, and each row
    // runs on a fresh database from init.
    void codeLookup() {
        QFETCH(bool, byGeneric);
        QFETCH(bool, checkStock);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(bool, taken);
        c().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Bygeneric = ?"),
                    {byGeneric ? 1 : 0});
        // The stock check is set before the request is built.
        settings.AllowZeroOnHand = checkStock;
        listAnswer = picked;
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        QCOMPARE(enter(*r, *lines, 0, SupplyCodeColumn, typed), taken);
        QTEST(lines->cell(0, SupplyCodeColumn), "code");
        QTEST(lines->cell(0, SupplyDescriptionColumn), "description");
        QTEST(lines->cell(0, SupplyAmountColumn), "amount");
        QTEST(lines->cell(0, SupplyDosageColumn) + QLatin1Char('/') + lines->cell(0, SupplyQuantityColumn),
              "dosageAndQuantity");
        QTEST(lines->cell(0, SupplyGenericColumn), "generic");
        QFETCH(QString, message);
        // At most one message may appear: the row's message, or none when that column is empty.
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Only a name opens the list, and it opens on the pharmacy's location.
        const bool name = !typed.isEmpty() && typed != QLatin1String("00") && !typed.at(0).isDigit();
        // 20 is the pharmacy's location when its revenue row names none, as the location test
        // shows.
        QCOMPARE(listAsked, name ? QStringList{typed.toUpper() + QStringLiteral("@20")} : QStringList());
    }

    // The same item on another line is refused and that line keeps what it held; keying a line's own
    // item again is no repeat.
    void sameItemTwice_data() {
        QTest::addColumn<SupplyDesk>("desk");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("medicine") << SupplyDesk::Pharmacy << "100001" << SupplyRequest::sameMedicine;
        // Keying the generic code again is refused like a repeated brand item; sameItemTwice turns
        // Bygeneric on so that 90001 is found at all.
        QTest::newRow("generic") << SupplyDesk::Pharmacy << "90001" << SupplyRequest::sameMedicine;
        // Central supply refuses a repeat with its own message.
        QTest::newRow("supply") << SupplyDesk::CentralSupply << "500001" << SupplyRequest::sameSupply;
    }
    void sameItemTwice() {
        QFETCH(SupplyDesk, desk);
        QFETCH(QString, code);
        c().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Bygeneric = 1"));
        auto r = request(desk);
        auto lines = newLines(desk);
        keyLine(*r, *lines, 0, code, QStringLiteral("OD"), QStringLiteral("2"));
        QCOMPARE(lines->lineCount(), 2);
        const QString other =
            desk == SupplyDesk::Pharmacy ? QStringLiteral("100005") : QStringLiteral("500002");
        QVERIFY(enter(*r, *lines, 1, SupplyCodeColumn, other));
        const QStringList before = lines->line(1);
        QVERIFY(!enter(*r, *lines, 1, SupplyCodeColumn, code));
        QFETCH(QString, message);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(lines->line(1), before);
        QVERIFY(enter(*r, *lines, 0, SupplyCodeColumn, code));
        QCOMPARE(messages.shown.size(), 1);
    }

    // Each row keys a quantity on a line that already holds item 100001 and dosage OD.
    void quantity_data() {
        QTest::addColumn<bool>("checkStock");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // One message covers zero, negative, empty and non-numeric quantities.
        const QString none = SupplyRequest::quantityNotPositive;
        // The line holds AMOXIL (10.00 each, 50 in stock) with a dosage OD (quantity 1).
        QTest::newRow("three") << false << "3" << true << "3"
                               << "30.00"
                               << "";
        // Fractions are allowed: 2.5 × 10.00 = 25.00.
        QTest::newRow("fraction") << false << "2.5" << true << "2.5"
                                  << "25.00"
                                  << "";
        // A refused quantity leaves the 1 set by the dosage and its amount 10.00.
        QTest::newRow("zero") << false << "0" << false << "1"
                              << "10.00" << none;
        QTest::newRow("letters") << false << "ABC" << false << "1"
                                 << "10.00" << none;
        QTest::newRow("slash") << false << "1/2" << false << "1"
                               << "10.00" << none;
        QTest::newRow("negative") << false << "-4" << false << "1"
                                  << "10.00" << none;
        QTest::newRow("empty") << false << "" << false << "1"
                               << "10.00" << none;
        // A number too large gets its own message instead of the not-positive one.
        QTest::newRow("huge") << false << "9999999999" << false << "1"
                              << "10.00" << SupplyRequest::quantityTooLarge;
        // A quantity equal to the 50 on hand is allowed: 50 × 10.00 = 500.00.
        QTest::newRow("all the stock") << true << "50" << true << "50"
                                       << "500.00"
                                       << "";
        // One over the stock is refused, and the message quotes the remaining 50. Unlike the other
        // refusals, the expected quantity cell is empty, while the amount stays at the unit price
        // of 10.00.
        QTest::newRow("above the stock") << true << "51" << false << ""
                                         << "10.00"
                                         << "There is no enough stock left for AMOXIL 500 MG CAPSULE. "
                                            "Remaining stock is 50. The system can't "
                                            "process the specified item.";
        // With the check off, the stock is not consulted: 51 × 10.00 = 510.00.
        QTest::newRow("above the stock, not checked") << false << "51" << true << "51"
                                                      << "510.00"
                                                      << "";
    }
    // The code and the dosage are keyed first, so the quantity check runs on a line with a known
    // item and a dosage quantity of 1.
    void quantity() {
        QFETCH(bool, checkStock);
        QFETCH(QString, typed);
        settings.AllowZeroOnHand = checkStock;
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        QVERIFY(enter(*r, *lines, 0, SupplyCodeColumn, QStringLiteral("100001")));
        QVERIFY(enter(*r, *lines, 0, SupplyDosageColumn, QStringLiteral("OD")));
        // QTEST compares the result with the row's taken column.
        QTEST(enter(*r, *lines, 0, SupplyQuantityColumn, typed), "taken");
        QTEST(lines->cell(0, SupplyQuantityColumn), "quantity");
        QTEST(lines->cell(0, SupplyAmountColumn), "amount");
        QFETCH(QString, message);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The stock a quantity is held against is the line's own item's, whatever was looked up last.
    void stockOfTheLinesOwnItem() {
        // The stock check is on so that the quantities below are compared with stock.
        settings.AllowZeroOnHand = true;
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        keyLine(*r, *lines, 0, QStringLiteral("100001"), QStringLiteral("OD"), QStringLiteral("1"));
        QVERIFY(enter(*r, *lines, 1, SupplyCodeColumn, QStringLiteral("100005"))); // 2 in stock
        QVERIFY(enter(*r, *lines, 0, SupplyQuantityColumn, QStringLiteral("40")));
        QVERIFY(!enter(*r, *lines, 1, SupplyQuantityColumn, QStringLiteral("3")));
        QVERIFY(enter(*r, *lines, 1, SupplyQuantityColumn, QStringLiteral("2")));
        // Only the refused quantity of 3 produced a message.
        QCOMPARE(messages.shown.size(), 1);
        // The dosage's own quantity is held against the stock too.
        QVERIFY(!enter(*r, *lines, 1, SupplyDosageColumn, QStringLiteral("QID")));
        // The refused dosage leaves the dosage cell empty and also clears the quantity 2 that was
        // keyed before.
        QCOMPARE(lines->cell(1, SupplyDosageColumn), QString());
        QCOMPARE(lines->cell(1, SupplyQuantityColumn), QString());
    }

    // Each row keys a dosage on a line holding item 100001 at 10.00.
    void dosage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("listed");
        // BID sets quantity 2, so the amount becomes 2 × 10.00 = 20.00.
        QTest::newRow("twice a day") << "BID" << true << "2"
                                     << "20.00" << 1;
        // An unknown dosage is looked up once, then refused; the quantity stays empty and the
        // amount stays the unit price.
        QTest::newRow("unknown") << "XYZ" << false << ""
                                 << "10.00" << 1;
        // Text this long is refused without asking the picker, which is why listed is 0.
        QTest::newRow("500 characters") << QString(500, QLatin1Char('B')) << false << ""
                                        << "10.00" << 0;
    }
    void dosage() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        QVERIFY(enter(*r, *lines, 0, SupplyCodeColumn, QStringLiteral("100001")));
        QCOMPARE(enter(*r, *lines, 0, SupplyDosageColumn, typed), taken);
        QCOMPARE(lines->cell(0, SupplyDosageColumn), taken ? typed : QString());
        QTEST(lines->cell(0, SupplyQuantityColumn), "quantity");
        QTEST(lines->cell(0, SupplyAmountColumn), "amount");
        QTEST(dosageAsked, "listed");
        // Both refusals show the same dosageNotFound message.
        QCOMPARE(messages.texts(), taken ? QStringList() : QStringList{SupplyRequest::dosageNotFound});
    }

    // Unit prices by desk and by the visit's account. "VA1" is passed into the visit built by the
    // fixture.
    void prices_data() {
        QTest::addColumn<SupplyDesk>("desk");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("unitPrice");
        QTest::newRow("pharmacy") << SupplyDesk::Pharmacy << ""
                                  << "100001"
                                  << "10.00";
        // For the VA account, item 100001 is priced at 7.50 instead of 10.00.
        QTest::newRow("pharmacy, VA rate") << SupplyDesk::Pharmacy << "VA1"
                                           << "100001"
                                           << "7.50";
        // This row expects 5.00 for item 100002, not 0.00 and not the 4.00 the lookup gives
        // without the VA account.
        QTest::newRow("pharmacy, VA rate 0") << SupplyDesk::Pharmacy << "VA1"
                                             << "100002"
                                             << "5.00";
        // A VA visit on an item with no VA rate gets 9.00.
        QTest::newRow("pharmacy, VA without a rate") << SupplyDesk::Pharmacy << "VA1"
                                                     << "100005"
                                                     << "9.00";
        QTest::newRow("central supply") << SupplyDesk::CentralSupply << ""
                                        << "500002"
                                        << "7.25";
        // At central supply the VA account leaves the price at 7.25.
        QTest::newRow("central supply, VA") << SupplyDesk::CentralSupply << "VA1"
                                            << "500002"
                                            << "7.25";
    }
    // Checks the price the lookup puts in the amount cell, then the amount after a quantity is
    // keyed.
    void prices() {
        QFETCH(SupplyDesk, desk);
        QFETCH(QString, account);
        QFETCH(QString, code);
        auto r = request(desk);
        auto lines = newLines(desk);
        // The visit carries the row's account, so the code lookup can choose the price by it.
        QVERIFY(enter(*r, *lines, 0, SupplyCodeColumn, code, opd::test::supplyVisit(account)));
        QTEST(lines->cell(0, SupplyAmountColumn), "unitPrice");
        // A second quantity replaces the first; the amount is worked out again from the unit
        // price, not from the amount already shown. With 7.50 that gives 4 × 7.50 = 30.00, not 2 ×
        // 7.50 × 4.
        QVERIFY(enter(*r, *lines, 0, SupplyQuantityColumn, QStringLiteral("2")));
        QVERIFY(enter(*r, *lines, 0, SupplyQuantityColumn, QStringLiteral("4"))); // again: still 4 x price
        QFETCH(QString, unitPrice);
        // The expected amount is built with the app's Money and Quantity types, so it is formatted
        // the way the grid formats it.
        QCOMPARE(lines->cell(0, SupplyAmountColumn), opd::app::Money::parsed(unitPrice, {}).times(opd::app::Quantity::units(4)).plain());
    }

    // The department's own stock location, or the usual one when it names none.
    void location_data() {
        QTest::addColumn<SupplyDesk>("desk");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("location");
        // With no location named, the pharmacy uses 20 and central supply uses 21.
        QTest::newRow("pharmacy") << SupplyDesk::Pharmacy << ""
                                  << "20";
        QTest::newRow("central supply") << SupplyDesk::CentralSupply << ""
                                        << "21";
        QTest::newRow("pharmacy named") << SupplyDesk::Pharmacy << "31"
                                        << "31";
        QTest::newRow("central supply named") << SupplyDesk::CentralSupply << "32"
                                              << "32";
    }
    // Both revenue rows get the same value. Each desk reads only its own row, PH for the pharmacy
    // and CS for central supply, the same revenue IDs the save writes.
    void location() {
        QFETCH(SupplyDesk, desk);
        QFETCH(QString, named);
        // The unnamed rows bind an empty LocationID, and that counts as naming no location.
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, LocationID) "
                                   "VALUES ('PH', 'PHARMACY', ?), ('CS', 'CENTRAL SUPPLY', ?)"),
                    {named, named});
        // The location is read from the request's construction, so the rows are inserted first.
        QTEST(request(desk)->location(), "location");
    }

    void savesEveryCompleteLine_data() {
        QTest::addColumn<SupplyDesk>("desk");
        QTest::newRow("pharmacy") << SupplyDesk::Pharmacy;
        QTest::newRow("central supply") << SupplyDesk::CentralSupply;
    }
    // Keys two complete lines and one line that must not be saved, saves, and then checks every
    // written column.
    void savesEveryCompleteLine() {
        QFETCH(SupplyDesk, desk);
        const bool pharmacy = desk == SupplyDesk::Pharmacy;
        c().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Bygeneric = 1"));
        auto r = request(desk);
        auto lines = newLines(desk);
        // The counter before the save, for proving a save takes exactly one number.
        const qint64 before = counter();
        if (pharmacy) {
            // The apostrophe in the remark must reach the Remarks column intact.
            keyLine(*r, *lines, 0, QStringLiteral("100001"), QStringLiteral("BID"), QStringLiteral("6"),
                    QStringLiteral("O'BRIEN"));
            keyLine(*r, *lines, 1, QStringLiteral("90001"), QStringLiteral("OD"), QStringLiteral("3"));
            QVERIFY(enter(*r, *lines, 2, SupplyCodeColumn, QStringLiteral("00")));
            // The description is set directly on the grid, with no check, as the user would type
            // it for a free item.
            lines->setCell(2, SupplyDescriptionColumn, QStringLiteral("OWN INHALE"));
            // Without a dosage this pharmacy line is incomplete, so the save skips it.
            QVERIFY(enter(*r, *lines, 2, SupplyQuantityColumn, QStringLiteral("1"))); // no dosage: not saved
        } else {
            // Central-supply lines are keyed without a dosage and still complete.
            keyLine(*r, *lines, 0, QStringLiteral("500001"), {}, QStringLiteral("6"),
                    QStringLiteral("O'BRIEN"));
            keyLine(*r, *lines, 1, QStringLiteral("500002"), {}, QStringLiteral("1"));
            QVERIFY(enter(*r, *lines, 2, SupplyCodeColumn, QStringLiteral("500002")) == false); // a repeat
        }
        // The user ID and the station are passed separately from the visit and end up in UserID
        // and StationID.
        const SavedSupplyRequest saved =
            r->save(*lines, opd::test::supplyVisit(), QStringLiteral("N100"), QStringLiteral("OPD"));
        // One save takes a single transaction number, the next one after the counter, for all of
        // its lines.
        QCOMPARE(saved.transNum, before + 1);
        QCOMPARE(counter(), before + 1);
        const QString n = QString::number(saved.transNum);
        // Each line's request number is the transaction number, a dash and its position among the
        // saved lines. For transaction 1001 that gives 1001-1 and 1001-2.
        QCOMPARE(saved.requestNums, (QStringList{n + QStringLiteral("-1"), n + QStringLiteral("-2")}));

        // COALESCE turns a NULL dosage or status into an empty string, so central supply's missing
        // dosage compares equal to "".
        const auto rows = c().query(QStringLiteral("SELECT HospNum, IDNum, TransType, ItemID, Amount, "
                                                   "Quantity, RevenueID, DoctorID, UserID, Remarks, "
                                                   "Description, StationID, COALESCE(Dosage, '') AS Dosage, "
                                                   "IsMedicine, IsGeneric, TransNum, RequestNum, "
                                                   "COALESCE(RecordStatus, '') AS RecordStatus FROM "
                                                   "station.tbNurseCommunicationFile ORDER BY RequestNum"));
        QCOMPARE(rows.size(), 2);
        struct Expected {
            const char* item;
            double amount;
            double quantity;
            const char* dosage;
            const char* description;
            const char* generic;
            const char* remarks;
        };
        // Amounts are quantity × unit price: 6 × 10.00 = 60; the generic line is 0; 500001 gives
        // 21 for 6, which is 3.50 each; and 500002 is 7.25 × 1.
        const QList<Expected> expected =
            pharmacy ? QList<Expected>{{"100001", 60, 6, "BID", "AMOXIL 500 MG CAPSULE", "0", "O'BRIEN"},
                                       {"90001", 0, 3, "OD", "AMOXICILLIN(ANTIBIOTIC)", "1", ""}}
                     : QList<Expected>{{"500001", 21, 6, "", "GAUZE PAD 4X4", "0", "O'BRIEN"},
                                       {"500002", 7.25, 1, "", "SYRINGE 3 ML", "0", ""}};
        for (int i = 0; i < 2; ++i) {
            const auto row = rows.row(i);
            const Expected& e = expected[i];
            // The patient and visit IDs come from the fixture's visit.
            QCOMPARE(row.text(QStringLiteral("HospNum")), opd::test::orderHospNum);
            QCOMPARE(row.text(QStringLiteral("IDNum")), opd::test::orderVisitId);
            // Every row has TransType "O".
            QCOMPARE(row.text(QStringLiteral("TransType")), QStringLiteral("O"));
            QCOMPARE(row.text(QStringLiteral("ItemID")), QString::fromLatin1(e.item));
            QCOMPARE(row.number(QStringLiteral("Amount")), e.amount);
            QCOMPARE(row.number(QStringLiteral("Quantity")), e.quantity);
            // The revenue ID follows the desk, matching the revenue rows the location test
            // inserts.
            QCOMPARE(row.text(QStringLiteral("RevenueID")),
                     pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"));
            // The doctor comes from the visit, not from anything keyed on the line.
            QCOMPARE(row.text(QStringLiteral("DoctorID")), QStringLiteral("D01"));
            QCOMPARE(row.text(QStringLiteral("UserID")), QStringLiteral("N100"));
            QCOMPARE(row.text(QStringLiteral("StationID")), QStringLiteral("OPD"));
            QCOMPARE(row.text(QStringLiteral("Remarks")), QString::fromLatin1(e.remarks));
            QCOMPARE(row.text(QStringLiteral("Description")), QString::fromLatin1(e.description));
            QCOMPARE(row.text(QStringLiteral("Dosage")), QString::fromLatin1(e.dosage));
            // Pharmacy rows are marked Y and central-supply rows N.
            QCOMPARE(row.text(QStringLiteral("IsMedicine")),
                     pharmacy ? QStringLiteral("Y") : QStringLiteral("N"));
            QCOMPARE(row.text(QStringLiteral("IsGeneric")), QString::fromLatin1(e.generic));
            // Both rows carry the one transaction number and the request number returned for their
            // own line.
            QCOMPARE(row.integer(QStringLiteral("TransNum")), saved.transNum);
            QCOMPARE(row.text(QStringLiteral("RequestNum")), saved.requestNums[i]);
            QCOMPARE(row.text(QStringLiteral("RecordStatus")), QString()); // pending for the department
        }
    }

    // A failure half-way, a counter that is missing and stock gone since the line was keyed: nothing is
    // written, the counter stays, and the lines are as they were.
    void failedSaveWritesNothing_data() {
        // Each row makes the save fail in one way after the lines were keyed and accepted.
        QTest::addColumn<QString>("failure");
        QTest::newRow("second row refused") << "write";
        QTest::newRow("counter missing") << "counter";
        QTest::newRow("stock gone") << "stock";
    }
    void failedSaveWritesNothing() {
        QFETCH(QString, failure);
        // The stock check is on only in the stock row; otherwise the lowered OnHand would not
        // refuse anything.
        settings.AllowZeroOnHand = failure == QLatin1String("stock");
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        // Item 100001 × 5 and item 100005 × 2 are accepted while stock still allows them.
        keyLine(*r, *lines, 0, QStringLiteral("100001"), QStringLiteral("OD"), QStringLiteral("5"));
        keyLine(*r, *lines, 1, QStringLiteral("100005"), QStringLiteral("OD"), QStringLiteral("2"));
        // Snapshot of every line, including the trailing empty one, to compare after the failed
        // save.
        QList<QStringList> keyed;
        for (int i = 0; i < lines->lineCount(); ++i)
            keyed << lines->line(i);
        const qint64 before = counter();
        // Only the row for 100005 is refused, so the 100001 row is written first and has to be
        // undone with it.
        if (failure == QLatin1String("write"))
            opd::test::refuseWrites(c(), QStringLiteral("station"),
                                    QStringLiteral("tbNurseCommunicationFile"),
                                    QStringLiteral("NEW.ItemID = '100005'"));
        else if (failure == QLatin1String("counter"))
            c().execute(QStringLiteral("DELETE FROM patient_data.tbAdmLastNumber"));
        else
            c().execute(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = 1 WHERE ItemID = '100005'"));
        bool refused = false;
        try {
            r->save(*lines, opd::test::supplyVisit(), QStringLiteral("N100"), QStringLiteral("OPD"));
        } catch (const SupplyRequestRefused& e) {
            refused = true;
            QVERIFY(e.message().contains(QStringLiteral("CETIRIZINE")));
        } catch (const opd::db::DbError&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(logBookRows(), 0);
        // The counter is not read in the counter row because its row was deleted.
        if (failure != QLatin1String("counter"))
            QCOMPARE(counter(), before);
        // No transaction is left open after the failure.
        QCOMPARE(c().transactionDepth(), 0);
        QList<QStringList> after;
        for (int i = 0; i < lines->lineCount(); ++i)
            after << lines->line(i);
        // The grid is exactly as keyed, so the user can correct it and save again.
        QCOMPARE(after, keyed);
    }

    // Lines without a dosage or a quantity are not requested; with none complete nothing is written and
    // no number is taken.
    void incompleteLinesAreNotSaved() {
        auto r = request();
        auto lines = newLines(SupplyDesk::Pharmacy);
        QVERIFY(enter(*r, *lines, 0, SupplyCodeColumn, QStringLiteral("100001")));
        QVERIFY(enter(*r, *lines, 0, SupplyQuantityColumn, QStringLiteral("5")));
        const qint64 before = counter();
        const SavedSupplyRequest saved =
            r->save(*lines, opd::test::supplyVisit(), QStringLiteral("N100"), QStringLiteral("OPD"));
        // A transaction number of 0 means nothing was saved.
        QCOMPARE(saved.transNum, qint64(0));
        QCOMPARE(logBookRows(), 0);
        QCOMPARE(counter(), before);
        // Saving with no complete line shows no message.
        QVERIFY(messages.shown.isEmpty());
    }

    // Two desks saving at once never share a transaction or a request number.
    void twoDesksNeverShareANumber() {
        // A second connection to the same database, as a second desk would hold.
        auto other = db->openAnother();
        auto mine = request();
        // No pickers are given; codes are typed and central supply asks for no dosage, so neither
        // picker is called.
        SupplyRequest theirs(*other, settings, messages, SupplyDesk::CentralSupply, {});
        auto a = newLines(SupplyDesk::Pharmacy);
        auto b = newLines(SupplyDesk::CentralSupply);
        keyLine(*mine, *a, 0, QStringLiteral("100001"), QStringLiteral("OD"), QStringLiteral("1"));
        keyLine(theirs, *b, 0, QStringLiteral("500001"), {}, QStringLiteral("1"));
        QSet<QString> numbers;
        // The two desks take turns, five saves each with one line per save.
        for (int i = 0; i < 5; ++i) {
            for (const QString& n :
                 mine->save(*a, opd::test::supplyVisit(), QStringLiteral("N1"), QStringLiteral("OPD"))
                     .requestNums)
                numbers.insert(n);
            for (const QString& n :
                 theirs.save(*b, opd::test::supplyVisit(), QStringLiteral("N2"), QStringLiteral("OPD"))
                     .requestNums)
                numbers.insert(n);
        }
        // Ten saves of one line each give ten distinct request numbers and ten log book rows.
        QCOMPARE(numbers.size(), 10);
        QCOMPARE(logBookRows(), 10);
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSupplyRequest)
#include "tst_supplyrequest.moc"
