#pragma once

#include <QStringList>

namespace opd::db {
class Connection;
}

namespace opd::app {

// What the desks need that a new hospital may not have entered yet, each as one sentence that says
// what is missing and the command that adds it. Empty when nothing is missing.
QStringList missingSetup(db::Connection& connection);

// The notice start-up shows for missingSetup().
QString missingSetupNotice(const QStringList& missing);

} // namespace opd::app
