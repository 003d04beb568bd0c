#pragma once

#include "PageDocument.h"

class QPainter;

namespace opd::reports {

// Draws a page of the document with any painter: the screen, a printer or a PDF file. The page fills
// the target rectangle (device pixels).
class PagePainter {
  public:
    static void paint(QPainter& painter, const PageDocument& document, int page, const QRectF& target);
};

} // namespace opd::reports
