#pragma once

#include <QTextStream>

namespace opd::cli {

class CommandLine;

// opd-admin hospital --database URL [--name ... --address ... ...]: writes and shows the hospital
// information. Returns the exit code (0 done, 1 refused or failed, 2 usage).
int runHospitalCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

// opd-admin import KIND FILE.csv --database URL: one code table or the patients, all or nothing.
int runImportCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

// The import kinds and their columns, as --help and the README list them.
QString importHelp();

} // namespace opd::cli
