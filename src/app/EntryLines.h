#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The lines of a grid entry screen (charges, requests, pharmacy and supply requests, assessment):
// every cell is text, column 0 holds the line number, the other columns hold what the screen keys in
// and the working values it keeps beside them (hidden columns). The widget that edits them is
// ui/GridEntry.h; the rules a screen gives it are EntryRules below.
namespace opd::app {

// The number a text starts with; a text that does not start with a number reads 0.
// - Blanks before the number are skipped; one sign ("+" or "-") may lead.
// - Commas between digits of the whole part are thousands separators: "1,250.50" reads 1250.50
//   (and so does "1250.50"); a comma anywhere else ends the number.
// - One decimal point: ".5" reads 0.5, "12." reads 12, "1.2.3" reads 1.2.
// - The number ends at the first other character: "12abc" reads 12, "1/2" reads 1, "1 2" reads 1,
//   "1E5" reads 1 (no exponent: a typed quantity never grows a hundred thousand times by a letter).
// - A number too large for a double reads 0.
double leadingNumber(const QString& text);

class EntryLines : public QAbstractTableModel {
    Q_OBJECT
  public:
    // A line that counts: it is totalled, and the grid appends a new line after it.
    using CompleteRule = std::function<bool(const EntryLines& lines, int line)>;

    // Lines of headers.size() columns (column 0 is the line number), starting with one empty line.
    explicit EntryLines(const QStringList& headers, QObject* parent = nullptr);

    // The rule that a line is complete when each of these columns holds more than blanks.
    static CompleteRule requireColumns(const QList<int>& columns);

    int lineCount() const { return int(lines_.size()); }

    // The cell's text; column 0 is the line number, "1" for the first line. Outside the lines: "".
    QString cell(int line, int column) const;
    // Writes a cell (column 0 is kept by the lines themselves and is not written). Outside: ignored.
    void setCell(int line, int column, const QString& text);
    // The cell read as a number (leadingNumber).
    double number(int line, int column) const { return leadingNumber(cell(line, column)); }
    // All cells of a line, column 0 included.
    QStringList line(int line) const;
    // A line as a screen's own record of it (a struct whose `cells` array holds every column), and
    // every line so. Writing one back changes only the cells from `firstColumn` on that differ, so an
    // unchanged cell raises no change.
    template <class Line> Line lineAs(int line) const {
        Line l;
        for (int c = 0; c < int(l.cells.size()); ++c)
            l[c] = cell(line, c);
        return l;
    }
    template <class Line> QList<Line> linesAs() const {
        QList<Line> all;
        for (int i = 0; i < lineCount(); ++i)
            all.append(lineAs<Line>(i));
        return all;
    }
    template <class Line> void storeLine(int line, const Line& l, int firstColumn) {
        for (int c = firstColumn; c < int(l.cells.size()); ++c)
            if (cell(line, c) != l[c])
                setCell(line, c, l[c]);
    }

    // An empty line at the end; returns its index.
    int appendLine();
    // An empty line before `line` (at the end when line is lineCount()).
    void insertLine(int line);
    // Removes the line for good; the lines after it move up and are numbered again. The only line is
    // cleared instead, so that there is always a line to key into.
    void removeLine(int line);
    // Empties every cell of the line but its number.
    void clearLine(int line);
    // Back to one empty line.
    void clear();
    // Appends an empty line when the last line is complete; returns whether it did.
    bool appendIfLastComplete();

    // Columns that hold working values: kept with the line, never shown.
    void setHiddenColumns(const QSet<int>& columns) { hidden_ = columns; }
    // A shown column whose tooltip is the text of a hidden one (why a price is what it is).
    void setToolTipColumn(int shown, int hidden) { toolTips_.insert(shown, hidden); }
    bool isHidden(int column) const { return hidden_.contains(column); }

    // The screen's rule; by default a line is complete as soon as it is qualified.
    void setCompleteRule(CompleteRule rule) { complete_ = std::move(rule); }
    bool isComplete(int line) const;
    // The line holds an entry: some cell after the line number holds more than blanks.
    bool isQualified(int line) const;
    // The sum of a column read as numbers over the complete lines.
    double sum(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    bool contains(int line, int column) const;
    QStringList emptyLine() const;
    void numbersChangedFrom(int line);

    QStringList headers_;
    QList<QStringList> lines_;
    QSet<int> hidden_;
    QHash<int, int> toolTips_;
    CompleteRule complete_;
};

// How a screen's lines are keyed. Every member may be left empty; column 0 never takes typing, nor
// does a hidden column.
struct EntryRules {
    // Columns the entry box skips on a line (a description that is looked up, a price that may not be
    // changed, ...). None by default.
    std::function<bool(int line, int column)> locked;
    // The last column of a line that takes typing; Enter on it goes on to the next line. The last
    // column of the lines by default.
    std::function<int(int line)> lastColumn;
    // Enter (or leaving a cell whose text was changed) on a cell: the screen checks the typed text and
    // may rewrite it (a code found from a name) or fill the line's other cells (description, price).
    // True: the cell takes `text` and the box moves on. False: the cell is left as it was and the box
    // stays on it holding `text`. Without it every text is taken. The check may also send the box
    // elsewhere itself (GridEntry::setCurrent), and may add or remove other lines: the cell that takes
    // the text is found on its line wherever that line went.
    std::function<bool(int line, int column, QString& text)> accept;
    // Typed length per column; a column not named is unlimited.
    QHash<int, int> maxLength;
    // Columns where only digits, "." and "/" can be typed.
    QSet<int> numericColumns;
    // The help line shown while the box is on a column.
    QHash<int, QString> hints;
};

// Where the entry box may go. A column is open on a line when it is between 1 and the line's last
// column, not hidden and not locked.
class EntryMoves {
  public:
    EntryMoves(const EntryLines& lines, const EntryRules& rules) : lines_(lines), rules_(rules) {}

    int lastColumn(int line) const;
    bool isOpen(int line, int column) const;
    // The first and last open columns of a line; -1 when none is open.
    int firstOpen(int line) const;
    int lastOpen(int line) const;
    // The nearest open column after (step 1) or before (step -1) `column`; -1 when there is none.
    int nextOpen(int line, int column, int step) const;
    // The column to take on another line when coming from `column`: that column when it is open
    // there, else the nearest open one after it, else the nearest before it; -1 when none is open.
    int nearestOpen(int line, int column) const;

  private:
    const EntryLines& lines_;
    const EntryRules& rules_;
};

} // namespace opd::app
