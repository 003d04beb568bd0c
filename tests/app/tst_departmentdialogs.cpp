// The department search and the specimen dialogs, used by keys as a clerk uses them.
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/ui/frmSearch.h"
#include "app/ui/frmSpecimenEntry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using opd::app::frmSearch;
using opd::app::frmSpecimenEntry;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Drives the department search and the specimen dialog through key events on a fresh TestDatabase,
// with one messages object shared by every search dialog a test opens.
class TestDepartmentDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Replaced in init, so nothing from one test's dialogs reaches the next.
    ScriptedMessages messages;

    void department(const char* id, const char* name, const char* active = "Y") {
        // OPDActive defaults to Y; N marks a department the search must leave out.
        db->connection().execute(
            QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive) "
                           "VALUES (?, ?, ?)"),
            {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(active)});
    }
    // Runs the search modally; `keys` is what the clerk types once it is open.
    frmSearch* openSearch(const std::function<void(frmSearch&)>& keys) {
        // Built on the heap without delete-on-close, so Valid, ResultCode and Criteria can still
        // be read after exec returns. The caller owns the dialog, here through a unique_ptr.
        auto* dialog = new frmSearch(db->connection(), messages);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // The zero-delay timer fires only once exec's event loop runs, so the keys reach a shown
        // modal dialog; keys sent before exec would not.
        QTimer::singleShot(0, dialog, [dialog, keys] { keys(*dialog); });
        // exec returns only when the keys close the dialog, so every keys lambda ends by selecting
        // or pressing Escape.
        dialog->exec();
        return dialog;
    }
    static QLineEdit* box(QWidget& w, const char* name) {
        // Null if no line edit has that object name.
        return w.findChild<QLineEdit*>(QString::fromLatin1(name));
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        // Four active departments, two of them starting with ULTRASOUND to show which of two
        // matches Enter takes, and one inactive one.
        department("LB", "LABORATORY");
        department("XR", "X-RAY");
        department("US", "ULTRASOUND");
        department("US2", "ULTRASOUND ANNEX");
        department("OB", "OLD BILLING", "N");
    }
    void cleanup() { db.reset(); }

    // Typed letters narrow the list; Enter takes the top row.
    void typingNarrowsAndEnterSelects_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // A name prefix is matched without regard to case.
        QTest::newRow("name prefix, lower case") << "x-r"
                                                 << "XR";
        QTest::newRow("code prefix") << "lb"
                                     << "LB";
        // ULTRASOUND and ULTRASOUND ANNEX both match, and US comes first.
        QTest::newRow("first of two") << "ultra"
                                      << "US";
        // A quote or a percent sign is matched as plain text, not as SQL quoting or a wildcard, so
        // nothing is listed and Valid stays false.
        QTest::newRow("a quote is text") << "o'"
                                         << "";
        QTest::newRow("percent is text") << "%"
                                         << "";
    }
    void typingNarrowsAndEnterSelects() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        // Stays -1 until the keys run; the last check proves the lambda ran.
        int listed = -1;
        std::unique_ptr<frmSearch> d(openSearch([&](frmSearch& s) {
            QTest::keyClicks(box(s, "txtSearchStr"), typed);
            listed = s.findChild<QTableWidget*>(QStringLiteral("grdDispWindow"))->rowCount();
            // An empty list leaves Select disabled, so Enter cannot pick anything.
            if (listed == 0)
                QVERIFY(!s.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled());
            QTest::keyClick(box(s, "txtSearchStr"), Qt::Key_Return);
            // Still open means nothing was selected; Escape closes it so exec can return.
            if (s.isVisible())
                QTest::keyClick(&s, Qt::Key_Escape);
        }));
        QCOMPARE(d->Valid, !code.isEmpty());
        if (!code.isEmpty()) {
            QCOMPARE(d->ResultCode, code);
            // Criteria keeps the typed text in upper case.
            QCOMPARE(d->Criteria, typed.toUpper());
        }
        QVERIFY(listed >= 0);
    }

    // Down goes to the list; moving in it fills the box; Enter there selects.
    void downArrowsThroughTheList() {
        std::unique_ptr<frmSearch> d(openSearch([&](frmSearch& s) {
            auto* grid = s.findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
            QCOMPARE(grid->rowCount(), 4); // the inactive department is not offered
            // Down in the box moves to the list's first row.
            QTest::keyClick(box(s, "txtSearchStr"), Qt::Key_Down);
            QCOMPARE(grid->currentRow(), 0);
            QTest::keyClick(grid, Qt::Key_Down);
            // Row 1 is ULTRASOUND, and its first cell is copied into the box.
            QCOMPARE(box(s, "txtSearchStr")->text(), grid->item(1, 0)->text());
            QCOMPARE(grid->rowCount(), 4); // the box follows without listing again
            QTest::keyClick(grid, Qt::Key_Return);
        }));
        // Return on the list selects the row the box followed.
        QVERIFY(d->Valid);
        QCOMPARE(d->ResultCode, QStringLiteral("US")); // LABORATORY, ULTRASOUND, ULTRASOUND ANNEX, X-RAY
    }

    // A cancelled search is not valid; the last code picked stays readable, as callers knew it.
    void cancelLeavesTheLastCodeButIsNotValid() {
        std::unique_ptr<frmSearch> first(openSearch([](frmSearch& s) {
            QTest::keyClicks(box(s, "txtSearchStr"), QStringLiteral("X"));
            QTest::keyClick(box(s, "txtSearchStr"), Qt::Key_Return);
        }));
        QCOMPARE(first->ResultCode, QStringLiteral("XR"));
        std::unique_ptr<frmSearch> second(
            openSearch([](frmSearch& s) { QTest::keyClick(&s, Qt::Key_Escape); }));
        QVERIFY(!second->Valid);
        // A new dialog is expected to report the code picked in the one before.
        QCOMPARE(second->ResultCode, QStringLiteral("XR"));
    }

    void specimens_data() {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<bool>("moreThanOne");
        QTest::addColumn<QString>("specimen"); // as known after LoadData
        QTest::newRow("one specimen") << "LB0001" << false << "SER";
        QTest::newRow("no specimen") << "LB0002" << false << "";
        // Two specimens: nothing is known until the clerk picks one.
        QTest::newRow("two specimens") << "LB0003" << true << "";
    }
    void specimens() {
        QFETCH(QString, exam);
        QFETCH(bool, moreThanOne);
        QFETCH(QString, specimen);
        auto& c = db->connection();
        // Three exams, each with Status 'A'.
        for (const char* id : {"LB0001", "LB0002", "LB0003"})
            c.execute(
                QStringLiteral(
                    "INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, Status) VALUES (?, ?, 'A')"),
                {QString::fromLatin1(id), QStringLiteral("EXAM ") + QString::fromLatin1(id)});
        for (const auto& [id, name] :
             QList<QPair<QString, QString>>{{QStringLiteral("SER"), QStringLiteral("SERUM")},
                                            {QStringLiteral("WB"), QStringLiteral("WHOLE BLOOD")},
                                            {QStringLiteral("PL"), QStringLiteral("PLASMA")}})
            c.execute(
                QStringLiteral("INSERT INTO build_file.tbCoLabSpecimen (SpecimenID, Specimen) VALUES (?, ?)"),
                {id, name});
        // LB0002 gets no link; LB0003 is linked to WB first, then PL.
        for (const auto& [examId, specimenId] :
             QList<QPair<QString, QString>>{{QStringLiteral("LB0001"), QStringLiteral("SER")},
                                            {QStringLiteral("LB0003"), QStringLiteral("WB")},
                                            {QStringLiteral("LB0003"), QStringLiteral("PL")}})
            c.execute(QStringLiteral(
                          "INSERT INTO build_file.tbCoLabSpecimenExam (LabExamID, SpecimenID) VALUES (?, ?)"),
                      {examId, specimenId});

        frmSpecimenEntry dialog(c);
        dialog.ItemID = exam;
        // LoadData reads the links of ItemID, so ItemID must be set first.
        dialog.LoadData();
        QCOMPARE(dialog.Morethan1, moreThanOne);
        QCOMPARE(dialog.specimenId(), specimen);
        // Only the two-specimen case opens the dialog.
        if (!moreThanOne)
            return;
        // Shown only now; the clerk picks the second line by keys, changes the mind, then leaves.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("grdSpecimen"));
            QVERIFY(grid->isVisible());
            // The list is ordered by name, so PLASMA leads even though WB was linked first.
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("PLASMA")); // by specimen name
            QTest::keyClick(&dialog, Qt::Key_Escape);                     // does not close the dialog
            QVERIFY(dialog.isVisible());
            // Down then Return picks row 1, WHOLE BLOOD, and hides the list.
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY(!grid->isVisible());
            QCOMPARE(box(dialog, "txtSpecimen")->text(), QStringLiteral("WHOLE BLOOD"));
            // Emptying the box brings the list back.
            box(dialog, "txtSpecimen")->selectAll();
            QTest::keyClick(box(dialog, "txtSpecimen"), Qt::Key_Backspace);
            QVERIFY(grid->isVisible());
            // The list is back with PLASMA on row 0, and Return picks it.
            QTest::keyClick(grid, Qt::Key_Return);
            // cmdEnter must end exec, or the test would not return.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdEnter"))->click();
        });
        dialog.exec();
        // The later pick replaces the earlier one.
        QCOMPARE(dialog.specimenId(), QStringLiteral("PL"));
    }
};

// QTEST_MAIN creates a QApplication, which the dialogs need.
QTEST_MAIN(TestDepartmentDialogs)
#include "tst_departmentdialogs.moc"
