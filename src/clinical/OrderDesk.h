#pragma once

#include "OrderPicking.h"

namespace opd::clinical {

// What the pick windows and the request entry work on: the nurse's orders of one visit (with their
// checks and the visit's pricing), the remarks dialog, and the lists of the nurse's window that show
// them. The order section of the nurse's window is one; tests stand in another.
class OrderDesk : public RemarksAsker {
  public:
    virtual OrderPicking& picking() = 0;
    // The orders changed: show them again; `removed` lines un-tick the items they were picked from.
    virtual void ordersChanged(const QList<OrderLine>& removed = {}) = 0;
    // Un-ticks the other-departments item that opened a pick window.
    virtual void uncheckOtherDepartment(const QString& item) = 0;
};

} // namespace opd::clinical
