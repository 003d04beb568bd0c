/*
 * Drives GridEntry, which floats one line edit over a table of EntryLines, through real key
 * presses and clicks as a clerk would use it. Slip builds one shown grid per test with a small
 * catalogue and an accept check. In that check a code fills Name and Price and empties Qty and
 * Amount, a quantity or price must read above zero, and Amount is Qty times Price to two decimals.
 * Tests follow the box through at(), the lines' cells, the refusals Slip collects and the grid's
 * signals. They cover moves past locked and hidden columns, commits on leaving a cell, Escape, F3,
 * input filtering, appending lines, the box's geometry, and edits the screen makes under the
 * clerk.
 */
#include "app/EntryLines.h"
#include "app/ui/GridEntry.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace opd::app;

namespace {

// The columns of the fixture: a small slip in which Name is looked up from the code (always locked),
// Price is typed only for the open-rate item "OP", Qty is numeric and Amount is a hidden working value.
enum Column { Number, Code, Name, Qty, Price, Remarks, Amount };

// An empty price marks an item whose Price the clerk types.
struct Item {
    QString name;
    QString price;
};

// Prices are text as the slip shows them. EF's comma form goes through leadingNumber, and OP has
// no price, so its Price column opens.
const QHash<QString, Item> catalogue = {
    {"AB", {"ALPHA BETA", "10.00"}},       {"CD", {"CHARLIE DELTA", "20.00"}},
    {"EF", {"ECHO FOXTROT", "1,250.50"}},  {"OP", {"OPEN RATE", ""}},
    {"NT", {"NOTE ONLY", "5.00"}},         // its check takes the box straight to Remarks
    {"RM", {"REPLACES LINE ONE", "1.00"}}, // its check removes the first line (when it is another)
};

// A screen's worth of rules: the code is looked up, a quantity must be above zero, the amount follows.
class Slip {
  public:
    Slip() : lines({"#", "Code", "Name", "Qty", "Price", "Remarks", "Amount"}) {
        lines.setHiddenColumns({Amount});
        // Complete means Code, Name, Qty and Amount are all filled, so a line is complete only
        // after the check has priced it.
        lines.setCompleteRule(EntryLines::requireColumns({Code, Name, Qty, Amount}));
        EntryRules rules;
        // The lock is read at every move, so Price opens or locks as the line's code changes. The
        // lambda captures this, so Slip must not be copied or moved.
        rules.locked = [this](int line, int column) {
            return column == Name || (column == Price && lines.cell(line, Code) != "OP");
        };
        // The box cuts Code at four characters as they are typed.
        rules.maxLength = {{Code, 4}};
        // The Qty box keeps digits, point and slash, and drops letters, signs, commas and blanks.
        rules.numericColumns = {Qty};
        rules.hints = {{Code, "Type the code"}, {Qty, "Type the quantity"}};
        // The check may rewrite text; returning false keeps the box on the cell with its text.
        rules.accept = [this](int line, int column, QString& text) { return accept(line, column, text); };
        grid = std::make_unique<GridEntry>(&lines, rules);
        grid->setObjectName("gridEntry");
        grid->view()->setObjectName("mshflexEntry");
        grid->box()->setObjectName("txtEntry");
        grid->setColumnWidths({30, 60, 200, 60, 80, 150, 80});
        grid->resize(700, 300);
        // Shown, so focus, visibility and geometry act on a real window.
        grid->show();
    }

    QLineEdit* box() const { return grid->findChild<QLineEdit*>("txtEntry"); }
    QTableView* view() const { return grid->findChild<QTableView*>("mshflexEntry"); }

    void type(const QString& text) { QTest::keyClicks(box(), text); }
    void key(Qt::Key key) { QTest::keyClick(box(), key); }
    void enter(const QString& text) {
        // Selects everything first so the typed text replaces what the box shows.
        box()->selectAll();
        type(text);
        key(Qt::Key_Return);
    }
    // Keys a whole line from its code on; the open-rate item takes its price.
    void keyLine(const QString& code, const QString& qty, const QString& price = {}) {
        enter(code);
        enter(qty);
        if (!price.isEmpty())
            enter(price);
        enter("");
    }
    QPair<int, int> at() const { return {grid->currentLine(), grid->currentColumn()}; }

    EntryLines lines;
    std::unique_ptr<GridEntry> grid;
    // The reason for each refusal, in order; tests compare these texts exactly.
    QStringList refused;

