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
    const bool landscape = document.pageSize.width() > document.pageSize.height();
    QSizeF portrait = document.pageSize;
    if (landscape)
        portrait.transpose();
    printer.setPageSize(QPageSize(portrait, QPageSize::Point));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(document.title);
    printer.setFromTo(1, document.pageCount());
}

namespace {

bool toPdfFile(const PageDocument& document, QWidget* parent, QString* savedFile) {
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

bool printDirect(const PageDocument& document, QWidget* parent, QString* savedFile) {
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return toPdfFile(document, parent, savedFile);
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    setUp(printer, document);
    return PdfRenderer::paint(document, printer);
}

} // namespace opd::reports::ReportPrinting
