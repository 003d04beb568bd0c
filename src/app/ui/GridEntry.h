#pragma once

#include "app/EntryLines.h"

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QTableView;
class QValidator;

namespace opd::app {

// The grid of a grid entry screen: the lines (EntryLines) in a table, and one entry box laid over the
// current cell. The clerk keys a whole slip without the mouse:
// - Enter accepts the cell through the screen's check (EntryRules::accept) and moves to the next
//   column that takes typing; after the line's last column, to the first one of the next line. A new
//   line is appended only when the last line is complete. A refused Enter leaves the box on the cell.
// - Up and Down change line (keeping the column where it is open there); Home and End go to the
//   line's first and last open column; Left and Right go one open column over when the box's cursor
//   stands at that end of its text (or the whole text is selected), else they move the cursor.
// - Leaving a cell whose text was changed (by a key or a click) runs the same check as Enter; a
//   refusal keeps the box on the cell. Text in the box reaches a cell only through that check.
// - Escape puts the cell's text back into the box. F3 deletes the current line for good (the lines
//   after it are numbered again); the only line is cleared instead.
// - Letters are typed as capitals; in numeric columns only digits, "." and "/" can be typed.
// A click on a cell puts the box there (on the nearest open column of that line). F3 is read by the
// box; a screen that wants it anywhere in its window gives the window a shortcut to deleteCurrentLine.
class GridEntry : public QWidget {
    Q_OBJECT
  public:
    // What the hint line says when a key does not fit the column (%1: its number of characters).
    static inline const QString fullBoxHint =
        QStringLiteral("This column takes at most %1 characters; the rest was not typed in.");
    // `lines` must outlive the grid (usually both belong to the screen).
    GridEntry(EntryLines* lines, EntryRules rules, QWidget* parent = nullptr);

    EntryLines& lines() { return *lines_; }
    const EntryRules& rules() const { return rules_; }
    QTableView* view() const { return view_; }
    QLineEdit* box() const { return box_; }

    // Widths in pixels from column 0 on; hidden columns stay hidden whatever their width.
    void setColumnWidths(const QList<int>& widths);

    int currentLine() const { return line_; }
    int currentColumn() const { return column_; }
    // The help line of the current column (EntryRules::hints).
    QString hint() const;

    // Puts the box on the line at the column, or at the nearest open column of that line. Text typed
    // in the box and not yet accepted is dropped. False when the line has no open column.
    bool setCurrent(int line, int column);
    // Runs the screen's check on text typed into the box and not yet accepted (before saving, say).
    // True when nothing was pending or the cell took it.
    bool commit();
    // F3: removes the current line for good, or clears it when it is the only one.
    void deleteCurrentLine();
    // Lays the box again over the current cell after the screen changed what is locked or hidden.
    // (A cell the screen writes shows in the box by itself, unless the clerk is typing there.)
    void refresh();

  Q_SIGNALS:
    // The cell took the text through Enter or by leaving it.
    void cellAccepted(int line, int column);
    // A line was deleted with F3 (or cleared, being the only one); `cells` is what it held, so that
    // the screen can drop what depended on it. The lines after it are already numbered again.
    void lineDeleted(int line, const QStringList& cells);
    // The box moved to another cell.
    void currentChanged(int line, int column);
    // A cell or the set of lines changed: time to total again.
    void linesChanged();
    void hintChanged(const QString& hint);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool handleKey(int key);
    bool pressMnemonic(const QKeyEvent& key);
    void enter();
    bool leaveCell();
    bool acceptText(int line, int column, QString text);
    void moveTo(int line, int column);
    void loadBox();
    void placeBox();
    void cellPressed(int row, int column);

    EntryLines* lines_;
    EntryRules rules_;
    EntryMoves moves_;
    QTableView* view_;
    QLineEdit* box_;
    QValidator* validator_ = nullptr;
    int line_ = 0;
    int column_ = 0;
    bool moved_ = false;
    QString shown_; // the cell's text as the box took it: anything else in the box is the clerk's
};

} // namespace opd::app
