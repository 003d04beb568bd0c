/*
 * Wraps one Qt SQL connection to either SQLite or PostgreSQL, behind the same run, query and
 * execute calls. open gives each connection a unique Qt name, then opens the SQLite folder or
 * connects to the PostgreSQL server, creating the database when allowed. run keeps prepared
 * statements in a bounded cache keyed by the SQL text and enforces the command time-out, on SQLite
 * through SqliteGuard. Every failure goes through fail, which throws DbError and marks lock
 * conflicts as Busy. begin, commit and rollback nest through numbered savepoints, counted in
 * depth_.
 */
#include "Connection.h"

#include "DbError.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace opd::db {

namespace {

// Qt keeps connections in a registry by name; the atomic counter gives every Connection its own
// name, even when opened from several threads.
QAtomicInt connectionCounter;

const QString mainFileName = QStringLiteral("opd.sqlite");

// Accepts a plain name or one qualified by a database, e.g. "visits.patients"; anything else, such
// as a space or a quote, is refused, because these names are pasted into SQL text.
bool isIdentifier(const QString& name) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

void requireIdentifier(const QString& name) {
    if (!isIdentifier(name))
        throw DbError(QStringLiteral("\"%1\" is not a valid table or column name.").arg(name));
}

} // namespace

// SQLite has no statement time-out of its own: a progress handler interrupts a statement that runs
// past its deadline.
struct Connection::SqliteGuard {
    sqlite3* handle = nullptr;
    QElapsedTimer clock;
    qint64 deadlineMs = 0;

    // SQLite calls this while a statement runs; returning 1 interrupts it, and a zero deadline
    // never does.
    static int onProgress(void* self) {
        auto* guard = static_cast<SqliteGuard*>(self);
        return guard->deadlineMs > 0 && guard->clock.elapsed() > guard->deadlineMs ? 1 : 0;
    }
    // The deadline is counted on the guard's own clock: armed with 30 s at an elapsed time of 5000
    // ms it becomes 35000 ms; 0 or less disarms it.
    void arm(int seconds) { deadlineMs = seconds > 0 ? clock.elapsed() + qint64(seconds) * 1000 : 0; }
};

Connection::Connection(const DatabaseUrl& url, const QString& name)
    : url_(url), dialect_(url.backend), name_(name) {}

