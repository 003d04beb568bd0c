#pragma once

#include "PageDocument.h"

#include <QString>

class QPagedPaintDevice;

namespace opd::reports {

// Writes the document as a PDF file. The file appears complete or not at all; a folder without
// write permission throws ReportError naming the file.
class PdfRenderer {
  public:
    static void write(const PageDocument& document, const QString& path);
    // Draws every page on a paged device (a printer), starting a new page between pages.
    static bool paint(const PageDocument& document, QPagedPaintDevice& device);
};

} // namespace opd::reports
