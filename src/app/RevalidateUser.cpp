/*
 * Asks the person at the desk to confirm their identity through CurrentUser::ValidateUserID. Only
 * an answer that matches the session's employee code is accepted.
 */
#include "RevalidateUser.h"

#include "components/CurrentUser.h"

namespace opd::app {

bool RevalidateUser(bool revalidationFlag, components::CurrentUser& user) {
    // Without the flag no prompt is shown and the save goes on.
    return !revalidationFlag || !ConfirmedEmployee(user).isEmpty();
}

QString ConfirmedEmployee(components::CurrentUser& user) {
    const QString current = user.EmployeeCode.trimmed();
    try {
        const QString confirmed = user.ValidateUserID(user.EmployeeCode, false).trimmed();
        return !confirmed.isEmpty() && confirmed.compare(current, Qt::CaseInsensitive) == 0 ? confirmed
                                                                                            : QString();
    } catch (...) {
        return {};
    }
}

} // namespace opd::app
