/*
 * A fake current user for tests. showmain opens a connection to the given URL and sets the
 * employee code and name. If willLogIn is false, nothing is opened, so connected() stays false and
 * sqlconnection() returns null. Tests steer re-identification through validate and settingsRight,
 * and read back validateCalls.
 */
#pragma once

#include "components/CurrentUser.h"
#include "db/Connection.h"

#include <QStringList>
#include <functional>

namespace opd::test {

// A current user for tests: "logs in" by opening the given database, and answers re-identification
// from a script.
class FakeCurrentUser : public components::CurrentUser {
    Q_OBJECT
  public:
    explicit FakeCurrentUser(db::DatabaseUrl url, QString employee = QStringLiteral("ADMIN"))
        : CurrentUser(QStringLiteral("Orvale_User.clsCurrentUser")), url_(std::move(url)), employee_(std::move(employee)) {}

    bool willLogIn = true;
    std::function<QString(const QString&)> validate; // what ValidateUserID returns
    int validateCalls = 0;
    bool settingsRight = true;

    void showmain() override {
        if (!willLogIn)
            return;
        connection_ = db::Connection::open(url_);
        EmployeeCode = employee_;
        EmployeeName = QStringLiteral("Test ") + employee_;
    }
    bool connected() const override { return connection_ != nullptr; }
    db::Connection* sqlconnection() const override { return connection_.get(); }
    // Counts every call. With no validate function set, the code passed in is returned unchanged.
    QString ValidateUserID(const QString& code, bool) override {
        ++validateCalls;
        return validate ? validate(code) : code;
    }
    bool CheckUserSettings() override { return settingsRight; }

  private:
    db::DatabaseUrl url_;
    QString employee_;
    std::unique_ptr<db::Connection> connection_;
};

} // namespace opd::test