Connection::~Connection() {
    // Statements are released before the database is closed, and an open transaction is rolled
    // back; errors are swallowed because a destructor must not throw.
    unprepared_.reset();
    qDeleteAll(statements_);
    statements_.clear();
    if (db_.isOpen()) {
        if (depth_ > 0) {
            try {
                rawExec(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
        db_.close();
    }
    // The handle is dropped before removeDatabase, which Qt expects to be called once no
    // QSqlDatabase still refers to the connection.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::unique_ptr<Connection> Connection::open(const DatabaseUrl& url, const OpenOptions& options) {
    const QString name = QStringLiteral("opd-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    std::unique_ptr<Connection> c(new Connection(url, name));
    if (url.backend == Backend::Sqlite)
        c->openSqlite(options);
    else
        c->openPostgres(options);
    return c;
}

void Connection::openSqlite(const OpenOptions& options) {
    const QDir folder(url_.folder);
    const QFileInfo info(url_.folder);
    // A plain file at the folder's path is refused before anything is created.
    if (info.exists() && !info.isDir())
        throw DbError(QStringLiteral("%1 is a file, not a database folder.").arg(url_.folder));
    const QString mainFile = folder.filePath(mainFileName);
    if (!QFileInfo::exists(mainFile)) {
        if (!options.createIfMissing)
            throw DbError(QStringLiteral("There is no OPD database in the folder %1. Create one with "
                                         "\"opd-admin init --database %2\".")
                              .arg(url_.folder, url_.toString()));
        // A missing database is created only in a new or empty folder, so an existing folder of
        // other files is never filled with database files.
        if (info.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            throw DbError(QStringLiteral("The folder %1 holds other files and no OPD database; choose an "
                                         "empty or new folder.")
                              .arg(url_.folder));
        if (!QDir().mkpath(url_.folder))
            throw DbError(QStringLiteral("The folder %1 cannot be created.").arg(url_.folder));
    }

    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(mainFile);
    // SQLite waits this long on a locked file before reporting busy; a negative value is taken as
    // 0.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, options.busyTimeoutMs)));
    if (!db_.open())
        fail(QStringLiteral("The database %1 cannot be opened").arg(mainFile), db_.lastError(), {});

    const QVariant handle = db_.driver()->handle();
    sqlite_ = std::make_unique<SqliteGuard>();
    // The progress handler is installed only when the driver exposes a raw sqlite3 handle; without
    // it SQLite statements have no time-out.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite_->handle = *static_cast<sqlite3* const*>(handle.data());
        sqlite_->clock.start();
        // Called every 10000 virtual machine steps, so the deadline is checked many times within a
        // long statement.
        sqlite3_progress_handler(sqlite_->handle, 10000, &SqliteGuard::onProgress, sqlite_.get());
    }

    try {
        rawExec(QStringLiteral("PRAGMA schema_version")); // fails at once on a file that is no database
    } catch (const DbError& e) {
        // A busy database is a real database, so the busy error is passed on as it is and not
        // renamed "not a database".
        if (e.isBusy())
            throw;
        throw DbError(
            QStringLiteral("The file %1 is not a database of this program (%2).").arg(mainFile, e.message()));
    }
    // Rollback journal, not WAL: only the rollback journal commits across attached files atomically.
    rawExec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    rawExec(QStringLiteral("PRAGMA synchronous = FULL"));
    rawExec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Each database not kept in the main file is a file of its own name with ".sqlite" in the same
    // folder, attached under that name so SQL can qualify tables with it.
    for (const QString& database : Dialect::databases()) {
        if (Dialect::databasesInMainFile().contains(database))
            continue;
        const QString file = folder.filePath(database + QStringLiteral(".sqlite"));
        QSqlQuery attach(db_);
        // The file name is bound; the schema name is pasted in and comes from
        // Dialect::databases().
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(database));
        attach.addBindValue(file);
        if (!attach.exec())
            fail(QStringLiteral("The database file %1 cannot be attached").arg(file), attach.lastError(), {});
        rawExec(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(database));
        rawExec(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(database));
        // 32 MB of pages per file at most (the default is 2 MB): lists and searches read big indexes.
        rawExec(QStringLiteral("PRAGMA %1.cache_size = -32768").arg(database));
        // Reads of the big files (the visits, the patients) map their pages instead of copying each one
        // through a system call into the page cache above; period reports read a quarter's visits.
        rawExec(QStringLiteral("PRAGMA %1.mmap_size = 1073741824").arg(database));
    }
}

void Connection::openPostgres(const OpenOptions& options) {
    // Only such a name may be used in CREATE DATABASE, because it is pasted into the statement
    // unquoted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Each call registers a Qt connection under the given name; the caller must check isOpen,
    // because open's result is not checked here.
    auto connectTo = [this](const QString& databaseName, const QString& connectionName) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setDatabaseName(databaseName);
        if (!url_.host.isEmpty())
            db.setHostName(url_.host);
        db.setPort(url_.port);
        if (!url_.user.isEmpty())
            db.setUserName(url_.user);
        if (!url_.password.isEmpty())
            db.setPassword(url_.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=opd"));
        db.open();
        return db;
    };

    db_ = connectTo(url_.databaseName, name_);
    if (!db_.isOpen()) {
        const QString text = db_.lastError().text();
        // A missing database is recognised only from the server's message text, which must name
        // the database.
        const bool missing =
            text.contains(QLatin1String("does not exist")) && text.contains(url_.databaseName);
        // Any other failure, or one where creating is not allowed, is reported with the server's
        // own text when it gave one.
        if (!(missing && options.createIfMissing && plainName.match(url_.databaseName).hasMatch()))
            throw DbError(QStringLiteral("Cannot connect to the database %1: %2")
                              .arg(url_.toString(), db_.lastError().databaseText().trimmed().isEmpty()
                                                        ? text.trimmed()
                                                        : db_.lastError().databaseText().trimmed()));
        {
            // The maintenance connection gets its own name and scope, so it is destroyed before
            // removeDatabase runs.
            const QString adminName = name_ + QStringLiteral("-create");
            {
                QSqlDatabase admin = connectTo(QStringLiteral("postgres"), adminName);
                if (!admin.isOpen())
                    throw DbError(QStringLiteral("The database %1 does not exist and cannot be created: %2")
                                      .arg(url_.toString(), admin.lastError().text().trimmed()));
                QSqlQuery create(admin);
                // Byte-order collation: name prefixes are index ranges, the same as on SQLite.
                if (!create.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                "LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                     .arg(url_.databaseName)))
                    throw DbError(QStringLiteral("The database %1 does not exist and cannot be created: %2")
                                      .arg(url_.toString(), create.lastError().text().trimmed()));
                admin.close();
            }
            QSqlDatabase::removeDatabase(adminName);
        }
        // The failed connection must be dropped and unregistered before the same name can be
        // registered again for the retry.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        db_ = connectTo(url_.databaseName, name_);
        if (!db_.isOpen())
            throw DbError(QStringLiteral("Cannot connect to the database %1: %2")
                              .arg(url_.toString(), db_.lastError().text().trimmed()));
    }
    rawExec(QStringLiteral("SET client_min_messages TO WARNING"));
    // PostgreSQL counts milliseconds: 30 s becomes 30000, and 0 turns the time-out off.
    rawExec(QStringLiteral("SET statement_timeout TO %1").arg(timeoutSeconds_ * 1000));
}

void Connection::setCommandTimeout(int seconds) {
    // Negative values become 0, which means no time-out; SQLite reads this value afresh in each
    // run and query.
    timeoutSeconds_ = qMax(0, seconds);
    if (backend() == Backend::Postgres)
        rawExec(QStringLiteral("SET statement_timeout TO %1").arg(timeoutSeconds_ * 1000));
}

bool Connection::isBusyError(const QSqlError& error) const {
    const QString code = error.nativeErrorCode();
    if (backend() == Backend::Sqlite) {
        // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes (the low byte names the class).
        bool ok = false;
        const int value = code.toInt(&ok);
        // Extended codes carry the primary code in the low byte, so 517 & 0xff is 5, SQLITE_BUSY.
        return ok && ((value & 0xff) == SQLITE_BUSY || (value & 0xff) == SQLITE_LOCKED);
    }
    // lock_not_available, serialization_failure, deadlock_detected
    return code == QLatin1String("55P03") || code == QLatin1String("40001") || code == QLatin1String("40P01");
}

void Connection::setBusyTimeout(int milliseconds) {
    if (backend() == Backend::Sqlite)
        rawExec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, milliseconds)));
}

void Connection::fail(const QString& what, const QSqlError& error, const QString& sql) const {
    if (isBusyError(error))
        throw DbError(busyMessage(), sql, DbError::Kind::Busy);
    QString detail = error.databaseText().trimmed();
    if (detail.isEmpty())
        detail = error.text().trimmed();
    // An interrupted SQLite statement here comes from the progress handler, so the message names
    // the time-out.
    if (detail.contains(QLatin1String("interrupted")) && backend() == Backend::Sqlite)
        detail = QStringLiteral("the statement ran longer than %1 s and was stopped").arg(timeoutSeconds_);
    // Always throws; callers rely on fail never returning.
    throw DbError(what + QStringLiteral(": ") + detail, sql);
}

QString Connection::busyMessage() {
    return QStringLiteral("The database is busy: another workstation or program is using it. Nothing was "
                          "saved; please try again in a moment.");
}

void Connection::rawExec(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql))
        fail(QStringLiteral("The database refused a statement"), q.lastError(), sql);
}

