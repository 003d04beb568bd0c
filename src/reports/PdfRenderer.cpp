/*
 * Turns a PageDocument into paged output. paint draws each page on a paged device, scaled to fit
 * its printable area. write sets up a PDF writer with the document's exact page size and no
 * margins, then paints into a save file that replaces the target only when committed.
 */
#include "PdfRenderer.h"

#include "OutputFile.h"
#include "PagePainter.h"
#include "ReportError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace opd::reports {

bool PdfRenderer::paint(const PageDocument& document, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int p = 0; p < document.pageCount(); ++p) {
        // The device begins on its first page, so a new page is requested only before each later
        // one; a failure stops the drawing.
        if (p > 0 && !device.newPage())
            return false;
        // The page keeps its proportions inside what the device can print on.
        const QSizeF area = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
        // The smaller ratio keeps the page's proportions, so the page fits inside the printable
        // area in both directions.
        const double scale =
            std::min(area.width() / document.pageSize.width(), area.height() / document.pageSize.height());
        PagePainter::paint(painter, document, p, QRectF(QPointF(0, 0), document.pageSize * scale));
    }
    return painter.end();
}

void PdfRenderer::write(const PageDocument& document, const QString& path) {
    OutputFile::checkFolder(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(OutputFile::cannotWrite(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("OPD Registration"));
        const QPageSize size(document.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        if (!paint(document, writer))
            throw ReportError(OutputFile::cannotWrite(path, QStringLiteral("the PDF could not be drawn")));
    }
    // Nothing appears at the path until this commit. When an earlier step throws, the save file is
    // discarded without replacing anything.
    if (!file.commit())
        throw ReportError(OutputFile::cannotWrite(path, file.errorString()));
}

} // namespace opd::reports
