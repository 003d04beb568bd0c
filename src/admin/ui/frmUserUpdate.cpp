/*
 * Builds the user-update search window and runs its searches. Three filter check boxes each enable
 * their own text box, and Search hands the ticked filters and all three texts to UserUpdates. The
 * rows it returns go into a read-only grid whose hidden Remarks column carries each row's change
 * text, which showChanges copies into the box below whenever the current cell moves. The
 * constructor ends with a New Search, so the window opens on the hospital-number filter with an
 * empty grid.
 */
#include "frmUserUpdate.h"

#include "admin/UserUpdates.h"
#include "app/Messages.h"
#include "db/DbError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::admin {

namespace {

// Both the window's object name and the module that the error report names.
const QString formName = QStringLiteral("frmUserUpdate");

// Column order of grdLog_; the cells list in cmdSearch_Click follows this order, and logColumns,
// the last entry, is the count (6).
enum LogColumn { colHospNum, colIdNum, colPatient, colDate, colUser, colRemarks, logColumns };

// Every filter box takes at most 20 characters.
QLineEdit* textBox(const QString& name, QWidget* parent) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setMaxLength(20);
    return t;
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmUserUpdate::frmUserUpdate(db::Connection& connection, app::Messages& messages, QWidget* parent)
    : QDialog(parent), connection_(connection), messages_(messages) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("User Update"));

    chkbyHospNum_ = checkBox(QStringLiteral("chkbyHospNum"), QStringLiteral("Hospital Number"), this);
    chkbyIDnum_ = checkBox(QStringLiteral("chkbyIDnum"), QStringLiteral("ID Number"), this);
    chkbyUserID_ = checkBox(QStringLiteral("chkbyUserID"), QStringLiteral("User ID"), this);
    txtHospNum_ = textBox(QStringLiteral("txtHospNum"), this);
    txtIDNum_ = textBox(QStringLiteral("txtIDNum"), this);
    txtUserID_ = textBox(QStringLiteral("txtUserID"), this);
    auto* cmdNewSearch = button(QStringLiteral("cmdNewSearch_0"), QStringLiteral("New Search"), this);
    auto* cmdSearch = button(QStringLiteral("cmdSearch_1"), QStringLiteral("Search"), this);
    auto* exit = button(QStringLiteral("Exit_2"), QStringLiteral("Exit"), this);
    cmdSearch->setDefault(true);
    // Six columns, one per LogColumn; the header labels below are in the same order.
    grdLog_ = new QTableWidget(0, logColumns, this);
    grdLog_->setObjectName(QStringLiteral("grdLog"));
    grdLog_->setHorizontalHeaderLabels({QStringLiteral("Hospital #"), QStringLiteral("Admission#"),
                                        QStringLiteral("Patient Name"), QStringLiteral("Transaction Date"),
                                        QStringLiteral("User Name"), QStringLiteral("Remarks")});
    // Remarks holds the full change text and is never shown in the grid; showChanges reads it from
    // here.
    grdLog_->setColumnHidden(colRemarks, true);
    grdLog_->verticalHeader()->hide();
    grdLog_->horizontalHeader()->setSectionResizeMode(colPatient, QHeaderView::Stretch);
    grdLog_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row, single selection, so currentRow always names one log entry for showChanges.
    grdLog_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The Tab key leaves the grid instead of walking its cells.
    grdLog_->setTabKeyNavigation(false);
    grdLog_->setWordWrap(false);
    txtChanges_ = new QPlainTextEdit(this);
    txtChanges_->setObjectName(QStringLiteral("txtChanges"));
    txtChanges_->setReadOnly(true);
    txtChanges_->setMaximumHeight(90);

    auto* heading = new QLabel(QStringLiteral("User Updates"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* filters = new QGridLayout;
    filters->addWidget(chkbyHospNum_, 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("( Default Filter )"), this), 0, 1);
    filters->addWidget(chkbyIDnum_, 1, 0);
    filters->addWidget(chkbyUserID_, 2, 0);
    filters->addWidget(new QLabel(QStringLiteral("Hosp. Number :"), this), 0, 2);
    filters->addWidget(txtHospNum_, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("ID Number :"), this), 1, 2);
    filters->addWidget(txtIDNum_, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("User ID:"), this), 2, 2);
    filters->addWidget(txtUserID_, 2, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdNewSearch);
    buttons->addWidget(cmdSearch);
    buttons->addWidget(exit);
    auto* top = new QHBoxLayout;
    top->addLayout(filters);
    top->addStretch();
    top->addLayout(buttons);
    auto* window = new QVBoxLayout(this);
    window->addWidget(heading);
    window->addLayout(top);
    window->addWidget(grdLog_, 1);
    window->addWidget(new QLabel(QStringLiteral("Changes:"), this));
    window->addWidget(txtChanges_);
    resize(1000, 600);

    // Every toggle reruns filterToggled, which reads all three boxes, so the order of toggles does
    // not matter.
    for (QCheckBox* c : {chkbyHospNum_, chkbyIDnum_, chkbyUserID_})
        connect(c, &QCheckBox::toggled, this, &frmUserUpdate::filterToggled);
    connect(cmdNewSearch, &QPushButton::clicked, this, &frmUserUpdate::cmdNewSearch_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmUserUpdate::cmdSearch_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // showChanges accepts a row of -1 or a row without items, so clearing the grid cannot make it
    // fail.
    connect(grdLog_, &QTableWidget::currentCellChanged, this, &frmUserUpdate::showChanges);
    // Puts the filters and boxes in their default state before the window is first shown.
    cmdNewSearch_Click();
}

