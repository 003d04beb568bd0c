/*
 * Implements the text grid behind entry screens and the rules for where the entry box may stop.
 * EntryLines keeps one list of cell texts per line and never has fewer than one line. It raises
 * Qt's row and data-change signals around each edit so an attached view stays in step. Column 0 is
 * never stored; it is worked out from the line's position, so inserting or removing a line
 * announces new numbers for the lines below it. Completeness comes from the screen's rule, or else
 * from any non-blank cell, and drives totals and appending. EntryMoves reads a lines object
 * together with a screen's rules.
 */
#include "EntryLines.h"

#include <cmath>

namespace opd::app {

namespace {

// A look-ahead past the end reads false instead of indexing out of range.
bool isDigitAt(const QString& text, qsizetype i) {
    return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
}

} // namespace

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    QString number;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            number += u'-';
        ++i;
    }
    bool digits = false;
    while (i < text.size()) {
        if (isDigitAt(text, i)) {
            number += text.at(i++);
            digits = true;
        } else if (text.at(i) == u',' && digits && isDigitAt(text, i + 1)) {
            ++i; // a thousands separator
        } else {
            break;
        }
    }
    // The point is taken only with a digit after it, so "12." stops at 12, while ".5" builds ".5",
    // which reads 0.5.
    if (i < text.size() && text.at(i) == u'.' && isDigitAt(text, i + 1)) {
        number += text.at(i++);
        while (isDigitAt(text, i))
            number += text.at(i++);
        digits = true;
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value == 0.0)
        return 0.0; // also keeps "-0" from reading as a negative zero
    return value;
}

