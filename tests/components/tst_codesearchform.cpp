/*
 * Drives the real frmCodeSearch pick list through clsCodeSearch with simulated keys, against a
 * fresh TestDatabase in every test. searchWith queues a zero-delay timer before calling
 * SearchListing. The timer runs inside the dialog's modal event loop, finds the active
 * frmCodeSearch, plays the test's keys on it and rejects it if it is still visible. Messages go to
 * a ScriptedMessages instance that cleanup requires to be empty, so any message box the form shows
 * fails the test.
 */
#include "CodeSearchFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "components/codesearch/frmCodeSearch.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using opd::components::clsCodeSearch;
using opd::components::CodeListing;
using opd::components::frmCodeSearch;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestCodeSearchForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Handed to frmCodeSearch::picker in init. Anything it records as shown fails cleanup.
    ScriptedMessages messages;
    std::unique_ptr<clsCodeSearch> search;
    // Set only when the timer finds an active modal frmCodeSearch, so it tells whether the list
    // actually opened.
    bool listOpened = false;

    // Looks the widgets up by object name. The checks depend on the form's names txtSearch and
    // grdList.
    static QLineEdit* box(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    static QTableWidget* grid(QWidget& w) { return w.findChild<QTableWidget*>(QStringLiteral("grdList")); }
    // Texts of column c in row order; column 0 holds the codes.
    static QStringList column(QWidget& w, int c) {
        QStringList texts;
        for (int r = 0; r < grid(w)->rowCount(); ++r)
            texts << grid(w)->item(r, c)->text();
        return texts;
    }
    // Searches with the real pick list; `keys` is what the clerk does once it is open.
    bool searchWith(const QString& value, int kind, const std::function<void(frmCodeSearch&)>& keys) {
        listOpened = false;
        // Queued before SearchListing so that it runs while the dialog's modal event loop is
        // active.
        QTimer::singleShot(0, this, [this, keys] {
            auto* dialog = qobject_cast<frmCodeSearch*>(QApplication::activeModalWidget());
            // No modal dialog means the search took a code or found nothing, so listOpened stays
            // false.
            if (!dialog)
                return;
            listOpened = true;
            keys(*dialog);
            if (dialog->isVisible()) // never leave the test hanging on a dialog left open
                dialog->reject();
        });
        return search->SearchListing(value, kind);
    }
    void addServices(int count) {
        // Numbers are zero-padded to three digits, so i = 7 gives T007 named THERAPY 007, and name
        // order equals number order.
        for (int i = 1; i <= count; ++i)
            db->connection().insertRow(
                QStringLiteral("build_file.tbCoService"),
                {{QStringLiteral("ServiceID"), QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral("Service"), QStringLiteral("THERAPY %1").arg(i, 3, 10, QLatin1Char('0'))}});
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::addCodeSearchFixture(db->connection());
        // Starts each test with no scripted or recorded messages.
        messages = ScriptedMessages();
        search = std::make_unique<clsCodeSearch>(clsCodeSearch::programIdentifier,
                                                 frmCodeSearch::picker(messages));
        QVERIFY(search->InitConnection(&db->connection()));
    }
    void cleanup() {
        // Fails on any shown message and reports the texts joined with |.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        // Destroyed before the database because the search holds the address of the database's
        // connection.
        search.reset();
        db.reset();
    }

    // The list opens on the typed value; typing narrows; Down goes into the list; Enter picks there.
    void typeDownEnter() {
        QStringList listedFirst, listedAfterTyping;
        const bool picked = searchWith(QStringLiteral("c"), 18, [&](frmCodeSearch& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Laboratory Examinations"));
            // The box opens with the typed c shown upper-cased.
            QCOMPARE(box(d)->text(), QStringLiteral("C"));
            listedFirst = column(d, 0);
            QTest::keyClicks(box(d), QStringLiteral("h"));
            listedAfterTyping = column(d, 0);
            QTest::keyClick(box(d), Qt::Key_Backspace);
            // Backspace restores the original list, LB01 and LB02, after "ch" had narrowed it to
            // LB02.
            QCOMPARE(column(d, 0), listedFirst);
            QCOMPARE(grid(d)->currentRow(), 0); // highlighted while typing: Enter would take it
            QTest::keyClick(box(d), Qt::Key_Down);
            QCOMPARE(d.focusWidget(), grid(d));
            // Down from the box moves the highlight from row 0 to row 1, so Enter takes LB02.
            QCOMPARE(grid(d)->currentRow(), 1);
            QTest::keyClick(grid(d), Qt::Key_Return);
        });
        QVERIFY(listOpened);
        QCOMPARE(listedFirst, (QStringList{QStringLiteral("LB01"), QStringLiteral("LB02")}));
        QCOMPARE(listedAfterTyping, QStringList{QStringLiteral("LB02")});
        QVERIFY(picked);
        QVERIFY(!search->Cancelled);
        QCOMPARE(search->LABExamRecord().ResultCode, QStringLiteral("LB02"));
        QCOMPARE(search->LABExamRecord().text(QStringLiteral("LabExam")), QStringLiteral("CHOLESTEROL"));
        QCOMPARE(search->LABExamRecord().text(QStringLiteral("LabSectionID")), QStringLiteral("CHE"));
    }

    // Every Down moves the highlight one row, the first one from the box included: Down, Down, Enter
    // takes the third row.
    void downDownEnterTakesTheThirdRow() {
        addServices(5);
        // With THERAPY 001 to 005 listed and row 0 highlighted, two Downs reach row 2, which is
        // T003.
        QVERIFY(searchWith(QStringLiteral("THERAPY"), 9, [](frmCodeSearch& d) {
            QTest::keyClick(box(d), Qt::Key_Down);
            QTest::keyClick(grid(d), Qt::Key_Down);
            QTest::keyClick(grid(d), Qt::Key_Return);
        }));
        QCOMPARE(search->ServiceRecord().ResultCode, QStringLiteral("T003"));
    }

    // Enter in the box takes the first row of what is listed.
    void enterInTheBoxTakesTheFirstRow() {
        QVERIFY(searchWith(QStringLiteral("sant"), 1,
                           [](frmCodeSearch& d) { QTest::keyClick(box(d), Qt::Key_Return); }));
        // D002 is listed first for "sant", so Enter in the box takes it.
        QCOMPARE(search->DoctorRecord().ResultCode, QStringLiteral("D002"));
        QCOMPARE(search->DoctorRecord().text(QStringLiteral("FirstName")), QStringLiteral("MARIA"));
    }

    // The doctor list shows each doctor's specialty; with a service given, its doctors come first, and
    // without one every doctor is by name.
    void doctorsOfTheServiceFirst() {
        // Gives D001 service S02 and a specialty, so setting ServiceID to S02 should list D001
        // ahead of D002.
        db->connection().execute(QStringLiteral(
            "UPDATE build_file.tbCoDoctor SET ServiceID = 'S02', Specialization = 'PEDIATRICIAN' WHERE DoctorID = 'D001'"));
        QStringList byName, serviceFirst, headings, specialties;
        searchWith(QStringLiteral("sant"), 1, [&](frmCodeSearch& d) { byName = column(d, 0); });
        search->ServiceID = QStringLiteral("S02");
        searchWith(QStringLiteral("sant"), 1, [&](frmCodeSearch& d) {
            serviceFirst = column(d, 0);
            for (int c = 0; c < grid(d)->columnCount(); ++c)
                headings << grid(d)->horizontalHeaderItem(c)->text();
            // The specialty column is found by its heading text rather than by a fixed index.
            specialties = column(d, headings.indexOf(QStringLiteral("Specialization")));
        });
        QCOMPARE(byName, (QStringList{QStringLiteral("D002"), QStringLiteral("D001")}));
        QCOMPARE(serviceFirst, (QStringList{QStringLiteral("D001"), QStringLiteral("D002")}));
        QCOMPARE(specialties.first(), QStringLiteral("PEDIATRICIAN"));
    }

    // Escape cancels: nothing picked, and the earlier pick is not handed back.
    void escapeCancels() {
        // An earlier pick of LB01 must not survive the cancelled search that follows.
        QVERIFY(search->SearchListing(QStringLiteral("LB01"), 18));
        const bool picked = searchWith(QStringLiteral("C"), 18, [](frmCodeSearch& d) {
            QTest::keyClick(box(d), Qt::Key_Down);
            QTest::keyClick(grid(d), Qt::Key_Escape);
        });
        QVERIFY(listOpened);
        QVERIFY(!picked);
        QVERIFY(search->Cancelled);
        QVERIFY(search->LABExamRecord().isEmpty());
    }

    // Typing what no name begins with (quotes and patterns are text) empties the list; Enter takes nothing.
    void typingWhatNothingBeginsWith_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a quote") << "'";
        QTest::newRow("percent") << "%";
        QTest::newRow("underscore") << "_";
        QTest::newRow("an unknown name") << "QQ";
    }
    void typingWhatNothingBeginsWith() {
        QFETCH(QString, typed);
        // Department CS leaves only OR03 for "O". Erasing the O lists the department's four rows,
        // and each typed text then matches none of them.
        search->OtherSectionID = QStringLiteral("CS");
        const bool picked = searchWith(QStringLiteral("O"), 21, [&](frmCodeSearch& d) {
            QCOMPARE(column(d, 0), QStringList{QStringLiteral("OR03")}); // narrowed to the department
            QTest::keyClick(box(d), Qt::Key_Backspace);
            QCOMPARE(grid(d)->rowCount(), 4);
            QTest::keyClicks(box(d), typed);
            QCOMPARE(grid(d)->rowCount(), 0);
            // With no rows, the select button is disabled and Enter leaves the dialog open, so
            // Escape has to close it.
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled());
            QTest::keyClick(box(d), Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::keyClick(box(d), Qt::Key_Escape);
        });
        QVERIFY(listOpened);
        QVERIFY(!picked);
    }

    // The examination lists show the rates; the name column takes the room left.
    void examinationsShowTheirRates() {
        searchWith(QStringLiteral("CB"), 18, [](frmCodeSearch& d) {
            QStringList headings;
            for (int c = 0; c < grid(d)->columnCount(); ++c)
                headings << grid(d)->horizontalHeaderItem(c)->text();
            QCOMPARE(headings, (QStringList{"Code", "Examination", "Section", "Rate A", "Rate B", "Rate C",
                                            "Rate D", "Rate E", "Rate H", "Rate I", "Rate SA"}));
            // Row 0 is LB01, whose Rate A of 400 appears in the system locale with two decimals.
            // Column 5 is Rate C, which is null and shows empty.
            QCOMPARE(grid(d)->item(0, 3)->text(), QLocale::system().toString(400.0, 'f', 2));
            QCOMPARE(grid(d)->item(0, 5)->text(), QString()); // no price for that class
            QCOMPARE(grid(d)->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        });
        QVERIFY(listOpened);
    }

    // Long lists come a page at a time: Down on the last row brings the next page.
    void pagesThroughALongList() {
        // Thirty rows past one page, so the dialog first fills only PickListPage rows.
        addServices(PickListPage + 30);
        const bool picked = searchWith(QStringLiteral("THERAPY"), 9, [](frmCodeSearch& d) {
            QCOMPARE(grid(d)->rowCount(), PickListPage);
            QTest::keyClick(box(d), Qt::Key_Down);
            QTest::keyClick(grid(d), Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(grid(d)->currentRow(), PickListPage - 1);
            // Down on the last row loads the rest and moves to the first new row. With therapies
            // in number order, the expected T101 matches a page of 100.
            QTest::keyClick(grid(d), Qt::Key_Down);
            QCOMPARE(grid(d)->rowCount(), PickListPage + 30);
            QCOMPARE(grid(d)->currentRow(), PickListPage);
            QTest::keyClick(grid(d), Qt::Key_Return);
        });
        QVERIFY(picked);
        QCOMPARE(search->ServiceRecord().ResultCode, QStringLiteral("T101"));
    }

  private:
    // Taken from the form itself, so the test follows whatever page size the form uses.
    static constexpr int PickListPage = frmCodeSearch::pageSize;
};

QTEST_MAIN(TestCodeSearchForm)
#include "tst_codesearchform.moc"
