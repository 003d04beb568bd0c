#pragma once

#include <QString>

namespace opd::components {
class CurrentUser;
}

namespace opd::app {

// Before a sensitive save, the person at the desk confirms being the logged-in employee when the
// user's rights ask for it. The save goes on only when the same employee confirmed; the identity of
// the session never changes here.
bool RevalidateUser(bool revalidationFlag, components::CurrentUser& user);

// The person at the desk confirms being the logged-in employee, whatever the rights say: the employee
// code confirmed, or "" when he gave up, another employee answered or the check failed. Blanks around a
// code and its case do not make another employee.
QString ConfirmedEmployee(components::CurrentUser& user);

} // namespace opd::app
