/*
 * Builds one row of labels: a "Legend:" caption, one label per entry styled in that entry's
 * colour, and a closing stretch that keeps them packed to the left.
 */
#include "ColourLegend.h"

#include <QHBoxLayout>
#include <QLabel>

namespace opd::app::ui {

ColourLegend::ColourLegend(const QList<Entry>& entries, Kind kind, QWidget* parent)
    : QWidget(parent), entries_(entries) {
    setObjectName(QStringLiteral("ColourLegend"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    for (const Entry& e : entries_) {
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("lblLegendColour"));
        // The Text kind draws a filled square and the meaning in the colour itself. Background
        // fills the label behind the meaning, padded with two spaces each side and edged in gray.
        if (kind == Kind::Text) {
            swatch->setText(QStringLiteral("\u25A0 ") + e.meaning);
            swatch->setStyleSheet(QStringLiteral("color: %1;").arg(e.colour.name()));
        } else {
            swatch->setText(QStringLiteral("  ") + e.meaning + QStringLiteral("  "));
            swatch->setStyleSheet(
                QStringLiteral("background-color: %1; border: 1px solid gray;").arg(e.colour.name()));
        }
        swatch->setToolTip(e.meaning);
        row->addWidget(swatch);
    }
    row->addStretch(1);
}

} // namespace opd::app::ui
