#pragma once

#include <QString>

namespace opd::reports {

// The checks and messages shared by the writers of report files.
namespace OutputFile {

// Throws ReportError when the file's folder does not exist or cannot be written to, before any
// work is spent on the file.
void checkFolder(const QString& path);
QString cannotWrite(const QString& path, const QString& why);

} // namespace OutputFile

} // namespace opd::reports
