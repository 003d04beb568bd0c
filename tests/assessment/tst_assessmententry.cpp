// Pricing an assessment's lines: the amounts with and without "Stat", by the time rules or by the typed
// mark-up, whatever the order of ticking; doctors' fees kept; the discount of each line by its
// department's rate; the total.
#include "app/SiteSettings.h"
#include "assessment/AssessmentEntry.h"

#include <QtTest>

using namespace opd::assessment;
using opd::app::Money;
using opd::app::Percent;
using opd::charges::MarkUpRates;
using opd::charges::TimeRateRules;

namespace {

// Builds one grid line from plain values. The price is stored as the text that
// AssessmentEntry::money gives for whole pesos, and the auto mark-up flag is written "Y" or "N".
// Section and flag default to empty and "N".
AssessmentLine line(const char* department, const char* code, int price, int quantity,
                    const char* section = "", bool autoMarkUp = false) {
    AssessmentLine l;
    l[DepartmentColumn] = QString::fromLatin1(department);
    l[CodeColumn] = QString::fromLatin1(code);
    l[ParticularColumn] = QStringLiteral("ITEM ") + QString::fromLatin1(code);
    l[PriceColumn] = AssessmentEntry::money(Money::pesos(price));
    l[QuantityColumn] = QString::number(quantity);
    l[LabSectionColumn] = QString::fromLatin1(section);
    l[AutoMarkUpColumn] = autoMarkUp ? QStringLiteral("Y") : QStringLiteral("N");
    return l;
}

} // namespace

class TestAssessmentEntry : public QObject {
    Q_OBJECT

    opd::app::SiteSettings settings;
    // The lambdas in rules() capture this, so the rules read now and holiday each time they ask.
    // Setting these fields between calls changes the outcome.
    QDateTime now;
    bool holiday = false;

    // Fixed rates: holiday 10, after five 20, stat 50, stat and after five 60, maximum 70 %. The
    // rates are captured by value, and the clock and holiday flag are read live.
    TimeRateRules rules() {
        MarkUpRates rates;
        rates.holiday = opd::app::Percent::whole(10);
        rates.afterFive = opd::app::Percent::whole(20);
        rates.stat = opd::app::Percent::whole(50);
        rates.statAndAfterFive = opd::app::Percent::whole(60);
        rates.maximum = opd::app::Percent::whole(70);
        return TimeRateRules(settings,
                             {[this] { return now; }, [this] { return holiday; }, [rates] { return rates; }});
    }

  private Q_SLOTS:
    // Qt runs this before each test function, so every test starts at 10:00 on a weekday that is
    // not a holiday, with default settings.
    void init() {
        settings = opd::app::SiteSettings();
        now = QDateTime(QDate(2026, 12, 14), QTime(10, 0)); // a Monday morning
        holiday = false;
    }

