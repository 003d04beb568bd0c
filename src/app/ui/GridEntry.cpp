#include "GridEntry.h"

#include "AltKeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QAbstractButton>
#include <QValidator>

namespace opd::app {

namespace {

// What the box lets be typed or pasted: capitals, and in a numeric column digits, "." and "/" only.
class EntryValidator : public QValidator {
  public:
    using QValidator::QValidator;
    bool numeric = false;

    State validate(QString& input, int&) const override {
        if (numeric) {
            for (const QChar ch : input) {
                if (!(ch >= u'0' && ch <= u'9') && ch != u'.' && ch != u'/')
                    return Invalid;
            }
            return Acceptable;
        }
        const QString capitals = input.toUpper();
        if (capitals.size() == input.size()) // a letter whose capital is longer (ß) stays as typed
            input = capitals;
        return Acceptable;
    }
};

constexpr int unlimitedLength = 32767; // QLineEdit's own limit

} // namespace

GridEntry::GridEntry(EntryLines* lines, EntryRules rules, QWidget* parent)
    : QWidget(parent), lines_(lines), rules_(std::move(rules)), moves_(*lines_, rules_),
      view_(new QTableView(this)), box_(new QLineEdit(view_->viewport())) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    view_->setModel(lines_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->hide();
    view_->setWordWrap(false);
    for (int column = 0; column < lines_->columnCount(); ++column)
        view_->setColumnHidden(column, lines_->isHidden(column));

    box_->setFrame(false);
    box_->setAutoFillBackground(true);
    // Light cyan, so that the clerk sees at once which cell the keys go to.
    QPalette colours = box_->palette();
    colours.setColor(QPalette::Base, QColor(0xE0, 0xFF, 0xFF));
    colours.setColor(QPalette::Text, Qt::black);
    box_->setPalette(colours);
    box_->setTextMargins(1, 0, 0, 0); // the typed text starts where the cell's own text does
    validator_ = new EntryValidator(box_);
    box_->setValidator(validator_);
    box_->installEventFilter(this);
    // A key the full box cannot take is not dropped without a word: the hint line says why.
    connect(box_, &QLineEdit::inputRejected, this, [this] {
        if (box_->maxLength() < unlimitedLength && box_->text().size() >= box_->maxLength() &&
            !box_->hasSelectedText())
            Q_EMIT hintChanged(fullBoxHint.arg(box_->maxLength()));
    });
    view_->viewport()->installEventFilter(this);
    setFocusProxy(box_);
    view_->setFocusProxy(box_);

    connect(view_, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { cellPressed(index.row(), index.column()); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridEntry::placeBox);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridEntry::placeBox);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, &GridEntry::placeBox);
    connect(view_->verticalHeader(), &QHeaderView::sectionResized, this, &GridEntry::placeBox);
    connect(lines_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // The box shows what the screen wrote into its cell, unless the clerk is typing there.
                const bool current = line_ >= from.row() && line_ <= to.row() && column_ >= from.column() &&
                                     column_ <= to.column();
                if (current && box_->text() == shown_)
                    loadBox();
                Q_EMIT linesChanged();
            });
    // Lines added or removed by the screen (even from inside its check) keep the box on its own line.
    connect(lines_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (line_ >= first)
            line_ += last - first + 1;
        placeBox();
        Q_EMIT linesChanged();
    });
    connect(lines_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (line_ > last) {
            line_ -= last - first + 1;
            placeBox();
        } else if (line_ >= first) {
            line_ = qMin(first, lines_->lineCount() - 1);
            refresh();
        } else {
            placeBox();
        }
        Q_EMIT linesChanged();
    });
    connect(lines_, &QAbstractItemModel::modelReset, this, [this] {
        setCurrent(0, 0); // a new slip starts at the first line's first open column
        Q_EMIT linesChanged();
    });

    setCurrent(0, 1);
}

void GridEntry::setColumnWidths(const QList<int>& widths) {
    for (int column = 0; column < widths.size() && column < lines_->columnCount(); ++column) {
        view_->setColumnWidth(column, widths.at(column));
        view_->setColumnHidden(column, lines_->isHidden(column));
    }
    placeBox();
}

QString GridEntry::hint() const {
    return rules_.hints.value(column_);
}

bool GridEntry::setCurrent(int line, int column) {
    if (line < 0 || line >= lines_->lineCount())
        return false;
    const int open = moves_.nearestOpen(line, column);
    if (open < 0)
        return false;
    moveTo(line, open);
    return true;
}

void GridEntry::refresh() {
    for (int column = 0; column < lines_->columnCount(); ++column)
        view_->setColumnHidden(column, lines_->isHidden(column));
    line_ = qBound(0, line_, lines_->lineCount() - 1);
    const int open = moves_.nearestOpen(line_, column_);
    if (open >= 0 && open != column_) {
        moveTo(line_, open);
        return;
    }
    loadBox();
}

bool GridEntry::commit() {
    return leaveCell();
}

void GridEntry::deleteCurrentLine() {
    const int line = line_;
    const QStringList cells = lines_->line(line);
    lines_->removeLine(line);
    lines_->appendIfLastComplete();
    Q_EMIT lineDeleted(line, cells);
    // The box starts the line that took the deleted one's place from its first column.
    const int stay = qBound(0, line, lines_->lineCount() - 1);
    const int open = moves_.firstOpen(stay);
    line_ = stay;
    if (open >= 0)
        column_ = open;
    loadBox();
    Q_EMIT currentChanged(line_, column_);
    Q_EMIT hintChanged(hint());
}

