/*
 * Checks EntryLines, the table model that keeps the lines of an entry slip, together with
 * leadingNumber, which reads the number at the start of a cell's text, and EntryMoves, which
 * answers which columns a cursor may enter. Each test builds its own EntryLines on a fixed
 * seven-column header. Column 0 of that header is the line number, which the model keeps itself.
 * The file-local fill and column helpers write and read cells by position. The checks cover
 * renumbering on removal and insertion, what makes a line qualified or complete, summing only
 * complete lines, and appending only after a complete last line.
 */
#include "app/EntryLines.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace opd::app;

namespace {

// Column 0 is the line number the model keeps; Amount, column 6, is the one summed and, in some
// tests, hidden.
const QStringList headers = {"#", "Code", "Name", "Qty", "Price", "Remarks", "Amount"};

// Fills a line's cells from column 1 on.
void fill(EntryLines& lines, int line, const QStringList& cells) {
    // Starts at column 1 so the model's line number is left alone; an empty list writes nothing.
    for (int column = 1; column <= cells.size(); ++column)
        lines.setCell(line, column, cells.at(column - 1));
}

QStringList column(const EntryLines& lines, int c) {
    // Used to compare line numbers or codes after lines are removed or inserted.
    QStringList texts;
    for (int line = 0; line < lines.lineCount(); ++line)
        texts << lines.cell(line, c);
    return texts;
}

} // namespace

class TestEntryLines : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leadingNumberReading_data();
    void leadingNumberReading();
    void aNegativeZeroReadsAsZero();
    void removedLineIsGoneAndTheRestAreNumberedAgain();
    void theOnlyLineIsClearedInsteadOfRemoved();
    void insertedLineNumbersTheLinesAfterIt();
    void lineNumberColumnIsNotWritten();
    void completeLines_data();
    void completeLines();
    void qualifiedCountsEveryColumnButTheNumber();
    void sumCountsOnlyCompleteLines();
    void appendsOnlyAfterACompleteLastLine();
    void openColumns_data();
    void openColumns();
};

void TestEntryLines::leadingNumberReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("letters") << "ABC" << 0.0;
    QTest::newRow("letters first") << "A12" << 0.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("plain") << "1250.50" << 1250.50;
    // Commas count only between digits before the point: 1,2 reads 12, a leading or doubled comma
    // stops the read, and a trailing comma is dropped.
    QTest::newRow("thousands commas") << "1,250.50" << 1250.50;
    QTest::newRow("millions") << "12,345,678.9" << 12345678.9;
    QTest::newRow("comma between digits") << "1,2" << 12.0;
    QTest::newRow("leading comma") << ",5" << 0.0;
    QTest::newRow("two commas") << "1,,2" << 1.0;
    QTest::newRow("trailing comma") << "7," << 7.0;
    QTest::newRow("comma after the point ends it") << "1.5,3" << 1.5;
    // Leading blanks are skipped, but a blank inside ends the number.
    QTest::newRow("leading blanks") << "  42" << 42.0;
    QTest::newRow("blank inside ends it") << "1 2" << 1.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus") << "+7" << 7.0;
    // One sign at most: a second sign, or a sign with no digits, reads 0.
    QTest::newRow("two signs") << "--3" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // A point may start the number, with or without a sign before it.
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("negative point first") << "-.25" << -0.25;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("point last") << "12." << 12.0;
    // A second point ends the number, so 1.2.3 reads 1.2.
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("fraction slash") << "1/2" << 1.0;
    // No exponent, hex or non-ASCII digits: reading stops at the first other character, so 1E5
    // reads 1 and 0x1F reads the 0 before the x.
    QTest::newRow("no exponent") << "1E5" << 1.0;
    QTest::newRow("hex is not read") << "0x1F" << 0.0;
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << 0.0;
    // Four hundred nines exceed a double's range and read 0 rather than infinity, while 100000
    // reads as itself.
    QTest::newRow("too large") << QString(400, u'9') << 0.0;
    QTest::newRow("large but finite") << "100000" << 100000.0;
}

void TestEntryLines::leadingNumberReading() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows tiny rounding differences, so 1250.50 and 12345678.9 need not
    // match bit for bit.
    QCOMPARE(leadingNumber(text), expected);
}

