/*
 * Draws one page of a PageDocument on a painter, scaling the page's point coordinates to fill the
 * target rectangle. Items are painted in the page's order, so later items cover earlier ones. Each
 * item is told apart by the variant alternative it holds, and flags turns an item's alignment and
 * wrap setting into Qt text flags.
 */
#include "PagePainter.h"

#include "TextMeasure.h"

#include <QPaintDevice>
#include <QPainter>

namespace opd::reports {

namespace {

int flags(Align align, bool wrap) {
    // Wrapped text starts at the top of its rectangle and may run over several lines; unwrapped
    // text stays on one line, centred vertically.
    int f = wrap ? (Qt::TextWordWrap | Qt::AlignTop) : (Qt::AlignVCenter | Qt::TextSingleLine);
    switch (align) {
    case Align::Left:
        f |= Qt::AlignLeft;
        break;
    case Align::Center:
        f |= Qt::AlignHCenter;
        break;
    case Align::Right:
        f |= Qt::AlignRight;
        break;
    }
    return f;
}

} // namespace

void PagePainter::paint(QPainter& painter, const PageDocument& document, int page, const QRectF& target) {
    // A page out of range or an empty page size draws nothing; the size check also keeps the scale
    // below from dividing by zero.
    if (page < 0 || page >= document.pageCount() || document.pageSize.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(target.topLeft());
    // Example: a page 595 points wide in a target 1190 pixels wide scales by 2, so every item
    // coordinate doubles.
    painter.scale(target.width() / document.pageSize.width(), target.height() / document.pageSize.height());
    painter.fillRect(QRectF(QPointF(0, 0), document.pageSize), Qt::white);
    // The device turns points into its pixels and the scale does it again: the font's size is given
    // so that one text point is one page point.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    for (const PageItem& item : document.pages[static_cast<size_t>(page)].items) {
        if (const auto* t = std::get_if<PageText>(&item)) {
            QFont font = TextMeasure::font(t->style);
            // At 96 dpi a 10-point style is set to 7.5 points, which the device and the scale turn
            // back into 10 page points.
            font.setPointSizeF(t->style.size * 72.0 / dpi);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(t->rect, flags(t->align, t->wrap), t->text);
        } else if (const auto* l = std::get_if<PageLine>(&item)) {
            painter.setPen(QPen(Qt::black, l->width));
            painter.drawLine(l->line);
        } else if (const auto* b = std::get_if<PageBox>(&item)) {
            painter.setPen(b->stroke.isValid() ? QPen(b->stroke, 0.5) : QPen(Qt::NoPen));
            painter.setBrush(b->fill.isValid() ? QBrush(b->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(b->rect);
        } else if (const auto* i = std::get_if<PageImage>(&item)) {
            painter.drawImage(i->rect, i->image);
        }
    }
    // Undoes the translate, scale, hints, pen and brush, so the caller's painter is left as it
    // was.
    painter.restore();
}

} // namespace opd::reports
