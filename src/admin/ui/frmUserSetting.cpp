/*
 * Edits one employee's menu rights in two tabs. The Users tab lists rights holders read through
 * UserRights; typing highlights the first match. A double-click or Enter on a row runs
 * chooseEmployee, which checks the department, loads the granted rights into one CheckListGrid per
 * group, and opens the User Setting tab. Save compares every grid row with the rights loaded for
 * that employee and sends only the differences, with the editor's id, to UserRights::save. Going
 * back to Users disables the second tab, so it can be reopened only through chooseEmployee, which
 * resets the shown state.
 */
#include "frmUserSetting.h"

#include "CheckListGrid.h"
#include "app/Messages.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "db/DbError.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::admin {

namespace {

// Used as the dialog's object name and as the form argument of applicationError reports.
const QString formName = QStringLiteral("frmUserSetting");
// The highlight of a row found by the search.
const QColor foundColour(0xF7, 0xD8, 0x9D);

// Column indices of grdUsers_. The hidden department column is still filled, because
// chooseEmployee reads it to decide whether the employee may hold rights.
enum UserColumn { colNumber, colCode, colName, colDepartment };

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// editorId is kept only to pass to UserRights::save as the editor of the changes.
frmUserSetting::frmUserSetting(db::Connection& connection, app::Messages& messages, QString editorId,
                               std::function<void(const QString&)> rightsSaved, QWidget* parent)
    : QDialog(parent), messages_(messages), rights_(connection), editorId_(std::move(editorId)),
      rightsSaved_(std::move(rightsSaved)) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("User Rights"));
    createControls();
    loadEmployees();
    resize(720, 560);
    txtSearch_->setFocus();
}

void frmUserSetting::createControls() {
    sstUserSetting_ = new QTabWidget(this);
    sstUserSetting_->setObjectName(QStringLiteral("sstUserSetting"));

    auto* users = new QWidget(sstUserSetting_);
    txtSearch_ = new QLineEdit(users);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    // Typed letters arrive in upper case. The search uses a case-sensitive startsWith, so a typed
    // prefix matches only upper-case text in the grid.
    app::KeyFilterEventFilter::install(txtSearch_,
                                       [](char16_t key) { return QChar(key).toUpper().unicode(); });
    // The dialog watches the search box so that the Down arrow can move into the grid.
    txtSearch_->installEventFilter(this);
    grdUsers_ = new QTableWidget(0, 4, users);
    grdUsers_->setObjectName(QStringLiteral("grdUsers"));
    // The fourth heading is left blank because that column is hidden.
    grdUsers_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Code"), QStringLiteral("Employee Name"), {}});
    grdUsers_->setColumnHidden(colDepartment, true);
    grdUsers_->verticalHeader()->hide();
    grdUsers_->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    // The grid is read-only with single-row selection, and Tab leaves it rather than moving
    // between cells.
    grdUsers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUsers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsers_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUsers_->setTabKeyNavigation(false);
    grdUsers_->installEventFilter(this);
    // The column of the double-click is ignored; only the row decides.
    connect(grdUsers_, &QTableWidget::cellDoubleClicked, this, [this](int row) { chooseEmployee(row); });
    connect(txtSearch_, &QLineEdit::textChanged, this, &frmUserSetting::txtSearch_Change);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search:"), users));
    search->addWidget(txtSearch_);
    auto* usersLayout = new QVBoxLayout(users);
    usersLayout->addLayout(search);
    usersLayout->addWidget(grdUsers_);
    sstUserSetting_->addTab(users, QStringLiteral("Users"));

    auto* setting = new QWidget(sstUserSetting_);
    lblName_ = new QLabel(setting);
    lblName_->setObjectName(QStringLiteral("lblName"));
    tabMenu_ = new QTabWidget(setting);
    tabMenu_->setObjectName(QStringLiteral("tabMenu"));
    const QStringList headings{QString(), QStringLiteral("Code"), QStringLiteral("Menu Description")};
    // Index t ties together UserRights::groups(), grids_, the tabs of tabMenu_ and
    // selectAllMemory_, so the four must stay in the same order.
    for (int t = 0; t < groupCount; ++t) {
        const RightGroup& group = UserRights::groups()[t];
        grids_[static_cast<size_t>(t)] = new CheckListGrid(group.grid, headings, tabMenu_);
        tabMenu_->addTab(grid(t), group.tab);
    }
    chkSelect_ = new QCheckBox(QStringLiteral("Select All"), setting);
    chkSelect_->setObjectName(QStringLiteral("chkSelect"));
    cmdSave_ = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), setting);
    cmdClose_ = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), setting);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Employee Name:"), setting));
    name->addWidget(lblName_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSelect_);
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdClose_);
    auto* settingLayout = new QVBoxLayout(setting);
    settingLayout->addLayout(name);
    settingLayout->addWidget(tabMenu_);
    settingLayout->addLayout(buttons);
    sstUserSetting_->addTab(setting, QStringLiteral("User Setting"));
    // The rights tab stays closed until an employee has been chosen.
    sstUserSetting_->setTabEnabled(1, false);

    // Only a click of the user's changes the rows; showing a tab only shows its remembered state.
    connect(chkSelect_, &QCheckBox::clicked, this, &frmUserSetting::chkSelect_Click);
    connect(tabMenu_, &QTabWidget::currentChanged, this, &frmUserSetting::tabMenu_Click);
    connect(sstUserSetting_, &QTabWidget::currentChanged, this, &frmUserSetting::sstUserSetting_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &frmUserSetting::cmdSave_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);

    auto* window = new QVBoxLayout(this);
    window->addWidget(sstUserSetting_);
}