// Prepares a value for binding: times become fixed-format text on both backends, nulls stay null
// with a string type, and booleans become 1 or 0.
QVariant Connection::bindable(const QVariant& value) {
    // Timestamps travel as "yyyy-MM-dd hh:mm:ss" on both backends, so that stored text in SQLite
    // compares and sorts as time.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList& params) {
    // The query for a statement without values replaces the previous one, so its result stays
    // readable only until the next such call.
    if (params.isEmpty() && backend() == Backend::Postgres) {
        // PostgreSQL prepares only DML; statements without values go as they are.
        unprepared_ = std::make_unique<QSqlQuery>(db_);
        unprepared_->setForwardOnly(true);
        if (!unprepared_->exec(sql))
            fail(QStringLiteral("The database refused a statement"), unprepared_->lastError(), sql);
        return *unprepared_;
    }
    // The cache is keyed by the SQL as the caller wrote it, while the statement is prepared from
    // the dialect's adapted text.
    QSqlQuery* cached = statements_.value(sql);
    if (!cached) {
        // At the limit the whole cache is dropped at once and refilled as statements come again.
        if (statements_.size() >= maxCachedStatements) {
            // Rarely reached: a bounded cache is enough for the fixed statements of the program.
            qDeleteAll(statements_);
            statements_.clear();
        }
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(dialect_.adapt(sql)))
            fail(QStringLiteral("The database refused a statement"), q->lastError(), sql);
        cached = q.release();
        statements_.insert(sql, cached);
    }
    QSqlQuery& q = *cached;
    // Values bind by position, so the list must follow the order of the placeholders.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    // The deadline covers only this execution and is disarmed right after, so idle time and other
    // work never trip it.
    if (sqlite_)
        sqlite_->arm(timeoutSeconds_);
    const bool ok = q.exec();
    if (sqlite_)
        sqlite_->arm(0);
    if (!ok) {
        const QSqlError error = q.lastError();
        // The statement is finished before throwing, so it leaves no open cursor or lock.
        q.finish();
        fail(QStringLiteral("The database refused a statement"), error, sql);
    }
    return q;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    QSqlQuery& q = run(sql, params);
    // Read before finish, which ends the statement.
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

