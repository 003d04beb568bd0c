// The time-based mark-ups over an injected server clock: categories, percentages, amounts, the
// assessment's banner and its automatic "Stat".
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/PricingService.h"
#include "charges/TimeRateRules.h"

#include <QtTest>

using opd::charges::MarkUpLine;
using opd::charges::MarkUpRates;
using opd::charges::TimeRateRules;
using opd::app::Money;
using opd::app::Percent;
using opd::app::Quantity;
using opd::charges::PriceChain;
using opd::charges::PricePath;
using opd::charges::PricingService;

namespace {

// 2026-12-12 is a Saturday, 2026-12-13 a Sunday, 2026-12-14 a Monday.
QDateTime at(int day, const char* time) {
    // Builds a local date-time in December 2026. Seconds are parsed, which the 17:00:00 versus
    // 17:00:01 boundaries rely on.
    return QDateTime(QDate(2026, 12, day),
                     QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
}

// Every percentage differs, so a result shows which one was applied: 10 holiday, 20 after five, 30
// weekend, up to a 70 maximum. The stat rates are 15, 25 and 35.
MarkUpRates testRates() {
    MarkUpRates r;
    r.holiday = opd::app::Percent::whole(10);
    r.afterFive = opd::app::Percent::whole(20);
    r.weekend = opd::app::Percent::whole(30);
    r.holidayAndWeekend = opd::app::Percent::whole(40);
    r.holidayAndAfterFive = opd::app::Percent::whole(50);
    r.weekendAfterFive = opd::app::Percent::whole(60);
    r.maximum = opd::app::Percent::whole(70);
    r.stat = opd::app::Percent::whole(15);
    r.statAndWeekend = opd::app::Percent::whole(25);
    r.statAndAfterFive = opd::app::Percent::whole(35);
    r.saturdayStart = QStringLiteral("13:00:00");
    r.saturdayEnd = QStringLiteral("20:00:00");
    r.sundayStart = QStringLiteral("20:00:00"); // across midnight
    r.sundayEnd = QStringLiteral("06:00:00");
    return r;
}

// Bit flags combined with |; setSwitches maps each one onto a site setting.
enum Switch { Five = 1, Six = 2, Weekend = 4, AllRevenues = 8, LabOnly = 16 };

} // namespace

// There is no init slot, so now, holiday and rates carry over between test functions. Tests that
// change rates put testRates back themselves.
class TestTimeRateRules : public QObject {
    Q_OBJECT

    opd::app::SiteSettings settings;
    // Read through lambdas each time moment() is called, so changing them after rules() still
    // changes what a built TimeRateRules sees.
    QDateTime now;
    bool holiday = false;
    MarkUpRates rates = testRates();

    // Supplies the clock, the holiday flag and the rates as callbacks, so no test depends on the
    // real time or database.
    TimeRateRules rules() {
        return TimeRateRules(settings,
                             {[this] { return now; }, [this] { return holiday; }, [this] { return rates; }});
    }
    // Starts from default settings, turns on the stat rate and both mark-up paths, then applies
    // the flags. Every data row therefore begins from the same base.
    void setSwitches(int switches) {
        settings = opd::app::SiteSettings();
        settings.isAllowNewOPStatRate = true;
        settings.isPostChargeMarkUp = true;
        settings.isAssesmentMarkUp = true;
        settings.isAllowAfterFivePMRate = switches & Five;
        settings.isAllowAfterSixPMRate = switches & Six;
        settings.isAllowWeekendRate = switches & Weekend;
        settings.isAllowAfterFiveAllRevenues = switches & AllRevenues;
        settings.isAllowAfterFiveLabChemOnly = switches & LabOnly;
    }