    // Each unit is marked up, with "Stat" or without; the rules off: the mark-up box, half for VEK,
    // and a laboratory examination only in its marked-up sections.
    void amounts_data() {
        QTest::addColumn<bool>("newRules");
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("isHoliday");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("stat");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("amount");
        // The single line is 100 x 3 = 300, and with no rule applying it stays 300.00.
        QTest::newRow("rules, nothing applies") << true << "" << false << 10 << false << "XR"
                                                << ""
                                                << "300.00";
        // Holiday 10 % of 300 adds 30, giving 330.00.
        QTest::newRow("rules, holiday, 3 units") << true << "" << true << 10 << false << "XR"
                                                 << ""
                                                 << "330.00";
        // Stat 50 % of 300 adds 150, giving 450.00.
        QTest::newRow("rules, stat") << true << "" << false << 10 << true << "XR"
                                     << ""
                                     << "450.00";
        // 510.00 is 300 raised by 70 %, the value set as maximum.
        QTest::newRow("rules, stat on a holiday") << true << "" << true << 10 << true << "XR"
                                                  << ""
                                                  << "510.00";
        // At 18:00 with stat, section 2 gets 60 %: 300 + 180 = 480.00.
        QTest::newRow("rules, stat after five, chemistry") << true << "" << false << 18 << true << "LB"
                                                           << "2"
                                                           << "480.00";
        // With isAllowAfterFiveLabChemOnly on, an XR service after five keeps 300.00.
        QTest::newRow("rules, after five, lab-only mode, service")
            << true << "" << false << 18 << false << "XR"
            << ""
            << "300.00";
        // After five without stat, section 2 gets 20 %: 300 + 60 = 360.00.
        QTest::newRow("rules, after five, chemistry") << true << "" << false << 18 << false << "LB"
                                                      << "2"
                                                      << "360.00";
        // With the rules off, the typed box of 30 % applies: 300 + 90 = 390.00.
        QTest::newRow("box, stat") << false << "" << false << 10 << true << "XR"
                                   << ""
                                   << "390.00";
        QTest::newRow("box, no stat") << false << "" << false << 10 << false << "XR"
                                      << ""
                                      << "300.00";
        // For client VEK the expected 450.00 is 300 raised by 50 %, not by the box's 30 %.
        QTest::newRow("box, VEK") << false << "VEK" << false << 10 << true << "XR"
                                  << ""
                                  << "450.00";
        QTest::newRow("box, lab section H") << false << "" << false << 10 << true << "LB"
                                            << "H"
                                            << "390.00";
        // Section 5 gets no box mark-up even with stat ticked, so the line stays 300.00.
        QTest::newRow("box, lab other section") << false << "" << false << 10 << true << "LB"
                                                << "5"
                                                << "300.00";
    }
    void amounts() {
        QFETCH(bool, newRules);
        QFETCH(QString, client);
        QFETCH(bool, isHoliday);
        QFETCH(int, hour);
        QFETCH(bool, stat);
        QFETCH(QString, department);
        QFETCH(QString, section);
        QFETCH(QString, amount);
        // One flag switches both the stat rate and the assessment mark-up. After-five rates, the
        // lab-chem-only mode and the lab section check stay on in every row.
        settings.isAllowNewOPStatRate = newRules;
        settings.isAssesmentMarkUp = newRules;
        settings.isAllowAfterFivePMRate = true;
        settings.isAllowAfterFiveLabChemOnly = true;
        settings.IsAllowOPDCheckLabSection = true;
        settings.ClientName = client;
        holiday = isHoliday;
        // Only the hour changes, and the date stays on the weekday set in init.
        now.setTime(QTime(hour, 0));
        // The rules are built after the holiday flag and the hour are set. The moment passed to
        // recompute comes from these same rules.
        const TimeRateRules r = rules();
        AssessmentEntry entry(settings, r);
        QList<AssessmentLine> lines{
            line(department.toLatin1().constData(), "A1", 100, 3, section.toLatin1().constData(), true)};
        // The box percentage is always 30. The rows show it matters only when newRules is false.
        entry.recompute(lines, stat, Percent::whole(30), r.moment());
        QCOMPARE(lines[0][AmountColumn], amount);
    }

    // Ticking and unticking "Stat" brings every line back to its amount without "Stat"; a doctor's fee
    // keeps its amount whatever happens.
    void statTickedAndUntickedAgain() {
        settings.isAllowNewOPStatRate = true;
        settings.isAssesmentMarkUp = true;
        const TimeRateRules r = rules();
        AssessmentEntry entry(settings, r);
        AssessmentLine doctor;
        doctor[DepartmentColumn] = QStringLiteral("MD");
        doctor[CodeColumn] = QStringLiteral("D1");
        doctor[AmountColumn] = QStringLiteral("500");
        // The doctor's line carries only department, code and an unformatted amount "500", with no
        // price or quantity.
        QList<AssessmentLine> lines{line("XR", "A1", 100, 2), doctor};
        entry.recompute(lines, false, Percent::whole(30), r.moment());
        // This is the amount without stat (100 x 2), kept so the later untick can be compared with
        // it.
        const QString before = lines[0][AmountColumn];
        entry.recompute(lines, true, Percent::whole(30), r.moment());
        // Stat 50 % on 200 gives 300.00, and the line is flagged "Y".
        QCOMPARE(lines[0][AmountColumn], QStringLiteral("300.00"));
        QCOMPARE(lines[0][StatColumn], QStringLiteral("Y"));
        entry.recompute(lines, false, Percent::whole(30), r.moment());
        QCOMPARE(lines[0][AmountColumn], before);
        QCOMPARE(lines[0][StatColumn], QStringLiteral("N"));
        // The fee keeps its value through both recomputes and comes back formatted as "500.00".
        QCOMPARE(lines[1][AmountColumn], QStringLiteral("500.00"));
    }