ResultSet Connection::query(const QString& sql, const QVariantList& params) {
    QSqlQuery& q = run(sql, params);
    const QSqlRecord record = q.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    std::vector<QVariantList> rows;
    // SQLite steps through rows inside next(), so the deadline is armed again for the read loop.
    if (sqlite_)
        sqlite_->arm(timeoutSeconds_);
    while (q.next()) {
        QVariantList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i);
        rows.push_back(std::move(values));
    }
    if (sqlite_)
        sqlite_->arm(0);
    const QSqlError error = q.lastError();
    q.finish();
    // An error found while reading rows is thrown only after the statement is finished.
    if (error.isValid())
        fail(QStringLiteral("Reading a result failed"), error, sql);
    return ResultSet(std::move(columns), std::move(rows));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    const ResultSet result = query(sql, params);
    // No row, or a result without columns, gives a null QVariant.
    if (result.isEmpty() || result.columns().isEmpty())
        return {};
    return result.values(0).at(0);
}

QDateTime Connection::serverNow() {
    // Reads the time from the database's clock through the dialect's expression, so every
    // workstation gets the same time.
    const QDateTime now = ResultSet::toDateTime(scalar(QStringLiteral("SELECT %1").arg(dialect_.now())));
    if (!now.isValid())
        throw DbError(QStringLiteral("The server returned no valid date and time."));
    return now;
}

int Connection::updateRow(const QString& table, const QVariantMap& key, const QVariantMap& values) {
    // Every name is checked because it is pasted into the SQL; the values are bound.
    requireIdentifier(table);
    // An empty key would update every row, and no values would be no statement; both are refused.
    if (key.isEmpty() || values.isEmpty())
        throw DbError(QStringLiteral("An update of %1 needs a key and values.").arg(table));
    QStringList sets, where;
    QVariantList params;
    // SET values are bound before WHERE values to match the placeholders: values {name: "A"} and
    // key {id: 5} give "UPDATE t SET name = ? WHERE id = ?" with "A", 5. Maps iterate by sorted
    // key, so the order is fixed.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        requireIdentifier(it.key());
        sets << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        requireIdentifier(it.key());
        where << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    return execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                   params);
}

QVariant Connection::insertRow(const QString& table, const QVariantMap& values, const QString& returning) {
    requireIdentifier(table);
    QStringList columns, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        requireIdentifier(it.key());
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Without a returning column the number of inserted rows is ignored and a null QVariant is
    // returned.
    if (returning.isEmpty()) {
        execute(sql, params);
        return {};
    }
    requireIdentifier(returning);
    // With a column name, the statement returns that column of the inserted row, e.g. a generated
    // number.
    return scalar(sql + QStringLiteral(" RETURNING ") + returning, params);
}

void Connection::begin() {
    if (depth_ == 0) {
        // IMMEDIATE takes SQLite's write lock at once: two writers queue on the busy time-out
        // instead of one failing when both try to upgrade a read lock.
        rawExec(backend() == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else {
        // A nested begin becomes a savepoint named by the depth before it: the second begin makes
        // opd_sp1, the third opd_sp2.
        rawExec(QStringLiteral("SAVEPOINT opd_sp%1").arg(depth_));
    }
    ++depth_;
}

void Connection::commit() {
    if (depth_ == 0)
        throw DbError(QStringLiteral("Commit without a transaction."));
    if (depth_ > 1) {
        // A failed release leaves the savepoint for the caller's rollback.
        rawExec(QStringLiteral("RELEASE SAVEPOINT opd_sp%1").arg(depth_ - 1));
        --depth_;
        return;
    }
    try {
        rawExec(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        // SQLite keeps the transaction (and its write lock) open after a COMMIT that could not get
        // its lock; end it here so the connection is usable and the other workstations get in.
        try {
            rawExec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        // depth_ is cleared before rethrowing, so the next begin starts a new transaction.
        depth_ = 0;
        throw;
    }
    depth_ = 0;
}

void Connection::rollback() {
    // A rollback without a transaction does nothing, so it can be called on any error path.
    if (depth_ == 0)
        return;
    --depth_;
    if (depth_ == 0) {
        rawExec(QStringLiteral("ROLLBACK"));
    } else {
        // Depth is lowered first, so this names the savepoint this level made; releasing it after
        // rolling back to it removes it from the stack.
        rawExec(QStringLiteral("ROLLBACK TO SAVEPOINT opd_sp%1").arg(depth_));
        rawExec(QStringLiteral("RELEASE SAVEPOINT opd_sp%1").arg(depth_));
    }
}

} // namespace opd::db