  private Q_SLOTS:
    void category_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("isHoliday");
        QTest::addColumn<int>("switches");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("autoMarkUp");
        QTest::addColumn<QString>("category");
        // all and lab differ only in whether the after-five rate covers every revenue or lab lines
        // only.
        const int all = Five | Six | Weekend | AllRevenues;
        const int lab = Five | Six | Weekend | LabOnly;
        // The after-five boundary is exclusive: 17:00:00 gives "X" and 17:00:01 gives "2".
        QTest::newRow("17:00:00 is not after five")
            << at(14, "17:00:00") << false << all << "" << false << "X";
        QTest::newRow("17:00:01 is after five") << at(14, "17:00:01") << false << all << "" << false << "2";
        // Midnight is not after five, so the evening rate does not wrap into the small hours.
        QTest::newRow("midnight") << at(14, "00:00:00") << false << all << "" << false << "X";
        QTest::newRow("after five switched off")
            << at(14, "17:30:00") << false << (all & ~Five) << "" << false << "X";
        // The "after six" rate for every revenue starts at six, not at four.
        QTest::newRow("17:00 is not after six")
            << at(14, "17:00:00") << false << (Six | AllRevenues) << "" << false << "X";
        // 18:00:00 is still "2"; "8" starts one second later.
        QTest::newRow("18:00:00 still after five")
            << at(14, "18:00:00") << false << all << "" << false << "2";
        QTest::newRow("18:00:01 is after six") << at(14, "18:00:01") << false << all << "" << false << "8";
        // In lab-only mode a line needs a qualifying section and automatic mark-up. H and 2
        // qualify, 5 does not, and a line without a section never does.
        QTest::newRow("lab only: other line") << at(14, "19:00:00") << false << lab << "" << false << "X";
        QTest::newRow("lab only: section H") << at(14, "17:30:00") << false << lab << "H" << true << "2";
        QTest::newRow("lab only: section 2 after six")
            << at(14, "18:00:01") << false << lab << "2" << true << "8";
        QTest::newRow("lab only: no automatic mark-up")
            << at(14, "17:30:00") << false << lab << "H" << false << "X";
        QTest::newRow("lab only: other section") << at(14, "17:30:00") << false << lab << "5" << true << "X";
        // One window rule: inside when between start and end, across midnight when start > end.
        QTest::newRow("Saturday before the window")
            << at(12, "10:00:00") << false << all << "" << false << "X";
        // Saturday 14:00 lies inside 13:00–20:00 and gives "3"; at 10:00 it is outside and gives
        // "X".
        QTest::newRow("Saturday inside the window")
            << at(12, "14:00:00") << false << all << "" << false << "3";
        QTest::newRow("Saturday window, lab only, other line")
            << at(12, "14:00:00") << false << lab << "" << false << "X";
        QTest::newRow("Saturday window, lab line")
            << at(12, "14:00:00") << false << lab << "H" << true << "3";
        // Sunday's window runs 20:00 to 06:00 across midnight. At 22:00 it combines with after six
        // to give "9"; at 05:59:59 it gives the plain weekend "3".
        QTest::newRow("Sunday overnight window") << at(13, "22:00:00") << false << all << "" << false << "9";
        QTest::newRow("Sunday morning in the window")
            << at(13, "05:59:59") << false << all << "" << false << "3";
        QTest::newRow("Sunday outside the window")
            << at(13, "10:00:00") << false << all << "" << false << "X";
        QTest::newRow("weekday is no weekend") << at(14, "14:00:00") << false << all << "" << false << "X";
        // The holiday flag combines with the other conditions: alone "1", after five "6", weekend
        // "5", weekend after five "7", after six "10", and all three "11".
        QTest::newRow("holiday") << at(14, "10:00:00") << true << all << "" << false << "1";
        QTest::newRow("holiday after five") << at(14, "17:30:00") << true << all << "" << false << "6";
        QTest::newRow("holiday weekend") << at(12, "14:00:00") << true << all << "" << false << "5";
        QTest::newRow("weekend after five") << at(12, "17:30:00") << false << all << "" << false << "4";
        QTest::newRow("holiday weekend after five")
            << at(12, "17:30:00") << true << all << "" << false << "7";
        QTest::newRow("weekend after six") << at(12, "18:30:00") << false << all << "" << false << "9";
        QTest::newRow("holiday after six") << at(14, "18:30:00") << true << all << "" << false << "10";
        QTest::newRow("holiday weekend after six")
            << at(12, "19:00:00") << true << all << "" << false << "11";
        // With every switch off, even a holiday-free lab line in the window gives "X".
        QTest::newRow("all switches off") << at(12, "19:00:00") << false << 0 << "H" << true << "X";
    }
    void category() {
        QFETCH(QDateTime, when);
        QFETCH(bool, isHoliday);
        QFETCH(int, switches);
        QFETCH(QString, section);
        QFETCH(bool, autoMarkUp);
        QFETCH(QString, category);
        setSwitches(switches);
        now = when;
        holiday = isHoliday;
        const TimeRateRules r = rules();
        // The category is taken from one moment snapshot plus the line's section and automatic
        // flag.
        QCOMPARE(r.GetMarkUpCategory(r.moment(), MarkUpLine{section, autoMarkUp}), category);
    }

