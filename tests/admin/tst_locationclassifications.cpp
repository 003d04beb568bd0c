/*
 * Checks the location classification list kept in the database, and the module location choice
 * kept in a settings store. Each test builds its own TestDatabase, so IDs begin right after the
 * two default rows that come with the schema. readRow and highestId read the table with plain SQL
 * rather than through LocationClassifications, so what the class wrote is checked apart from how
 * it reads. The last two tests use an in-memory settings store instead of the database, with
 * SiteSettings switching classification on or off.
 */
#include "TestDatabase.h"
#include "admin/LocationClassifications.h"
#include "admin/ModuleLocation.h"
#include "app/SettingsStore.h"
#include "app/SiteSettings.h"
#include "db/DbError.h"

#include <QThread>
#include <QtTest>
#include <memory>

using opd::admin::LocationChoice;
using opd::admin::LocationClassifications;
using opd::admin::ModuleLocation;
using opd::db::Connection;
using opd::test::TestDatabase;

// Lets EditSaved be a QTest data column in saveEdit_data and be read back with QFETCH in saveEdit.
Q_DECLARE_METATYPE(LocationClassifications::EditSaved)

namespace {

// One table row as stored; a missing ID gives exists false, an empty description and active false.
struct Row {
    bool exists = false;
    QString description;
    bool active = false;
};

// Status is read through flag(), so active reflects the stored status column rather than the
// letter the class shows.
Row readRow(Connection& c, qint64 id) {
    const auto rows =
        c.query(QStringLiteral("SELECT Description, Status FROM build_file.tbcoOPDLocationClassification "
                               "WHERE ID = ?"),
                {id});
    // No row for that ID gives the all-default Row, which is what removeKeepsTheDefaults checks
    // through exists.
    if (rows.isEmpty())
        return {};
    return {true, rows.first().text(QStringLiteral("Description")),
            rows.first().flag(QStringLiteral("Status"))};
}

// The top ID in use, read straight from the table, so the expected next ID does not rest on
// nextId().
qint64 highestId(Connection& c) {
    return c.scalar(QStringLiteral("SELECT MAX(ID) FROM build_file.tbcoOPDLocationClassification"))
        .toLongLong();
}

} // namespace

