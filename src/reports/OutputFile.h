#pragma once

#include <QDate>
#include <QString>

namespace opd::reports {

class ParameterValues;

// The checks, messages and names shared by the writers of report files.
namespace OutputFile {

// Throws ReportError when the file's folder does not exist or cannot be written to, before any
// work is spent on the file.
void checkFolder(const QString& path);
QString cannotWrite(const QString& path, const QString& why);

// The file name a save dialog proposes for a report: its caption, with the characters a file name
// cannot hold replaced, and the report's date as "MMddyyyy": the one date it is for, its period
// ("MMddyyyy-MMddyyyy"), or, for a report of no date, the day it is printed.
QString proposedName(const QString& caption, const ParameterValues& values, const QDate& printed);

} // namespace OutputFile

} // namespace opd::reports
