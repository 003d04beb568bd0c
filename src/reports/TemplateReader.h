#pragma once

#include "ReportTemplate.h"

#include <QString>
#include <memory>

namespace opd::reports {

// Reads a report template file (XML). Every fault (a missing file, a misspelt element, a data set
// naming an unknown parameter) throws ReportError naming the file and the line.
class TemplateReader {
  public:
    static std::shared_ptr<const ReportTemplate> read(const QString& path);
    static std::shared_ptr<const ReportTemplate> parse(const QByteArray& xml, const QString& path);
};

} // namespace opd::reports
