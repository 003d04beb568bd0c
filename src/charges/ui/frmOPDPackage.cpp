/*
 * Lets the clerk pick one of the hospital's packages, see its items, leave some out where the site
 * allows it, and accept the result. The constructor loads the package list once. Choosing a
 * package, by click or by Enter/Space, reloads items_ from the database, asks for specimens where
 * set up, and redraws the item grid through showItems. toggleItem flips one item's selected flag.
 * cmdAccept_Click hands items_ to PackageChoice::accept and closes the dialog only when that
 * accepts. chosen_ remembers the highlighted package row so that its highlight can be undone.
 */
#include "frmOPDPackage.h"

#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "app/ui/ColourLegend.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::charges {

namespace {

const QString messageCaption = QStringLiteral("Message");

// Builds a read-only table with the given headers and no rows, selecting one whole row at a time;
// callers set the rows. Each row is the font height plus 8 pixels tall.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, headers.size(), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    return t;
}

QString money(const app::Money& value) {
    return value.formatted();
}

} // namespace

frmOPDPackage::frmOPDPackage(db::Connection& connection, const app::SiteSettings& settings,
                             app::Messages& messages, const QString& chargesType,
                             std::function<QString(const QString&)> pickSpecimen, QWidget* parent)
    : QDialog(parent), ChargesType(chargesType), connection_(connection), settings_(settings),
      messages_(messages), pickSpecimen_(std::move(pickSpecimen)) {
    setObjectName(QStringLiteral("frmOPDPackage"));
    setWindowTitle(QStringLiteral("OPD PACKAGE"));
    mshflexPackage_ = table(this, "mshflexPackage", {QStringLiteral("Code"), QStringLiteral("Description")});
    mshflexPackage_->setColumnWidth(0, 80);
    mshflexPackage_->horizontalHeader()->setStretchLastSection(true);
    mshflexPackageItems_ =
        table(this, "mshflexPackageItems",
              {QString(), QStringLiteral("Code"), QStringLiteral("Revenue"), QStringLiteral("Description"),
               QStringLiteral("Qty"), QStringLiteral("Amt"), QStringLiteral("PackageID")});
    // Column 0 carries only the taken/left-out icon, so it is hidden when the site does not allow
    // choosing items; toggleItem ignores clicks then anyway.
    mshflexPackageItems_->setColumnWidth(0, 28);
    mshflexPackageItems_->setColumnHidden(0, !settings_.isAllowSelectionOnItemPackage);
    mshflexPackageItems_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    lblInfo0_ = new QLabel(this);
    lblInfo0_->setObjectName(QStringLiteral("lblInfo_0"));
    lblInfo1_ = new QLabel(this);
    lblInfo1_->setObjectName(QStringLiteral("lblInfo_1"));
    cmdAccept_ = new QPushButton(QStringLiteral("&Accept "), this);
    cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
    // Accept stays disabled until a package with at least one item has been chosen; choosePackage
    // switches it.
    cmdAccept_->setEnabled(false);
    cmdExit_ = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Packages"), this));
    left->addWidget(mshflexPackage_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(lblInfo0_);
    right->addWidget(lblInfo1_);
    right->addWidget(mshflexPackageItems_, 1);
    // Items can be left out only where the site allows it; they are then shown red.
    auto* legend = new app::ui::ColourLegend({{QColor(Qt::red), QStringLiteral("Item left out of the package")}},
                                             app::ui::ColourLegend::Kind::Text, this);
    // Shown only where items can be left out, matching the hidden icon column otherwise.
    legend->setVisible(settings_.isAllowSelectionOnItemPackage);
    right->addWidget(legend);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAccept_);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(900, 460);

    // A click on any column chooses that row; the column clicked is ignored.
    connect(mshflexPackage_, &QTableWidget::cellClicked, this, [this](int row, int) { choosePackage(row); });
    connect(mshflexPackageItems_, &QTableWidget::cellClicked, this,
            [this](int row, int) { toggleItem(row); });
    connect(cmdAccept_, &QPushButton::clicked, this, &frmOPDPackage::cmdAccept_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    // The filter gives both tables their keyboard handling (see eventFilter).
    mshflexPackage_->installEventFilter(this);
    mshflexPackageItems_->installEventFilter(this);

    // With no packages the list is disabled and nothing can be chosen, so Accept stays off.
    // Selecting row 0 only highlights it: its items appear after a click or Enter.
    packages_ = packages::list(connection_);
    mshflexPackage_->setRowCount(int(packages_.size()));
    for (int i = 0; i < packages_.size(); ++i) {
        mshflexPackage_->setItem(i, 0, new QTableWidgetItem(packages_[i].code));
        mshflexPackage_->setItem(i, 1, new QTableWidgetItem(packages_[i].description));
    }
    mshflexPackage_->setEnabled(!packages_.isEmpty());
    if (!packages_.isEmpty())
        mshflexPackage_->selectRow(0);
    mshflexPackage_->setFocus();
}

void frmOPDPackage::choosePackage(int row) {
    if (row < 0 || row >= packages_.size())
        return;
    // Undoes the previous highlight; the bounds check skips it on the first choice, when chosen_
    // is still -1.
    if (chosen_ >= 0 && chosen_ < mshflexPackage_->rowCount())
        for (int c = 0; c < mshflexPackage_->columnCount(); ++c) {
            QTableWidgetItem* cell = mshflexPackage_->item(chosen_, c);
            QFont f = cell->font();
            f.setUnderline(false);
            cell->setFont(f);
            cell->setForeground(palette().windowText());
        }
    chosen_ = row;
    for (int c = 0; c < mshflexPackage_->columnCount(); ++c) {
        QTableWidgetItem* cell = mshflexPackage_->item(row, c);
        QFont f = cell->font();
        f.setUnderline(true);
        cell->setFont(f);
        cell->setForeground(Qt::red);
    }
    // Items are read again each time a package is chosen, so choosing the same package again drops
    // any items left out before.
    items_ = packages::items(connection_, packages_[row].code);
    // Asks for a specimen once per "LB" item, and only when the site setting is on and a picker
    // was given; the answer is kept on the item.
    if (settings_.IsAllowOPDShowLabSpecimen && pickSpecimen_)
        for (PackageItem& item : items_)
            if (item.revenueId == QLatin1String("LB"))
                item.specimenId = pickSpecimen_(item.code);
    lblInfo0_->setText(packages_[row].description);
    lblInfo1_->setText(QStringLiteral("Gross: ") + money(packages_[row].gross));
    // A package without items keeps Accept disabled and says so after its gross amount.
    cmdAccept_->setEnabled(!items_.isEmpty());
    if (items_.isEmpty())
        lblInfo1_->setText(lblInfo1_->text() + QStringLiteral("   (this package has no items)"));
    showItems();
}

// Rebuilds every item row from items_: column 0 gets an icon, quantity and amount are
// right-aligned, and a left-out item is red in all its cells.
void frmOPDPackage::showItems() {
    mshflexPackageItems_->setRowCount(int(items_.size()));
    const QIcon taken = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon left = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (int i = 0; i < items_.size(); ++i) {
        const PackageItem& item = items_[i];
        const QStringList cells{QString(),
                                item.code,
                                item.revenueId,
                                item.description,
                                item.quantity.plain(),
                                money(item.amount),
                                item.packageId};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            if (c == 4 || c == 5)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!item.selected)
                cell->setForeground(Qt::red);
            mshflexPackageItems_->setItem(i, c, cell);
        }
        mshflexPackageItems_->item(i, 0)->setIcon(item.selected ? taken : left);
    }
}

