#pragma once

#include "reports/PageDocument.h"

class QPrinter;
class QString;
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
bool printDirect(const PageDocument& document, QWidget* parent, QString* savedFile = nullptr);

} // namespace ReportPrinting

} // namespace opd::reports