  private:
    // Runs with the box's text when a cell is committed; a refused text is not written to the
    // cell, as the tests show.
    bool accept(int line, int column, QString& text) {
        if (column == Code) {
            // The box has already upper-cased the code, so a typed ab arrives as AB.
            const QString code = text.trimmed();
            if (!catalogue.contains(code)) {
                refused << "no item " + code;
                return false;
            }
            // The trimmed code is written back, so the cell holds it without blanks.
            text = code;
            lines.setCell(line, Name, catalogue[code].name);
            lines.setCell(line, Price, catalogue[code].price);
            // A new code empties Qty and Amount so that no amount from the old item remains.
            lines.setCell(line, Qty, "");
            lines.setCell(line, Amount, "");
            // Moves the box from inside the check, and the grid keeps this position instead of its
            // usual next column.
            if (code == "NT")
                grid->setCurrent(line, Remarks);
            // Removing a line above the one being checked shifts that line up by one while its
            // check is still running.
            if (code == "RM" && line > 0)
                lines.removeLine(0);
        } else if (column == Qty || column == Price) {
            const double value = leadingNumber(text);
            // Zero, negatives and text with no leading number are refused. Clearing text empties
            // the box while the cell keeps its old value.
            if (value <= 0) {
                refused << "not above zero";
                text.clear();
                return false;
            }
            // The value being committed is not in the line yet, so it comes from text; the other
            // factor is read from the line.
            const double qty = column == Qty ? value : lines.number(line, Qty);
            const double price = column == Price ? value : lines.number(line, Price);
            // Priced only when both are above zero: Qty 3 at 10.00 gives 30.00, and Qty 3 at
            // 1,250.50 gives 3751.50, written without the comma.
            if (qty > 0 && price > 0)
                lines.setCell(line, Amount, QString::number(qty * price, 'f', 2));
        }
        return true;
    }
};

using At = QPair<int, int>;

} // namespace

class TestGridEntry : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void keysTwoLinesWithoutTheMouse();
    void refusedEnterKeepsTheBoxOnTheCell();
    void escapePutsTheCellBack();
    void lockedColumnsAreSkipped_data();
    void lockedColumnsAreSkipped();
    void homeEndLeftRight();
    void upDownStopAtTheEdges();
    void leavingAChangedCellRunsTheCheck();
    void f3DeletesAMiddleLineForGood();
    void f3OnTheOnlyLineClearsIt();
    void numericColumnTakesOnlyDigits_data();
    void numericColumnTakesOnlyDigits();
    void lettersAreUpperCasedAndCut();
    void appendsOnlyAfterACompleteLine();
    void boxLiesExactlyOverTheCurrentCell();
    void clickPutsTheBoxOnTheCell();
    void hiddenColumnIsHidden();
    void theCheckMayPutTheBoxElsewhere();
    void whatTheScreenWritesShowsInTheBox();
    void aNewSlipStartsAtTheFirstColumn();
    void linesMovedByTheScreenKeepTheBoxOnItsLine();
};

void TestGridEntry::keysTwoLinesWithoutTheMouse() {
    Slip slip;
    // The spies exist before any key is pressed, so every accepted cell and every hint is
    // recorded.
    QSignalSpy accepted(slip.grid.get(), &GridEntry::cellAccepted);
    QSignalSpy hints(slip.grid.get(), &GridEntry::hintChanged);
    QCOMPARE(slip.at(), At(0, Code));

    slip.enter("ab");
    QCOMPARE(slip.at(), At(0, Qty)); // Name and Price are locked
    QCOMPARE(slip.box()->text(), "");
    // hintChanged carries the hint of the column the box moved to.
    QCOMPARE(hints.last().at(0).toString(), "Type the quantity");
    slip.enter("3");
    QCOMPARE(slip.at(), At(0, Remarks));
    slip.enter("first note");
    QCOMPARE(slip.at(), At(1, Code)); // Remarks ends the line

    slip.keyLine("op", "2", "7.5");
    QCOMPARE(slip.at(), At(2, Code));

    // Remarks was upper-cased as typed, and 3 times 10.00 is 30.00.
    QCOMPARE(slip.lines.line(0), QStringList({"1", "AB", "ALPHA BETA", "3", "10.00", "FIRST NOTE", "30.00"}));
    // OP keeps its typed price of 7.5, and 2 times 7.5 is 15.00.
    QCOMPARE(slip.lines.line(1), QStringList({"2", "OP", "OPEN RATE", "2", "7.5", "", "15.00"}));
    QCOMPARE(slip.lines.line(2), QStringList({"3", "", "", "", "", "", ""}));
    QCOMPARE(slip.lines.lineCount(), 3);
    QCOMPARE(slip.lines.sum(Amount), 45.0);
    QVERIFY(slip.refused.isEmpty());
    QCOMPARE(accepted.first(), QVariantList({0, int(Code)}));
    QCOMPARE(accepted.size(), 7);
}