    // The maps below follow testRates. "4" and "9" use weekendAfterFive (60), and "8" uses
    // afterFive (20). For stat, "X" gives 15, "2" and "8" give 35, "3" gives 25, and every other
    // category gives the 70 maximum.
    void priceOfEachCategory_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("stat");
        QTest::newRow("X") << "X" << 0.0 << 15.0;
        QTest::newRow("1") << "1" << 10.0 << 70.0;
        QTest::newRow("2") << "2" << 20.0 << 35.0;
        QTest::newRow("3") << "3" << 30.0 << 25.0;
        QTest::newRow("4") << "4" << 60.0 << 70.0;
        QTest::newRow("5") << "5" << 40.0 << 70.0;
        QTest::newRow("6") << "6" << 50.0 << 70.0;
        QTest::newRow("7") << "7" << 70.0 << 70.0;
        QTest::newRow("8") << "8" << 20.0 << 35.0;
        QTest::newRow("9") << "9" << 60.0 << 70.0;
        QTest::newRow("10") << "10" << 50.0 << 70.0;
        QTest::newRow("11") << "11" << 70.0 << 70.0;
    }
    void priceOfEachCategory() {
        QFETCH(QString, category);
        QFETCH(double, percent);
        QFETCH(double, stat);
        QCOMPARE(TimeRateRules::percentage(category, rates), Percent::fromDb(percent));
        QCOMPARE(TimeRateRules::statPercentage(category, rates), Percent::fromDb(stat));
    }

    // The amount depends on the base price only, never on how often or in which order it is computed.
    void chargeEntryMarksUpOnce() {
        // Monday 10:00 on a holiday gives category "1", so each charge is marked up 10 %.
        setSwitches(Five | AllRevenues);
        now = at(14, "10:00:00");
        holiday = true; // 10 %
        const TimeRateRules r = rules();
        const auto m = r.moment();
        const auto charged = [&](const char* base, const MarkUpLine& line, int quantity) {
            const PriceChain chain{Money::parsed(QString::fromLatin1(base), {}), {}};
            // The mark-up applies to the unit and the quantity multiplies the rounded unit. For
            // 33.33 × 3 that is 36.663 → 36.66, then 109.98, not 99.99 × 1.1 = 109.989 → 109.99.
            return chain.unitAt(PricingService::markUpOf(r, PricePath::Charge, line, m))
                .times(Quantity::units(quantity))
                .plain();
        };
        QCOMPARE(charged("100", {}, 1), QStringLiteral("110.00"));
        QCOMPARE(charged("100", {QStringLiteral("H"), true}, 1), QStringLiteral("110.00"));
        QCOMPARE(charged("33.33", {}, 3), QStringLiteral("109.98")); // 36.66 a unit, rounded before the quantity
        // With post-charge mark-up off, the Charge path adds nothing even on a holiday.
        settings.isPostChargeMarkUp = false;
        QCOMPARE(charged("100", {}, 1), QStringLiteral("100.00"));
    }

    void emptyPercentagesLeavePrices() {
        setSwitches(Five | Six | Weekend | AllRevenues);
        // Default rates carry no percentages, so even holiday, weekend and after five leave 250
        // unchanged.
        rates = MarkUpRates();
        now = at(12, "19:00:00");
        holiday = true;
        const TimeRateRules r = rules();
        QCOMPARE(r.ComputeMarkUpPrice(Money::pesos(250), r.moment(), {}), Money::pesos(250));
        // Put back by hand because rates is shared with later test functions.
        rates = testRates();
    }

    // Each unit is marked up; unticking "Stat" gives the plain amount back.
    void assessmentAmounts() {
        // Holiday Monday 10:00 gives 10 % per unit: 3 × 110 = 330.
        setSwitches(Five | LabOnly);
        now = at(14, "10:00:00");
        holiday = true;
        TimeRateRules r = rules();
        const auto amount = [&](bool stat, const MarkUpLine& line) {
            const PriceChain chain{Money::pesos(100), {}};
            return chain.unitAt(PricingService::markUpOf(r, PricePath::Assessment, line, r.moment(), stat))
                .times(Quantity::units(3))
                .plain();
        };
        QCOMPARE(amount(false, {}), QStringLiteral("330.00"));
        holiday = false;
        now = at(14, "17:30:00");
        // At 17:30 in lab-only mode a line without a section has category "X", and ticking Stat
        // applies the "X" stat rate: 3 × 115.
        QCOMPARE(amount(true, {}), QStringLiteral("345.00"));  // stat, no time mark-up: 15 %
        QCOMPARE(amount(false, {}), QStringLiteral("300.00")); // a non-lab line in lab-only mode
        // Section 2 with automatic mark-up at 17:30 is category "2". Its stat percentage is 35, so
        // 3 × 135 = 405; unticked it falls to 20 %, so 3 × 120 = 360.
        QCOMPARE(amount(true, {QStringLiteral("2"), true}), QStringLiteral("405.00")); // 35 %
        QCOMPARE(amount(false, {QStringLiteral("2"), true}), QStringLiteral("360.00"));
    }

    void bannerTypesItselfOut() {
        const QString message = TimeRateRules::bannerMessage(QStringLiteral("3"));
        QCOMPARE(message, QStringLiteral("Weekend Rate is activated."));
        QString shown;
        int ticks = 0;
        // Each call reveals one more character, so it takes as many calls as the message is long.
        // The cap of 100 stops the loop if it never converges.
        while (shown != message && ticks < 100) {
            shown = TimeRateRules::typedBanner(shown, message);
            ++ticks;
        }
        QCOMPARE(ticks, message.size());
        // When the text shown is not the start of the new message, typing restarts from its first
        // character.
        QCOMPARE(TimeRateRules::typedBanner(QStringLiteral("Weekend"),
                                            QStringLiteral("Holiday Rate is activated.")),
                 QStringLiteral("H"));
        // These categories show no banner at all.
        for (const char* none : {"X", "8", "9", "10", "11"})
            QVERIFY(TimeRateRules::bannerMessage(QString::fromLatin1(none)).isEmpty());
    }

    // Default client: Saturday, Sunday and a fixed holiday are stat, a Monday evening is not.
    // "QEB": weekday nights inside 20:00–06:00 are stat, Sunday is not, and its name is matched
    // trimmed and in any case. "VEK": Sunday only.
    void automaticStat_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Saturday") << "" << at(12, "10:00:00") << true;
        QTest::newRow("Sunday") << "" << at(13, "10:00:00") << true;
        QTest::newRow("Monday") << "" << at(14, "22:00:00") << false;
        QTest::newRow("fixed holiday") << "" << at(25, "10:00:00") << true;
        QTest::newRow("QEB Sunday") << "QEB" << at(13, "10:00:00") << false;
        QTest::newRow("QEB weekday evening") << "QEB" << at(14, "22:00:00") << true;
        QTest::newRow("QEB weekday early morning") << "QEB" << at(14, "05:00:00") << true;
        QTest::newRow("QEB weekday daytime") << "QEB" << at(14, "10:00:00") << false;
        QTest::newRow("QEB as stored, weekday evening") << " qeb " << at(14, "22:00:00") << true;
        QTest::newRow("VEK Saturday") << "VEK" << at(12, "10:00:00") << false;
        QTest::newRow("VEK Sunday") << "VEK" << at(13, "10:00:00") << true;
    }
    void automaticStat() {
        QFETCH(QString, client);
        QFETCH(QDateTime, when);
        QFETCH(bool, expected);
        setSwitches(0);
        settings.IsOPDstatRate = true;
        settings.ClientName = client;
        settings.OPDWeekendStatTimeStart = QStringLiteral("20:00:00");
        settings.OPDWeekendStatTimeEnd = QStringLiteral("06:00:00");
        // Fixed holidays are passed as month-day strings, so 25 December matches in any year.
        QCOMPARE(rules().automaticStat(when, {QStringLiteral("12-25")}), expected);
        settings.IsOPDstatRate = false;
        // With IsOPDstatRate off, no client or time is stat.
        QVERIFY(!rules().automaticStat(when, {QStringLiteral("12-25")}));
    }

    // The percentages and windows as the module settings keep them; a time that is no time falls back.
    void ratesFromTheDatabase() {
        // A database of its own, separate from the fields the other tests use.
        opd::test::TestDatabase db;
        auto& c = db.connection();
        // An empty settings table gives zero percentages and default windows.
        const MarkUpRates empty = MarkUpRates::load(c);
        QCOMPARE(empty.holiday, opd::app::Percent());
        QCOMPARE(empty.saturdayEnd, QStringLiteral("12:00:00"));
        QCOMPARE(empty.afterSixAllRevenues, QStringLiteral("18:00:01"));
        // "13:00" lacks seconds and is read as 13:00:00. "25:99:00" is no valid time and falls
        // back to the 12:00:00 default.
        c.execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOPD_Settings (SettingID, HolidayRate, MaxMarkupRate, "
                "dtWeekendStartMarkup, dtWeekendEndMarkup, dtAfterSixMarkup) VALUES (1, 12.5, 80, ?, ?, ?)"),
            {QStringLiteral("13:00"), QStringLiteral("25:99:00"), QStringLiteral("16:00:01")});
        const MarkUpRates loaded = MarkUpRates::load(c);
        QCOMPARE(loaded.holiday.plain(), QStringLiteral("12.5"));
        QCOMPARE(loaded.maximum, opd::app::Percent::whole(80));
        QCOMPARE(loaded.saturdayStart, QStringLiteral("13:00:00"));
        QCOMPARE(loaded.saturdayEnd, QStringLiteral("12:00:00"));
        // A site that wants the all-revenue "after six" earlier says so in its settings.
        setSwitches(Six | AllRevenues);
        rates = loaded;
        now = at(14, "16:30:00");
        // 16:30 is past the loaded 16:00:01, so it is already "8".
        QCOMPARE(rules().GetMarkUpCategory(rules().moment(), {}), QStringLiteral("8"));
        rates = testRates();
        // The database's own clock and holiday table.
        c.execute(
            QStringLiteral("INSERT INTO build_file.tbCoHolidays (HolidayDate, HolidayMonthDay, HolidayName, "
                           "isFixed) VALUES ('2020-12-25 00:00:00', '12-25', 'Christmas Day', 1)"));
        // Only rows marked isFixed come back, as month-day strings.
        QCOMPARE(opd::charges::fixedHolidays(c), QStringList{QStringLiteral("12-25")});
        // The live sources read the clock and holidays from the database; the test only checks the
        // clock is within a minute of the local one.
        TimeRateRules live(settings, TimeRateRules::databaseSources(c));
        const auto m = live.moment();
        QVERIFY(qAbs(m.now.secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(m.rates.holiday.plain(), QStringLiteral("12.5"));
    }

    // A laboratory line brings its section and automatic mark-up from the examination; other
    // departments and unknown examinations bring nothing.
    void linesFromTheCatalogue_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("autoMarkUp");
        QTest::newRow("lab, automatic") << "LB"
                                        << "LB0001"
                                        << "H" << true;
        QTest::newRow("lab, not automatic") << "LB"
                                            << "LB0002"
                                            << "2" << false;
        QTest::newRow("unknown examination") << "LB"
                                             << "LB9999"
                                             << "" << false;
        QTest::newRow("other department, same code") << "XR"
                                                     << "LB0001"
                                                     << "" << false;
    }
    void linesFromTheCatalogue() {
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(QString, section);
        QFETCH(bool, autoMarkUp);
        opd::test::TestDatabase db;
        // Two exams: one with automatic mark-up "Y", one with "N".
        for (const auto& [id, sec, automatic] : QList<std::tuple<QString, QString, QString>>{
                 {QStringLiteral("LB0001"), QStringLiteral("H"), QStringLiteral("Y")},
                 {QStringLiteral("LB0002"), QStringLiteral("2"), QStringLiteral("N")}})
            db.connection().insertRow(QStringLiteral("build_file.tbCoLabExam"),
                                      {{QStringLiteral("LabExamID"), id},
                                       {QStringLiteral("LabExam"), QStringLiteral("TEST ") + id},
                                       {QStringLiteral("LabSectionID"), sec},
                                       {QStringLiteral("Automarkup"), automatic},
                                       {QStringLiteral("Status"), QStringLiteral("A")}});
        // Only the lab department looks the code up. A section comes from the exam, and automatic
        // mark-up is true only for "Y"; anything not found gives an empty section and false.
        const MarkUpLine line = opd::charges::markUpLineOf(db.connection(), revenue, item);
        QCOMPARE(line.labSection, section);
        QCOMPARE(line.autoMarkUp, autoMarkUp);
    }
};

// No widgets are used, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestTimeRateRules)
#include "tst_timeraterules.moc"