void TestEntryLines::aNegativeZeroReadsAsZero() {
    // Equality cannot tell -0.0 from 0.0, so the sign bit is checked directly.
    QVERIFY(!std::signbit(leadingNumber("-0")));
    QVERIFY(!std::signbit(leadingNumber("-0.00")));
}

void TestEntryLines::removedLineIsGoneAndTheRestAreNumberedAgain() {
    EntryLines lines(headers);
    fill(lines, 0, {"AB", "ALPHA", "1", "10", "", "10"});
    fill(lines, lines.appendLine(), {"CD", "CHARLIE", "2", "20", "NOTE", "40"});
    fill(lines, lines.appendLine(), {"EF", "ECHO", "3", "30", "", "90"});
    // Made after the fills, so only the removal's signals are recorded.
    QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);

    lines.removeLine(1);

    QCOMPARE(lines.lineCount(), 2);
    QCOMPARE(column(lines, 0), QStringList({"1", "2"}));
    QCOMPARE(lines.line(1), QStringList({"2", "EF", "ECHO", "3", "30", "", "90"}));
    for (int line = 0; line < lines.lineCount(); ++line)
        QVERIFY(!lines.line(line).contains("CD") && !lines.line(line).contains("40"));
    // The view is told that the numbers after the removed line changed.
    QVERIFY(!changed.isEmpty());
    // The last dataChanged starts at row 1 in column 0, the first line that was numbered again.
    QCOMPARE(changed.last().at(0).value<QModelIndex>().column(), 0);
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 1);
}

void TestEntryLines::theOnlyLineIsClearedInsteadOfRemoved() {
    EntryLines lines(headers);
    // The hidden Amount is emptied too, as the check below shows.
    lines.setHiddenColumns({6});
    fill(lines, 0, {"AB", "ALPHA", "1", "10", "NOTE", "10"});

    // The only line is kept and emptied, so one line remains.
    lines.removeLine(0);

    QCOMPARE(lines.lineCount(), 1);
    QCOMPARE(lines.line(0), QStringList({"1", "", "", "", "", "", ""}));
    QVERIFY(!lines.isQualified(0));
}

void TestEntryLines::insertedLineNumbersTheLinesAfterIt() {
    EntryLines lines(headers);
    fill(lines, 0, {"AB"});
    fill(lines, lines.appendLine(), {"CD"});
    // The empty line goes before CD, and CD and the lines after it are numbered again.
    lines.insertLine(1);
    QCOMPARE(column(lines, 0), QStringList({"1", "2", "3"}));
    QCOMPARE(column(lines, 1), QStringList({"AB", "", "CD"}));
}

void TestEntryLines::lineNumberColumnIsNotWritten() {
    EntryLines lines(headers);
    lines.appendLine();
    // Column 0 ignores writes, so the cell still reads 2.
    lines.setCell(1, 0, "9");
    // A write to a line past the end is ignored and adds no line.
    lines.setCell(5, 1, "XX"); // no such line
    QCOMPARE(lines.cell(1, 0), "2");
    QCOMPARE(lines.lineCount(), 2);
    // data() on the model index agrees with cell().
    QCOMPARE(lines.data(lines.index(1, 0)).toString(), "2");
}

void TestEntryLines::completeLines_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("complete");
    // Columns 1, 2, 3 and 6 hold text; Price and Remarks may stay empty.
    QTest::newRow("all required") << QStringList{"AB", "ALPHA", "1", "", "", "10"} << true;
    QTest::newRow("no amount") << QStringList{"AB", "ALPHA", "1", "", "", ""} << false;
    // Blanks alone count as empty.
    QTest::newRow("blank quantity") << QStringList{"AB", "ALPHA", "  ", "", "", "10"} << false;
    QTest::newRow("no code") << QStringList{"", "ALPHA", "1", "5", "X", "10"} << false;
    QTest::newRow("empty") << QStringList{} << false;
}

void TestEntryLines::completeLines() {
    QFETCH(QStringList, cells);
    QFETCH(bool, complete);
    EntryLines lines(headers);
    // requireColumns makes a line complete only when each listed column has non-blank text.
    lines.setCompleteRule(EntryLines::requireColumns({1, 2, 3, 6}));
    fill(lines, 0, cells);
    QCOMPARE(lines.isComplete(0), complete);
}

