#pragma once

#include "SheetDocument.h"

#include <QString>

namespace opd::reports {

// Writes a worksheet as an .xlsx file (libxlsxwriter): numbers as numbers, dates and times as dates
// with a date format. The file appears complete or not at all; a folder without write permission
// throws ReportError naming the file.
class XlsxWriter {
  public:
    static void write(const SheetDocument& sheet, const QString& path);
};

} // namespace opd::reports