bool GridEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier)
            return pressMnemonic(*key);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        return handleKey(key->key());
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        placeBox();
    return QWidget::eventFilter(watched, event);
}

bool GridEntry::pressMnemonic(const QKeyEvent& key) {
    // Alt and a letter is a button of the window ("&Save / Print", "E&xit"), never text for the cell. The
    // window's shortcut map does not reach the buttons from a box inside a table's viewport, so the
    // button is pressed from here.
    pressButtonWithAccessKey(window(), key);
    return true;
}

bool GridEntry::handleKey(int key) {
    const int cursor = box_->cursorPosition();
    const bool wholeSelected = box_->hasSelectedText() && box_->selectedText() == box_->text();
    const bool noSelection = !box_->hasSelectedText();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Escape:
        loadBox();
        return true;
    case Qt::Key_F3:
        deleteCurrentLine();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = key == Qt::Key_Up ? -1 : 1;
        if (moves_.nearestOpen(line_ + step, column_) >= 0 && leaveCell()) {
            // From where the line is now: the check may have added or removed lines.
            const int open = moves_.nearestOpen(line_ + step, column_);
            if (open >= 0)
                moveTo(line_ + step, open);
        }
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int open = key == Qt::Key_Home ? moves_.firstOpen(line_) : moves_.lastOpen(line_);
        if (open >= 0 && open != column_ && leaveCell())
            moveTo(line_, open);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key == Qt::Key_Left;
        const bool atEdge = wholeSelected || (noSelection && cursor == (left ? 0 : box_->text().size()));
        if (!atEdge)
            return false; // the cursor moves within the text
        const int open = moves_.nextOpen(line_, column_, left ? -1 : 1);
        if (open >= 0 && leaveCell())
            moveTo(line_, open);
        return true;
    }
    default:
        return false;
    }
}

void GridEntry::enter() {
    if (!acceptText(line_, column_, box_->text()) || moved_)
        return;             // refused, or the screen's check put the box somewhere itself
    const int line = line_; // where the accepted cell is now, should the check have moved lines
    const int column = column_;
    const int next = moves_.nextOpen(line, column, 1);
    if (column < moves_.lastColumn(line) && next >= 0) {
        moveTo(line, next);
        return;
    }
    const int first = moves_.firstOpen(line + 1);
    if (line + 1 < lines_->lineCount() && first >= 0)
        moveTo(line + 1, first);
    else
        loadBox(); // the line is not complete yet: no next line to go to
}

bool GridEntry::leaveCell() {
    if (box_->isHidden() || box_->text() == lines_->cell(line_, column_))
        return true;
    return acceptText(line_, column_, box_->text());
}

bool GridEntry::acceptText(int line, int column, QString text) {
    moved_ = false;
    const QPersistentModelIndex cell = lines_->index(line, column); // follows the line should lines move
    const bool taken = !rules_.accept || rules_.accept(line, column, text);
    if (!cell.isValid())
        return false; // the check removed the line itself: there is no cell to take the text
    line = cell.row();
    if (!taken) {
        if (!moved_) {
            box_->setText(text);
            box_->selectAll();
            box_->setFocus();
        }
        return false;
    }
    lines_->setCell(line, column, text);
    lines_->appendIfLastComplete();
    Q_EMIT cellAccepted(line, column);
    return true;
}

void GridEntry::moveTo(int line, int column) {
    const bool changed = line != line_ || column != column_;
    line_ = line;
    column_ = column;
    moved_ = true;
    view_->scrollTo(lines_->index(line_, column_));
    loadBox();
    box_->setFocus();
    if (changed) {
        Q_EMIT currentChanged(line_, column_);
        Q_EMIT hintChanged(hint());
    }
}

void GridEntry::loadBox() {
    const QString text = lines_->cell(line_, column_);
    static_cast<EntryValidator*>(validator_)->numeric = rules_.numericColumns.contains(column_);
    // The limit is for typing: it never cuts what the screen itself put into the cell.
    const int limit = rules_.maxLength.value(column_, 0);
    box_->setMaxLength(limit > 0 ? qMax(limit, int(text.size())) : unlimitedLength);
    box_->setText(text);
    shown_ = text;
    box_->selectAll();
    placeBox();
}

void GridEntry::placeBox() {
    if (line_ >= lines_->lineCount())
        line_ = lines_->lineCount() - 1;
    const QRect cell = view_->visualRect(lines_->index(line_, column_));
    if (!cell.isValid() || !moves_.isOpen(line_, column_)) {
        box_->hide();
        return;
    }
    box_->setGeometry(cell);
    box_->show();
    box_->raise();
}

void GridEntry::cellPressed(int row, int column) {
    if (row < 0 || row >= lines_->lineCount())
        return;
    const int open = moves_.nearestOpen(row, column);
    if (open < 0 || (row == line_ && open == column_))
        return;
    const QPersistentModelIndex clicked = lines_->index(row, open); // follows the line should lines move
    if (leaveCell() && clicked.isValid())
        moveTo(clicked.row(), open);
}

} // namespace opd::app