void TestGridEntry::refusedEnterKeepsTheBoxOnTheCell() {
    Slip slip;
    QSignalSpy accepted(slip.grid.get(), &GridEntry::cellAccepted);
    slip.enter("zz");
    QCOMPARE(slip.refused, QStringList({"no item ZZ"}));
    QCOMPARE(slip.at(), At(0, Code));
    // The refused text stays in the box, upper-cased, for the clerk to correct.
    QCOMPARE(slip.box()->text(), "ZZ");
    QCOMPARE(slip.lines.cell(0, Code), "");
    // A refused cell sends no cellAccepted.
    QVERIFY(accepted.isEmpty());

    // The check may also empty the box: a zero quantity is refused and the cell keeps its quantity.
    slip.enter("ab");
    slip.enter("4");
    // Home goes to Code, and Right skips the locked Name to reach Qty.
    slip.key(Qt::Key_Home);
    slip.key(Qt::Key_Right);
    QCOMPARE(slip.at(), At(0, Qty));
    slip.enter("0");
    QCOMPARE(slip.at(), At(0, Qty));
    QCOMPARE(slip.box()->text(), "");
    // The cell keeps 4 and Amount stays 40.00, from 4 times 10.00.
    QCOMPARE(slip.lines.cell(0, Qty), "4");
    QCOMPARE(slip.lines.cell(0, Amount), "40.00");
}

void TestGridEntry::escapePutsTheCellBack() {
    Slip slip;
    slip.keyLine("ab", "2");
    slip.key(Qt::Key_Up);
    QCOMPARE(slip.at(), At(0, Code));
    slip.type("CD");
    // Escape drops the typed CD and shows the cell's AB again.
    slip.key(Qt::Key_Escape);
    QCOMPARE(slip.box()->text(), "AB");
    slip.key(Qt::Key_Down); // nothing pending: the line is left as it was
    QCOMPARE(slip.at(), At(1, Code));
    QCOMPARE(slip.lines.line(0), QStringList({"1", "AB", "ALPHA BETA", "2", "10.00", "", "20.00"}));
}

void TestGridEntry::lockedColumnsAreSkipped_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("afterQty");
    // For CD, Price is locked and Remarks follows Qty; for OP, Price is open and follows it.
    QTest::newRow("price locked") << "cd" << int(Remarks);
    QTest::newRow("open rate") << "op" << int(Price);
}

void TestGridEntry::lockedColumnsAreSkipped() {
    QFETCH(QString, code);
    QFETCH(int, afterQty);
    Slip slip;
    slip.enter(code);
    QCOMPARE(slip.at(), At(0, Qty)); // never on Name
    slip.enter("1");
    QCOMPARE(slip.at(), At(0, afterQty));
    // Left goes back to Qty, past a locked Price when there is one.
    slip.key(Qt::Key_Left);
    QCOMPARE(slip.at(), At(0, Qty));
    slip.key(Qt::Key_Left);
    QCOMPARE(slip.at(), At(0, Code)); // over Name
}

void TestGridEntry::homeEndLeftRight() {
    Slip slip;
    slip.enter("ab");
    // End goes to Remarks, the last open column, because Amount is hidden.
    slip.key(Qt::Key_End);
    QCOMPARE(slip.at(), At(0, Remarks));
    slip.key(Qt::Key_Home);
    QCOMPARE(slip.at(), At(0, Code));
    slip.key(Qt::Key_Right);
    QCOMPARE(slip.at(), At(0, Qty));

    // Within typed text Left and Right move the cursor; at the text's end they move a column.
    slip.key(Qt::Key_Right);
    QCOMPARE(slip.at(), At(0, Remarks));
    slip.type("xy");
    slip.key(Qt::Key_Left);
    QCOMPARE(slip.at(), At(0, Remarks));
    // One Left inside XY moves the cursor from 2 to 1.
    QCOMPARE(slip.box()->cursorPosition(), 1);
    slip.key(Qt::Key_Left);
    slip.key(Qt::Key_Left); // at the start: one open column to the left, taking the text
    QCOMPARE(slip.at(), At(0, Qty));
    // Leaving a column by Left commits its text, upper-cased.
    QCOMPARE(slip.lines.cell(0, Remarks), "XY");
}

