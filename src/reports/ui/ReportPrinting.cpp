/*
 * Sends a PageDocument to a printer, or to a PDF file when the system has no printer. setUp gives
 * the printer the document's page size, orientation, name and page range. printWithDialog lets the
 * user pick the printer, while printDirect picks one through choosePrinter. Either way PdfRenderer
 * paints the pages.
 */
#include "ReportPrinting.h"

#include "reports/PdfRenderer.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace opd::reports::ReportPrinting {

void setUp(QPrinter& printer, const PageDocument& document) {
    // The size is given in portrait and the orientation set apart: a 792 × 612 document becomes a
    // 612 × 792 page printed landscape.
    const bool landscape = document.pageSize.width() > document.pageSize.height();
    QSizeF portrait = document.pageSize;
    if (landscape)
        portrait.transpose();
    printer.setPageSize(QPageSize(portrait, QPageSize::Point));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(document.title);
    // The range covers every page, and printWithDialog also hides the page-range option, so the
    // whole document is always printed.
    printer.setFromTo(1, document.pageCount());
}

namespace {

bool toPdfFile(const PageDocument& document, QWidget* parent, QString* savedFile) {
    // Offers the document's title as a .pdf file in the user's documents folder; a cancelled
    // dialog returns false and leaves savedFile untouched.
    const QString file =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                         QLatin1Char('/') + document.title + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return false;
    PdfRenderer::write(document, file);
    if (savedFile)
        *savedFile = file;
    return true;
}

} // namespace

bool printWithDialog(const PageDocument& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, document);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PdfRenderer::paint(document, printer);
}

QString choosePrinter(const QStringList& printers, const QString& defaultPrinter,
                      const QString& printerMatch) {
    // The match is a case-insensitive substring, and the first printer in list order wins: with
    // {"Office", "Receipt 80mm"} and the text "receipt", the second is chosen. Otherwise the
    // default printer is used if it is named, and then the first printer. The result is empty only
    // when there is no default and the list is empty.
    if (!printerMatch.isEmpty())
        for (const QString& name : printers)
            if (name.contains(printerMatch, Qt::CaseInsensitive))
                return name;
    if (!defaultPrinter.isEmpty() || printers.isEmpty())
        return defaultPrinter;
    return printers.first();
}

bool printDirect(const PageDocument& document, QWidget* parent, QString* savedFile,
                 const QString& printerMatch) {
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty())
        return toPdfFile(document, parent, savedFile);
    const QString chosen = choosePrinter(printers, QPrinterInfo::defaultPrinterName(), printerMatch);
    // High resolution is asked for here as in printWithDialog, so direct prints and prints from
    // the dialog use the same resolution.
    QPrinter printer(QPrinterInfo::printerInfo(chosen), QPrinter::HighResolution);
    setUp(printer, document);
    return PdfRenderer::paint(document, printer);
}

} // namespace opd::reports::ReportPrinting
