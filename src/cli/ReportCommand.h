#pragma once

#include "cli/CommandLine.h"

#include <QTextStream>

namespace opd::cli {

// opd-admin report NAME --database URL [--param VALUE ...] [--set NAME=VALUE ...] [--reports DIR]
//   (--pdf FILE | --xlsx FILE): renders a report template without a screen. --param values go to the
// template's parameter fields in order, --set values by name.
// opd-admin report MENU --database URL [--date DAY | --start DAY --end DAY | --month MONTH] [--revenue ID]
//   [--service ID] [--code CODE] [--user EMPLOYEE] (--pdf FILE | --xlsx FILE): renders a report of the
// Reports menu, by its menu name, as its dialog would prepare it (for scheduled runs). Returns the exit
// code.
int runReportCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

} // namespace opd::cli