// A ticked filter's box takes typing; the others keep their text but are greyed.
void frmUserUpdate::filterToggled() {
    txtHospNum_->setEnabled(chkbyHospNum_->isChecked());
    txtIDNum_->setEnabled(chkbyIDnum_->isChecked());
    txtUserID_->setEnabled(chkbyUserID_->isChecked());
}

// Resets the window to the hospital-number filter. filterToggled is called directly because
// setChecked emits toggled only when the state really changes, and the boxes must still match the
// ticks when nothing changed.
void frmUserUpdate::cmdNewSearch_Click() {
    txtHospNum_->clear();
    txtIDNum_->clear();
    txtUserID_->clear();
    chkbyHospNum_->setChecked(true);
    chkbyIDnum_->setChecked(false);
    chkbyUserID_->setChecked(false);
    filterToggled();
    grdLog_->setRowCount(0);
    txtChanges_->clear();
    txtHospNum_->setFocus();
}

void frmUserUpdate::cmdSearch_Click() {
    // filterType turns the three ticks into the search type the procedure takes. The text of every
    // box is passed, even when its filter is not ticked.
    const QString type = UserUpdates::filterType(chkbyHospNum_->isChecked(), chkbyIDnum_->isChecked(),
                                                 chkbyUserID_->isChecked());
    QList<UserUpdate> found;
    try {
        found =
            UserUpdates(connection_)
                .Sp_Adm_SearchUserUpdates(txtHospNum_->text(), txtUserID_->text(), type, txtIDNum_->text());
    } catch (const db::DbError& e) {
        // On a database error the previous rows stay on screen; 3 is the step that the error
        // report names.
        messages_.applicationError(e.message(), formName, QStringLiteral("cmdSearch_Click"), 3);
        return;
    }
    // Clearing to zero first drops the old items before the grid is sized to the new result.
    grdLog_->setRowCount(0);
    grdLog_->setRowCount(static_cast<int>(found.size()));
    for (int r = 0; r < grdLog_->rowCount(); ++r) {
        const UserUpdate& u = found[r];
        // The date is written month/day/year with a 12-hour clock and AM or PM.
        const QStringList cells{u.hospNum,     u.idNum,
                                u.patientName, u.transDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                                u.userName,    u.remarks};
        for (int c = 0; c < logColumns; ++c)
            grdLog_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Patient Name already stretches and Remarks is hidden, so only the other four columns are
    // sized to their text.
    for (int c : {colHospNum, colIdNum, colDate, colUser})
        grdLog_->resizeColumnToContents(c);
    // An empty result leaves the grid empty and says so in the changes box.
    if (found.isEmpty()) {
        txtChanges_->setPlainText(QStringLiteral("No changes were found."));
        return;
    }
    // showChanges is also called directly, so the box shows row 0's remarks even when no
    // cell-change signal arrives.
    grdLog_->setCurrentCell(0, colHospNum);
    showChanges();
    grdLog_->setFocus();
}

// Copies the hidden Remarks cell of the current row into the changes box; the box is emptied when
// no row is current or the cell has no item.
void frmUserUpdate::showChanges() {
    const int row = grdLog_->currentRow();
    txtChanges_->setPlainText(
        row >= 0 && grdLog_->item(row, colRemarks) ? grdLog_->item(row, colRemarks)->text() : QString());
}

} // namespace opd::admin