void TestEntryLines::qualifiedCountsEveryColumnButTheNumber() {
    EntryLines lines(headers);
    // The hidden Amount still counts for qualifying, as the 0 below shows.
    lines.setHiddenColumns({6});
    QVERIFY(!lines.isQualified(0));
    // Blanks alone do not qualify a line.
    lines.setCell(0, 5, "   ");
    QVERIFY(!lines.isQualified(0));
    lines.setCell(0, 6, "0"); // a working value alone is an entry too
    QVERIFY(lines.isQualified(0));
    // Without a rule of its own a line is complete once it holds an entry.
    QVERIFY(lines.isComplete(0));
}

void TestEntryLines::sumCountsOnlyCompleteLines() {
    EntryLines lines(headers);
    lines.setCompleteRule(EntryLines::requireColumns({1, 3}));
    fill(lines, 0, {"AB", "ALPHA", "2", "", "", "1,250.50"});
    fill(lines, lines.appendLine(), {"CD", "CHARLIE", "", "", "", "400"}); // no quantity: not counted
    fill(lines, lines.appendLine(), {"EF", "ECHO", "1", "", "", "49.50abc"});
    QCOMPARE(lines.sum(6), 1300.0);
}

void TestEntryLines::appendsOnlyAfterACompleteLastLine() {
    EntryLines lines(headers);
    lines.setCompleteRule(EntryLines::requireColumns({1, 3}));
    fill(lines, 0, {"AB"});
    // Only Code is set, which the rule on columns 1 and 3 does not count as complete, so nothing
    // is appended.
    QVERIFY(!lines.appendIfLastComplete());
    QCOMPARE(lines.lineCount(), 1);
    lines.setCell(0, 3, "1");
    QVERIFY(lines.appendIfLastComplete());
    QCOMPARE(lines.lineCount(), 2);
    // The new line is numbered from its place.
    QCOMPARE(lines.cell(1, 0), "2");
    // The new last line is empty, so nothing more is appended.
    QVERIFY(!lines.appendIfLastComplete());
    QCOMPARE(lines.lineCount(), 2);
}

void TestEntryLines::openColumns_data() {
    // Lines: 0 is an ordinary line (Price locked, last column Remarks); 1 is an open-rate line (Price
    // open); 2 ends at Qty. Name (2) is always locked, Amount (6) is hidden.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("afterQty");
    QTest::addColumn<int>("beforeRemarks");
    QTest::addColumn<int>("nearestToPrice");
    // Price is locked and Qty and Remarks are each one column from it; nearestOpen takes Remarks,
    // the one after.
    QTest::newRow("ordinary") << 0 << 1 << 5 << 5 << 3 << 5;
    QTest::newRow("open rate") << 1 << 1 << 5 << 4 << 4 << 4;
    // The line ends at Qty: nothing is open after it, and a move back from Remarks, which lies
    // past the end, lands on Qty.
    QTest::newRow("short line") << 2 << 1 << 3 << -1 << 3 << 3;
    // A line that does not exist answers -1 to every query.
    QTest::newRow("no such line") << 7 << -1 << -1 << -1 << -1 << -1;
}

void TestEntryLines::openColumns() {
    QFETCH(int, line);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, afterQty);
    QFETCH(int, beforeRemarks);
    QFETCH(int, nearestToPrice);
    EntryLines lines(headers);
    lines.setHiddenColumns({6});
    lines.appendLine();
    lines.appendLine();
    EntryRules rules;
    // Name is locked on every line; Price is locked on every line but 1.
    rules.locked = [](int l, int c) { return c == 2 || (c == 4 && l != 1); };
    rules.lastColumn = [](int l) { return l == 2 ? 3 : 6; }; // 6 is hidden: Remarks ends the line
    const EntryMoves moves(lines, rules);
    QCOMPARE(moves.firstOpen(line), first);
    QCOMPARE(moves.lastOpen(line), last);
    QCOMPARE(moves.nextOpen(line, 3, 1), afterQty);
    QCOMPARE(moves.nextOpen(line, 5, -1), beforeRemarks);
    QCOMPARE(moves.nearestOpen(line, 4), nearestToPrice);
    // The number column and the hidden Amount are not open on any of the lines tried here.
    QVERIFY(!moves.isOpen(line, 0));
    QVERIFY(!moves.isOpen(line, 6));
}

// Runs with a QCoreApplication; no widget is created.
QTEST_GUILESS_MAIN(TestEntryLines)
#include "tst_entrylines.moc"
