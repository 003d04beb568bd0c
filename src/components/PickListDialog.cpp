/*
 * A modal pick list: the search box narrows the listing, and the listing is fetched a page at a
 * time through rowsFor and grown as the user scrolls or keys past its last row. start must be
 * called to make the first listing; list replaces the listing, while more refetches from the start
 * with a larger limit and fills in only the new rows. complete_ records whether the last fetch
 * returned fewer rows than asked, which stops further fetches until the text changes. pick stores
 * the chosen row in picked_ and accepts, and eventFilter routes Up, Down, Enter and typed letters
 * between the box and the grid.
 */
#include "PickListDialog.h"

#include "app/ActionGuard.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::components {

namespace {

// The box keeps what was typed when it takes the focus, with the cursor at its end, so that typing
// goes on narrowing instead of replacing it.
class SearchBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // The base handler runs first because it may select the whole text on a Tab focus; the
    // selection is then dropped.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

} // namespace

PickListDialog::PickListDialog(const QString& caption, const QList<PickListColumn>& columns,
                               app::Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), columns_(columns) {
    setWindowTitle(caption);

    txtSearch_ = new SearchBox(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setMaxLength(80);
    txtSearch_->installEventFilter(this);

    grdList_ = new QTableWidget(0, int(columns.size()), this);
    grdList_->setObjectName(QStringLiteral("grdList"));
    // Widths from the font: the texts listed are in capitals and digits.
    const QFontMetrics metrics = grdList_->fontMetrics();
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    // Average width of one capital or digit: with the 37-character sample measuring 259 pixels,
    // each character counts 7.0 pixels.
    const double perCharacter = double(metrics.horizontalAdvance(sample)) / sample.size();
    QStringList headings;
    int width = 0;
    int widest = 0;
    for (int c = 0; c < columns.size(); ++c) {
        headings << columns[c].heading;
        // A column is never narrower than its heading plus two characters: 10 characters under
        // "AMOUNT" gives max(10, 8) = 10, so 10 × 7.0 + 12 = 82 pixels.
        const int characters = std::max<int>(columns[c].characters, int(columns[c].heading.size()) + 2);
        const int pixels = int(characters * perCharacter) + 12;
        grdList_->setColumnWidth(c, pixels);
        width += pixels;
        // The stretching column starts as column 0 and moves only to a later non-amount column
        // with more characters, so column 0 keeps the stretch when no later text column is wider.
        if (!columns[c].amount && columns[c].characters > columns[widest].characters)
            widest = c;
    }
    grdList_->setHorizontalHeaderLabels(headings);
    // The header items exist only once setHorizontalHeaderLabels has run, so amount headings are
    // right-aligned after it.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].amount)
            grdList_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdList_->horizontalHeader()->setSectionResizeMode(widest, QHeaderView::Stretch);
    grdList_->verticalHeader()->hide();
    grdList_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    grdList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With Tab navigation off, Tab leaves the grid for the buttons instead of stepping through
    // cells.
    grdList_->setTabKeyNavigation(false);
    grdList_->setWordWrap(false);
    grdList_->installEventFilter(this);
    // Every column in view, as far as the screen allows.
    width += grdList_->verticalScrollBar()->sizeHint().width() + 4;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() - 60);
    grdList_->setMinimumSize(width, 320);

    cmdSelect_ = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button becomes the dialog's default, so Enter is left to eventFilter instead of pressing
    // a button.
    for (QPushButton* b : {cmdSelect_, cmdCancel})
        b->setAutoDefault(false);
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));

    auto* top = new QHBoxLayout;
    lblSearch_ = new QLabel(QStringLiteral("&Name begins with:"), this);
    lblSearch_->setBuddy(txtSearch_);
    top->addWidget(lblSearch_);
    top->addWidget(txtSearch_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblCount_, 1);
    bottom->addWidget(cmdSelect_);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdList_, 1);
    layout->addLayout(bottom);

    // textEdited comes only from the user's own edits, so the setText that upper-cases the text
    // does not run this again; the cursor is put back because setText moves it to the end.
    connect(txtSearch_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = txtSearch_->cursorPosition();
        const QString upper = text.toUpper();
        if (upper != text) {
            txtSearch_->setText(upper);
            txtSearch_->setCursorPosition(cursor);
        }
        app::runAction(messages_, objectName(), QStringLiteral("txtSearch_Change"), [&] { list(upper); });
    });
    connect(grdList_, &QTableWidget::cellDoubleClicked, this, [this] { pick(); });
    // Reaching the bottom of the scroll range asks for another page; value > 0 leaves out a
    // listing too short to scroll, whose maximum is 0.
    connect(grdList_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == grdList_->verticalScrollBar()->maximum() && value > 0)
            app::runAction(messages_, objectName(), QStringLiteral("grdList_Scroll"), [&] { more(); });
    });
    connect(cmdSelect_, &QPushButton::clicked, this, &PickListDialog::pick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// nothingFound is shown with %1 replaced by the searched text when a listing comes back empty.
void PickListDialog::setPrompt(const QString& label, const QString& nothingFound) {
    lblSearch_->setText(label);
    nothingFound_ = nothingFound;
}

// The starting text is trimmed and upper-cased like typed text before the first listing.
void PickListDialog::start(const QString& text) {
    txtSearch_->setText(text.trimmed().toUpper());
    app::runAction(messages_, objectName(), QStringLiteral("Form_Load"), [&] { list(txtSearch_->text()); });
}

void PickListDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtSearch_->setFocus();
    txtSearch_->end(false);
}

