#pragma once

#include <QString>
#include <optional>

namespace opd::db {

enum class Backend { Sqlite, Postgres };

// sqlite:/path/to/folder  or  postgresql://user@host:port/dbname[?host=/socket/dir]
// A password may be given for the session (login dialog); it never appears in toString().
struct DatabaseUrl {
    Backend backend = Backend::Sqlite;
    QString folder; // SQLite: the folder that holds one file per database
    QString user;
    QString host;
    int port = 5432;
    QString databaseName;
    QString password;

    static std::optional<DatabaseUrl> parse(const QString& text, QString* error = nullptr);
    static DatabaseUrl sqlite(const QString& folder);
    QString toString() const;
};

} // namespace opd::db
