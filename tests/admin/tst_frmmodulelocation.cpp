/*
 * Drives the OPD location dialog through its controls, against a test database and scripted
 * message boxes. Each test builds a Fixture, which owns the database, the messages, an in-memory
 * settings store, the site settings and the dialog. The right check and the reload hook given to
 * the dialog are lambdas over the fixture, so a test can withdraw the right after the dialog has
 * opened and can count reloads. The tests cover opening on the stored choice, the save question,
 * saving with classification turned off, new and edit, delete, and what the settings right allows.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/LocationClassifications.h"
#include "admin/ModuleLocation.h"
#include "admin/ui/frmModuleLocation.h"
#include "app/SettingsStore.h"
#include "app/SiteSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using opd::admin::frmModuleLocation;
using opd::admin::LocationClassifications;
using opd::admin::ModuleLocation;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// One opened location dialog with everything it is given, for one test.
struct Fixture {
    // classified switches the site's classification feature. right is only the starting value of
    // mayChange, which the dialog's right check reads each time it runs.
    explicit Fixture(bool classified, bool right = true) : mayChange(right) {
        site.isAllowOPDLocationClassification = classified;
    }

    frmModuleLocation& open() {
        // Both lambdas capture the fixture, so f.mayChange is read when the dialog asks and not
        // when it is built, and reloads counts each request to reload the main window.
        dialog = std::make_unique<frmModuleLocation>(
            db.connection(), messages, store, site, [this] { return mayChange; }, [this] { ++reloads; });
        dialog->show();
        return *dialog;
    }

    // qFatal ends the whole run with the control's name instead of letting a renamed control crash
    // on a null pointer later.
    template <typename T> T* control(const QString& name) {
        T* widget = dialog->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    void click(const QString& name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    // Picks the grid row of a classification as a click would.
    void pick(qint64 id) {
        auto* grid = control<QTableWidget>(QStringLiteral("mshflexOrders"));
        for (int r = 0; r < grid->rowCount(); ++r) {
            // Column 1 of the grid holds the classification ID as text, so the ID is turned into
            // text before the comparison.
            if (grid->item(r, 1)->text() == QString::number(id)) {
                grid->selectRow(r);
                return;
            }
        }
        qFatal("no grid row for ID %lld", id);
    }

    // Counts every row in the table, active or not. This is what the grid's row count and the
    // deletions are compared against.
    int classificationCount() {
        return db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbcoOPDLocationClassification"))
            .toInt();
    }
    // The texts of the description list, which the tests use to see which classifications the
    // location can be given.
    QStringList listed() {
        QStringList texts;
        auto* list = control<QComboBox>(QStringLiteral("cmbLocationDept"));
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    TestDatabase db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    opd::app::SiteSettings site;
    bool mayChange;
    int reloads = 0;
    std::unique_ptr<frmModuleLocation> dialog;
};

} // namespace

class TestFrmModuleLocation : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // A stored class of "2" is expected to select the classification at index 1 of active(), with
    // the description and ID lists agreeing. The classification grid and Delete stay hidden until
    // Build is pressed.
    void opensOnTheStoredChoice() {
        Fixture f(true);
        f.store.values = {{ModuleLocation::locationKey, QStringLiteral("WEST WING")},
                          {ModuleLocation::classKey, QStringLiteral("2")}};
        auto& dialog = f.open();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("OPD Location"));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtLocation"))->text(), QStringLiteral("WEST WING"));
        const auto active = LocationClassifications(f.db.connection()).active();
        QCOMPARE(f.control<QComboBox>(QStringLiteral("cmbLocationDept"))->currentText(),
                 active[1].description);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("cmbLocationDeptID"))->currentText(),
                 QString::number(active[1].id));
        QVERIFY(f.control<QPushButton>(QStringLiteral("cmdBuild"))->isVisible());
        QVERIFY(!f.control<QTableWidget>(QStringLiteral("mshflexOrders"))->isVisible());
        QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdDelete"))->isVisible());
    }

    // The question names the typed (upper-cased) location and the chosen classification; No stores
    // nothing and keeps the window, Yes stores, lets the main window reload and closes.
    void saveAsksFirst() {
        Fixture f(true);
        f.store.values = {{ModuleLocation::locationKey, QStringLiteral("OLD")}};
        auto& dialog = f.open();
        auto* location = f.control<QLineEdit>(QStringLiteral("txtLocation"));
        location->clear();
        QTest::keyClicks(location, QStringLiteral("east wing"));
        // Lower-case typing is expected to appear upper-cased in the box.
        QCOMPARE(location->text(), QStringLiteral("EAST WING"));
        auto* list = f.control<QComboBox>(QStringLiteral("cmbLocationDept"));
        list->setCurrentIndex(1);
        // Choosing a description moves the hidden ID list to the same index.
        QCOMPARE(f.control<QComboBox>(QStringLiteral("cmbLocationDeptID"))->currentIndex(), 1);
        // The expected question is built piece by piece, keeping the single spaces around the
        // colon and before the comma.
        const QString question = QStringLiteral("Location: EAST WING : Classified as ") +
                                 list->currentText() + QStringLiteral(" ,Continue? ");

        // The answer is queued before the click, so the question is answered as soon as it
        // appears.
        f.messages.answer(Messages::Answer::No);
        f.click(QStringLiteral("cmdSave"));
        QCOMPARE(f.messages.last().text, question);
        QCOMPARE(f.messages.last().buttons, Messages::Buttons::YesNo);
        // After No the stored location is still the old one, no class was written, no reload was
        // asked for and the window is still open.
        QCOMPARE(f.store.values.value(ModuleLocation::locationKey), QStringLiteral("OLD"));
        QVERIFY(!f.store.values.contains(ModuleLocation::classKey));
        QCOMPARE(f.reloads, 0);
        QVERIFY(dialog.isVisible());

        f.messages.answer(Messages::Answer::Yes);
        f.click(QStringLiteral("cmdSave"));
        QCOMPARE(f.store.value(ModuleLocation::locationKey), QStringLiteral("EAST WING"));
        // Index 1 is expected to carry ID 2, the same pairing as the stored "2" in
        // opensOnTheStoredChoice.
        QCOMPARE(f.store.value(ModuleLocation::classKey), QStringLiteral("2"));
        QCOMPARE(f.store.value(ModuleLocation::classDescriptionKey), list->currentText());
        QCOMPARE(f.reloads, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.messages.unexpected.isEmpty());
    }

    void withoutClassificationTheClassIsStoredEmpty() {
        // With the feature off, the stored class and description are overwritten with empty values
        // on save, not kept.
        Fixture f(false);
        f.store.values = {{ModuleLocation::classKey, QStringLiteral("2")},
                          {ModuleLocation::classDescriptionKey, QStringLiteral("SPECIALTY CLINIC")}};
        f.open();
        QVERIFY(!f.control<QComboBox>(QStringLiteral("cmbLocationDept"))->isVisible());
        QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdBuild"))->isVisible());
        QTest::keyClicks(f.control<QLineEdit>(QStringLiteral("txtLocation")), QStringLiteral("annex "));
        f.messages.answer(Messages::Answer::Yes);
        f.click(QStringLiteral("cmdSave"));
        // The question shows the location as typed, trailing space included, with an empty
        // classification, while the store receives the trimmed "ANNEX".
        QCOMPARE(f.messages.last().text, QStringLiteral("Location: ANNEX  : Classified as  ,Continue? "));
        QCOMPARE(f.store.value(ModuleLocation::locationKey), QStringLiteral("ANNEX"));
        QCOMPARE(f.store.value(ModuleLocation::classKey), QString());
        QCOMPARE(f.store.value(ModuleLocation::classDescriptionKey), QString());
    }

    // New, then Edit with both the status and the description changed, through the window.
    void newAndEditThroughTheWindow() {
        Fixture f(true);
        f.open();
        // Build opens the classification grid. Edit stays disabled until a row has been picked.
        f.click(QStringLiteral("cmdBuild"));
        QVERIFY(f.control<QTableWidget>(QStringLiteral("mshflexOrders"))->isVisible());
        QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdEdit"))->isEnabled());

        LocationClassifications list(f.db.connection());
        // The next ID is read before New, so it can be compared with the ID the dialog proposes.
        const qint64 next = list.nextId();
        f.click(QStringLiteral("cmdNew"));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtID"))->text(), QString::number(next));
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optStatus_0"))->isChecked());
        // The grid is disabled while a new entry is being written, so picking a row cannot replace
        // the entry.
        QVERIFY(!f.control<QTableWidget>(QStringLiteral("mshflexOrders"))->isEnabled());
        QTest::keyClicks(f.control<QLineEdit>(QStringLiteral("txtDescription")), QStringLiteral("DENTAL"));
        f.messages.answer(Messages::Answer::Yes);
        f.click(QStringLiteral("cmdSaveClass"));
        QCOMPARE(f.messages.last().text, QStringLiteral("Are you sure you want to Update/Save Changes?"));
        // The new row is expected last in all(), with the proposed ID and the typed description.
        QCOMPARE(list.all().back().id, next);
        QCOMPARE(list.all().back().description, QStringLiteral("DENTAL"));
        QVERIFY(f.listed().contains(QStringLiteral("DENTAL")));
        // The grid shows every classification in the table, not only the active ones.
        QCOMPARE(f.control<QTableWidget>(QStringLiteral("mshflexOrders"))->rowCount(),
                 f.classificationCount());

        // Picking the row loads its fields into the boxes before Edit.
        f.pick(next);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtDescription"))->text(), QStringLiteral("DENTAL"));
        f.click(QStringLiteral("cmdEdit"));
        auto* description = f.control<QLineEdit>(QStringLiteral("txtDescription"));
        description->setText(QStringLiteral("DENTAL CLINIC"));
        // The second status option saves as "I", and such a classification no longer appears in
        // the location list.
        QTest::mouseClick(f.control<QRadioButton>(QStringLiteral("optStatus_1")), Qt::LeftButton);
        f.messages.answer(Messages::Answer::Yes);
        f.click(QStringLiteral("cmdSaveClass"));
        const auto saved = list.all().back();
        QCOMPARE(saved.status, QStringLiteral("I"));
        QCOMPARE(saved.description, QStringLiteral("DENTAL CLINIC"));
        QVERIFY(!f.listed().contains(QStringLiteral("DENTAL CLINIC")));
        QVERIFY(f.messages.unexpected.isEmpty());
    }

    // Delete is there for the users with the settings right, with no code to type first; the
    // defaults stay.
    void deleteRefusesTheDefaults() {
        Fixture f(true);
        // A classification added here can be deleted; IDs 1 and 2 are the defaults the dialog must
        // refuse.
        const qint64 added =
            LocationClassifications(f.db.connection()).add(QStringLiteral("TEMPORARY"), true);
        f.open();
        QVERIFY(!f.dialog->findChild<QLineEdit*>(QStringLiteral("txtDelete")));
        f.click(QStringLiteral("cmdBuild"));
        auto* remove = f.control<QPushButton>(QStringLiteral("cmdDelete"));
        QVERIFY(remove->isVisible());

        const int before = f.classificationCount();
        // Each default gets the refusal text with no confirmation question, and the row count
        // stays the same.
        for (qint64 id : {1, 2}) {
            f.pick(id);
            f.click(QStringLiteral("cmdDelete"));
            QCOMPARE(f.messages.last().text, LocationClassifications::defaultItemsRefusal);
        }
        QCOMPARE(f.classificationCount(), before);

        f.pick(added);
        f.messages.answer(Messages::Answer::Yes);
        f.click(QStringLiteral("cmdDelete"));
        QCOMPARE(f.messages.last().text, QStringLiteral("Are you sure you want to Delete this item?"));
        // After Yes exactly one row is gone, and the entry has left the location list as well.
        QCOMPARE(f.classificationCount(), before - 1);
        QVERIFY(!f.listed().contains(QStringLiteral("TEMPORARY")));
        QVERIFY(f.messages.unexpected.isEmpty());
    }

    // Without the settings right the classifications stay closed, and a right withdrawn while the
    // section is open stops the writes.
    void classificationWritesNeedTheRight() {
        // The right is false from the start.
        Fixture f(true, false);
        f.open();
        const int before = f.classificationCount();
        f.click(QStringLiteral("cmdBuild"));
        // Build answers with "Access Denied!" under the "Message" caption with an exclamation
        // icon, and the grid stays hidden.
        QCOMPARE(f.messages.last().text, QStringLiteral("Access Denied!"));
        QCOMPARE(f.messages.last().caption, QStringLiteral("Message"));
        QCOMPARE(f.messages.last().icon, Messages::Icon::Exclamation);
        QVERIFY(!f.control<QTableWidget>(QStringLiteral("mshflexOrders"))->isVisible());
        for (const QString& name :
             {QStringLiteral("cmdNew"), QStringLiteral("cmdSaveClass"), QStringLiteral("cmdDelete")})
            QVERIFY2(!f.control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdDelete"))->isVisible());

        // The right is granted so that the section opens and a new entry is started, then
        // withdrawn before Save. The save must check the right again at the time of the click.
        f.mayChange = true;
        f.click(QStringLiteral("cmdBuild"));
        f.click(QStringLiteral("cmdNew"));
        QTest::keyClicks(f.control<QLineEdit>(QStringLiteral("txtDescription")), QStringLiteral("ROGUE"));
        f.mayChange = false;
        const int shown = f.messages.shown.size();
        f.click(QStringLiteral("cmdSaveClass"));
        // Exactly one message follows, the refusal, with no "Update/Save" question before it, and
        // the table is unchanged.
        QCOMPARE(f.messages.shown.size(), shown + 1);
        QCOMPARE(f.messages.last().text, QStringLiteral("Access Denied!"));
        QCOMPARE(f.classificationCount(), before);
        QVERIFY(f.messages.unexpected.isEmpty());

        // The workstation's own location can still be chosen.
        f.messages.answer(Messages::Answer::Yes);
        // Saving the workstation's location does not need the settings right.
        QTest::keyClicks(f.control<QLineEdit>(QStringLiteral("txtLocation")), QStringLiteral("lobby"));
        f.click(QStringLiteral("cmdSave"));
        QCOMPARE(f.store.value(ModuleLocation::locationKey), QStringLiteral("LOBBY"));
    }
};

QTEST_MAIN(TestFrmModuleLocation)
#include "tst_frmmodulelocation.moc"
