/*
 * The current-user module. showmain runs the login dialog, takes over its connection and fills the
 * employee and server fields. ValidateUserID and CheckUserSettings do their work only once that
 * connection exists.
 */
#include "clsCurrentUser.h"

#include "LoginService.h"
#include "frmLogin.h"
#include "frmValidateUser.h"

#include <QComboBox>

namespace opd::components {

clsCurrentUser::clsCurrentUser() : CurrentUser(QStringLiteral("Orvale_User.clsCurrentUser")) {}

clsCurrentUser::~clsCurrentUser() = default;

void clsCurrentUser::showmain() {
    frmLogin login;
    if (!preferredDatabase_.isEmpty()) {
        // This relies on frmLogin naming its database combo box "cboDatabase". The preferred URL
        // replaces the preselected text.
        auto* box = login.findChild<QComboBox*>(QStringLiteral("cboDatabase"));
        box->setEditText(preferredDatabase_);
    }
    // On a cancel, the earlier connection and fields stay as they were.
    if (login.exec() != QDialog::Accepted)
        return;
    connection_ = login.takeConnection();
    const auto identity = login.identity();
    EmployeeCode = identity.employeeCode;
    EmployeeName = identity.employeeName;
    const db::DatabaseUrl& url = connection_->url();
    // On PostgreSQL, UserId is the server login and ServerName is the host. On the embedded
    // database, they are the employee code and the database folder.
    UserId = url.backend == db::Backend::Postgres ? url.user : EmployeeCode;
    ServerName = url.backend == db::Backend::Postgres ? url.host : url.folder;
}

// Without a connection this returns empty, the same as a cancel. The showOnly flag is not used.
QString clsCurrentUser::ValidateUserID(const QString& employeeCode, bool) {
    if (!connection_)
        return {};
    frmValidateUser dialog(*connection_, employeeCode);
    dialog.exec();
    return dialog.confirmedCode();
}

bool clsCurrentUser::CheckUserSettings() {
    return connection_ && LoginService::mayOpenSettings(*connection_, EmployeeCode);
}

} // namespace opd::components