// Clearing the rows first makes fill rebuild every row from 0. A fetch returning exactly pageSize
// rows leaves complete_ false, so more may still be tried.
void PickListDialog::list(const QString& text) {
    text_ = text.trimmed();
    const QList<QStringList> rows = rowsFor(text_, pageSize);
    complete_ = rows.size() < pageSize;
    grdList_->setRowCount(0);
    fill(rows, 0);
    if (!rows.isEmpty())
        grdList_->setCurrentCell(0, 0);
}

// rowsFor is asked again from the start for everything shown plus one page, and only the rows past
// those shown are filled: with a page of 50 and 50 shown, it asks for 100, and if 80 come back the
// listing is complete and rows 50 to 79 are added.
void PickListDialog::more() {
    if (complete_)
        return;
    const int shown = grdList_->rowCount();
    const QList<QStringList> rows = rowsFor(text_, shown + pageSize);
    complete_ = rows.size() < shown + pageSize;
    fill(rows, shown);
}

// Rows before from keep their items. A row with fewer fields than columns leaves its last cells
// empty, and fields beyond the columns are dropped.
void PickListDialog::fill(const QList<QStringList>& rows, int from) {
    grdList_->setRowCount(int(rows.size()));
    for (int r = from; r < rows.size(); ++r) {
        for (int c = 0; c < columns_.size() && c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (columns_[c].amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdList_->setItem(r, c, item);
        }
    }
    cmdSelect_->setEnabled(!rows.isEmpty());
    lblCount_->setText(rows.isEmpty() ? nothingFound_.arg(text_)
                       : complete_    ? QStringLiteral("%1 listed.").arg(rows.size())
                                   : QStringLiteral("First %1 listed; go down for more.").arg(rows.size()));
}

// currentRow is -1 when nothing is highlighted, and then nothing is picked.
void PickListDialog::pick() {
    const int row = grdList_->currentRow();
    if (row < 0 || row >= grdList_->rowCount())
        return;
    picked_ = row;
    accept();
}

// Only key presses are handled here; returning true keeps the key from reaching the box or the
// grid.
bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtSearch_) {
        if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
            // The first row is already highlighted while typing (Enter takes it): Down moves the
            // highlight on from it, as it does in the list, so every Down is one row.
            if (grdList_->rowCount() > 0) {
                const int from = grdList_->currentRow();
                // Down steps one row on from the highlight, stopping at the last row; PageDown, or
                // Down with nothing highlighted, keeps the highlight or takes row 0: from row 0,
                // Down gives row 1 and PageDown row 0.
                grdList_->setCurrentCell(key == Qt::Key_Down && from >= 0
                                             ? std::min(from + 1, grdList_->rowCount() - 1)
                                             : std::max(from, 0),
                                         0);
                grdList_->setFocus();
            }
            return true;
        }
        // Enter in the box always takes the first row, whatever is highlighted, and is consumed
        // even on an empty listing.
        if (enter) {
            if (grdList_->rowCount() > 0) {
                grdList_->setCurrentCell(0, 0);
                pick();
            }
            return true;
        }
    } else if (watched == grdList_) {
        if (enter) {
            pick();
            return true;
        }
        // On the last row, Down, PageDown and End fetch more rows, and Down then steps onto the
        // first new row; once the listing is complete the key is consumed and the highlight stays
        // put.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_End) &&
            grdList_->currentRow() >= grdList_->rowCount() - 1) {
            app::runAction(messages_, objectName(), QStringLiteral("grdList_KeyDown"), [&] { more(); });
            if (key == Qt::Key_Down && grdList_->currentRow() < grdList_->rowCount() - 1)
                grdList_->setCurrentCell(grdList_->currentRow() + 1, 0);
            return true;
        }
        if (key == Qt::Key_Up && grdList_->currentRow() == 0) {
            txtSearch_->setFocus();
            return true;
        }
        // A letter typed in the list goes on narrowing in the box.
        const QString typed = keyEvent->text();
        // Only printable text typed without Ctrl or Alt is moved to the box, so shortcuts still
        // reach the dialog.
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            txtSearch_->setFocus();
            txtSearch_->end(false);
            txtSearch_->insert(typed.toUpper());
            app::runAction(messages_, objectName(), QStringLiteral("txtSearch_Change"),
                           [&] { list(txtSearch_->text()); });
            return true;
        }
    }
    // Every other key goes on to the grid or the box as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::components
