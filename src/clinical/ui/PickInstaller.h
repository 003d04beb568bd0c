#pragma once

#include "clinical/RequestEntry.h"

namespace opd::app {
struct AppContext;
}

namespace opd::clinical {

struct OrderSectionServices;

// Gives the order section its request entry by code and its pick windows (the departments' examination
// windows and the other-department window), on the section's connection, settings and messages, which
// must be set already. `search` looks a typed code or name up in a department's listing.
void installPickWindows(OrderSectionServices& services, RequestEntry::Search search);

// The code search of the desktop, with its pick list.
RequestEntry::Search desktopCodeSearch(app::AppContext& context);

} // namespace opd::clinical
