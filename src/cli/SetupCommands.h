#pragma once

#include "db/DatabaseUrl.h"

#include <QTextStream>
#include <optional>

namespace opd::cli {

class CommandLine;

// The --database URL of a command; nothing (and the reason on err) when it is missing or wrong.
std::optional<db::DatabaseUrl> databaseOf(const CommandLine& line, QTextStream& err);

// opd-admin hospital --database URL [--name ... --address ... ...]: writes and shows the hospital
// information. Returns the exit code (0 done, 1 refused or failed, 2 usage).
int runHospitalCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

// opd-admin import KIND FILE.csv --database URL: one code table or the patients, all or nothing.
int runImportCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

// The import kinds and their columns, as --help and the README list them.
QString importHelp();

} // namespace opd::cli
