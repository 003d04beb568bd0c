/*
 * A modal picker of revenue codes. The constructor lists every revenue through
 * sp_AOPD_SearchRevenue. After a key has been typed in the search box, each edit lists again by
 * the upper-cased text. Moving in the grid copies the row's name into the box, and copying_ stops
 * that copy from starting a new listing. Select, a double-click or Enter stores the row's code in
 * ResultCode and in a program-wide last code, sets Valid and accepts; Cancel clears Valid. A timer
 * swaps the corner picture between two standard icons every half second.
 */
#include "frmSearch.h"

#include "app/ActionGuard.h"
#include "app/Messages.h"
#include "db/procs/Station.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace opd::app {

namespace {

// The last code picked in this run: a search that is cancelled leaves it as it was.
QString& lastSelectedCode() {
    // A function-local static lives for the whole program and is shared by every frmSearch, so the
    // next dialog starts with the code picked before.
    static QString code;
    return code;
}

// The grid sizes below are given in twips. At 15 twips a pixel, 4150 gives 276 px (integer
// division), 1500 gives 100 and 200 gives 13.
constexpr int twipsPerPixel = 15;

} // namespace

frmSearch::frmSearch(db::Connection& connection, Messages& messages, QWidget* parent)
    : QDialog(parent), connection_(connection), messages_(messages) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search Department"));
    ResultCode = lastSelectedCode();

    txtSearchStr_ = new QLineEdit(this);
    txtSearchStr_->setObjectName(QStringLiteral("txtSearchStr"));
    txtSearchStr_->installEventFilter(this);
    grdDispWindow_ = new QTableWidget(0, 2, this);
    grdDispWindow_->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow_->setHorizontalHeaderLabels({QStringLiteral("Revenue"), QStringLiteral("Code")});
    QFont bold = grdDispWindow_->horizontalHeader()->font();
    bold.setBold(true);
    grdDispWindow_->horizontalHeader()->setFont(bold);
    grdDispWindow_->verticalHeader()->setDefaultSectionSize(grdDispWindow_->fontMetrics().height() + 6);
    grdDispWindow_->verticalHeader()->setFixedWidth(200 / twipsPerPixel);
    grdDispWindow_->setColumnWidth(0, 4150 / twipsPerPixel);
    grdDispWindow_->setColumnWidth(1, 1500 / twipsPerPixel);
    grdDispWindow_->horizontalHeader()->setStretchLastSection(true);
    grdDispWindow_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDispWindow_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDispWindow_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDispWindow_->installEventFilter(this);
    grdDispWindow_->setMinimumSize(420, 260);

    cmdSelect_ = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdSelect_, cmdCancel})
        b->setAutoDefault(false);
    chkAutoSearch_ = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch_->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch_->setChecked(true);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search:"), this));
    top->addWidget(txtSearchStr_, 1);
    top->addWidget(picture_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAutoSearch_);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect_);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdDispWindow_, 1);
    layout->addLayout(buttons);

    connect(txtSearchStr_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = txtSearchStr_->cursorPosition();
        const QString upper = text.toUpper();
        if (upper != text) {
            txtSearchStr_->setText(upper);
            // setText moves the cursor to the end, so the position from before upper-casing is put
            // back.
            txtSearchStr_->setCursorPosition(cursor);
        }
        // Edits made before any key press in the box, and edits made by rowChanged, do not start a
        // listing.
        if (typed_ && !copying_) {
            Criteria = upper;
            runAction(messages_, QStringLiteral("frmSearch"), QStringLiteral("txtSearchStr_Change"),
                      [&] { list(upper); });
        }
    });
    connect(grdDispWindow_, &QTableWidget::currentCellChanged, this, [this] { rowChanged(); });
    connect(grdDispWindow_, &QTableWidget::cellDoubleClicked, this, [this] { select(); });
    connect(cmdSelect_, &QPushButton::clicked, this, &frmSearch::select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearch::cancel);

    // The corner picture blinks while the dialog is open.
    blink_.setInterval(500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        picture_->setPixmap(
            style()
                ->standardIcon(blinkOn_ ? QStyle::SP_FileDialogContentsView : QStyle::SP_FileDialogListView)
                .pixmap(16, 16));
    });
    blink_.start();

    runAction(messages_, QStringLiteral("frmSearch"), QStringLiteral("Form_Load"), [&] { list(QString()); });
}

void frmSearch::showEvent(QShowEvent* event) {
    // The base call runs first so that the box is shown and can take the focus. Its text is
    // selected so that typing replaces it.
    QDialog::showEvent(event);
    txtSearchStr_->setFocus();
    txtSearchStr_->selectAll();
}

void frmSearch::list(const QString& text) {
    const auto rows = db::station::sp_AOPD_SearchRevenue(connection_, QStringLiteral("0"), text);
    // The old flag is restored rather than cleared, so a listing started while copying_ is already
    // set leaves it set.
    const bool wasCopying = copying_;
    copying_ = true;
    // Going through zero discards every old item, so no cell of the previous listing survives.
    grdDispWindow_->setRowCount(0);
    grdDispWindow_->setRowCount(int(rows.size()));
    int r = 0;
    for (const auto row : rows) {
        grdDispWindow_->setItem(r, 0, new QTableWidgetItem(row.text(QStringLiteral("Revenue"))));
        grdDispWindow_->setItem(r, 1, new QTableWidgetItem(row.text(QStringLiteral("RevenueID"))));
        ++r;
    }
    // With two or more rows the second row becomes current; copying_ keeps rowChanged from writing
    // that row into the box.
    if (r >= 2)
        grdDispWindow_->setCurrentCell(1, 0);
    else if (r == 1)
        grdDispWindow_->setCurrentCell(0, 0);
    copying_ = wasCopying;
    // An empty listing disables Select, and select() checks this, so Enter and double-click also
    // do nothing.
    cmdSelect_->setEnabled(r > 0);
}

void frmSearch::rowChanged() {
    if (copying_)
        return;
    const int row = grdDispWindow_->currentRow();
    if (row < 0 || !grdDispWindow_->item(row, 0))
        return;
    // The box follows the grid without listing again.
    copying_ = true;
    txtSearchStr_->setText(grdDispWindow_->item(row, 0)->text());
    copying_ = false;
}

void frmSearch::select() {
    const int row = grdDispWindow_->currentRow();
    if (!cmdSelect_->isEnabled() || row < 0 || !grdDispWindow_->item(row, 1))
        return;
    ResultCode = grdDispWindow_->item(row, 1)->text();
    lastSelectedCode() = ResultCode;
    // Valid is how the caller tells a pick from a cancel, since ResultCode keeps the last pick
    // either way.
    Valid = true;
    accept();
}

void frmSearch::cancel() {
    Valid = false;
    reject();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // rowAt(0) is the row at the grid's top edge, or -1 when the grid is empty; qMax turns -1 into
    // row 0.
    auto topVisibleRow = [this] { return qMax(0, grdDispWindow_->rowAt(0)); };
    if (watched == txtSearchStr_) {
        if (key == Qt::Key_Down) {
            if (grdDispWindow_->rowCount() > 0)
                grdDispWindow_->setCurrentCell(topVisibleRow(), 0);
            grdDispWindow_->setFocus();
            return true;
        }
        if (enter) {
            if (grdDispWindow_->rowCount() > 0) {
                grdDispWindow_->setCurrentCell(topVisibleRow(), 0);
                select();
            }
            return true;
        }
        // This is set in the event filter, before the box handles the key, so the textEdited
        // signal from this same key already starts a listing.
        typed_ = true;
    } else if (watched == grdDispWindow_ && enter) {
        select();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::app
