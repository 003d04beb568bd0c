#pragma once

#include "cli/CommandLine.h"
#include "reports/ReportLauncher.h"

namespace opd::db {
class Connection;
}

namespace opd::cli {

// What a report of the Reports menu asks its dialog for, taken from the command line of
// `opd-admin report MENU`: --date DAY for the one-day reports, --start DAY --end DAY for a period,
// --month MONTH for the monthly ones, --revenue ID (all departments without it), --service ID and
// --code CODE (a doctor, service or ICD-10 code, described as the index dialogs describe it). Days are
// "yyyy-MM-dd" or "MM/dd/yyyy", a month "yyyy-MM" or "MM/yyyy". Throws reports::ReportError with a
// sentence naming the option at fault.
reports::ReportInputs reportEntryInputs(const reports::CatalogueEntry& entry, const CommandLine& line,
                                        db::Connection& connection);

// The options reportEntryInputs reads.
QStringList reportEntryOptions();

} // namespace opd::cli
