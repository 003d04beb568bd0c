#pragma once

#include "DatabaseUrl.h"
#include "Dialect.h"
#include "ResultSet.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace opd::db {

struct OpenOptions {
    // Create the database (an empty SQLite folder, or the PostgreSQL schemas) when it holds none yet.
    bool createIfMissing = false;
    // SQLite: how long a statement waits for another connection's lock before it fails as busy.
    int busyTimeoutMs = 30000;
};

// The one database connection of a workstation: statements with bound values, result sets read
// completely, rows updated in place, and transactions. Every failure throws DbError.
class Connection {
  public:
    static constexpr int defaultCommandTimeoutSeconds = 120;
    static constexpr int maxCachedStatements = 256;

    static std::unique_ptr<Connection> open(const DatabaseUrl& url, const OpenOptions& options = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const DatabaseUrl& url() const { return url_; }
    const Dialect& dialect() const { return dialect_; }
    Backend backend() const { return url_.backend; }

    // Runs a statement; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    ResultSet query(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The database server's clock (every workstation agrees on it); throws DbError when it gives none.
    QDateTime serverNow();

    // UPDATE table SET values WHERE key; names are fixed identifiers chosen by the caller's code.
    int updateRow(const QString& table, const QVariantMap& key, const QVariantMap& values);
    // INSERT one row; with returning set, the value of that column of the new row.
    QVariant insertRow(const QString& table, const QVariantMap& values, const QString& returning = {});

    // Nested calls use savepoints, so a helper may begin its own unit inside a caller's.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // True when the statement text is prepared and kept for the next call.
    bool isStatementCached(const QString& sql) const { return statements_.value(sql) != nullptr; }

    // What a user is told when a lock kept the database from doing what was asked.
    static QString busyMessage();

    void setCommandTimeout(int seconds);
    int commandTimeout() const { return timeoutSeconds_; }
    // How long SQLite waits for another connection's lock before a statement fails as busy.
    void setBusyTimeout(int milliseconds);

  private:
    Connection(const DatabaseUrl& url, const QString& name);
    void openSqlite(const OpenOptions& options);
    void openPostgres(const OpenOptions& options);
    QSqlQuery& run(const QString& sql, const QVariantList& params);
    void rawExec(const QString& sql);
    bool isBusyError(const QSqlError& error) const;
    [[noreturn]] void fail(const QString& what, const QSqlError& error, const QString& sql) const;
    static QVariant bindable(const QVariant& value);

    DatabaseUrl url_;
    Dialect dialect_;
    QString name_;
    QSqlDatabase db_;
    QHash<QString, QSqlQuery*> statements_;
    std::unique_ptr<QSqlQuery> unprepared_;
    int depth_ = 0;
    int timeoutSeconds_ = defaultCommandTimeoutSeconds;
    struct SqliteGuard;
    std::unique_ptr<SqliteGuard> sqlite_;
};

// Rolls back unless commit() was called: a save that throws half-way leaves nothing behind.
class TransactionGuard {
  public:
    explicit TransactionGuard(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~TransactionGuard() {
        if (!done_) {
            try {
                connection_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        connection_.commit();
        done_ = true;
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

  private:
    Connection& connection_;
    bool done_ = false;
};

} // namespace opd::db
