#pragma once

#include <QStringList>

namespace opd::cli {

// Runs one opd-admin sub-command; returns the process exit code.
int runAdminCommand(const QStringList& arguments);

} // namespace opd::cli