void TestGridEntry::upDownStopAtTheEdges() {
    Slip slip;
    slip.keyLine("ab", "1");
    slip.keyLine("cd", "2");
    QCOMPARE(slip.at(), At(2, Code));
    slip.key(Qt::Key_Down);
    // There is no line below the last, so Down stays.
    QCOMPARE(slip.at(), At(2, Code));
    slip.key(Qt::Key_Up);
    slip.key(Qt::Key_Right);
    QCOMPARE(slip.at(), At(1, Qty));
    slip.key(Qt::Key_Up);
    QCOMPARE(slip.at(), At(0, Qty));
    // Moving onto a line shows that cell's text in the box.
    QCOMPARE(slip.box()->text(), "1");
    slip.key(Qt::Key_Up);
    QCOMPARE(slip.at(), At(0, Qty));
    // On the empty last line Qty is open too; Price would not be.
    slip.key(Qt::Key_Down);
    slip.key(Qt::Key_Down);
    QCOMPARE(slip.at(), At(2, Qty));
}

void TestGridEntry::leavingAChangedCellRunsTheCheck() {
    Slip slip;
    slip.keyLine("ab", "1");
    slip.key(Qt::Key_Up);
    slip.key(Qt::Key_Right);
    slip.type("5");
    slip.key(Qt::Key_Down); // the new quantity is checked and priced on the way out
    QCOMPARE(slip.at(), At(1, Qty));
    QCOMPARE(slip.lines.cell(0, Qty), "5");
    // 5 times 10.00.
    QCOMPARE(slip.lines.cell(0, Amount), "50.00");

    slip.key(Qt::Key_Home);
    slip.type("zz");
    slip.key(Qt::Key_Up); // an unknown code is refused: the box stays
    QCOMPARE(slip.at(), At(1, Code));
    QCOMPARE(slip.refused, QStringList({"no item ZZ"}));
    // commit() answers false while the unknown code is pending, and the cell stays empty.
    QVERIFY(!slip.grid->commit());
    QCOMPARE(slip.lines.cell(1, Code), "");
}

void TestGridEntry::f3DeletesAMiddleLineForGood() {
    Slip slip;
    slip.keyLine("ab", "1");
    slip.keyLine("cd", "2");
    slip.keyLine("ef", "3");
    // The spies are made after the three lines, so only the deletion is seen.
    QSignalSpy deleted(slip.grid.get(), &GridEntry::lineDeleted);
    QSignalSpy changed(slip.grid.get(), &GridEntry::linesChanged);
    slip.key(Qt::Key_Up);
    slip.key(Qt::Key_Up);
    QCOMPARE(slip.at(), At(1, Code));

    slip.key(Qt::Key_F3);

    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().at(0).toInt(), 1);
    // lineDeleted carries the removed index and the line's cells as they were, its number
    // included.
    QCOMPARE(deleted.first().at(1).toStringList(),
             QStringList({"2", "CD", "CHARLIE DELTA", "2", "20.00", "", "40.00"}));
    QVERIFY(!changed.isEmpty());
    // AB, then EF numbered 2, then the empty last line.
    QCOMPARE(slip.lines.lineCount(), 3);
    QCOMPARE(slip.lines.line(0).mid(0, 2), QStringList({"1", "AB"}));
    // 3 times 1,250.50 is 3751.50.
    QCOMPARE(slip.lines.line(1), QStringList({"2", "EF", "ECHO FOXTROT", "3", "1,250.50", "", "3751.50"}));
    QCOMPARE(slip.lines.line(2), QStringList({"3", "", "", "", "", "", ""}));
    // 10.00 plus 3751.50; the deleted line's 40.00 has left the sum.
    QCOMPARE(slip.lines.sum(Amount), 3761.50);
    QCOMPARE(slip.at(), At(1, Code));
    // The box stays on index 1, which now holds EF.
    QCOMPARE(slip.box()->text(), "EF");
}

