// Cancelling a posted line: every refusal in the order the clerk is told, the reversing entries of each
// kind of line, the discount's share and the card points going back, all or nothing when the database
// fails after the reversing line, and one reversal when two desks cancel the same line.
#include "PostingFixture.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/ChargeCancellation.h"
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

// The cancelling desk differs from the posting one (employee E100 at OPD-1 in slip()), so
// reversingEntries can tell that the reversal carries the desk's user E200 and room OPD-2.
const CancelDesk desk{QStringLiteral("E200"), QStringLiteral("OPD-2"), QStringLiteral("OPD")};

// Lists every charge of patient 00000001 on one visit at station OPD, one PostedCharge per row, in
// the order the station procedure returns them.
QList<PostedCharge> listed(Connection& c, const QString& idNum = QStringLiteral("260001B")) {
    const auto rows =
        opd::db::station::Opd_List_AllCharges(c, QStringLiteral("00000001"), idNum, QStringLiteral("OPD"));
    QList<PostedCharge> out;
    for (int i = 0; i < rows.size(); ++i)
        out << PostedCharge::fromListRow(rows, i);
    return out;
}

// The listed charge of an item (the first one that is not a credit).
PostedCharge charged(Connection& c, const QString& item) {
    // When nothing matches, the default PostedCharge comes back with an empty line key, which
    // refusals() checks for before using the result.
    for (const PostedCharge& p : listed(c))
        if (p.itemId == item && !p.isCredit())
            return p;
    return {};
}

// A NULL result converts to 0.
double valueOf(Connection& c, const QString& sql, const QVariantList& params = {}) {
    return c.scalar(sql, params).toDouble();
}