// If the read fails, the error is shown and holders stays empty. The grid then has no rows and is
// disabled.
void frmUserSetting::loadEmployees() {
    QList<RightsHolder> holders;
    try {
        holders = rights_.holders();
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), formName, QStringLiteral("Form_Load"), 2);
    }
    grdUsers_->setRowCount(static_cast<int>(holders.size()));
    for (int r = 0; r < grdUsers_->rowCount(); ++r) {
        const RightsHolder& h = holders[r];
        // The number column counts from 1, so row 0 shows 1.
        grdUsers_->setItem(r, colNumber, new QTableWidgetItem(QString::number(r + 1)));
        grdUsers_->setItem(r, colCode, new QTableWidgetItem(h.id));
        grdUsers_->setItem(r, colName, new QTableWidgetItem(h.name));
        grdUsers_->setItem(r, colDepartment, new QTableWidgetItem(h.department));
    }
    grdUsers_->resizeColumnToContents(colNumber);
    grdUsers_->resizeColumnToContents(colCode);
    grdUsers_->setEnabled(grdUsers_->rowCount() > 0);
}

// An empty search clears every row's highlight.
void frmUserSetting::txtSearch_Change(const QString& text) {
    if (text.isEmpty()) {
        for (int r = 0; r < grdUsers_->rowCount(); ++r)
            for (int c = colNumber; c <= colName; ++c)
                grdUsers_->item(r, c)->setBackground(QBrush());
        return;
    }
    // Stops at the first row whose code or name starts with the text. For example, typing AB picks
    // the first row with code AB01 or a name beginning AB, selects it and scrolls it to the top.
    for (int r = 0; r < grdUsers_->rowCount(); ++r) {
        if (!grdUsers_->item(r, colCode)->text().startsWith(text) &&
            !grdUsers_->item(r, colName)->text().startsWith(text))
            continue;
        for (int c = colCode; c <= colName; ++c)
            grdUsers_->item(r, c)->setBackground(foundColour);
        grdUsers_->selectRow(r);
        grdUsers_->scrollToItem(grdUsers_->item(r, colCode), QAbstractItemView::PositionAtTop);
        return;
    }
}

