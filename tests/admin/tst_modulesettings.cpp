// The module's mark-up settings: what is stored, what is refused, and that pricing follows a save.
#include "RefusedWrites.h"
#include "TestDatabase.h"
#include "admin/ModuleSettings.h"
#include "app/SiteSettings.h"
#include "charges/TimeRateRules.h"
#include "db/DbError.h"

#include <QtTest>

using opd::admin::MarkUpMode;
using opd::admin::MarkUpSettings;
using opd::admin::ModuleSettings;
using opd::test::TestDatabase;

namespace {

// Every switch on (after six rather than after five) and every rate different.
MarkUpSettings everything() {
    // Every rate is different, so a value written to the wrong column shows up as a mismatch;
    // afterFive is left at its default while afterSix is on.
    MarkUpSettings s;
    s.stat = s.holiday = s.weekend = s.afterSix = s.assessment = s.postCharge = true;
    s.chemistryOnly = false;
    s.statRate = QStringLiteral("15");
    s.holidayRate = QStringLiteral("10");
    s.weekendRate = QStringLiteral("30");
    s.afterFiveRate = QStringLiteral("20");
    s.holidayAndWeekend = QStringLiteral("40");
    s.holidayAndAfterFive = QStringLiteral("50");
    s.statAndWeekend = QStringLiteral("25");
    s.statAndAfterFive = QStringLiteral("35");
    s.afterFiveAndWeekend = QStringLiteral("60");
    s.maximumRate = QStringLiteral("70.5");
    s.saturdayStart = QStringLiteral("13:00:00");
    s.saturdayEnd = QStringLiteral("20:00:00");
    s.sundayStart = QStringLiteral("20:00:00");
    // The Sunday end falls before its start (20:00 to 06:30), so a window that runs past midnight
    // is stored as given.
    s.sundayEnd = QStringLiteral("06:30:00");
    return s;
}

// Reads one column or expression from the settings table, which is expected to hold at most one
// row; COUNT(*) confirms that.
QVariant stored(opd::db::Connection& c, const QString& column) {
    return c.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM patient_data.tbOPD_Settings"));
}

} // namespace

