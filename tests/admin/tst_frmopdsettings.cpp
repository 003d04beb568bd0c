// The mark-up settings dialog driven through its controls.
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/ModuleSettings.h"
#include "admin/ui/frmOPDsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>
#include <memory>

using opd::admin::frmOPDsettings;
using opd::admin::MarkUpMode;
using opd::admin::MarkUpSettings;
using opd::admin::ModuleSettings;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Turns on every switch and gives each rate its own value, so a value written to the wrong field
// shows in the comparisons. "13:00:00" is the start time the dialog shows as 13:00.
MarkUpSettings stored() {
    MarkUpSettings s;
    s.stat = s.holiday = s.weekend = s.afterFive = s.postCharge = true;
    s.statRate = QStringLiteral("15");
    s.holidayRate = QStringLiteral("10");
    s.weekendRate = QStringLiteral("30");
    s.afterFiveRate = QStringLiteral("20");
    s.holidayAndWeekend = QStringLiteral("40");
    s.holidayAndAfterFive = QStringLiteral("50");
    s.statAndWeekend = QStringLiteral("25");
    s.statAndAfterFive = QStringLiteral("35");
    s.afterFiveAndWeekend = QStringLiteral("60");
    s.maximumRate = QStringLiteral("70");
    s.saturdayStart = QStringLiteral("13:00:00");
    return s;
}

} // namespace

class TestFrmOPDsettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    std::unique_ptr<frmOPDsettings> form;

    template <class T> T* control(const QString& name) {
        T* c = form->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(name); }
    // On the button's indicator or caption start, which check boxes and options answer to.
    void click(const QString& name) {
        auto* b = control<QAbstractButton>(name);
        // The click lands 6 pixels from the left at mid height, on the indicator or the start of
        // the caption, and not at the widget's centre.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void open() {
        form = std::make_unique<frmOPDsettings>(db->connection(), messages);
        form->show();
        // Waits until the window is exposed, so that focus and mouse clicks reach it.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    MarkUpSettings load() { return ModuleSettings(db->connection()).load(); }

  private Q_SLOTS:
    // Each test starts on a new database with stored() saved in Percentage mode. save is given the
    // new settings, the settings read before and the mode, and its result must be false before the
    // test goes on.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        ModuleSettings settings(db->connection());
        QVERIFY(!settings.save(stored(), settings.load(), MarkUpMode::Percentage));
    }
    void cleanup() {
        // The form goes first, before the database whose connection it was given.
        form.reset();
        db.reset();
    }

    // Opens on the stored values in "Percentage" mode; a change of one box is saved alone.
    void opensOnTheStoredValuesAndSavesOneChange() {
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("OPD Registration System's Settings"));
        QVERIFY(control<QRadioButton>(QStringLiteral("OptPercentage"))->isChecked());
        QCOMPARE(box(QStringLiteral("txtHolidayRate"))->text(), QStringLiteral("10"));
        QCOMPARE(box(QStringLiteral("txtMaximumRate"))->text(), QStringLiteral("70"));
        QCOMPARE(control<QTimeEdit>(QStringLiteral("dtStartTime"))->time(), QTime(13, 0));
        QVERIFY(control<QCheckBox>(QStringLiteral("chkAfterFivePmRate"))->isChecked());
        // Choosing the current mode again empties nothing.
        click(QStringLiteral("OptPercentage"));
        QCOMPARE(box(QStringLiteral("txtWeekendRate"))->text(), QStringLiteral("30"));

        // Focus and selectAll make the typed "12.5" replace "10" instead of being appended to it.
        box(QStringLiteral("txtHolidayRate"))->setFocus();
        box(QStringLiteral("txtHolidayRate"))->selectAll();
        QTest::keyClicks(box(QStringLiteral("txtHolidayRate")), QStringLiteral("12.5"));
        click(QStringLiteral("cmdSaveSettings"));
        // Only the success message is shown, and the dialog closes after the save.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Data was successfully save.")});
        QVERIFY(!form->isVisible());
        MarkUpSettings expected = stored();
        expected.holidayRate = QStringLiteral("12.5");
        // The whole stored record is compared, so any other field written by the save would fail
        // the test.
        QCOMPARE(load(), expected);
    }

    // Letters cannot be typed into a rate; an emptied rate is refused with the focus on it.
    void emptiedRateIsRefused() {
        open();
        QLineEdit* weekend = box(QStringLiteral("txtWeekendRate"));
        weekend->setFocus();
        weekend->selectAll();
        QTest::keyClick(weekend, Qt::Key_Backspace);
        QTest::keyClicks(weekend, QStringLiteral("ab"));
        // The validator drops the letters, so the box stays empty after the backspace.
        QCOMPARE(weekend->text(), QString());
        click(QStringLiteral("cmdSaveSettings"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Please enter a valid Weekend rate.")));
        QCOMPARE(messages.last().caption, QStringLiteral("Warning"));
        QCOMPARE(messages.last().icon, Messages::Icon::Critical);
        QVERIFY(form->isVisible());
        // After the warning the focus goes back to the box that was refused.
        QCOMPARE(QApplication::focusWidget(), weekend);
        // A refused save writes nothing.
        QCOMPARE(load(), stored());
    }

    // The two after-hours boxes exclude each other; "After 6" alone is saved as such.
    void afterSixIsSaved() {
        open();
        auto* five = control<QCheckBox>(QStringLiteral("chkAfterFivePmRate"));
        auto* six = control<QCheckBox>(QStringLiteral("chkAfterSixPmRate"));
        // Ticking "After 6" unticks "After 5", yet the after-five rate box stays enabled.
        click(QStringLiteral("chkAfterSixPmRate"));
        QVERIFY(six->isChecked() && !five->isChecked());
        QVERIFY(box(QStringLiteral("txtAfterFivePmRate"))->isEnabled());
        click(QStringLiteral("chkAfterFivePmRate"));
        QVERIFY(five->isChecked() && !six->isChecked());
        // Ticking "After 6" again leaves it the only after-hours switch. Reopening shows that
        // state read back from the database.
        click(QStringLiteral("chkAfterSixPmRate"));
        click(QStringLiteral("cmdSaveSettings"));
        const MarkUpSettings after = load();
        QVERIFY(after.afterSix && !after.afterFive);
        form.reset();
        open();
        QVERIFY(control<QCheckBox>(QStringLiteral("chkAfterSixPmRate"))->isChecked());
        QVERIFY(!control<QCheckBox>(QStringLiteral("chkAfterFivePmRate"))->isChecked());
    }

    // Unticking a switch disables what belongs to it only; without the stat rate the frame goes.
    void switchesEnableTheirBoxes() {
        open();
        // Turning off the weekend switch disables the weekend rate, the holiday-and-weekend rate
        // and the weekend time frame, but not the holiday-and-after-five rate.
        click(QStringLiteral("chkWeekendRate"));
        QVERIFY(!box(QStringLiteral("txtWeekendRate"))->isEnabled());
        QVERIFY(!box(QStringLiteral("txtHolidayWeekend"))->isEnabled());
        QVERIFY(!control<QGroupBox>(QStringLiteral("fraWeekendTime"))->isEnabled());
        QVERIFY(box(QStringLiteral("txtHolidayAfterFive"))->isEnabled());
        // Turning off the stat switch disables the whole settings frame as well as the stat rate.
        click(QStringLiteral("chkOPStatRate"));
        QVERIFY(!control<QGroupBox>(QStringLiteral("fraSettings"))->isEnabled());
        QVERIFY(!box(QStringLiteral("txtStatRate"))->isEnabled());
    }

    // "Fixed Amount" shows the amount boxes but cannot be saved; the percentages are kept for a
    // return to "Percentage".
    void fixedAmountIsRefused() {
        open();
        click(QStringLiteral("OptMoney"));
        QVERIFY(control<QRadioButton>(QStringLiteral("OptMoney"))->isChecked());
        QVERIFY(box(QStringLiteral("txtHolidayRateMoney"))->isEnabled());
        QVERIFY(!box(QStringLiteral("txtHolidayRate"))->isEnabled());
        click(QStringLiteral("cmdSaveSettings"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Fixed amounts cannot be saved yet.")));
        QVERIFY(form->isVisible());
        // Going back to Percentage shows the percentages that were there before, and the refused
        // save changed nothing in storage.
        click(QStringLiteral("OptPercentage"));
        QCOMPARE(box(QStringLiteral("txtHolidayRate"))->text(), QStringLiteral("10"));
        QCOMPARE(load(), stored());
    }

    // Settings that could not be read are never saved over the stored ones.
    void unreadSettingsCannotBeSaved() {
        // With the settings table renamed, the read fails. The dialog is expected to show one
        // application error and open with Save disabled and a tooltip saying why.
        db->connection().execute(
            QStringLiteral("ALTER TABLE patient_data.tbOPD_Settings RENAME TO tbOPD_Settings_gone"));
        open();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        auto* save = control<QPushButton>(QStringLiteral("cmdSaveSettings"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!save->toolTip().isEmpty());
    }
};

QTEST_MAIN(TestFrmOPDsettings)
#include "tst_frmopdsettings.moc"
