// Keying a charge slip's lines: the cells that take typing, where a line ends, the amounts of a line
// whatever the order of actions, the discount and the total.
#include "app/SiteSettings.h"
#include "charges/ChargeEntry.h"

#include <QtTest>

using namespace opd::charges;
using opd::app::Money;
using opd::app::Percent;

namespace {

// Builds one slip line with both its base price and the price it shows, in the columns the entry
// code reads. Quantity and amount are left blank, so a test must set them through ChargeEntry.
// Every argument is read as Latin-1, and the description is always "ITEM " followed by the item
// code.
ChargeLine priced(const char* revenue, const char* item, const char* base, const char* shown,
                  const char* section = "", bool autoMarkUp = false) {
    ChargeLine l;
    l[RevenueColumn] = QString::fromLatin1(revenue);
    l[ItemColumn] = QString::fromLatin1(item);
    l[DescriptionColumn] = QStringLiteral("ITEM ") + QString::fromLatin1(item);
    l[BasePriceColumn] = QString::fromLatin1(base);
    l[UnitPriceColumn] = QString::fromLatin1(shown);
    l[MarkUpSectionColumn] = QString::fromLatin1(section);
    l[AutoMarkUpColumn] = autoMarkUp ? QStringLiteral("Y") : QStringLiteral("N");
    return l;
}

} // namespace

class TestChargeEntry : public QObject {
    Q_OBJECT

    opd::app::SiteSettings settings;
    // Read by the rule lambda each time it is asked, so setting it after rules() still takes
    // effect.
    bool holiday = false;

