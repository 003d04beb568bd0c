/*
 * Shows load()'s laboratory layout in a grid: every heading and cell is copied as laid out,
 * zero-width columns are hidden and the rest widened to their headings when needed, and an empty
 * result set becomes one heading that says so.
 */
#include "clinical/clsLaboratoryTabular.h"

#include <QTableWidget>
#include <algorithm>

namespace opd::clinical {

void clsLaboratoryTabular::Load_Results(db::Connection& c, QTableWidget& grid) const {
    const Layout l = load(c);
    // Drops the items and headings of any earlier load.
    grid.clear();
    grid.setColumnCount(int(l.header.size()));
    grid.setRowCount(int(l.lines.size()));
    grid.setHorizontalHeaderLabels(l.header);
    for (int r = 0; r < l.lines.size(); ++r)
        for (int col = 0; col < l.header.size(); ++col)
            grid.setItem(r, col, new QTableWidgetItem(l.lines[r][col]));
    for (int col = 0; col < l.widths.size(); ++col) {
        grid.setColumnHidden(col, l.widths[col] == 0);
        // At least as wide as the heading (a date reads whole).
        if (l.widths[col] > 0)
            grid.setColumnWidth(
                col,
                std::max(l.widths[col], grid.fontMetrics().horizontalAdvance(l.header[col].trimmed()) + 16));
    }
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The blank lines layout() returns for no rows are removed, and column 0 widened to fit the
    // message.
    if (l.header.value(0).isEmpty()) { // no results: say so instead of showing empty cells
        grid.setRowCount(0);
        grid.setHorizontalHeaderItem(
            0, new QTableWidgetItem(QStringLiteral("No laboratory results for this visit")));
        grid.setColumnWidth(0,
                            grid.fontMetrics().horizontalAdvance(grid.horizontalHeaderItem(0)->text()) + 24);
    }
}

} // namespace opd::clinical
