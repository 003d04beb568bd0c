/*
 * A three-column table of tick, code and description in which the grid itself flips the ticks and
 * reports each flip through rowToggled. A flip comes from a click in the tick column or from Space
 * on the current row. setRows rebuilds every item from Row values and rows reads them back in the
 * same shape, so a caller loads the list, lets the user tick, then reads the result. Cells are
 * read-only, and only one row is selected at a time.
 */
#include "CheckListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace opd::admin {

CheckListGrid::CheckListGrid(const QString& name, const QStringList& headings, QWidget* parent)
    : QTableWidget(0, 3, parent) {
    setObjectName(name);
    setHorizontalHeaderLabels(headings);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(colCheck, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(colCode, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(colDescription, QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid instead of walking through its cells.
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == colCheck)
            toggle(row);
    });
}

void CheckListGrid::setRows(const QList<Row>& rows) {
    // clearContents drops the old items but keeps the headings. setRowCount then sizes the grid to
    // the new list, and an empty list leaves zero rows.
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const Row& row = rows[r];
        // The tick only shows the state: the grid flips it itself, so that a click anywhere in the
        // column counts and the box never flips twice.
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        setItem(r, colCheck, check);
        setItem(r, colCode, new QTableWidgetItem(row.code));
        setItem(r, colDescription, new QTableWidgetItem(row.description));
    }
    // An empty grid is disabled, so it takes neither focus nor clicks.
    setEnabled(rowCount() > 0);
}

QList<CheckListGrid::Row> CheckListGrid::rows() const {
    QList<Row> list;
    for (int r = 0; r < rowCount(); ++r)
        list.append({item(r, colCode)->text(), item(r, colDescription)->text(), isChecked(r)});
    return list;
}

bool CheckListGrid::isChecked(int row) const {
    const QTableWidgetItem* check = item(row, colCheck);
    // A missing item, as for a row outside the grid, reads as unchecked.
    return check && check->checkState() == Qt::Checked;
}

void CheckListGrid::setChecked(int row, bool checked) {
    // A row without an item is left alone. Unlike toggle, this emits no rowToggled.
    if (QTableWidgetItem* check = item(row, colCheck))
        check->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListGrid::toggle(int row) {
    // A stray index neither flips a tick nor emits a signal.
    if (row < 0 || row >= rowCount())
        return;
    setChecked(row, !isChecked(row));
    Q_EMIT rowToggled(row);
}

void CheckListGrid::keyPressEvent(QKeyEvent* event) {
    // Space is consumed only when there is a current row. Other keys, and Space with no row, get
    // the table's normal handling.
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        toggle(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace opd::admin
