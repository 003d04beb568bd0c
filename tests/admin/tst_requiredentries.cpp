// The registration's required entries: the list, its defaults, and the dialog that edits them.
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/RequiredEntries.h"
#include "admin/ui/CheckListGrid.h"
#include "admin/ui/FrmReqEntrySettings.h"
#include "db/DbError.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

using opd::admin::CheckListGrid;
using opd::admin::FrmReqEntrySettings;
using opd::admin::RequiredEntries;
using opd::admin::RequiredEntry;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// The list is taken by value, so the caller's list stays unchanged; the copy has required flipped
// at each position given.
QList<RequiredEntry> flipped(QList<RequiredEntry> list, const QList<int>& positions) {
    for (int i : positions)
        list[i].required = !list[i].required;
    return list;
}

} // namespace

class TestRequiredEntries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Gives the scripted answers to the dialog's questions and records every message shown.
    ScriptedMessages messages;

  private Q_SLOTS:
    // Runs before each test: a fresh empty database and fresh messages, so answers and recorded
    // texts do not carry over between tests.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
    }
    void cleanup() { db.reset(); }

    void defaultsFillTheList() {
        RequiredEntries entries(db->connection());
        // The table starts empty; only setDefaults fills it, with 21 rows.
        QVERIFY(entries.list().isEmpty());
        entries.setDefaults();
        const QList<RequiredEntry> list = entries.list();
        QCOMPARE(list.size(), 21);
        QCOMPARE(list, RequiredEntries::defaults());
        QCOMPARE(list.first().entry, QStringLiteral("LastName"));
        // The tenth row has ID "10", so rows are ordered by the number and "10" comes after "9",
        // not after "1".
        QCOMPARE(list[9].entryId, QStringLiteral("10")); // by number, not as text
        QCOMPARE(list[12].entry, QStringLiteral("Vital Signs (CF4)"));
        QVERIFY(!list[12].required);
        QCOMPARE(list.last().entry, QStringLiteral("Send Clearance - Remarks"));
    }

    // Saved choices are read back; "Set Default" brings the defaults back and drops other rows.
    void saveAndSetDefaults() {
        auto& c = db->connection();
        RequiredEntries entries(c);
        entries.setDefaults();
        const QList<RequiredEntry> chosen = flipped(RequiredEntries::defaults(), {0, 12, 20});
        entries.save(chosen);
        QCOMPARE(entries.list(), chosen);
        // A row with ID 99 is written straight to the table; setDefaults must remove it.
        c.execute(
            QStringLiteral("INSERT INTO patient_data.tbOPDReqEntrySettings (EntryID, Entry, Status) VALUES "
                           "('99', 'Stray', 1)"));
        entries.setDefaults();
        QCOMPARE(entries.list(), RequiredEntries::defaults());
    }

    // A failure after the fifth default leaves the earlier list whole.
    void failedSetDefaultsKeepsTheList() {
        auto& c = db->connection();
        RequiredEntries entries(c);
        entries.setDefaults();
        const QList<RequiredEntry> chosen = flipped(RequiredEntries::defaults(), {1, 2, 3});
        entries.save(chosen);
        // EntryID 6 is the sixth default, so setDefaults fails partway through; the list read back
        // is still the saved choices, so nothing it did before the failure remains.
        opd::test::refuseWrites(c, QStringLiteral("patient_data"), QStringLiteral("tbOPDReqEntrySettings"),
                                QStringLiteral("NEW.EntryID = '6'"));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, entries.setDefaults());
        QCOMPARE(c.transactionDepth(), 0);
        QCOMPARE(entries.list(), chosen);
    }

    // A failure during a save changes no row, not even those before it.
    void failedSaveChangesNothing() {
        auto& c = db->connection();
        RequiredEntries entries(c);
        entries.setDefaults();
        // Rows 0 and 4 come before ID 10 in the list, yet after the failure they are still at
        // their defaults.
        opd::test::refuseWrites(c, QStringLiteral("patient_data"), QStringLiteral("tbOPDReqEntrySettings"),
                                QStringLiteral("NEW.EntryID = '10'"));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 entries.save(flipped(RequiredEntries::defaults(), {0, 4, 9, 15})));
        QCOMPARE(entries.list(), RequiredEntries::defaults());
    }

    // The dialog: nothing to save on an empty list until the defaults are set; ticks flip by click
    // and by Space, and Save stores them and tells the registration.
    void dialogSetsDefaultsAndSaves() {
        int told = 0;
        // The callback counts how often the registration is told about a save.
        FrmReqEntrySettings form(db->connection(), messages, [&] { ++told; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Registration Required Entry Settings"));
        auto* grid = form.findChild<CheckListGrid*>(QStringLiteral("GrdReqEntrySettings"));
        auto* save = form.findChild<QPushButton*>(QStringLiteral("cmdSave"));
        QVERIFY(grid && save);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!save->isEnabled());
        QVERIFY(!save->toolTip().isEmpty());
        QVERIFY(form.findChild<QWidget*>(QStringLiteral("lblEmpty"))->isVisible());

        // The Yes is queued before the Set Default button is pressed; it answers the reset
        // question, and a success message follows.
        messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(messages.texts(),
                 (QStringList{
                     QStringLiteral("Are you sure you want to reset all settings to default?, all changes "
                                    "will reverted back to default system setting."),
                     QStringLiteral("Successfully set default settings")}));
        QCOMPARE(grid->rowCount(), 21);
        QVERIFY(save->isEnabled());
        QVERIFY(!form.findChild<QWidget*>(QStringLiteral("lblEmpty"))->isVisible());

        // A click in the tick column of the first row, Space on the thirteenth.
        const QRect first = grid->visualItemRect(grid->item(0, CheckListGrid::colCheck));
        // Row 0 is required by default, so the click unticks it; row 12 is not, so Space ticks it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(!grid->isChecked(0));
        grid->setFocus();
        grid->setCurrentCell(12, CheckListGrid::colCode);
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(grid->isChecked(12));
        // A click on the description does not flip.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, CheckListGrid::colDescription)).center());
        QVERIFY(grid->isChecked(1));

        // Answers the save confirmation.
        messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(
            messages.last().text.startsWith(QStringLiteral("Successfully updated list of required entries")));
        QCOMPARE(messages.last().icon, Messages::Icon::Information);
        QCOMPARE(told, 1);
        QVERIFY(!form.isVisible());
        // The stored list has only rows 0 and 12 flipped; row 1, clicked on its description, is
        // unchanged.
        QCOMPARE(RequiredEntries(db->connection()).list(), flipped(RequiredEntries::defaults(), {0, 12}));
        // No message appeared that the script did not expect.
        QVERIFY(messages.unexpected.isEmpty());
    }

    // A failing save is reported and leaves the dialog open and the list as it was.
    void dialogReportsAFailedSave() {
        auto& c = db->connection();
        RequiredEntries(c).setDefaults();
        int told = 0;
        FrmReqEntrySettings form(c, messages, [&] { ++told; });
        form.show();
        auto* grid = form.findChild<CheckListGrid*>(QStringLiteral("GrdReqEntrySettings"));
        // Rows 0 and 5 are flipped; row 5 has EntryID 6, whose write is refused, so the save fails
        // on its second change.
        grid->toggle(0);
        grid->toggle(5);
        opd::test::refuseWrites(c, QStringLiteral("patient_data"), QStringLiteral("tbOPDReqEntrySettings"),
                                QStringLiteral("NEW.EntryID = '6'"));
        messages.answer(Messages::Answer::Yes);
        // The slot is called directly instead of by clicking the button.
        form.cmdSave_Click();
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(messages.last().text.contains(QStringLiteral("FrmReqEntrySettings.cmdSave_Click")));
        QVERIFY(form.isVisible());
        QCOMPARE(told, 0);
        QCOMPARE(RequiredEntries(c).list(), RequiredEntries::defaults());
    }
};

// Widgets are shown, so a full application is needed.
QTEST_MAIN(TestRequiredEntries)
#include "tst_requiredentries.moc"
