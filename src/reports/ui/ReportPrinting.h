#pragma once

#include "reports/PageDocument.h"

#include <QStringList>

class QPrinter;
class QWidget;

namespace opd::reports {

// Printing a report on the system's printers. Without any printer a PDF file is always possible.
namespace ReportPrinting {

// The page size and orientation of the document on the printer.
void setUp(QPrinter& printer, const PageDocument& document);
// The system's print dialog first (its printers, and printing to a PDF file); false when cancelled.
bool printWithDialog(const PageDocument& document, QWidget* parent);
// At once on the default printer; without a printer the user names a PDF file instead (in the user's
// documents), whose path goes to savedFile.
// printerMatch: the first printer whose name holds that text (a receipt printer for slips) is taken
// instead of the default printer when there is one.
bool printDirect(const PageDocument& document, QWidget* parent, QString* savedFile = nullptr,
                 const QString& printerMatch = {});
// The first printer whose name holds the text (without regard to case), else the default printer;
// empty when the system has no printer.
QString choosePrinter(const QStringList& printers, const QString& defaultPrinter,
                      const QString& printerMatch);

} // namespace ReportPrinting

} // namespace opd::reports