// Every row a cancellation may write or change, as one text to compare before and after.
QString ledger(Connection& c) {
    QStringList parts;
    // Each query yields a count and a sum, and COALESCE makes an empty table read 0. Any stray
    // insert, change of amount or stock movement in these tables therefore alters the text. A new
    // table that cancellation writes has to be added here for the all-or-nothing checks to cover
    // it.
    for (const char* sql :
         {"SELECT COUNT(*) || ':' || COALESCE(SUM(Amount), 0) FROM billing.tbBillOPDailyOut",
          "SELECT COUNT(*) || ':' || COALESCE(SUM(Amount), 0) FROM inventory.tbInvStockCard",
          "SELECT COALESCE(SUM(OnHand), 0) FROM inventory.tbinvent",
          "SELECT COUNT(*) || ':' || COALESCE(SUM(Points), 0) FROM billing.tbCardTransaction",
          "SELECT COALESCE(SUM(Points), 0) FROM billing.tbCardHeader",
          "SELECT COUNT(*) FROM station.tbChargeCancellation"})
        parts << c.scalar(QString::fromLatin1(sql)).toString();
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Each test slot gets a fresh database from init() and drops it in cleanup(), so no posting or
// cancellation carries over between tests or data rows.
class TestChargeCancellation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset to defaults in init() and handed to every posting.
    opd::app::SiteSettings settings;

    Connection& c() { return db->connection(); }

    // Posts a slip of the given lines and returns the slip number that the posting writes as the
    // billing RefNum. A rate adds a senior citizen discount of that percent. A card number makes
    // the slip's card-flagged lines earn points.
    QString post(const QList<ChargeLine>& lines, std::optional<double> discountRate = std::nullopt,
                 const QString& card = {}) {
        PostingInput in = slip(lines);
        if (discountRate)
            in.discount = SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"),
                                       opd::test::percentOf(*discountRate), {}};
        in.card.cardNumber = card;
        return ChargePosting(c(), settings).SaveCharges(in);
    }

  private Q_SLOTS:
    // Beyond fillHospital(), three more revenue codes are added. LB carries the memo code CM-LB
    // that its reversal is expected to bear. XR and HS are, with LB, the departments whose request
    // status can block a cancellation.
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = {};
        fillHospital(c());
        c().execute(
            QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, CMCode) VALUES "
                           "('LB', 'LABORATORY', 'CM-LB'), ('XR', 'X-RAY', NULL), ('HS', 'HEART', NULL)"));
    }
    void cleanup() { db.reset(); }

    // A situation is either a keyword handled in refusals() or a department and a request status
    // joined by a colon, such as LB:W. The expected title is MESSAGE only for the three
    // already-cancelled cases.
    void refusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("cancelled before") << "cancelled" << ChargeCancellation::alreadyCancelled << "MESSAGE";
        QTest::newRow("the reversal itself")
            << "reversal" << ChargeCancellation::alreadyCancelled << "MESSAGE";
        QTest::newRow("reversed by another module")
            << "foreign reversal" << ChargeCancellation::alreadyCancelled << "MESSAGE";
        QTest::newRow("the slip's discount") << "discount" << ChargeCancellation::discountLine << "Message";
        QTest::newRow("laboratory result out") << "LB:Y" << ChargeCancellation::withResult << "Message";
        QTest::newRow("laboratory being worked on") << "LB:W" << ChargeCancellation::withResult << "Message";
        QTest::newRow("heart station result out") << "HS:Y" << ChargeCancellation::withResult << "Message";
        QTest::newRow("x-ray result out") << "XR:Y" << ChargeCancellation::withResult << "Message";
        QTest::newRow("zero total") << "zero" << ChargeCancellation::zeroTotal << "Message";
        QTest::newRow("line no longer there") << "gone" << ChargeCancellation::lineGone << "Message";
    }
    void refusals() {
        QFETCH(QString, situation);
        QFETCH(QString, text);
        QFETCH(QString, title);
        ChargeCancellation cancellation(c());
        PostedCharge target;
        // Cancels the line once, then takes either the original debit (cancelled) or the credit it
        // produced (reversal); the loop keeps the last listed line that fits.
        if (situation == QLatin1String("cancelled") || situation == QLatin1String("reversal")) {
            post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))});
            cancellation.CancelCharge(charged(c(), QStringLiteral("S1")), desk);
            for (const PostedCharge& p : listed(c()))
                if (p.isCredit() == (situation == QLatin1String("reversal")))
                    target = p;
        } else if (situation == QLatin1String("foreign reversal")) {
            // A credit for the same item and slip, written by the BILLING station, stands for a
            // reversal made outside this module; the original line must then be refused as already
            // cancelled.
            const QString slipNumber =
                post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))});
            c().execute(
                QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, "
                               "Quantity, TransDate, RevenueID, DRCR, RefNum, ChargeStation) VALUES "
                               "('00000001', '260001B', 'S1', 100, 1, '2026-12-13 09:00:00', 'OR', 'C', ?, "
                               "'BILLING')"),
                {slipNumber});
            target = charged(c(), QStringLiteral("S1"));
        } else if (situation == QLatin1String("discount")) {
            post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))}, 20);
            for (const PostedCharge& p : listed(c()))
                if (p.itemId.isEmpty())
                    target = p;
        } else if (situation.contains(QLatin1Char(':'))) {
            // LB requests live in tbLabMaster, HS in tbHrtRequest and anything else in the
            // radiology charges. The update has no WHERE, so the request the posting just wrote
            // takes the status after the colon.
            const QString dept = situation.section(QLatin1Char(':'), 0, 0);
            post({line(dept, QStringLiteral("X1"), QStringLiteral("300"))});
            const QString table = dept == QLatin1String("LB") ? QStringLiteral("laboratory.tbLabMaster")
                                  : dept == QLatin1String("HS")
                                      ? QStringLiteral("cardio.tbHrtRequest")
                                      : QStringLiteral("radiology.tbRadioOutCharge");
            c().execute(QStringLiteral("UPDATE %1 SET RequestStatus = ?").arg(table),
                        {situation.section(QLatin1Char(':'), 1)});
            target = charged(c(), QStringLiteral("X1"));
        } else if (situation == QLatin1String("zero")) {
            c().execute(
                QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, "
                               "Quantity, TransDate, RevenueID, DRCR, RefNum, ChargeStation) VALUES "
                               "('00000001', '260001B', 'S9', 0, 1, '2026-12-13 09:00:00', 'OR', 'D', "
                               "'C9V', 'OPD')"));
            target = charged(c(), QStringLiteral("S9"));
        } else {
            // A real line whose key is swapped for one no row has.
            post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))});
            target = charged(c(), QStringLiteral("S1"));
            target.lineKey = QStringLiteral("B999");
        }
        // Guards the setup, because charged() returns an empty key when it found nothing.
        QVERIFY(!target.lineKey.isEmpty());

        // refusal() answers without writing, so the ledger is read only after it.
        const auto why = cancellation.refusal(target);
        QVERIFY(why.has_value());
        QCOMPARE(why->text, text);
        QCOMPARE(why->title, title);
        // The cancellation itself checks again and writes nothing.
        const QString before = ledger(c());
        try {
            cancellation.CancelCharge(target, desk);
            QFAIL("the cancellation went through");
        } catch (const CancellationRefused& e) {
            QCOMPARE(e.refusal.text, text);
        }
        // A transaction depth of 0 shows the refusal left no transaction open on the connection.
        QCOMPARE(ledger(c()), before);
        QCOMPARE(c().transactionDepth(), 0);
    }

    // Status N does not block the cancellation, and the reversing credit carries LB's memo code
    // CM-LB from tbCoRevenueCode.
    void resultNotOutMayBeCancelled() {
        post({line(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("300"))});
        c().execute(QStringLiteral("UPDATE laboratory.tbLabMaster SET RequestStatus = 'N'"));
        ChargeCancellation cancellation(c());
        QVERIFY(!cancellation.refusal(charged(c(), QStringLiteral("CBC"))).has_value());
        cancellation.CancelCharge(charged(c(), QStringLiteral("CBC")), desk);
        QCOMPARE(
            valueOf(c(), QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND "
                                        "MemoCode = 'CM-LB'")),
            1.0);
    }

    // A row with a location is a medicine (item M1), and one without is a service (item X1).
    // Billing reversals are stored as credits with positive quantity and amount. Stock reversals
    // are stock-card rows with both negated, so a quantity of 3 is stored as -3.
    void reversingEntries_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("reversalTable"); // where the reversing row goes
        QTest::addColumn<double>("reversalQuantity");
        QTest::addColumn<double>("reversalAmount"); // as stored
        QTest::newRow("service") << "OR"
                                 << ""
                                 << "2"
                                 << "250.50"
                                 << ""
                                 << "billing" << 2.0 << 250.50;
        QTest::newRow("x-ray, no billing line of its own") << "XR"
                                                           << ""
                                                           << "1"
                                                           << "800"
                                                           << ""
                                                           << "billing" << 1.0 << 800.0;
        QTest::newRow("package service") << "OR"
                                         << ""
                                         << "1"
                                         << "120"
                                         << "PK1"
                                         << "billing" << 1.0 << 120.0;
        QTest::newRow("medicine") << "PH"
                                  << "L1"
                                  << "3"
                                  << "15"
                                  << ""
                                  << "stock" << -3.0 << -15.0;
        QTest::newRow("package medicine") << "PH"
                                          << "L1"
                                          << "4"
                                          << "20"
                                          << "PK1"
                                          << "stock" << -4.0 << -20.0;
    }
    void reversingEntries() {
        QFETCH(QString, dept);
        QFETCH(QString, location);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, package);
        QFETCH(QString, reversalTable);
        QFETCH(double, reversalQuantity);
        QFETCH(double, reversalAmount);
        const QString item = location.isEmpty() ? QStringLiteral("X1") : QStringLiteral("M1");
        ChargeLine l = line(dept, item, amount, location, quantity);
        l[PackageIdColumn] = package;
        const QString slipNumber = post({l});
        // Read after posting, so it already reflects any stock the posting issued.
        const double onHand =
            valueOf(c(), QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'"));

        const auto out = ChargeCancellation(c()).CancelCharge(charged(c(), item), desk);
        const bool stock = reversalTable == QLatin1String("stock");
        // The reversing row is found by its sign: a credit in billing, or a negative quantity on
        // the stock card. Per slip, a service ends with two billing rows (its debit and the
        // credit), an x-ray with one and a medicine with none.
        const auto rows = c().query(
            stock ? QStringLiteral(
                        "SELECT Quantity, Amount, COALESCE(PackageID, '') AS PackageID, UserID, RoomID "
                        "FROM inventory.tbInvStockCard WHERE Quantity < 0")
                  : QStringLiteral("SELECT Quantity, Amount, PackageID, UserID, RoomID FROM "
                                   "billing.tbBillOPDailyOut WHERE DRCR = 'C'"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().number(QStringLiteral("Quantity")), reversalQuantity);
        QCOMPARE(rows.first().number(QStringLiteral("Amount")), reversalAmount);
        QCOMPARE(rows.first().text(QStringLiteral("PackageID")), package);
        QCOMPARE(rows.first().text(QStringLiteral("UserID")), QStringLiteral("E200"));
        QCOMPARE(rows.first().text(QStringLiteral("RoomID")), QStringLiteral("OPD-2"));
        // The reversal key's first letter names the table it points to: S for a stock-card row, B
        // for a billing row.
        QCOMPARE(out.reversalKey.at(0), stock ? QLatin1Char('S') : QLatin1Char('B'));
        // The stock goes back to its location; a service line leaves the stock alone.
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'")),
                 onHand + (stock ? -reversalQuantity : 0.0));
        // A medicine is reversed on the stock card only.
        QCOMPARE(valueOf(c(),
                         QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE RefNum = ?"),
                         {slipNumber}),
                 stock ? 0.0 : (dept == QLatin1String("XR") ? 1.0 : 2.0));
        // The list shows the reversal against the line: the item comes to nothing.
        opd::app::Money net;
        for (const PostedCharge& p : listed(c()))
            if (p.itemId == item)
                net += p.amount;
        QCOMPARE(net, opd::app::Money());
        // Exactly one cancellation record is written, under the key the result returned.
        QCOMPARE(
            valueOf(c(),
                    QStringLiteral("SELECT COUNT(*) FROM station.tbChargeCancellation WHERE ReversalKey = ?"),
                    {out.reversalKey}),
            1.0);
    }

    // Amounts stay text so that line() parses them; a PH: prefix marks a medicine line at L1.
    void discountShares_data() {
        QTest::addColumn<QStringList>("amounts"); // the slip's lines; "PH:" a medicine
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<int>>("cancelled"); // the lines cancelled, in order
        QTest::addColumn<QList<double>>("returned");
        QTest::addColumn<double>("left");
        // 100 and 200 at 20 percent make a discount of 60; cancelling the 100 returns 100 × 60 /
        // 300 = 20 and leaves 40.
        QTest::newRow("one of two") << QStringList{"100", "200"} << 20.0 << QList<int>{0}
                                    << QList<double>{20.0} << 40.0;
        // The second cancellation is the last line, so it takes whatever remains of the discount
        // and the credit ends at zero.
        QTest::newRow("both, the last takes the rest")
            << QStringList{"10.01", "10.01"} << 33.0 << QList<int>{0, 1} << QList<double>{3.30, 3.30} << 0.0;
        // 33.33 of 100 at 12 percent is 3.9996 of the 12 discount, rounded to 4.00, which leaves
        // 8.00.
        QTest::newRow("odd centavos")
            << QStringList{"33.33", "66.67"} << 12.0 << QList<int>{0} << QList<double>{4.00} << 8.00;
        // The medicine's 15 of 115 takes 1.50 of the 11.50 discount, even though it is reversed on
        // the stock card.
        QTest::newRow("a medicine of a discounted slip")
            << QStringList{"100", "PH:15"} << 10.0 << QList<int>{1} << QList<double>{1.50} << 10.0;
        // The lines are cancelled out of order. 75 of 150 takes 15 of 30, then 50 of the remaining
        // 75 takes 10 of 15, and the last 25 takes the remaining 5.
        QTest::newRow("every line") << QStringList{"50", "PH:25", "75"} << 20.0 << QList<int>{2, 0, 1}
                                    << QList<double>{15.0, 10.0, 5.0} << 0.0;
    }
    // Each line is cancelled in the listed order and its returned share checked; left is the
    // discount credit still standing afterwards.
    void discountShares() {
        QFETCH(QStringList, amounts);
        QFETCH(double, rate);
        QFETCH(QList<int>, cancelled);
        QFETCH(QList<double>, returned);
        QFETCH(double, left);
        QList<ChargeLine> lines;
        for (int i = 0; i < amounts.size(); ++i) {
            const bool medicine = amounts[i].startsWith(QLatin1String("PH:"));
            lines << line(medicine ? QStringLiteral("PH") : QStringLiteral("OR"),
                          medicine ? QStringLiteral("M1") : QStringLiteral("S%1").arg(i),
                          amounts[i].section(QLatin1Char(':'), -1),
                          medicine ? QStringLiteral("L1") : QString());
        }
        const QString slipNumber = post(lines, rate);
        ChargeCancellation cancellation(c());
        // slipHasCredit sees the discount credit the posting wrote under the slip number.
        QVERIFY(cancellation.slipHasCredit(QStringLiteral("260001B"), slipNumber));
        for (int i = 0; i < cancelled.size(); ++i) {
            const ChargeLine& l = lines[cancelled[i]];
            // Service items are S plus their index and each data row has at most one M1 line, so
            // charged() finds each line by its item.
            const auto out = cancellation.CancelCharge(charged(c(), l.itemId()), desk);
            QCOMPARE(out.discountReturned, opd::test::moneyOf(returned[i]));
        }
        QCOMPARE(
            valueOf(c(), QStringLiteral("SELECT Amount FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND "
                                        "ItemID = ''")),
            left);
    }

    // discountShare(line, discount, net) is line × discount / net rounded to centavos, never more
    // than the discount. For 100 × 5 / 60, the result would be 8.33, so the whole 5 is returned
    // instead. A line equal to the net takes the whole discount.
    void discountShareArithmetic_data() {
        QTest::addColumn<double>("line");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("share");
        QTest::newRow("by amount") << 100.0 << 60.0 << 300.0 << 20.0;
        QTest::newRow("rounded to centavos") << 10.0 << 10.0 << 30.0 << 3.33;
        QTest::newRow("the last line") << 10.0 << 3.34 << 10.0 << 3.34;
        QTest::newRow("no discount") << 10.0 << 0.0 << 30.0 << 0.0;
        QTest::newRow("more than the slip still counts") << 100.0 << 5.0 << 60.0 << 5.0;
    }
    void discountShareArithmetic() {
        QFETCH(double, line);
        QFETCH(double, discount);
        QFETCH(double, net);
        QFETCH(double, share);
        QCOMPARE(ChargeCancellation::discountShare(opd::test::moneyOf(line), opd::test::moneyOf(discount),
                                                 opd::test::moneyOf(net)),
                 opd::test::moneyOf(share));
    }

    // The card starts at 3 points with a points value of 50. Posting 149.60 and 100 on card lines
    // brings it to 7, and each cancellation takes 2 back, leaving the card transactions summing to
    // zero.
    void cardPointsGoBack() {
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardSettings (SettingID, PointsValue) VALUES (1, 50)"));
        c().execute(
            QStringLiteral("INSERT INTO billing.tbCardHeader (CardNumber, HospNum, Points, OddPoints) "
                           "VALUES ('CARD1', '00000001', 3, 0)"));
        ChargeLine a = line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("149.60"));
        ChargeLine b =
            line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("100"), QStringLiteral("L1"));
        // Both lines get a card-or-section flag of 1, the setting under which the slip's card
        // earns points here.
        a[CardOrSectionColumn] = b[CardOrSectionColumn] = QStringLiteral("1");
        post({a, b}, std::nullopt, QStringLiteral("CARD1"));
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT Points FROM billing.tbCardHeader")), 7.0);
        ChargeCancellation cancellation(c());
        QCOMPARE(cancellation.CancelCharge(charged(c(), QStringLiteral("S1")), desk).pointsReturned, 2);
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT Points FROM billing.tbCardHeader")), 5.0);
        QCOMPARE(cancellation.CancelCharge(charged(c(), QStringLiteral("M1")), desk).pointsReturned, 2);
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT Points FROM billing.tbCardHeader")), 3.0);
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT SUM(Points) FROM billing.tbCardTransaction")), 0.0);
    }

    // With the item's inventory row deleted, the stock has no location row to return to, so the
    // cancellation refuses with a message naming L1 and writes nothing.
    void stockOfAnItemGoneFromInventoryIsNotReturned() {
        post({line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("15"), QStringLiteral("L1"),
                   QStringLiteral("3"))});
        c().execute(QStringLiteral("DELETE FROM inventory.tbinvent WHERE ItemID = 'M1'"));
        const QString before = ledger(c());
        try {
            ChargeCancellation(c()).CancelCharge(charged(c(), QStringLiteral("M1")), desk);
            QFAIL("the stock of a deleted item was returned");
        } catch (const CancellationRefused& e) {
            QVERIFY(e.refusal.text.contains(QLatin1String("no longer kept at location L1")));
        }
        QCOMPARE(ledger(c()), before);
    }

    void failureAfterTheReversingLineKeepsNothing_data() {
        QTest::addColumn<QString>("away"); // the table that fails after the reversing line was written
        QTest::newRow("card transactions") << "billing.tbCardTransaction";
        QTest::newRow("the cancellation record") << "station.tbChargeCancellation";
    }
    // Renaming a table after posting makes a later write of the cancellation fail with DbError
    // once the reversing line is already in. Both a service and a medicine are tried, so the
    // billing path and the stock-card path each have to roll back.
    void failureAfterTheReversingLineKeepsNothing() {
        QFETCH(QString, away);
        post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
              line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("50"), QStringLiteral("L1"),
                   QStringLiteral("10"))},
             10);
        const QString before = ledger(c());
        const double credit =
            valueOf(c(), QStringLiteral("SELECT Amount FROM billing.tbBillOPDailyOut WHERE DRCR = 'C'"));
        // RENAME TO takes a name without its schema, so only the part after the dot is used.
        const QString bare = away.section(QLatin1Char('.'), 1);
        c().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2Away").arg(away, bare));
        ChargeCancellation cancellation(c());
        for (const QString& item : {QStringLiteral("S1"), QStringLiteral("M1")})
            QVERIFY_THROWS_EXCEPTION(opd::db::DbError, cancellation.CancelCharge(charged(c(), item), desk));
        QCOMPARE(c().transactionDepth(), 0);
        // The table is restored before the ledger is read, because ledger() queries both of the
        // renamed tables.
        c().execute(QStringLiteral("ALTER TABLE %1Away RENAME TO %2").arg(away, bare));
        QCOMPARE(ledger(c()), before);
        // The discount credit keeps its amount, because no share was returned by the failed
        // attempts.
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT Amount FROM billing.tbBillOPDailyOut WHERE DRCR = 'C'")),
                 credit);
        // Nothing half-written stands in the way: the retry cancels once.
        cancellation.CancelCharge(charged(c(), QStringLiteral("S1")), desk);
        cancellation.CancelCharge(charged(c(), QStringLiteral("M1")), desk);
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT COUNT(*) FROM station.tbChargeCancellation")), 2.0);
    }

    // Two threads, each on its own connection, cancel the same six lines in opposite orders, so
    // they meet on every line. Each line must be reversed exactly once: six cancellations succeed,
    // the other six are refused, and none fails with another error.
    void twoDesksCancellingTheSameLinesReverseEachOnce() {
        constexpr int lines = 6;
        QList<ChargeLine> slipLines;
        // Even indices are the services S0, S2 and S4; odd ones are one unit each of M1 at L1.
        for (int i = 0; i < lines; ++i)
            slipLines << (i % 2 ? line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("5"),
                                       QStringLiteral("L1"))
                                : line(QStringLiteral("OR"), QStringLiteral("S%1").arg(i),
                                       QStringLiteral("100")));
        post(slipLines, 10);
        QList<PostedCharge> targets;
        for (const PostedCharge& p : listed(c()))
            if (!p.isCredit())
                targets << p;
        QCOMPARE(targets.size(), lines);
        const double onHand =
            valueOf(c(), QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'"));
        // Atomics, because both threads count into them.
        std::atomic<int> done{0}, refused{0}, failed{0};
        auto deskRun = [&](bool reversed) {
            try {
                // Each desk opens its own connection to the same database, so the two desks run as
                // separate database sessions.
                auto own = Connection::open(db->url());
                ChargeCancellation cancellation(*own);
                for (int i = 0; i < targets.size(); ++i) {
                    try {
                        cancellation.CancelCharge(targets[reversed ? targets.size() - 1 - i : i], desk);
                        ++done;
                    } catch (const CancellationRefused&) {
                        ++refused;
                    }
                }
            } catch (...) {
                // Any error other than a refusal ends that desk's run, since the inner catch only
                // takes refusals.
                ++failed;
            }
        };
        std::thread a(deskRun, false), b(deskRun, true);
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(done.load(), lines);
        QCOMPARE(refused.load(), lines);
        QCOMPARE(
            valueOf(c(), QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND "
                                        "ItemID <> ''")),
            lines / 2.0);
        QCOMPARE(
            valueOf(c(), QStringLiteral("SELECT COUNT(*) FROM inventory.tbInvStockCard WHERE Quantity < 0")),
            lines / 2.0);
        // Three one-unit medicine lines came back to stock.
        QCOMPARE(valueOf(c(), QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'")),
                 onHand + lines / 2);
        // With every line cancelled, the discount credit is fully returned.
        QCOMPARE(
            valueOf(c(), QStringLiteral("SELECT Amount FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND "
                                        "ItemID = ''")),
            0.0);
    }

    // A second visit of the same patient is posted separately. PatientCharges lists the lines of
    // both visits, each with its own visit id, and the test does not rely on row order.
    void patientChargesCoverEveryVisit() {
        post({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100"))});
        PostingInput other = slip(
            {line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("5"), QStringLiteral("L1"))});
        c().execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                                   "('250009B', '00000001', '2025-06-01 08:00:00')"));
        other.header.idNum = QStringLiteral("250009B");
        ChargePosting(c(), settings).SaveCharges(other);
        const auto rows =
            opd::db::station::PatientCharges(c(), QStringLiteral("00000001"), QStringLiteral("OPD"));
        QCOMPARE(rows.size(), 2);
        QSet<QString> visits;
        for (int i = 0; i < rows.size(); ++i)
            visits << PostedCharge::fromListRow(rows, i).idNum;
        QCOMPARE(visits, (QSet<QString>{QStringLiteral("260001B"), QStringLiteral("250009B")}));
        // A line of an earlier visit cancels through its own visit.
        const PostedCharge earlier = PostedCharge::fromListRow(
            rows, rows.row(0).text(QStringLiteral("IDNum")) == QLatin1String("250009B") ? 0 : 1);
        // Cancelling the earlier visit's medicine writes the stock-card reversal under visit
        // 250009B, not under the current visit.
        ChargeCancellation(c()).CancelCharge(earlier, desk);
        QCOMPARE(valueOf(c(), QStringLiteral(
                                  "SELECT COUNT(*) FROM inventory.tbInvStockCard WHERE IDNum = '250009B' "
                                  "AND Quantity < 0")),
                 1.0);
    }
};

QTEST_GUILESS_MAIN(TestChargeCancellation)
#include "tst_chargecancellation.moc"