void TestGridEntry::f3OnTheOnlyLineClearsIt() {
    Slip slip;
    slip.enter("ab");
    // A 7 is left pending in Qty and never committed.
    slip.type("7");
    QSignalSpy deleted(slip.grid.get(), &GridEntry::lineDeleted);

    slip.key(Qt::Key_F3);

    QCOMPARE(slip.lines.lineCount(), 1);
    QCOMPARE(slip.lines.line(0), QStringList({"1", "", "", "", "", "", ""}));
    QCOMPARE(deleted.size(), 1);
    // The deleted line's code AB still reaches lineDeleted, even though the line itself is kept
    // and emptied.
    QCOMPARE(deleted.first().at(1).toStringList().value(Code), "AB");
    QCOMPARE(slip.at(), At(0, Code));
    // The pending 7 is dropped along with the rest.
    QCOMPARE(slip.box()->text(), "");
}

void TestGridEntry::numericColumnTakesOnlyDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters") << "1a2B"
                             << "12";
    QTest::newRow("point") << "2.5"
                           << "2.5";
    QTest::newRow("slash") << "1/2"
                           << "1/2";
    // A minus sign is dropped as it is typed.
    QTest::newRow("sign") << "-3"
                          << "3";
    QTest::newRow("comma") << "1,250"
                           << "1250";
    // Commas and blanks are dropped as well, so 1,250 shows as 1250.
    QTest::newRow("blank") << "1 0"
                           << "10";
}

void TestGridEntry::numericColumnTakesOnlyDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Slip slip;
    slip.enter("ab");
    QCOMPARE(slip.at(), At(0, Qty));
    slip.type(typed);
    QCOMPARE(slip.box()->text(), shown);
}

void TestGridEntry::lettersAreUpperCasedAndCut() {
    Slip slip;
    slip.type("abcdef"); // the code takes four characters
    QCOMPARE(slip.box()->text(), "ABCD");
    slip.key(Qt::Key_Escape);
    slip.enter("ab");
    slip.key(Qt::Key_End);
    // Remarks has no length limit; only letters change, while blanks and digits stay.
    slip.type("mixed Case 1");
    QCOMPARE(slip.box()->text(), "MIXED CASE 1");
}

void TestGridEntry::appendsOnlyAfterACompleteLine() {
    Slip slip;
    slip.enter("ab");
    QCOMPARE(slip.lines.lineCount(), 1);
    slip.key(Qt::Key_End);
    slip.enter("note"); // the end of an incomplete line: nowhere to go
    QCOMPARE(slip.lines.lineCount(), 1);
    QCOMPARE(slip.at(), At(0, Remarks));
    // This is the last line, so Down stays.
    slip.key(Qt::Key_Down);
    QCOMPARE(slip.at(), At(0, Remarks));

    // Left from Remarks reaches Qty, past AB's locked Price.
    slip.key(Qt::Key_Left);
    slip.enter("2"); // now complete: one empty line follows
    QCOMPARE(slip.lines.lineCount(), 2);
    slip.enter("");
    QCOMPARE(slip.at(), At(1, Code));
    slip.key(Qt::Key_Return); // an empty code is refused and no line is added
    QCOMPARE(slip.lines.lineCount(), 2);
    QCOMPARE(slip.at(), At(1, Code));
}

void TestGridEntry::boxLiesExactlyOverTheCurrentCell() {
    Slip slip;
    // Geometry means something only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(slip.grid.get()));
    const auto check = [&slip] {
        const QModelIndex cell = slip.lines.index(slip.grid->currentLine(), slip.grid->currentColumn());
        // The box lives in the viewport, so its geometry uses the same coordinates as visualRect,
        // scrolling included.
        QCOMPARE(slip.box()->parentWidget(), slip.view()->viewport());
        QCOMPARE(slip.box()->geometry(), slip.view()->visualRect(cell));
        QVERIFY(slip.box()->isVisible());
    };
    check();
    slip.keyLine("ab", "1");
    check();
    slip.key(Qt::Key_Up);
    slip.key(Qt::Key_End);
    check();
    slip.view()->setColumnWidth(Name, 320); // the column left of the box grows
    check();
    for (int i = 0; i < 30; ++i) // enough lines to scroll
        slip.keyLine("ab", "1");
    // Thirty more lines scrolled the view, and the box must follow the cell.
    QVERIFY(slip.view()->verticalScrollBar()->value() > 0);
    check();
}