class TestLocationClassifications : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void defaultItemsComeWithTheSchema() {
        TestDatabase db;
        const auto all = LocationClassifications(db.connection()).all();
        QCOMPARE(all.size(), size_t(2));
        for (size_t i = 0; i < all.size(); ++i) {
            // The defaults are numbered from 1, so position i holds ID i + 1.
            QCOMPARE(all[i].id, qint64(i + 1));
            QVERIFY(!all[i].description.isEmpty());
            QCOMPARE(all[i].status, QStringLiteral("A"));
        }
    }

    // Each new classification takes the highest ID plus one: 3, 4, ... after the defaults, and a
    // deleted top ID is taken again while gaps below it stay.
    void addTakesTheHighestIdPlusOne() {
        TestDatabase db;
        auto& c = db.connection();
        LocationClassifications list(c);
        // The defaults hold IDs 1 and 2, so the first added ID is 3.
        const qint64 first = highestId(c) + 1;
        QCOMPARE(first, qint64(3));
        // Adds IDs 3, 4 and 5; i != 1 makes only the second one, ID 4, inactive, which the reads
        // below confirm.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(list.nextId(), first + i);
            QCOMPARE(list.add(QStringLiteral("WING %1").arg(i), i != 1), first + i);
        }
        QCOMPARE(readRow(c, first + 1).description, QStringLiteral("WING 1"));
        QVERIFY(!readRow(c, first + 1).active);
        QVERIFY(readRow(c, first + 2).active);

        // Removing 4 leaves 5 on top, so the next add gets 6 and the gap at 4 stays; removing 6
        // then puts 5 back on top, so 6 is given out again.
        QVERIFY(list.remove(first + 1));
        QCOMPARE(list.add(QStringLiteral("AFTER GAP"), true), first + 3);
        QVERIFY(list.remove(first + 3));
        QCOMPARE(list.add(QStringLiteral("TOP AGAIN"), true), first + 3);
    }

    // The ID shown when "New" was pressed is a preview: another workstation adding meanwhile does
    // not make the two share an ID.
    void twoWorkstationsNeverShareAnId() {
        TestDatabase db;
        auto other = db.openAnother();
        LocationClassifications here(db.connection());
        LocationClassifications there(*other);
        // Reading the preview (3) reserves nothing, so the other connection's add takes 3 and this
        // one moves on to 4.
        const qint64 preview = here.nextId();
        QCOMPARE(there.add(QStringLiteral("THERE"), true), preview);
        QCOMPARE(here.add(QStringLiteral("HERE"), true), preview + 1);
        QCOMPARE(readRow(db.connection(), preview).description, QStringLiteral("THERE"));
        QCOMPARE(readRow(db.connection(), preview + 1).description, QStringLiteral("HERE"));
    }

    // A workstation adding while another's insert is not yet committed waits for it and takes the
    // following ID, instead of colliding on the same one.
    void addWaitsForAnUncommittedInsert() {
        TestDatabase db;
        auto& c = db.connection();
        const qint64 taken = highestId(c) + 1;
        qint64 got = 0;
        QString failure;
        // The insert of ID 3 stays uncommitted inside a transaction on the first connection while
        // the second connection tries to add.
        c.begin();
        c.execute(
            QStringLiteral("INSERT INTO build_file.tbcoOPDLocationClassification (ID, Description, Status) "
                           "VALUES (?, ?, 1)"),
            {taken, QStringLiteral("FIRST")});
        // The add runs on its own thread and connection so it can block on the open transaction; a
        // DbError is kept in failure because an exception leaving the thread would not reach the
        // checks here.
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                auto connection = db.openAnother();
                got = LocationClassifications(*connection).add(QStringLiteral("SECOND"), true);
            } catch (const opd::db::DbError& e) {
                failure = e.message();
            }
        }));
        other->start();
        // Gives the other thread time to reach its add and wait on the uncommitted row before the
        // commit; if the commit came first, the checks would still pass without showing the wait.
        QThread::msleep(300);
        c.commit();
        // A false result here means the add was still blocked 30 seconds after the commit.
        QVERIFY(other->wait(30000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(got, taken + 1);
        QCOMPARE(readRow(c, taken).description, QStringLiteral("FIRST"));
        QCOMPARE(readRow(c, taken + 1).description, QStringLiteral("SECOND"));
    }

    void listsShowStatusAndKeepInactiveOut() {
        TestDatabase db;
        LocationClassifications list(db.connection());
        const qint64 inactive = list.add(QStringLiteral("CLOSED WING"), false);
        const qint64 active = list.add(QStringLiteral("OPEN WING"), true);
        // Turns default 1 inactive, so the full list reads 1:I, 2:A, 3:I, 4:A in ID order, while
        // active() gives only 2 and 4.
        list.setStatus(1, false);

        QStringList grid;
        for (const auto& row : list.all())
            grid << QStringLiteral("%1:%2").arg(row.id).arg(row.status);
        QCOMPARE(grid,
                 (QStringList{QStringLiteral("1:I"), QStringLiteral("2:A"),
                              QStringLiteral("%1:I").arg(inactive), QStringLiteral("%1:A").arg(active)}));
        QList<qint64> ids;
        for (const auto& row : list.active())
            ids << row.id;
        QCOMPARE(ids, (QList<qint64>{2, active}));
    }

    // Each row gives the status and description as typed against a stored "OLD NAME" that is
    // active, the part saveEdit reports as saved, and what the row must hold afterwards.
    void saveEdit_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("description");
        QTest::addColumn<LocationClassifications::EditSaved>("saved");
        QTest::addColumn<bool>("storedActive");
        QTest::addColumn<QString>("storedDescription");
        const QString old = QStringLiteral("OLD NAME");
        const QString typed = QStringLiteral("NEW NAME");
        QTest::newRow("status only") << false << old << LocationClassifications::EditSaved::Status << false
                                     << old;
        QTest::newRow("description only")
            << true << typed << LocationClassifications::EditSaved::Description << true << typed;
        // Both are kept.
        QTest::newRow("both") << false << typed << LocationClassifications::EditSaved::Both << false << typed;
        QTest::newRow("neither") << true << old << LocationClassifications::EditSaved::Nothing << true << old;
    }

    void saveEdit() {
        QFETCH(bool, active);
        QFETCH(QString, description);
        QFETCH(LocationClassifications::EditSaved, saved);
        QFETCH(bool, storedActive);
        QFETCH(QString, storedDescription);
        TestDatabase db;
        LocationClassifications list(db.connection());
        const qint64 id = list.add(QStringLiteral("OLD NAME"), true);
        const qint64 neighbour = list.add(QStringLiteral("NEIGHBOUR"), true);
        // The edit carries the ID and the values as they were shown (active, "OLD NAME"), followed
        // by the values typed.
        QCOMPARE(list.saveEdit({id, true, QStringLiteral("OLD NAME"), active, description}), saved);
        const Row row = readRow(db.connection(), id);
        QCOMPARE(row.active, storedActive);
        QCOMPARE(row.description, storedDescription);
        // The neighbour must stay as it was, so the update touches only the edited ID.
        const Row untouched = readRow(db.connection(), neighbour);
        QVERIFY(untouched.active);
        QCOMPARE(untouched.description, QStringLiteral("NEIGHBOUR"));
    }

    void removeKeepsTheDefaults_data() {
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("added item") << false;
        QTest::newRow("default item") << true;
    }

    void removeKeepsTheDefaults() {
        QFETCH(bool, isDefault);
        TestDatabase db;
        LocationClassifications list(db.connection());
        const qint64 added = list.add(QStringLiteral("TEMPORARY"), true);
        // For defaults both IDs 1 and 2 are tried; otherwise only the ID just added.
        const QList<qint64> ids = isDefault ? QList<qint64>{1, 2} : QList<qint64>{added};
        for (qint64 id : ids) {
            QCOMPARE(LocationClassifications::isDefaultItem(id), isDefault);
            // Removing a default returns false and leaves its row; removing an added item returns
            // true and deletes it.
            QCOMPARE(list.remove(id), !isDefault);
            QCOMPARE(readRow(db.connection(), id).exists, isDefault);
        }
        // The refusal text is kept word for word, including its wording.
        QCOMPARE(LocationClassifications::defaultItemsRefusal,
                 QStringLiteral("Item cannot be delete, ID: 1 and 2 are default items."));
    }

    void locationChoice_data() {
        QTest::addColumn<bool>("classified");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        // The code is the list index plus one, so index 0 gives "1" and index 2 gives "3"; index
        // -1 stores empty code and description.
        QTest::newRow("classified, first") << true << 0 << QStringLiteral("1") << QStringLiteral("GENERAL");
        QTest::newRow("classified, third") << true << 2 << QStringLiteral("3") << QStringLiteral("GENERAL");
        QTest::newRow("classified, none chosen") << true << -1 << QString() << QString();
        QTest::newRow("not classified") << false << 1 << QString() << QString();
    }

    // The code stored is the list position from 1; without the site switch class and description
    // are stored empty, whatever the list showed.
    void locationChoice() {
        QFETCH(bool, classified);
        QFETCH(int, index);
        QFETCH(QString, code);
        QFETCH(QString, description);
        opd::app::MemorySettingsStore store;
        // Seeding "7" and "STALE" shows that a save overwrites both, even when it writes them
        // empty.
        store.values = {{ModuleLocation::classKey, QStringLiteral("7")},
                        {ModuleLocation::classDescriptionKey, QStringLiteral("STALE")}};
        opd::app::SiteSettings site;
        site.isAllowOPDLocationClassification = classified;
        ModuleLocation location(store, site);
        const LocationChoice choice =
            location.choice(QStringLiteral("  EAST WING "), index, QStringLiteral("GENERAL"));
        QVERIFY(location.save(choice));
        QCOMPARE(store.value(ModuleLocation::locationKey), QStringLiteral("EAST WING"));
        QCOMPARE(store.value(ModuleLocation::classKey), code);
        QCOMPARE(store.value(ModuleLocation::classDescriptionKey), description);
        // The confirmation ends with the description, which is empty when nothing was classified.
        QCOMPARE(ModuleLocation::confirmationText(choice),
                 QStringLiteral("Location:   EAST WING  : Classified as ") + description +
                     QStringLiteral(" ,Continue? "));
    }

    void storedClassIndex_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // A stored code from 1 maps to an index from 0 ("3" of 3 gives 2); unset, zero,
        // non-numeric or beyond-the-list codes give 0, and an empty list gives -1.
        QTest::newRow("unset") << QString() << 3 << 0;
        QTest::newRow("second") << QStringLiteral("2") << 3 << 1;
        QTest::newRow("last") << QStringLiteral("3") << 3 << 2;
        QTest::newRow("beyond a shortened list") << QStringLiteral("4") << 3 << 0;
        QTest::newRow("zero") << QStringLiteral("0") << 3 << 0;
        QTest::newRow("not a number") << QStringLiteral("X") << 3 << 0;
        QTest::newRow("empty list") << QStringLiteral("1") << 0 << -1;
    }

    void storedClassIndex() {
        QFETCH(QString, stored);
        QFETCH(int, count);
        QFETCH(int, index);
        opd::app::MemorySettingsStore store;
        // A null stored value leaves the key unset, which is not the same as storing an empty
        // string.
        if (!stored.isNull())
            store.setValue(ModuleLocation::classKey, stored);
        // Default SiteSettings: the stored index is read the same way whatever the classification
        // switch says.
        const opd::app::SiteSettings site;
        QCOMPARE(ModuleLocation(store, site).storedClassIndex(count), index);
    }
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestLocationClassifications)
#include "tst_locationclassifications.moc"
