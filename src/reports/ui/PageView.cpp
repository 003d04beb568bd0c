/*
 * Shows a page document one page at a time inside a scroll area. The scroll area holds a single
 * Canvas widget. relayout sizes the Canvas to the current page at the current scale plus a grey
 * margin, and the Canvas draws that page through PagePainter. setDocument, setPage and setZoom
 * change the state and then repaint or re-lay out the canvas. resizeEvent re-lays out the canvas
 * only in the fit modes. The document is borrowed, not owned, and must stay alive while it is
 * shown.
 */
#include "PageView.h"

#include "reports/PagePainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace opd::reports {

namespace {
constexpr int gap = 16; // grey margin around the page
}

class PageView::Canvas : public QWidget {
  public:
    explicit Canvas(PageView* view) : QWidget(view), view_(view) {
        setObjectName(QStringLiteral("pageCanvas"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        // With no document, or one with no pages, only the grey background is drawn.
        if (!view_->document_ || view_->pageCount() == 0)
            return;
        const QSizeF size = view_->document_->pageSize * view_->scale();
        const QRectF target(gap, gap, size.width(), size.height());
        // The shadow is drawn first and offset by 3 pixels, so the page covers all of it except
        // the right and bottom edges.
        painter.fillRect(target.translated(3, 3), QColor(0x50, 0x50, 0x50));
        PagePainter::paint(painter, *view_->document_, view_->page_, target);
    }

  private:
    PageView* view_;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
    setObjectName(QStringLiteral("rptViewer"));
    setWidget(canvas_);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setDocument(const PageDocument* document) {
    document_ = document;
    page_ = 0;
    relayout();
    // Emitted even when the page was already 0, so listeners refresh their page counts for the new
    // document.
    Q_EMIT pageChanged(page_);
}

void PageView::setPage(int page) {
    // This guard is needed before the clamp: with no pages the range would be 0 to -1, which
    // std::clamp does not allow.
    if (pageCount() == 0)
        return;
    const int bounded = std::clamp(page, 0, pageCount() - 1);
    if (bounded == page_)
        return;
    page_ = bounded;
    // A new page always starts at its top.
    verticalScrollBar()->setValue(0);
    canvas_->update();
    Q_EMIT pageChanged(page_);
}

void PageView::setZoom(Fit fit, int percent) {
    fit_ = fit;
    percent_ = std::clamp(percent, 10, 400);
    relayout();
}

double PageView::scale() const {
    if (!document_ || document_->pageSize.isEmpty())
        return 1;
    // Page sizes are in points (1/72 inch); at 96 dpi a 100% zoom gives 1.333 pixels per point.
    const double pointsToPixels = logicalDpiX() / 72.0;
    // The room is the viewport less the margin on both sides and 4 more pixels. Both fit modes are
    // floored at 0.05 so a tiny viewport still gives the page a positive size.
    const QSize room = viewport()->size() - QSize(2 * gap + 4, 2 * gap + 4);
    switch (fit_) {
    case Fit::Width:
        return std::max(0.05, room.width() / document_->pageSize.width());
    case Fit::WholePage:
        return std::max(0.05, std::min(room.width() / document_->pageSize.width(),
                                       room.height() / document_->pageSize.height()));
    case Fit::Percent:
        break;
    }
    return pointsToPixels * percent_ / 100.0;
}

int PageView::zoomPercent() const {
    // Converts the scale back to a share of printed size: fitting a 612-point-wide page into 800
    // pixels of room at 96 dpi gives 800/612 × 72/96 × 100 ≈ 98%.
    return static_cast<int>(std::lround(scale() * 72.0 / logicalDpiX() * 100));
}

void PageView::relayout() {
    // The canvas is the scaled page plus the margin on each side; the 3-pixel shadow falls within
    // that margin.
    QSize size(2 * gap, 2 * gap);
    if (document_)
        size += (document_->pageSize * scale()).toSize();
    canvas_->resize(size);
    canvas_->update();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown:
        // At the foot of the page, PgDn turns the page, and setPage then scrolls back to the top.
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + bar->pageStep());
        else
            setPage(page_ + 1);
        break;
    case Qt::Key_PageUp:
        if (bar->value() > bar->minimum()) {
            bar->setValue(bar->value() - bar->pageStep());
        } else if (page_ > 0) {
            setPage(page_ - 1);
            // Must follow setPage, which resets the bar to the top; the pages share one size, so
            // the maximum is unchanged.
            bar->setValue(bar->maximum()); // the previous page from its foot
        }
        break;
    case Qt::Key_Home:
        setPage(0);
        break;
    case Qt::Key_End:
        setPage(pageCount() - 1);
        break;
    default:
        // Other keys go to the scroll area and are not accepted here.
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A percentage zoom does not depend on the viewport, so only the fit modes need a new layout
    // on resize.
    if (fit_ != Fit::Percent)
        relayout();
}

} // namespace opd::reports