void TestGridEntry::clickPutsTheBoxOnTheCell() {
    Slip slip;
    QVERIFY(QTest::qWaitForWindowExposed(slip.grid.get()));
    slip.keyLine("ab", "1");
    slip.keyLine("cd", "2");
    QSignalSpy moved(slip.grid.get(), &GridEntry::currentChanged);
    const auto click = [&slip](int line, int column) {
        const QRect cell = slip.view()->visualRect(slip.lines.index(line, column));
        // Clicks go to the viewport, which takes the view's mouse input.
        QTest::mouseClick(slip.view()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(0, Remarks);
    QCOMPARE(slip.at(), At(0, Remarks));
    // currentChanged carries the new line and column.
    QCOMPARE(moved.last(), QVariantList({0, int(Remarks)}));
    click(1, Name); // locked: the nearest open column after it
    QCOMPARE(slip.at(), At(1, Qty));
    QCOMPARE(slip.box()->text(), "2");
}

void TestGridEntry::hiddenColumnIsHidden() {
    Slip slip;
    QVERIFY(QTest::qWaitForWindowExposed(slip.grid.get()));
    // Setting widths again, Amount's included, must not show the hidden column.
    slip.grid->setColumnWidths({30, 60, 200, 60, 80, 150, 80});
    QVERIFY(slip.view()->isColumnHidden(Amount));
    QVERIFY(!slip.view()->isColumnHidden(Remarks));
    QCOMPARE(slip.view()->model()->headerData(Code, Qt::Horizontal).toString(), "Code");
}

void TestGridEntry::theCheckMayPutTheBoxElsewhere() {
    Slip slip;
    // NT's check moves the box to Remarks, past Qty.
    slip.enter("nt");
    QCOMPARE(slip.at(), At(0, Remarks));
    QCOMPARE(slip.lines.cell(0, Code), "NT");
    QCOMPARE(slip.lines.cell(0, Name), "NOTE ONLY");
}

void TestGridEntry::whatTheScreenWritesShowsInTheBox() {
    Slip slip;
    // Nothing has been typed yet, so the box picks up the screen's write.
    slip.lines.setCell(0, Code, "AB");
    QCOMPARE(slip.box()->text(), "AB");
    slip.type("c"); // the clerk's typing is not overwritten
    slip.lines.setCell(0, Code, "EF");
    // Pending typing wins over the screen's write.
    QCOMPARE(slip.box()->text(), "C");
    slip.key(Qt::Key_Return);
    QCOMPARE(slip.refused, QStringList({"no item C"}));
    slip.lines.setCell(0, Code, "CD"); // a refused text is still the clerk's
    QCOMPARE(slip.box()->text(), "C");
}

void TestGridEntry::aNewSlipStartsAtTheFirstColumn() {
    Slip slip;
    slip.keyLine("ab", "2");
    slip.key(Qt::Key_Up);
    slip.key(Qt::Key_End);
    QCOMPARE(slip.at(), At(0, Remarks));
    // clear() leaves one empty line and sends the box, empty, back to Code.
    slip.lines.clear();
    QCOMPARE(slip.lines.lineCount(), 1);
    QCOMPARE(slip.at(), At(0, Code));
    QCOMPARE(slip.box()->text(), "");
    slip.keyLine("cd", "1");
    QCOMPARE(slip.lines.line(0), QStringList({"1", "CD", "CHARLIE DELTA", "1", "20.00", "", "20.00"}));
}

void TestGridEntry::linesMovedByTheScreenKeepTheBoxOnItsLine() {
    Slip slip;
    slip.keyLine("ab", "1");
    slip.keyLine("cd", "2");
    // The check of line 3 removes line 1: the code still lands on its own line, now the second.
    slip.enter("rm");
    QCOMPARE(slip.lines.line(0).mid(0, 2), QStringList({"1", "CD"}));
    QCOMPARE(slip.lines.line(1).mid(0, 3), QStringList({"2", "RM", "REPLACES LINE ONE"}));
    QCOMPARE(slip.lines.lineCount(), 2);
    // The box moves on to Qty of RM's line, which is now index 1.
    QCOMPARE(slip.at(), At(1, Qty));

    // A line the screen inserts above keeps the box, and the clerk's typing, on the same line.
    slip.type("3");
    slip.lines.insertLine(0);
    QCOMPARE(slip.at(), At(2, Qty));
    QCOMPARE(slip.box()->text(), "3");
    slip.key(Qt::Key_Return);
    QCOMPARE(slip.lines.cell(2, Qty), "3");
    // 3 times 1.00, priced on the shifted line.
    QCOMPARE(slip.lines.cell(2, Amount), "3.00");
    QCOMPARE(slip.lines.cell(0, Qty), "");
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestGridEntry)
#include "tst_gridentry.moc"
