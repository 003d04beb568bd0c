#include "RevalidateUser.h"

#include "components/CurrentUser.h"

namespace opd::app {

bool RevalidateUser(bool revalidationFlag, components::CurrentUser& user) {
    if (!revalidationFlag)
        return true;
    try {
        const QString confirmed = user.ValidateUserID(user.EmployeeCode, false);
        return !confirmed.isEmpty() && confirmed.compare(user.EmployeeCode, Qt::CaseInsensitive) == 0;
    } catch (...) {
        return false;
    }
}

} // namespace opd::app
