#pragma once

#include "components/CurrentUser.h"

#include <memory>

namespace opd::components {

// The current-user module of the desktop: its login dialog opens the one connection.
class clsCurrentUser : public CurrentUser {
    Q_OBJECT
  public:
    clsCurrentUser();
    ~clsCurrentUser() override;

    void showmain() override;
    bool connected() const override { return connection_ != nullptr; }
    db::Connection* sqlconnection() const override { return connection_.get(); }
    QString ValidateUserID(const QString& employeeCode, bool showOnly) override;
    bool CheckUserSettings() override;

    // For a start with --database: the login offers this database first.
    void setPreferredDatabase(const QString& url) { preferredDatabase_ = url; }

  private:
    std::unique_ptr<db::Connection> connection_;
    QString preferredDatabase_;
};

} // namespace opd::components