    // The discount of a line is its department's rate of price x quantity, not of a mark-up in its
    // amount; a doctor's fee gets none; a rate above 100 % discounts nothing.
    void discounts() {
        AssessmentLine doctor;
        doctor[DepartmentColumn] = QStringLiteral("MD");
        doctor[CodeColumn] = QStringLiteral("D1");
        doctor[AmountColumn] = QStringLiteral("500.00");
        QList<AssessmentLine> lines{line("XR", "A1", 550, 1), line("LB", "L1", 50, 1), doctor};
        // 550 + 45 % = 797.50. The discount below must ignore this mark-up.
        lines[0][AmountColumn] = QStringLiteral("797.50"); // CHEST PA with a 45 % stat mark-up
        lines[1][AmountColumn] = QStringLiteral("50.00");
        // LB gets no rate and every other department gets 20 %, including MD, whose line must
        // still get no discount.
        const auto rateOf = [](const AssessmentLine& l) {
            return l.department() == QLatin1String("LB") ? Percent() : Percent::whole(20);
        };
        // An empty string means the discount was applied with no refusal.
        QCOMPARE(AssessmentEntry::applyDiscount(lines, rateOf), QString());
        QCOMPARE(lines[0][DiscountRateColumn], QStringLiteral("20 %"));
        // 20 % of price x quantity, 550 x 1, is 110.00. Taken on 797.50 it would be 159.50.
        QCOMPARE(lines[0][DiscountAmountColumn], QStringLiteral("110.00"));
        QCOMPARE(lines[1][DiscountAmountColumn], QStringLiteral("0.00"));
        QCOMPARE(lines[2][DiscountAmountColumn], QStringLiteral("0.00"));
        // Gross adds the amounts: 797.50 + 50.00 + 500.00 = 1347.50.
        QCOMPARE(AssessmentEntry::gross(lines).plain(), QStringLiteral("1347.50"));
        // The total subtracts the discounts from the gross: 1347.50 - 110.00 = 1237.50.
        QCOMPARE(AssessmentEntry::total(lines).plain(), QStringLiteral("1237.50"));

        // The first discount is cleared so that the second application starts from blank discount
        // columns.
        AssessmentEntry::clearDiscount(lines);
        // A rate of 120 % returns a non-empty message instead of applying.
        QVERIFY(!AssessmentEntry::applyDiscount(lines, [](const AssessmentLine&) { return Percent::whole(120); })
                     .isEmpty());
        QCOMPARE(lines[0][DiscountAmountColumn], QString());
        // With no discount written, the total equals the gross.
        QCOMPARE(AssessmentEntry::total(lines).plain(), QStringLiteral("1347.50"));
    }

    // A package item of quantity 2 and amount 300: a line at 150 a unit.
    void packageLine() {
        opd::charges::PackageItem item;
        item.revenueId = QStringLiteral("LB");
        item.code = QStringLiteral("L1");
        item.quantity = opd::app::Quantity::units(2);
        item.amount = Money::pesos(300);
        item.packageId = QStringLiteral("P1");
        const AssessmentLine l = AssessmentEntry::packageLine(item);
        // The unit price is the amount over the quantity: 300 / 2 = 150.00.
        QCOMPARE(l[PriceColumn], QStringLiteral("150.00"));
        QCOMPARE(l[AmountColumn], QStringLiteral("300.00"));
        QCOMPARE(l[PackageIdColumn], QStringLiteral("P1"));
    }
};

QTEST_MAIN(TestAssessmentEntry)
#include "tst_assessmententry.moc"
