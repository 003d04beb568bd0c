// Per-user rights: the catalogue, their storage and the user rights window.
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/UserRights.h"
#include "admin/ui/CheckListGrid.h"
#include "admin/ui/frmUserSetting.h"
#include "db/DbError.h"
#include "main/clsUserSetting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using opd::admin::CheckListGrid;
using opd::admin::frmUserSetting;
using opd::admin::UserRights;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// admin is the employee that init gives the settings right and the user that open() acts as; clerk
// starts with no rights, so every right it shows comes from the test itself.
const QString admin = QStringLiteral("ADMIN");
const QString clerk = QStringLiteral("C1");

// Each employee goes into both password tables with the first name fixed to 'Ana', which is why
// the expected names below read 'SANTOS, ANA' and 'REYES, ANA'.
void addEmployee(opd::db::Connection& c, const QString& id, const QString& last, const QString& department) {
    c.execute(QStringLiteral(
                  "INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, DepartmentID) "
                  "VALUES (?, ?, 'Ana', ?)"),
              {id, last, department});
    c.execute(
        QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName) "
                       "VALUES (?, ?, ?, 'Ana')"),
        {id, department, last});
}

// Counts the stored rights rows of one employee; tests use it to show that only changed rights are
// written, for example two rows after granting 62 and 10 to clerk.
int rowCount(opd::db::Connection& c, const QString& employee) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ?"),
                {employee})
        .toInt();
}

} // namespace

