/*
 * Gives each test its own database at the latest schema. On SQLite, the files of one template
 * folder are copied into a temporary folder. On PostgreSQL, a new database is created from a
 * template database. Each template is built once per process, on first use. Server URLs come from
 * OPD_TEST_PG_URL with only the database name replaced.
 */
#include "TestDatabase.h"

#include "db/DbError.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <stdexcept>

namespace opd::test {

namespace {

// Numbers the PostgreSQL databases of one process so that no two get the same name.
int counter = 0;

db::DatabaseUrl baseServerUrl() {
    const QString text = qEnvironmentVariable("OPD_TEST_PG_URL");
    if (text.isEmpty())
        throw std::runtime_error("OPD_TEST_PG_URL is not set: run the tests through ctest (scripts/test.sh), "
                                 "which starts the PostgreSQL test cluster");
    QString error;
    auto url = db::DatabaseUrl::parse(text, &error);
    if (!url)
        throw std::runtime_error(error.toStdString());
    return *url;
}

// The process id keeps names apart between test processes that use one server at the same time.
QString processTag() {
    return QString::number(QCoreApplication::applicationPid());
}

// One migrated template per test process; each test copies it, which is much faster than migrating.
const QString& sqliteTemplate() {
    // Static, so the template folder lives until the process ends and the schema is opened only on
    // the first call.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString folder = dir.filePath(QStringLiteral("template"));
        db::Schema::open(db::DatabaseUrl::sqlite(folder), true);
        return folder;
    }();
    return path;
}

const QString& postgresTemplate() {
    static const QString name = [] {
        const QString templateName = QStringLiteral("opd_template_") + processTag();
        {
            auto admin = db::Connection::open(testServerUrl(QStringLiteral("postgres")));
            // Drops any database left under the same name by an earlier process that had the same
            // pid, so CREATE DATABASE does not fail.
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(templateName));
            admin->execute(QStringLiteral("CREATE DATABASE %1").arg(templateName));
        }
        db::Schema::open(testServerUrl(templateName), true);
        return templateName;
    }();
    return name;
}

} // namespace

db::DatabaseUrl testServerUrl(const QString& databaseName) {
    db::DatabaseUrl url = baseServerUrl();
    url.databaseName = databaseName;
    return url;
}

db::Backend TestDatabase::backend() {
    return qEnvironmentVariable("OPD_TEST_BACKEND") == QLatin1String("postgresql") ? db::Backend::Postgres
                                                                                 : db::Backend::Sqlite;
}

QString TestDatabase::backendName() {
    return backend() == db::Backend::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

TestDatabase::TestDatabase() {
    if (backend() == db::Backend::Sqlite) {
        const QString source = sqliteTemplate();
        folder_ = std::make_unique<QTemporaryDir>();
        const QString target = folder_->filePath(QStringLiteral("db"));
        QDir().mkpath(target);
        // Only plain files are copied; subfolders of the template are not.
        for (const QString& file : QDir(source).entryList(QDir::Files))
            QFile::copy(QDir(source).filePath(file), QDir(target).filePath(file));
        url_ = db::DatabaseUrl::sqlite(target);
    } else {
        // For example, the third database of process 4711 is named opd_t4711_3.
        const QString name = QStringLiteral("opd_t%1_%2").arg(processTag()).arg(++counter);
        {
            auto admin = db::Connection::open(testServerUrl(QStringLiteral("postgres")));
            admin->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, postgresTemplate()));
        }
        url_ = testServerUrl(name);
    }
    connection_ = db::Connection::open(url_);
}

TestDatabase::~TestDatabase() {
    // The main connection is closed before the drop. WITH (FORCE) ends any sessions still open,
    // such as ones from openAnother. A DbError is swallowed so the destructor never throws. SQLite
    // files are removed along with folder_.
    connection_.reset();
    if (backend() == db::Backend::Postgres) {
        try {
            auto admin = db::Connection::open(testServerUrl(QStringLiteral("postgres")));
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(url_.databaseName));
        } catch (const db::DbError&) {
        }
    }
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const {
    return db::Connection::open(url_);
}

} // namespace opd::test
