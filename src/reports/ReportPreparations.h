#pragma once

#include <QDate>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::reports {

// The server procedures that fill what a report reads, run before its template is opened: each takes
// the report's period.
class ReportPreparations {
  public:
    static bool has(const QString& procedure);
    // Throws ReportError for a procedure this installation does not have, DbError when it fails.
    static void run(const QString& procedure, db::Connection& connection, const QDate& start,
                    const QDate& end);
};

} // namespace opd::reports