// Every test starts from a new database and a fresh message script in init; cleanup drops the form
// before the database it was built on.
class TestUserRights : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Records the messages the code shows and supplies scripted answers; replaced in init so no
    // test sees another's messages.
    ScriptedMessages messages;
    // Created by open(); control() dereferences it, so widget lookups only work after open().
    std::unique_ptr<frmUserSetting> form;
    // Employees passed to the form's save callback; still empty after a click on Save means the
    // window refused to save.
    QStringList saved;

    opd::db::Connection& c() { return db->connection(); }
    // Looks a widget up by object name and stops the whole run with qFatal if it is missing, so a
    // renamed control fails loudly instead of through a null pointer.
    template <class T> T* control(const QString& name) {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Builds the window with admin as the user making the changes, the same role as the last
    // argument of UserRights::save.
    void open() {
        form = std::make_unique<frmUserSetting>(c(), messages, admin,
                                                [this](const QString& employee) { saved << employee; });
        form->show();
        // Waits for the window to be on screen so that clicks at computed positions reach it.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Finds an employee by typing in the search box and chooses it with Enter.
    void choose(const QString& id) {
        auto* search = control<QLineEdit>(QStringLiteral("txtSearch"));
        search->setFocus();
        search->clear();
        // Typed in small letters; the box upper-cases what is typed, as searchAndChoose checks
        // with 'rey' becoming 'REY'.
        QTest::keyClicks(search, id.toLower());
        // Down is sent to the search box and Return to the users grid; together they choose the
        // highlighted employee.
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(control<QTableWidget>(QStringLiteral("grdUsers")), Qt::Key_Return);
    }
    // Clicks the centre of the tick cell of one row, as a user would, instead of setting its state
    // directly.
    void clickTick(CheckListGrid* grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, CheckListGrid::colCheck)).center());
    }

  private Q_SLOTS:
    // X9 belongs to department 05 and is the one employee left out of the holders list and the
    // users grid; admin's settings right is its only initial row.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        saved.clear();
        addEmployee(c(), admin, QStringLiteral("Santos"), QStringLiteral("18"));
        addEmployee(c(), clerk, QStringLiteral("Reyes"), QStringLiteral("00"));
        addEmployee(c(), QStringLiteral("X9"), QStringLiteral("Cruz"), QStringLiteral("05"));
        UserRights::write(c(), admin, UserRights::settingsMenuId, true);
    }
    void cleanup() {
        form.reset();
        db.reset();
    }

    // Every menu the rights govern and every right a screen reads can be set in the window.
    void catalogueCoversTheGovernedMenus() {
        // ids catches a menu id used twice in the catalogue, and the failure message names that
        // id; governed gathers the menus the rights control.
        QSet<QString> governed;
        QSet<int> ids;
        for (const auto& group : UserRights::groups())
            for (const auto& r : group.rights) {
                QVERIFY2(!ids.contains(r.menuId), qPrintable(QString::number(r.menuId)));
                ids.insert(r.menuId);
                governed.insert(r.governs);
            }
        // Each menu clsUserSetting names as rights-governed must be covered by at least one right.
        for (const QString& menu : opd::mainwindow::clsUserSetting::rightsGovernedMenus())
            QVERIFY2(governed.contains(menu), qPrintable(menu));
        for (int flag : {78, 82, 90, 92})
            QVERIFY(ids.contains(flag));
        QCOMPARE(UserRights::groups().size(), 6);
    }

    // holders lists departments 18 and 00 only, with names upper-cased as 'LAST, FIRST', ADMIN
    // before C1.
    void onlyTheTwoDepartmentsAreListed() {
        QStringList ids;
        for (const auto& h : UserRights(c()).holders())
            ids << h.id + QLatin1Char(':') + h.department + QLatin1Char(':') + h.name;
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("ADMIN:18:SANTOS, ANA"), QStringLiteral("C1:00:REYES, ANA")}));
    }

    // Only the changes are written, in one go; a failure at the 30th leaves every right as it was.
    void saveWritesTheChangesWhole() {
        UserRights rights(c());
        QMap<int, bool> all;
        for (const auto& group : UserRights::groups())
            for (const auto& r : group.rights)
                all.insert(r.menuId, true);
        QVERIFY(all.size() > 30);
        // Any insert into the rights table whose menuid is '52' fails, so saving every right
        // breaks partway.
        opd::test::refuseWrites(c(), QStringLiteral("patient_data"), QStringLiteral("tbOPDUserSetting"),
                                QStringLiteral("NEW.menuid = '52'"));
        // QMap keys are sorted, so index 29 makes 52 the thirtieth key, with 29 others before it
        // in that order.
        QVERIFY(all.keys().indexOf(52) == 29);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, rights.save(clerk, all, admin));
        // Depth 0 shows the failed save left no transaction open, and zero rows shows none of the
        // other rights survived.
        QCOMPARE(c().transactionDepth(), 0);
        QCOMPARE(rowCount(c(), clerk), 0);

        // An accepted save returns nothing; a refusal comes back as a message, as
        // ownSettingsRightStays shows.
        QVERIFY(!rights.save(clerk, {{62, true}, {10, true}}, admin));
        QCOMPARE(rowCount(c(), clerk), 2);
        const auto granted = rights.granted(clerk);
        QVERIFY(granted.value(62) && granted.value(10) && !granted.value(63));
    }

    // Administrators cannot withdraw their own settings right; another one can.
    void ownSettingsRightStays() {
        UserRights rights(c());
        // clerk now also holds the settings right, so it counts as another administrator for the
        // last save.
        UserRights::write(c(), clerk, UserRights::settingsMenuId, true);
        // The whole save is refused, so the grant of 62 sent with it is not written either.
        const auto refusal = rights.save(admin, {{UserRights::settingsMenuId, false}, {62, true}}, admin);
        QVERIFY(refusal);
        QVERIFY(refusal->contains(QStringLiteral("Another administrator")));
        QVERIFY(rights.granted(admin).value(UserRights::settingsMenuId));
        QVERIFY(!rights.granted(admin).value(62));
        // The same withdrawal succeeds when clerk, not admin, is the one saving.
        QVERIFY(!rights.save(admin, {{UserRights::settingsMenuId, false}}, clerk));
        QVERIFY(!rights.granted(admin).value(UserRights::settingsMenuId));
    }

    // Typing finds and highlights an employee; Enter chooses it and shows its rights.
    void searchAndChoose() {
        UserRights::write(c(), clerk, 62, true);
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("User Rights"));
        auto* tabs = control<QTabWidget>(QStringLiteral("sstUserSetting"));
        // The rights tab stays disabled until an employee is chosen.
        QVERIFY(!tabs->isTabEnabled(1));
        auto* users = control<QTableWidget>(QStringLiteral("grdUsers"));
        // Two rows: X9 of department 05 is not listed.
        QCOMPARE(users->rowCount(), 2);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("txtSearch")), QStringLiteral("rey"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtSearch"))->text(), QStringLiteral("REY"));
        // Row 1 is REYES; its column 2 gets the highlight colour while the other row keeps no
        // brush.
        QCOMPARE(users->item(1, 2)->background().color(), QColor(0xF7, 0xD8, 0x9D));
        QCOMPARE(users->item(0, 2)->background().style(), Qt::NoBrush);
        control<QLineEdit>(QStringLiteral("txtSearch"))->clear();
        QCOMPARE(users->item(1, 2)->background().style(), Qt::NoBrush);

        choose(clerk);
        // Choosing moves to the rights tab and fills it for clerk.
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(control<QLabel>(QStringLiteral("lblName"))->text(), QStringLiteral("REYES, ANA"));
        auto* icons = control<CheckListGrid>(QStringLiteral("grdIcons"));
        // 62, written for clerk at the start of this test, is the first row of grdIcons and shows
        // ticked; the next row is not.
        QCOMPARE(icons->item(0, CheckListGrid::colCode)->text(), QStringLiteral("62"));
        QVERIFY(icons->isChecked(0));
        QVERIFY(!icons->isChecked(1));
        // Back on "Users", the rights are reached only by choosing again.
        tabs->setCurrentIndex(0);
        QVERIFY(!tabs->isTabEnabled(1));
    }

    // "Select All" on one tab, then another tab shown: only the first tab's rights change.
    void selectAllTouchesOnlyItsTab() {
        UserRights::write(c(), clerk, 17, true);
        open();
        choose(clerk);
        auto* select = control<QCheckBox>(QStringLiteral("chkSelect"));
        auto* tabMenu = control<QTabWidget>(QStringLiteral("tabMenu"));
        // Clicked six pixels in from the left edge, where the box is drawn, at half its height.
        QTest::mouseClick(select, Qt::LeftButton, {}, QPoint(6, select->height() / 2));
        QVERIFY(select->isChecked());
        tabMenu->setCurrentIndex(2); // Reports
        // chkSelect shows the select-all state of the tab on display: clear on Reports, ticked
        // again back on the first tab.
        QVERIFY(!select->isChecked());
        tabMenu->setCurrentIndex(0);
        QVERIFY(select->isChecked());
        tabMenu->setCurrentIndex(2);
        // Saved while Reports is showing; only the first tab's select-all may reach the database.
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(saved, QStringList{clerk});
        const auto granted = UserRights(c()).granted(clerk);
        QVERIFY(granted.value(1) && granted.value(16));
        QVERIFY(granted.value(17));
        QVERIFY(!granted.value(18));
        // The three rows are 1, 16 and the already held 17; nothing else was written and no
        // message was shown.
        QCOMPARE(rowCount(c(), clerk), 3);
        QVERIFY(messages.shown.isEmpty());
    }

    // The remembered "Select All" belongs to the employee it was used for.
    void anotherEmployeeStartsClear() {
        open();
        choose(clerk);
        auto* select = control<QCheckBox>(QStringLiteral("chkSelect"));
        // Select All is used for clerk but never saved before switching to admin.
        QTest::mouseClick(select, Qt::LeftButton, {}, QPoint(6, select->height() / 2));
        control<QTabWidget>(QStringLiteral("sstUserSetting"))->setCurrentIndex(0);
        choose(admin);
        QVERIFY(!select->isChecked());
        // Leaving the first tab and coming back would bring back a remembered select-all, so this
        // checks nothing was carried over to admin.
        control<QTabWidget>(QStringLiteral("tabMenu"))->setCurrentIndex(1);
        control<QTabWidget>(QStringLiteral("tabMenu"))->setCurrentIndex(0);
        QVERIFY(!select->isChecked());
        QVERIFY(!control<CheckListGrid>(QStringLiteral("grdMenu"))->isChecked(0));
    }

    // A tick clicked twice is no change; the administrator's own settings right cannot be cleared.
    void ownRightsThroughTheWindow() {
        open();
        choose(admin);
        auto* file = control<CheckListGrid>(QStringLiteral("grdFile"));
        control<QTabWidget>(QStringLiteral("tabMenu"))->setCurrentIndex(1);
        // Row 2 of the File grid is admin's settings right.
        QCOMPARE(file->item(2, CheckListGrid::colCode)->text(), QString::number(UserRights::settingsMenuId));
        // Row 0 is clicked twice, ending as it began; row 1 is newly ticked and row 2, the
        // settings right, is cleared.
        clickTick(file, 0);
        clickTick(file, 0);
        clickTick(file, 1);
        clickTick(file, 2);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // Clearing the settings right makes the window show one exclamation message, stay open,
        // skip the callback and write nothing: admin still has one row.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        QVERIFY(form->isVisible());
        QVERIFY(saved.isEmpty());
        QCOMPARE(rowCount(c(), admin), 1);

        // With the settings right ticked again the save goes through.
        clickTick(file, 2);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(saved, QStringList{admin});
        const auto granted = UserRights(c()).granted(admin);
        // Two rows: the settings right and 13, the right ticked in row 1; row 0's double click
        // wrote nothing.
        QVERIFY(granted.value(13) && !granted.value(10) && granted.value(UserRights::settingsMenuId));
        QCOMPARE(rowCount(c(), admin), 2);
    }
};

QTEST_MAIN(TestUserRights)
#include "tst_userrights.moc"