EntryLines::EntryLines(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(headers) {
    // The first line exists from the start; removeLine and clear keep at least one line.
    lines_.append(emptyLine());
}

EntryLines::CompleteRule EntryLines::requireColumns(const QList<int>& columns) {
    // The column list is captured by value, so the rule outlives the caller's list; a column
    // outside the grid reads "" and so counts as blank.
    return [columns](const EntryLines& lines, int line) {
        for (int column : columns) {
            if (lines.cell(line, column).trimmed().isEmpty())
                return false;
        }
        return true;
    };
}

bool EntryLines::contains(int line, int column) const {
    return line >= 0 && line < lineCount() && column >= 0 && column < headers_.size();
}

// Each line holds headers_.size() cells including column 0, whose stored text stays empty because
// setCell never writes it.
QStringList EntryLines::emptyLine() const {
    QStringList cells;
    cells.resize(headers_.size());
    return cells;
}

QString EntryLines::cell(int line, int column) const {
    if (!contains(line, column))
        return {};
    if (column == 0)
        return QString::number(line + 1);
    return lines_.at(line).at(column);
}

void EntryLines::setCell(int line, int column, const QString& text) {
    // Writing the same text raises no dataChanged, which is what lets storeLine skip unchanged
    // cells without signals.
    if (!contains(line, column) || column == 0 || lines_.at(line).at(column) == text)
        return;
    lines_[line][column] = text;
    const QModelIndex changed = index(line, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

QStringList EntryLines::line(int line) const {
    if (line < 0 || line >= lineCount())
        return {};
    QStringList cells = lines_.at(line);
    if (!cells.isEmpty())
        cells[0] = QString::number(line + 1);
    return cells;
}

int EntryLines::appendLine() {
    insertLine(lineCount());
    return lineCount() - 1;
}

void EntryLines::insertLine(int line) {
    // An out-of-range position is clamped: -5 inserts at the front, and 99 on a three-line grid
    // appends.
    line = qBound(0, line, lineCount());
    beginInsertRows({}, line, line);
    lines_.insert(line, emptyLine());
    endInsertRows();
    // The new line is announced by the row insertion; only the lines after it change number.
    numbersChangedFrom(line + 1);
}

void EntryLines::removeLine(int line) {
    if (line < 0 || line >= lineCount())
        return;
    if (lineCount() == 1) {
        clearLine(line);
        return;
    }
    beginRemoveRows({}, line, line);
    lines_.removeAt(line);
    endRemoveRows();
    // The line that moved into this index now has a new number, so renumbering starts at `line`
    // itself.
    numbersChangedFrom(line);
}

void EntryLines::clearLine(int line) {
    if (line < 0 || line >= lineCount())
        return;
    lines_[line] = emptyLine();
    Q_EMIT dataChanged(index(line, 0), index(line, int(headers_.size()) - 1), {Qt::DisplayRole});
}

void EntryLines::clear() {
    beginResetModel();
    // A model reset replaces all lines at once; the single empty line keeps the one-line minimum.
    lines_ = {emptyLine()};
    endResetModel();
}

bool EntryLines::appendIfLastComplete() {
    // There is always a line, so lineCount() - 1 is a valid index.
    if (!isComplete(lineCount() - 1))
        return false;
    appendLine();
    return true;
}

void EntryLines::numbersChangedFrom(int line) {
    if (line < lineCount())
        Q_EMIT dataChanged(index(line, 0), index(lineCount() - 1, 0), {Qt::DisplayRole});
}

bool EntryLines::isComplete(int line) const {
    if (line < 0 || line >= lineCount())
        return false;
    return complete_ ? complete_(*this, line) : isQualified(line);
}

bool EntryLines::isQualified(int line) const {
    if (line < 0 || line >= lineCount())
        return false;
    const QStringList& cells = lines_.at(line);
    // Hidden columns count too, so a working value alone qualifies a line.
    for (qsizetype column = 1; column < cells.size(); ++column) {
        if (!cells.at(column).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Incomplete lines are left out, so a half-keyed line does not move the total; a cell that does
// not start with a number adds 0.
double EntryLines::sum(int column) const {
    double total = 0.0;
    for (int line = 0; line < lineCount(); ++line) {
        if (isComplete(line))
            total += number(line, column);
    }
    return total;
}

int EntryLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lineCount();
}

int EntryLines::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant EntryLines::data(const QModelIndex& index, int role) const {
    // A mapped column's tooltip is the text of its partner column on the same row; an empty
    // partner gives no tooltip at all.
    if (index.isValid() && role == Qt::ToolTipRole && toolTips_.contains(index.column())) {
        const QString tip = cell(index.row(), toolTips_.value(index.column()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant EntryLines::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_.at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int EntryMoves::lastColumn(int line) const {
    const int last = lines_.columnCount() - 1;
    if (line < 0 || line >= lines_.lineCount())
        return 0; // no line: nothing takes typing
    // A screen rule is clamped to the grid's width: a rule returning 9 on a six-column grid gives
    // 5.
    return rules_.lastColumn ? qMin(rules_.lastColumn(line), last) : last;
}

bool EntryMoves::isOpen(int line, int column) const {
    // Column 0 is never open, because the range starts at 1.
    if (line < 0 || line >= lines_.lineCount() || column < 1 || column > lastColumn(line))
        return false;
    if (lines_.isHidden(column))
        return false;
    return !(rules_.locked && rules_.locked(line, column));
}

int EntryMoves::firstOpen(int line) const {
    return nextOpen(line, 0, 1);
}

int EntryMoves::lastOpen(int line) const {
    return nextOpen(line, lastColumn(line) + 1, -1);
}

int EntryMoves::nextOpen(int line, int column, int step) const {
    const int last = lastColumn(line);
    // Any negative step counts as -1 and any other as 1, so a larger step never skips columns.
    step = step < 0 ? -1 : 1;
    int c = column + step;
    // Starting one step past `column` and clamping into 1..last lets callers pass 0 or last + 1 as
    // "before the first" and "after the last". Example: with last 5, column 9 and step -1, the
    // scan starts at 5.
    if (step > 0)
        c = qMax(c, 1);
    else
        c = qMin(c, last);
    for (; c >= 1 && c <= last; c += step) {
        if (isOpen(line, c))
            return c;
    }
    return -1;
}

int EntryMoves::nearestOpen(int line, int column) const {
    if (isOpen(line, column))
        return column;
    // Forward first, then backward from the same column: if column 3 is locked on a line whose
    // open columns are 2 and 5, the result is 5.
    const int after = nextOpen(line, column, 1);
    return after >= 0 ? after : nextOpen(line, column, -1);
}

} // namespace opd::app
