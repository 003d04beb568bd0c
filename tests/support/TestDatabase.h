#pragma once

#include "db/Connection.h"

#include <QTemporaryDir>
#include <memory>

namespace opd::test {

// A fresh database at the latest schema for one test, on the backend the test run was started for
// (OPD_TEST_BACKEND=sqlite|postgresql; PostgreSQL at OPD_TEST_PG_URL). Removed again when it goes.
class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static db::Backend backend();
    static QString backendName();

    const db::DatabaseUrl& url() const { return url_; }
    // The test's main connection.
    db::Connection& connection() { return *connection_; }
    // A second workstation on the same database.
    std::unique_ptr<db::Connection> openAnother() const;

  private:
    db::DatabaseUrl url_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<db::Connection> connection_;
};

// The PostgreSQL server of the test run, for tests that make databases of their own.
db::DatabaseUrl testServerUrl(const QString& databaseName);

} // namespace opd::test
