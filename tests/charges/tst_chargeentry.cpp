// Keying a charge slip's lines: the cells that take typing, where a line ends, the amounts of a line
// whatever the order of actions, the discount and the total.
#include "app/SiteSettings.h"
#include "charges/ChargeEntry.h"

#include <QtTest>

using namespace opd::charges;

namespace {

ChargeLine priced(const char* revenue, const char* item, double base, double shown, const char* section = "",
                  bool autoMarkUp = false) {
    ChargeLine l;
    l[RevenueColumn] = QString::fromLatin1(revenue);
    l[ItemColumn] = QString::fromLatin1(item);
    l[DescriptionColumn] = QStringLiteral("ITEM ") + QString::fromLatin1(item);
    l[BasePriceColumn] = ChargeEntry::money(base);
    l[UnitPriceColumn] = ChargeEntry::money(shown);
    l[MarkUpSectionColumn] = QString::fromLatin1(section);
    l[AutoMarkUpColumn] = autoMarkUp ? QStringLiteral("Y") : QStringLiteral("N");
    return l;
}

} // namespace

class TestChargeEntry : public QObject {
    Q_OBJECT

    opd::app::SiteSettings settings;
    bool holiday = false;

    TimeRateRules rules() {
        MarkUpRates rates;
        rates.holiday = 10;
        return TimeRateRules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                        [this] { return holiday; }, [rates] { return rates; }});
    }

  private Q_SLOTS:
    void init() {
        settings = opd::app::SiteSettings();
        holiday = false;
    }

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
        const ChargeLine line = priced(revenue.toLatin1().constData(), "X1", 100, 100);
        QList<int> locked;
        for (int c = RevenueColumn; c <= LocationColumn; ++c)
            if (entry.isLocked(line, current, c, openRate))
                locked << c;
        QTEST(locked, "locked");
        QTEST(entry.lastColumn(line, openRate), "last");
    }

    // A line's amount is quantity x its marked-up base, however often and in whatever order it is
    // recomputed; a typed amount stays; a bad quantity is refused and prices nothing.
    void amounts() {
        settings.isAllowNewOPStatRate = true;
        settings.isPostChargeMarkUp = true;
        settings.isAllowHolidayRate = true;
        holiday = true;
        const TimeRateRules r = rules();
        const ChargeEntry entry(settings, r);
        const auto at = r.moment();
        QList<ChargeLine> lines{priced("XR", "XR1", 100, 110), priced("LB", "LB1", 500, 500, "H", true),
                                priced("PH", "100", 12.5, 12.5), priced("MD", "D1", 0, 0)};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(entry.enterQuantity(lines[i], QStringLiteral("2"), at), QString());
        const QStringList expected{"220.00", "1100.00", "27.50"};
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(lines[i][AmountColumn], expected[i]);
            entry.recomputeAmounts(lines, at);
        }
        QCOMPARE(entry.enterQuantity(lines[3], QStringLiteral("1"), at), QString());
        entry.enterAmount(lines[3], QStringLiteral("1,500"));
        settings.IsAllowOPDChargeChangePrice = true;
        entry.enterAmount(lines[0], QStringLiteral("199.5"));
        entry.recomputeAmounts(lines, at);
        QCOMPARE(lines[3][AmountColumn], QStringLiteral("1500.00"));
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("199.50"));
        QCOMPARE(ChargeEntry::total(lines, std::nullopt), 199.5 + 1100 + 27.5 + 1500);

        // An open rate: the typed price is the base.
        ChargeLine open = priced("OR", "OR1", 0, 0);
        entry.enterQuantity(open, QStringLiteral("3"), at);
        entry.enterUnitPrice(open, QStringLiteral("1,000"), at);
        QCOMPARE(open[UnitPriceColumn], QStringLiteral("1000.00"));
        QCOMPARE(open[AmountColumn], QStringLiteral("3300.00"));

        for (const char* bad : {"0", "-1", "ABC", ""}) {
            ChargeLine line = priced("XR", "XR1", 100, 110);
            QCOMPARE(entry.enterQuantity(line, QString::fromLatin1(bad), at),
                     ChargeEntry::quantityNotPositive);
            QCOMPARE(line[AmountColumn], QString());
            QCOMPARE(line[QuantityColumn], QString());
        }
    }

    // A service and a medicine of 100 each at 20 %: posted amounts stay at the gross and the discount is
    // 40 whether the rate was applied once, twice, or after an untick and a tick again.
    void discount_data() {
        QTest::addColumn<QList<int>>("actions"); // rate applied (>= 0) or unticked (-1), in order
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("column9");
        QTest::newRow("ticked, frame not saved") << QList<int>{} << true << 40.0 << 160.0 << "100.00";
        QTest::newRow("saved twice") << QList<int>{20, 20} << true << 40.0 << 160.0 << "20.00";
        QTest::newRow("untick and tick again") << QList<int>{20, -1, 20} << true << 40.0 << 160.0 << "20.00";
        QTest::newRow("unticked") << QList<int>{20, -1} << false << 0.0 << 200.0 << "100.00";
    }
    void discount() {
        QFETCH(QList<int>, actions);
        QFETCH(bool, ticked);
        const TimeRateRules r = rules();
        const ChargeEntry entry(settings, r);
        QList<ChargeLine> lines{priced("XR", "XR1", 100, 100), priced("PH", "100", 50, 50)};
        entry.enterQuantity(lines[0], QStringLiteral("1"), r.moment());
        entry.enterQuantity(lines[1], QStringLiteral("2"), r.moment());
        ChargeEntry::applyDiscount(lines, std::nullopt);
        for (int a : actions)
            ChargeEntry::applyDiscount(lines, a < 0 ? std::nullopt : std::optional<double>(a));
        const std::optional<double> rate = ticked ? std::optional<double>(20) : std::nullopt;
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("100.00"));
        QCOMPARE(lines[1][AmountColumn], QStringLiteral("100.00"));
        QTEST(ChargeEntry::discountAmount(lines, rate), "discount");
        QTEST(ChargeEntry::total(lines, rate), "total");
        QTEST(lines[1][DiscountColumn], "column9");
    }
};

QTEST_GUILESS_MAIN(TestChargeEntry)
#include "tst_chargeentry.moc"