class TestModuleSettings : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void emptyTableReadsAsDefaults() {
        TestDatabase db;
        // No row in the table: load still returns values, with every switch off, rates "0", a
        // Saturday start of 00:00:00 and a Sunday end of 12:00:00.
        const MarkUpSettings s = ModuleSettings(db.connection()).load();
        QVERIFY(!s.stat && !s.afterFive && !s.afterSix);
        QCOMPARE(s.holidayRate, QStringLiteral("0"));
        QCOMPARE(s.maximumRate, QStringLiteral("0"));
        QCOMPARE(s.saturdayStart, QStringLiteral("00:00:00"));
        QCOMPARE(s.sundayEnd, QStringLiteral("12:00:00"));
    }

    // Saved on an empty table and read back: every switch, rate and time, "After 6" included.
    void roundTrip() {
        TestDatabase db;
        auto& c = db.connection();
        ModuleSettings settings(c);
        const MarkUpSettings typed = everything();
        // save returns an empty result when it accepts, or a refusal naming a control; what load
        // gives on the empty table stands as the values shown before editing.
        QVERIFY(!settings.save(typed, settings.load(), MarkUpMode::Percentage));
        QCOMPARE(settings.load(), typed);
        QCOMPARE(stored(c, QStringLiteral("COUNT(*)")).toInt(), 1);
        QCOMPARE(stored(c, QStringLiteral("isAllowAfterSixPMRate")).toInt(), 1);
        // Only "After 6" ticked: the after-five switch is off.
        QCOMPARE(stored(c, QStringLiteral("isAllowAfterFivePMRate")).toInt(), 0);
        // chemistryOnly false is stored as all revenues on and lab chemistry only off.
        QCOMPARE(stored(c, QStringLiteral("isAllowAfterFiveAllRevenues")).toInt(), 1);
        QCOMPARE(stored(c, QStringLiteral("isAllowAfterFiveLabChemOnly")).toInt(), 0);
        QCOMPARE(stored(c, QStringLiteral("MaxMarkupRate")).toDouble(), 70.5);

        // The switches read at start-up are the ones saved.
        opd::app::SiteSettings site;
        // The start-up loader reads the same row, so stat maps to isAllowNewOPStatRate, postCharge
        // to isPostChargeMarkUp and assessment to isAssesmentMarkUp.
        opd::app::SiteSettingsLoader(c).loadRateSwitches(site);
        QVERIFY(site.isAllowAfterSixPMRate && !site.isAllowAfterFivePMRate && site.isAllowNewOPStatRate);
        QVERIFY(site.isAllowAfterFiveAllRevenues && site.isPostChargeMarkUp && site.isAssesmentMarkUp);
    }

    // A rate that applies must be a percentage above 0; the box named takes the focus.
    void refusedRates_data() {
        // Each text is tried in every box listed in cases below.
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("negative") << QStringLiteral("-5");
        QTest::newRow("exponent") << QStringLiteral("1e9");
        QTest::newRow("blank") << QString();
        QTest::newRow("spaces") << QStringLiteral("  ");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("above a hundred") << QStringLiteral("101");
        QTest::newRow("three decimals") << QStringLiteral("1.234");
    }

    void refusedRates() {
        QFETCH(QString, text);
        TestDatabase db;
        ModuleSettings settings(db.connection());
        const MarkUpSettings before = everything();
        // A first accepted save gives a stored row that the refused saves must leave as it is.
        QVERIFY(!settings.save(before, settings.load(), MarkUpMode::Percentage));
        // Each case pairs a pointer to a MarkUpSettings rate field with the control the refusal
        // must name and the start of its message.
        const struct {
            QString MarkUpSettings::*member;
            const char* control;
            const char* message;
        } cases[] = {
            {&MarkUpSettings::statRate, "txtStatRate", "Please enter a valid Stat rate."},
            {&MarkUpSettings::holidayRate, "txtHolidayRate", "Please enter a valid Holiday rate."},
            {&MarkUpSettings::afterFiveRate, "txtAfterFivePmRate", "Please enter a valid After 5/6 PM rate."},
            {&MarkUpSettings::afterFiveAndWeekend, "txtAfterFiveWeekend",
             "Please enter a valid rate for a combination of Weekend and After 5PM."},
            {&MarkUpSettings::maximumRate, "txtMaximumRate",
             "Please enter a valid rate for the maximum rate."},
        };
        for (const auto& k : cases) {
            MarkUpSettings typed = before;
            // Sets only the field that the member pointer names, keeping every other value as it
            // was saved.
            typed.*k.member = text;
            const auto refusal = settings.save(typed, before, MarkUpMode::Percentage);
            QVERIFY2(refusal, k.control);
            QCOMPARE(refusal->control, QString::fromLatin1(k.control));
            // Only the start of the message is compared, so anything added after it does not
            // matter.
            QVERIFY2(refusal->message.startsWith(QString::fromLatin1(k.message)),
                     qPrintable(refusal->message));
        }
        // None of the refusals wrote anything.
        QCOMPARE(settings.load(), before);
    }

    void acceptedRates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // 100 is accepted while 101 is refused, and two decimals are accepted while three are
        // refused; blanks around are trimmed, so " 8 " is stored as 8.
        QTest::newRow("whole") << QStringLiteral("12") << 12.0;
        QTest::newRow("decimals") << QStringLiteral("12.75") << 12.75;
        QTest::newRow("blanks around") << QStringLiteral(" 8 ") << 8.0;
        QTest::newRow("a hundred") << QStringLiteral("100") << 100.0;
    }

    void acceptedRates() {
        QFETCH(QString, text);
        QFETCH(double, value);
        TestDatabase db;
        ModuleSettings settings(db.connection());
        MarkUpSettings typed = everything();
        typed.holidayRate = text;
        QVERIFY(!settings.save(typed, settings.load(), MarkUpMode::Percentage));
        QCOMPARE(stored(db.connection(), QStringLiteral("HolidayRate")).toDouble(), value);
    }

    void refusedTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("hour 25") << QStringLiteral("25:00");
        QTest::newRow("minute 60") << QStringLiteral("10:60:00");
        QTest::newRow("blank") << QString();
        QTest::newRow("words") << QStringLiteral("noon");
    }

    void refusedTimes() {
        QFETCH(QString, text);
        TestDatabase db;
        ModuleSettings settings(db.connection());
        MarkUpSettings typed = everything();
        typed.sundayStart = text;
        // The Sunday start box is dtStartTime2.
        const auto refusal = settings.save(typed, settings.load(), MarkUpMode::Percentage);
        QVERIFY(refusal);
        QCOMPARE(refusal->control, QStringLiteral("dtStartTime2"));
        // The table is still empty, so the refusal came before any write.
        QCOMPARE(stored(db.connection(), QStringLiteral("COUNT(*)")).toInt(), 0);
    }

    // Only what applies is checked: without the stat rate no other rate is, and a rate whose switch
    // is off keeps its stored value when its box holds no number.
    void ratesThatDoNotApply() {
        TestDatabase db;
        ModuleSettings settings(db.connection());
        const MarkUpSettings before = everything();
        QVERIFY(!settings.save(before, settings.load(), MarkUpMode::Percentage));
        MarkUpSettings typed = before;
        // With weekend off, "abc" in its box is not checked and the stored 30 stays; the blank
        // stat-and-weekend box keeps 25, and "0", a number, is stored even though 0 is refused
        // where a rate applies.
        typed.weekend = false;
        typed.weekendRate = QStringLiteral("abc");
        typed.statAndWeekend = QString();
        typed.afterFiveAndWeekend = QStringLiteral("0");
        QVERIFY(!settings.save(typed, before, MarkUpMode::Percentage));
        const MarkUpSettings after = settings.load();
        QVERIFY(!after.weekend);
        QCOMPARE(after.weekendRate, before.weekendRate);
        QCOMPARE(after.statAndWeekend, before.statAndWeekend);
        QCOMPARE(after.afterFiveAndWeekend, QStringLiteral("0"));

        typed = before;
        // With stat off, a stat rate of 0 passes, and the blank holiday box keeps the stored 10.
        typed.stat = false;
        typed.statRate = QStringLiteral("0");
        typed.holidayRate = QString();
        QVERIFY(!settings.save(typed, before, MarkUpMode::Percentage));
        QCOMPARE(settings.load().holidayRate, before.holidayRate);
    }

    // Opening and saving after one change leaves every other rate as it was.
    void oneChangeKeepsTheRest() {
        TestDatabase db;
        ModuleSettings settings(db.connection());
        QVERIFY(!settings.save(everything(), settings.load(), MarkUpMode::Percentage));
        const MarkUpSettings loaded = settings.load();
        MarkUpSettings typed = loaded;
        typed.holidayRate = QStringLiteral("11");
        // Opened values and typed values differ only in the holiday rate.
        QVERIFY(!settings.save(typed, loaded, MarkUpMode::Percentage));
        MarkUpSettings expected = everything();
        expected.holidayRate = QStringLiteral("11");
        QCOMPARE(settings.load(), expected);
    }

    // Amounts have no column: "Fixed Amount" is refused and nothing is written.
    void fixedAmountIsRefused() {
        TestDatabase db;
        ModuleSettings settings(db.connection());
        MarkUpSettings typed = everything();
        // The percentage boxes are out of use in that mode: what they hold does not matter.
        typed.holidayRate = QString();
        const auto refusal = settings.save(typed, settings.load(), MarkUpMode::FixedAmount);
        QVERIFY(refusal);
        QCOMPARE(refusal->control, QStringLiteral("OptPercentage"));
        QCOMPARE(stored(db.connection(), QStringLiteral("COUNT(*)")).toInt(), 0);
    }

    // Two administrators who opened the dialog together: the last save stands whole, not mixed
    // with the first.
    void lastSaveWinsWhole() {
        TestDatabase db;
        auto other = db.openAnother();
        ModuleSettings here(db.connection());
        ModuleSettings there(*other);
        // Both dialogs open on the same saved row.
        QVERIFY(!here.save(everything(), here.load(), MarkUpMode::Percentage));
        const MarkUpSettings openedHere = here.load();
        const MarkUpSettings openedThere = there.load();
        MarkUpSettings first = openedHere;
        first.holidayRate = QStringLiteral("44");
        first.weekend = false;
        MarkUpSettings second = openedThere;
        second.statRate = QStringLiteral("9");
        second.saturdayEnd = QStringLiteral("18:00:00");
        // The first save changes the holiday rate and weekend; the second, from its own opened
        // values, changes the stat rate and Saturday end. The stored row then equals the second
        // save exactly, so holiday is back at 10 and weekend on.
        QVERIFY(!here.save(first, openedHere, MarkUpMode::Percentage));
        QVERIFY(!there.save(second, openedThere, MarkUpMode::Percentage));
        QCOMPARE(here.load(), second);
    }

    // A failing write leaves the stored row as it was and the connection usable.
    void failedSaveWritesNothing() {
        TestDatabase db;
        auto& c = db.connection();
        ModuleSettings settings(c);
        QVERIFY(!settings.save(everything(), settings.load(), MarkUpMode::Percentage));
        // A write whose new HolidayRate is 77 fails in the database.
        opd::test::refuseWrites(c, QStringLiteral("patient_data"), QStringLiteral("tbOPD_Settings"),
                                QStringLiteral("NEW.HolidayRate = 77"));
        MarkUpSettings typed = everything();
        // The stat rate changes as well, so the failing save touches more than one column, and
        // none of them may land.
        typed.statRate = QStringLiteral("5");
        typed.holidayRate = QStringLiteral("77");
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 settings.save(typed, everything(), MarkUpMode::Percentage));
        // A depth of 0 shows that save closed its transaction before throwing, which leaves the
        // connection usable.
        QCOMPARE(c.transactionDepth(), 0);
        QCOMPARE(settings.load(), everything());
    }

    // The next price computed follows a saved rate.
    void savedRateChangesTheNextPrice() {
        TestDatabase db;
        auto& c = db.connection();
        ModuleSettings settings(c);
        MarkUpSettings typed = everything();
        QVERIFY(!settings.save(typed, settings.load(), MarkUpMode::Percentage));
        opd::app::SiteSettings site;
        opd::app::SiteSettingsLoader(c).loadRateSwitches(site);
        // A Monday morning holiday: the holiday rate alone applies.
        const QDateTime monday(QDate(2026, 12, 14), QTime(10, 0));
        // The rates come from the database each time a price is computed, so a later save shows up
        // without building new rules.
        const opd::charges::TimeRateRules rules(site, {[&] { return monday; }, [] { return true; },
                                                       [&] { return opd::charges::MarkUpRates::load(c); }});
        // 200 pesos with the 10% holiday rate gives 220.00; after the rate is saved at 25%, the
        // same call gives 250.00.
        QCOMPARE(rules.ComputeMarkUpPrice(opd::app::Money::pesos(200), rules.moment(), {}).plain(),
                 QStringLiteral("220.00"));
        typed.holidayRate = QStringLiteral("25");
        QVERIFY(!settings.save(typed, settings.load(), MarkUpMode::Percentage));
        QCOMPARE(rules.ComputeMarkUpPrice(opd::app::Money::pesos(200), rules.moment(), {}).plain(),
                 QStringLiteral("250.00"));
    }
};

QTEST_GUILESS_MAIN(TestModuleSettings)
#include "tst_modulesettings.moc"