// Key presses handled here are consumed; every other event goes to QDialog's own handling.
bool frmUserSetting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtSearch_ && key == Qt::Key_Down && grdUsers_->rowCount() > 0) {
            grdUsers_->setFocus();
            if (grdUsers_->currentRow() < 0)
                grdUsers_->selectRow(grdUsers_->rowAt(0));
            return true;
        }
        if (watched == grdUsers_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            chooseEmployee(grdUsers_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false without changing any state when the row is out of range, the department may not
// hold rights, or the read fails. In each of those cases, the previously chosen employee's data
// stays in place.
bool frmUserSetting::chooseEmployee(int row) {
    if (row < 0 || row >= grdUsers_->rowCount())
        return false;
    if (!UserRights::mayHoldRights(grdUsers_->item(row, colDepartment)->text())) {
        messages_.plain(QStringLiteral("Invalid User! Please verify your department!"));
        return false;
    }
    const QString id = grdUsers_->item(row, colCode)->text().trimmed();
    QMap<int, bool> granted;
    try {
        // granted.value() below yields false for a menu id missing from the map, so absent ids
        // show unticked.
        granted = rights_.granted(id);
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), formName, QStringLiteral("grdUsers_DblClick"), 3);
        return false;
    }
    // Set only after the read succeeded, so save always compares against the rights of the
    // employee shown.
    employeeId_ = id;
    loaded_ = granted;
    for (int t = 0; t < groupCount; ++t) {
        QList<CheckListGrid::Row> rows;
        for (const RightDefinition& r : UserRights::groups()[t].rights)
            rows.append({QString::number(r.menuId), r.description, granted.value(r.menuId)});
        grid(t)->setRows(rows);
    }
    // "Select All" remembers per tab what was done for this employee only.
    selectAllMemory_.fill(false);
    // setChecked emits toggled but not clicked, so this resets the box without touching any rows.
    chkSelect_->setChecked(false);
    lblName_->setText(grdUsers_->item(row, colName)->text().trimmed());
    // Switching to tab 1 emits currentChanged(1), which sstUserSetting_Click ignores.
    sstUserSetting_->setTabEnabled(1, true);
    sstUserSetting_->setCurrentIndex(1);
    tabMenu_->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits nothing when tab 0 was already current.
    tabMenu_Click(0);
    return true;
}

// Ticks or unticks every row of the shown group only, and remembers that choice for when the tab
// is shown again.
void frmUserSetting::chkSelect_Click(bool checked) {
    const int tab = tabMenu_->currentIndex();
    CheckListGrid* g = grid(tab);
    for (int r = 0; r < g->rowCount(); ++r)
        g->setChecked(r, checked);
    selectAllMemory_[static_cast<size_t>(tab)] = checked;
}

void frmUserSetting::tabMenu_Click(int tab) {
    // An index of -1 arrives when tabMenu_ has no current tab.
    if (tab < 0 || tab >= groupCount)
        return;
    chkSelect_->setChecked(selectAllMemory_[static_cast<size_t>(tab)]);
    // The keyboard goes on in the shown list: arrows move, Space ticks.
    CheckListGrid* g = grid(tab);
    if (g->currentRow() < 0 && g->rowCount() > 0)
        g->setCurrentCell(0, CheckListGrid::colCode);
    g->setFocus();
}

// Back on "Users", the rights are reached again only by choosing an employee.
void frmUserSetting::sstUserSetting_Click(int tab) {
    // Leaving the rights tab disables it, so returning to it requires choosing an employee again.
    if (tab == 0) {
        sstUserSetting_->setTabEnabled(1, false);
        txtSearch_->setFocus();
    }
}

void frmUserSetting::cmdSave_Click() {
    // Nothing happens until an employee has been chosen.
    if (employeeId_.isEmpty())
        return;
    QMap<int, bool> changes;
    for (int t = 0; t < groupCount; ++t)
        for (const CheckListGrid::Row& row : grid(t)->rows()) {
            const int id = row.code.toInt();
            // A menu id missing from loaded_ counts as not granted. For example, if menu 12 was
            // granted and is now unticked, changes holds {12: false}, while an unticked id that
            // was never granted is left out.
            if (loaded_.value(id) != row.checked)
                changes.insert(id, row.checked);
        }
    std::optional<QString> refusal;
    try {
        // The map is sent even when it is empty.
        refusal = rights_.save(employeeId_, changes, editorId_);
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message() + QStringLiteral("\nNo right was changed; try again."),
                                   formName, QStringLiteral("cmdSave_Click"), 1);
        return;
    }
    // A refusal is shown and the dialog stays open with the edits intact.
    if (refusal) {
        messages_.exclamation(*refusal, QStringLiteral("Message"));
        return;
    }
    // The callback is optional and receives the id of the employee whose rights were saved.
    if (rightsSaved_)
        rightsSaved_(employeeId_);
    accept();
}

} // namespace opd::admin
