#pragma once

namespace opd::components {
class CurrentUser;
}

namespace opd::app {

// Before a sensitive save, the person at the desk confirms being the logged-in employee when the
// user's rights ask for it. The save goes on only when the same employee confirmed; the identity of
// the session never changes here.
bool RevalidateUser(bool revalidationFlag, components::CurrentUser& user);

} // namespace opd::app