// Order of checks: when the site does not allow choosing, it is a silent no-op; with no items a
// message asks for a package first; a row out of range is ignored.
void frmOPDPackage::toggleItem(int row) {
    if (!settings_.isAllowSelectionOnItemPackage)
        return;
    if (items_.isEmpty()) {
        messages_.plain(
            QStringLiteral("You have selected an empty grid. Please select a package from the list."),
            messageCaption);
        return;
    }
    if (row < 0 || row >= items_.size())
        return;
    items_[row].selected = !items_[row].selected;
    showItems();
    // Keeps the toggled row selected after the grid is redrawn.
    mshflexPackageItems_->selectRow(row);
}

// PackageChoice::accept gets the items, the site's zero-on-hand setting, and a stock lookup by
// location and item. On refusal its text is shown and the dialog stays open; otherwise Accepted is
// set before the dialog closes as accepted.
void frmOPDPackage::cmdAccept_Click() {
    const PackageAcceptance result = PackageChoice::accept(
        items_, settings_.AllowZeroOnHand, [this](const QString& location, const QString& item) {
            return packages::onHand(connection_, location, item);
        });
    if (!result.accepted()) {
        messages_.plain(result.refusal, messageCaption);
        return;
    }
    Accepted = result;
    accept();
}

// On the package list, Return, Enter or Space chooses the current row and moves to the items when
// there are any. On the item list, Space toggles the current row, while Return or Enter only moves
// focus to Accept. Handled keys return true so the table does not act on them as well.
bool frmOPDPackage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (enter && watched == mshflexPackage_) {
            // currentRow is -1 when no row is current; choosePackage ignores it.
            choosePackage(mshflexPackage_->currentRow());
            if (!items_.isEmpty()) {
                mshflexPackageItems_->setFocus();
                mshflexPackageItems_->selectRow(0);
            }
            return true;
        }
        if (enter && watched == mshflexPackageItems_) {
            if (key == Qt::Key_Space)
                toggleItem(mshflexPackageItems_->currentRow());
            else
                cmdAccept_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::charges