    // The clock always answers one fixed moment, so prices do not depend on when the test runs.
    // The holiday mark-up is 10 %. The lambdas capture `this`, so the rules must not outlive the
    // test object.
    TimeRateRules rules() {
        MarkUpRates rates;
        rates.holiday = opd::app::Percent::whole(10);
        return TimeRateRules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                        [this] { return holiday; }, [rates] { return rates; }});
    }

  private Q_SLOTS:
    // Fresh default settings and no holiday, so each slot turns on only the switches it needs.
    void init() {
        settings = opd::app::SiteSettings();
        holiday = false;
    }

    // Each row says which columns between RevenueColumn and LocationColumn are locked while the
    // cursor is at `current`, and which column ends the line. Against plain "service", an open
    // rate unlocks 5 and locks 7, ending at 5. Allowing a price change unlocks 6. A doctor line
    // ends at 6, and so does any line for client NOVRA.
    void lockedAndLastColumns_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<bool>("openRate");
        QTest::addColumn<bool>("changePrice");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("locked"); // among columns 1 .. 7
        QTest::addColumn<int>("last");
        QTest::newRow("service") << ""
                                 << "XR" << false << false << 4 << QList<int>{3, 5, 6} << 4;
        QTest::newRow("service, on its code") << ""
                                              << "XR" << false << false << 2 << QList<int>{3, 5} << 4;
        QTest::newRow("open rate") << ""
                                   << "OR" << true << false << 4 << QList<int>{3, 6, 7} << 5;
        QTest::newRow("price may change") << ""
                                          << "XR" << false << true << 4 << QList<int>{3, 5} << 4;
        QTest::newRow("doctor") << ""
                                << "MD" << false << false << 4 << QList<int>{3, 5} << 6;
        QTest::newRow("site whose lines end at the amount")
            << "NOVRA"
            << "XR" << false << true << 4 << QList<int>{3, 5} << 6;
    }
    // Runs the row's settings through a fresh ChargeEntry and asks every column in turn whether it
    // is locked.
    void lockedAndLastColumns() {
        QFETCH(QString, client);
        QFETCH(QString, revenue);
        QFETCH(bool, openRate);
        QFETCH(bool, changePrice);
        QFETCH(int, current);
        settings.ClientName = client;
        settings.IsAllowOPDChargeChangePrice = changePrice;
        const TimeRateRules r = rules();
        const ChargeEntry entry(settings, r);
        // Base and shown price are both 100.00, so no mark-up can change which columns are locked.
        const ChargeLine line = priced(revenue.toLatin1().constData(), "X1", "100.00", "100.00");
        QList<int> locked;
        // Both ends are included, matching the "1 .. 7" range of the data rows.
        for (int c = RevenueColumn; c <= LocationColumn; ++c)
            if (entry.isLocked(line, current, c, openRate))
                locked << c;
        QTEST(locked, "locked");
        QTEST(entry.lastColumn(line, openRate), "last");
    }

    // A line's amount is quantity x its marked-up base, however often and in whatever order it is
    // recomputed; a typed amount stays; a bad quantity is refused and prices nothing.
    void amounts() {
        // With stat rates, post-charge mark-up and holiday rates all on, and today a holiday, the
        // 10 % holiday mark-up applies to every line.
        settings.isAllowNewOPStatRate = true;
        settings.isPostChargeMarkUp = true;
        settings.isAllowHolidayRate = true;
        holiday = true;
        const TimeRateRules r = rules();
        const ChargeEntry entry(settings, r);
        const auto at = r.moment();
        // The X-ray line already shows 110.00 over its base of 100.00. The laboratory line has
        // section H with auto mark-up. The doctor line is left unpriced for now.
        QList<ChargeLine> lines{priced("XR", "XR1", "100.00", "110.00"),
                                priced("LB", "LB1", "500.00", "500.00", "H", true),
                                priced("PH", "100", "12.50", "12.50"), priced("MD", "D1", "0.00", "0.00")};
        // An empty message means the quantity was taken. The doctor line at index 3 gets its
        // quantity later.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(entry.enterQuantity(lines[i], QStringLiteral("2"), at), QString());
        // Each line shows the price it is charged at, but the laboratory line, which shows its base.
        const QStringList expected{"220.00", "1100.00", "27.50"};
        const QStringList shown{"110.00", "500.00", "13.75"};
        // The checks run before each of three recomputes. So the amounts must hold after quantity
        // entry and after one and two further recomputes: recomputing never stacks the mark-up.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(lines[i][AmountColumn], expected[i]);
                QCOMPARE(lines[i][UnitPriceColumn], shown[i]);
            }
            entry.recomputeAmounts(lines, at);
        }
        // Why the price: the steps end with the price each unit is charged at, and the mark-up of now.
        QVERIFY(lines[1][PriceStepsColumn].endsWith(QStringLiteral("charged price=550.00 markup=10%")));
        QCOMPARE(entry.enterQuantity(lines[3], QStringLiteral("1"), at), QString());
        // The typed "1,500" is read with its thousands separator. It becomes the doctor line's
        // amount and is kept through the recompute.
        entry.enterAmount(lines[3], QStringLiteral("1,500"));
        // Only after this may the X-ray line's amount be overridden. The 199.5 typed next then
        // survives recomputing too.
        settings.IsAllowOPDChargeChangePrice = true;
        entry.enterAmount(lines[0], QStringLiteral("199.5"));
        entry.recomputeAmounts(lines, at);
        QCOMPARE(lines[3][AmountColumn], QStringLiteral("1500.00"));
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("199.50"));
        // 199.50 + 1100.00 + 27.50 + 1500.00 = 2827.00, with no discount rate.
        QCOMPARE(ChargeEntry::total(lines, std::nullopt).plain(), QStringLiteral("2827.00"));

        // An open rate: the typed price is the base, and stays as typed.
        ChargeLine open = priced("OR", "OR1", "0.00", "0.00");
        open[OpenRateColumn] = QStringLiteral("Y");
        entry.enterQuantity(open, QStringLiteral("3"), at);
        // On an open-rate line the typed "1,000" becomes the base. It stays shown as 1000.00 while
        // the amount still takes the holiday mark-up: 3 x 1000 x 1.10 = 3300.00.
        QCOMPARE(entry.enterUnitPrice(open, QStringLiteral("1,000"), at), QString());
        QCOMPARE(open[UnitPriceColumn], QStringLiteral("1000.00"));
        QCOMPARE(open[AmountColumn], QStringLiteral("3300.00"));
        // A negative, a fraction, NaN, exponent notation, three decimals and a value too large are
        // each refused with a message by both entry paths.
        for (const char* bad : {"-5", "1/2", "NaN", "1e5", "0.001", "1000000000000000"}) {
            // Each bad value starts from a copy of the priced line. So the unchanged 3300.00
            // proves that this refusal, and no earlier one, left the amount alone.
            ChargeLine typed = open;
            QVERIFY2(!entry.enterUnitPrice(typed, QString::fromLatin1(bad), at).isEmpty(), bad);
            QVERIFY2(!entry.enterAmount(typed, QString::fromLatin1(bad)).isEmpty(), bad);
            QCOMPARE(typed[AmountColumn], QStringLiteral("3300.00"));
        }

        // A quantity that is no plain number, or not above 0, prices nothing; a quantity of one half does.
        const QList<QPair<const char*, QString>> refused{
            {"0", ChargeEntry::quantityNotPositive},   {"-1", ChargeEntry::quantityNotPositive},
            {"", ChargeEntry::quantityNotPositive},    {"ABC", QStringLiteral("Quantity must be")},
            {"1/2", QStringLiteral("Quantity must be")}, {"1e308", QStringLiteral("Quantity must be")},
            {"0.005", QStringLiteral("Quantity takes at most two decimals")}};
        // A fresh line each time, so a refused quantity must leave both quantity and amount blank
        // rather than pricing anything.
        for (const auto& [bad, why] : refused) {
            ChargeLine line = priced("XR", "XR1", "100.00", "110.00");
            QVERIFY2(entry.enterQuantity(line, QString::fromLatin1(bad), at).startsWith(why), bad);
            QCOMPARE(line[AmountColumn], QString());
            QCOMPARE(line[QuantityColumn], QString());
        }
        ChargeLine half = priced("XR", "XR1", "100.00", "110.00");
        // 0.5 x 110.00 = 55.00: a fraction of a unit is accepted as long as it is above zero with
        // at most two decimals.
        QCOMPARE(entry.enterQuantity(half, QStringLiteral("0.5"), at), QString());
        QCOMPARE(half[AmountColumn], QStringLiteral("55.00"));
    }

    // A service and a medicine of 100 each at 20 %: posted amounts stay at the gross and the discount is
    // 40 whether the rate was applied once, twice, or after an untick and a tick again.
    void discount_data() {
        // Each entry is replayed through applyDiscount after a first call with no rate. The ticked
        // flag then picks the rate used for the figures.
        QTest::addColumn<QList<int>>("actions"); // rate applied (>= 0) or unticked (-1), in order
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("column9");
        // The medicine line's DiscountColumn reads 100.00 when no rate is applied, and 20.00 once
        // a rate of 20 is the last one applied.
        QTest::newRow("ticked, frame not saved") << QList<int>{} << true << "40.00" << "160.00" << "100.00";
        QTest::newRow("saved twice") << QList<int>{20, 20} << true << "40.00" << "160.00" << "20.00";
        QTest::newRow("untick and tick again") << QList<int>{20, -1, 20} << true << "40.00" << "160.00" << "20.00";
        // The last action unticks, so no rate applies: the discount is 0.00 and the total stays at
        // the gross 200.00.
        QTest::newRow("unticked") << QList<int>{20, -1} << false << "0.00" << "200.00" << "100.00";
    }
    void discount() {
        QFETCH(QList<int>, actions);
        QFETCH(bool, ticked);
        const TimeRateRules r = rules();
        const ChargeEntry entry(settings, r);
        QList<ChargeLine> lines{priced("XR", "XR1", "100.00", "100.00"), priced("PH", "100", "50.00", "50.00")};
        // Quantity 1 x 100.00 and quantity 2 x 50.00 make two amounts of 100.00 each, a gross of
        // 200.
        entry.enterQuantity(lines[0], QStringLiteral("1"), r.moment());
        entry.enterQuantity(lines[1], QStringLiteral("2"), r.moment());
        // The first call with no rate sets the lines to their undiscounted state before the row's
        // actions replay.
        ChargeEntry::applyDiscount(lines, std::nullopt);
        for (int a : actions)
            ChargeEntry::applyDiscount(lines, a < 0 ? std::nullopt : std::optional<Percent>(Percent::whole(a)));
        // The rate used for the figures comes only from `ticked`, not from the last action. So
        // applying a rate over and over must not change the amounts: 20 % of 200 is always 40.
        const std::optional<Percent> rate = ticked ? std::optional<Percent>(Percent::whole(20)) : std::nullopt;
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("100.00"));
        QCOMPARE(lines[1][AmountColumn], QStringLiteral("100.00"));
        QTEST(ChargeEntry::discountAmount(lines, rate).plain(), "discount");
        QTEST(ChargeEntry::total(lines, rate).plain(), "total");
        QTEST(lines[1][DiscountColumn], "column9");
    }

    // A doctor's fee gets no discount; the others are price x quantity x rate / 100.
    void discountOnPriceNotOnFee() {
        // A doctor's fee has no base or shown price; only its quantity and amount are set.
        ChargeLine fee = priced("MD", "D1", "", "");
        fee[QuantityColumn] = QStringLiteral("1");
        fee[AmountColumn] = QStringLiteral("1500.00");
        ChargeLine exam = priced("XR", "XR1", "1468.70", "1468.70");
        exam[QuantityColumn] = QStringLiteral("1");
        exam[AmountColumn] = QStringLiteral("1468.70");
        QCOMPARE(ChargeEntry::discountOf(fee, Percent::whole(20)).plain(), QStringLiteral("0.00"));
        // 1468.70 x 35 % = 514.045, which rounds up at the half cent to 514.05.
        QCOMPARE(ChargeEntry::discountOf(exam, Percent::whole(35)).plain(), QStringLiteral("514.05"));
        // The fee gets no discount: 1500.00 + 1468.70 - 514.05 = 2454.65.
        QCOMPARE(ChargeEntry::total({fee, exam}, Percent::whole(35)).plain(), QStringLiteral("2454.65"));
    }
};

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChargeEntry)
#include "tst_chargeentry.moc"
