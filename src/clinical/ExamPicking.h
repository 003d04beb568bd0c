#pragma once

#include "OrderDesk.h"
#include "PickWindows.h"

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app
namespace opd::db {
class Connection;
}

namespace opd::clinical {

// What became of a tick or un-tick in a pick window.
struct PickMark {
    bool checked = false; // the item's mark afterwards
    bool added = false;   // an order line was added
    bool removed = false; // an order line was removed
};

// The checks and pricing of the pick windows, without their widgets. A tick passes the pending test
// (as the department's description says), the already-ordered test, the remarks dialog and the price,
// and adds an order line to the desk; an un-tick removes the line picked from the same item. The
// department's clearance, closed account and cash basis were checked when the window was opened.
class ExamPicking {
  public:
    ExamPicking(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                OrderDesk& desk);

    // A click on item `item` (at `index` of its list) of a department's window; `checked` is its mark
    // after the click.
    PickMark pick(const PickWindowKind& kind, const QString& item, int index, bool checked);
    // A click on a service of the other-department window of department `dept`.
    PickMark pickOther(const QString& dept, const OtherDeptItem& item, int index, bool checked);

    // Whether an order line was picked as this item.
    bool isOrdered(const QString& item) const;
    // The price of an examination, as the pricing service gives it to the visit's order lines; "" when
    // the department does not list the code or it has no price for the visit.
    QString price(const QString& dept, const QString& code) const;

  private:
    struct Tick {
        QString dept;
        QString code;
        QString description;
        QString item;
        QString list;
        int index = 0;
        bool skipPending = false;
        bool pendingAnyDepartment = false;
        QString remarksDept;
        bool stat = true;
        bool procedureReason = true;
    };
    PickMark tick(const Tick& t, bool checked);

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
    OrderDesk& desk_;
};

} // namespace opd::clinical
