#pragma once

#include "Component.h"

#include <QImage>

namespace opd::components {

// The current-user module: the login, the one connection and the user's identity.
class CurrentUser : public Component {
    Q_OBJECT
  public:
    using Component::Component;

    QString PasswordDeptCode;

    // The module's site-classes member.
    struct OrvaleClasses {
        bool useclasses = false;
        bool initialised = false;
        void initwithdb() { initialised = true; }
    } orvaleclasses;

    // Shows the login and connects; connected() tells the outcome.
    virtual void showmain() = 0;
    virtual bool connected() const = 0;
    virtual db::Connection* sqlconnection() const = 0;

    QString EmployeeCode;
    QString EmployeeName;
    QString UserId;
    QString ServerName;
    QImage logo;

    // Asks the user to identify again; returns the employee code that was confirmed, or an empty
    // text when the user gave up.
    virtual QString ValidateUserID(const QString& employeeCode, bool showOnly) = 0;
    // Whether the user may open the settings screens.
    virtual bool CheckUserSettings() = 0;
};

} // namespace opd::components
