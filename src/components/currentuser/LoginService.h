#pragma once

#include "db/Connection.h"

#include <QString>
#include <memory>
#include <optional>

namespace opd::components {

// The login without its dialog: open the chosen database, check the employee, read who it is.
class LoginService {
  public:
    struct Identity {
        QString employeeCode;
        QString employeeName;
    };

    // Opens and upgrades the database; the embedded default is created on first use. Throws DbError
    // with a message for the login dialog.
    static std::unique_ptr<db::Connection> connect(const db::DatabaseUrl& url, bool isEmbeddedDefault);

    // nullopt for a wrong ID or password (the caller never says which).
    static std::optional<Identity> authenticate(db::Connection& connection, const QString& employeeId,
                                                const QString& password);
    static bool hasAnyUser(db::Connection& connection);
    static QString employeeName(db::Connection& connection, const QString& employeeId);
    // The right to open the settings screens: the per-user setting of the module-settings menu.
    static bool mayOpenSettings(db::Connection& connection, const QString& employeeId);
    static constexpr int settingsMenuId = 61;
};

} // namespace opd::components
