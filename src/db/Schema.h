#pragma once

#include "Connection.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace opd::db {

// One numbered step of the schema, the same for both backends; DDL uses the dialect's placeholders.
struct Migration {
    int version;
    QString title;
    std::function<void(Connection&)> apply;
};

// Runs a list of DDL statements through the dialect.
void applyDdl(Connection& connection, const QStringList& statements);

class Schema {
  public:
    static const std::vector<Migration>& migrations();
    static int latestVersion();
    // 0 when the database holds no schema of this program yet.
    static int currentVersion(Connection& connection);
    // Applies the missing steps in one transaction: a failing step leaves the database as it was.
    // Refuses a database whose schema is newer than this program.
    static void upgrade(Connection& connection);
    // The same with another list of steps (tests).
    static void upgrade(Connection& connection, const std::vector<Migration>& steps);
    // Opens a database and brings its schema up to date. Without createIfMissing, a database that
    // holds no schema of this program is refused.
    static std::unique_ptr<Connection> open(const DatabaseUrl& url, bool createIfMissing);
};

} // namespace opd::db
