#pragma once

#include "clinical/SupplyRequest.h"

class QWidget;

namespace opd::app {
struct AppContext;
}

namespace opd::clinical {

struct OrderVisit;

// Opens the pharmacy or central-supply request of a visit, modal over `parent`, with the program's item
// and dosage lists. Returns when the nurse saved or cancelled.
void openSupplyRequest(QWidget* parent, app::AppContext& context, const OrderVisit& visit, SupplyDesk desk);

} // namespace opd::clinical
