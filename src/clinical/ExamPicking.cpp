/*
 * Turns clicks on pick-window items into order lines on the desk's picking. pick and pickOther
 * fill a Tick from a department window's kind or from an other-department service, and hand it to
 * tick. On an un-tick, tick removes the line. On a tick, it runs the pending, already-ordered,
 * pricing and remarks steps before adding the line. The returned PickMark tells the window what
 * mark the item should show.
 */
#include "ExamPicking.h"

#include "ExamLists.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/PatientData.h"

namespace opd::clinical {

namespace {

const QString caption = QStringLiteral("Message");

} // namespace

ExamPicking::ExamPicking(db::Connection& connection, const app::SiteSettings& settings,
                         app::Messages& messages, OrderDesk& desk)
    : connection_(connection), settings_(settings), messages_(messages), desk_(desk) {}

// Matches the exact item text stored in the line's string column, so only a line picked from the
// same list text counts.
bool ExamPicking::isOrdered(const QString& item) const {
    for (const OrderLine& line : desk_.picking().orders().lines())
        if (line[StringColumn] == item)
            return true;
    return false;
}

PickMark ExamPicking::pick(const PickWindowKind& kind, const QString& item, int index, bool checked) {
    Tick t;
    t.dept = kind.dept;
    t.code = ExamLists::codeOf(item);
    t.description = ExamLists::descriptionOf(item);
    t.item = item;
    t.list = kind.list;
    t.index = index;
    // The pending test is skipped only when both the window kind and the site allow multiple
    // requests.
    t.skipPending = kind.multipleRequestSkipsPending && settings_.isAllowMultipleRequest;
    t.pendingAnyDepartment = kind.pendingAnyDepartment;
    t.remarksDept = kind.remarksByDepartment ? kind.dept : QString();
    t.stat = kind.stat;
    t.procedureReason = kind.procedureReason;
    return tick(t, checked);
}

PickMark ExamPicking::pickOther(const QString& dept, const OtherDeptItem& item, int index, bool checked) {
    Tick t;
    t.dept = dept.trimmed();
    t.code = item.code;
    t.description = item.description;
    t.item = item.text();
    t.list = PickWindows::otherList;
    t.index = index;
    // Other-department services skip the pending test whenever the site allows multiple requests,
    // ask remarks by department, and keep Tick's default stat and procedure-reason flags.
    t.skipPending = settings_.isAllowMultipleRequest;
    t.remarksDept = t.dept;
    return tick(t, checked);
}

PickMark ExamPicking::tick(const Tick& t, bool checked) {
    OrderPicking& picking = desk_.picking();
    PickMark mark;
    if (!checked) {
        mark.removed = picking.removeLineOfItem(t.item);
        return mark;
    }
    // A pending examination returns a mark with checked false, so the window drops the tick.
    if (!t.skipPending && picking.isExamPending(t.code, t.dept, t.pendingAnyDepartment))
        return mark;
    // Re-ticking an item that already has its line keeps the mark without adding a second line.
    if (isOrdered(t.item)) {
        mark.checked = true;
        return mark;
    }
    // Ordered already from another list or by code: one line per examination.
    if (picking.orders().contains(t.dept, t.code)) {
        messages_.exclamation(OrderPicking::alreadyOrdered, caption);
        return mark;
    }
    // An unpriced visit gets no lines; this test comes after the duplicate tests and before
    // askRemarks, so no remarks are asked for it.
    if (!picking.visit().priced) {
        messages_.exclamation(OrderPicking::unpriced, caption);
        return mark;
    }
    const OrderRemarks r = desk_.askRemarks(t.code, t.remarksDept);
    OrderLine line;
    line[DeptColumn] = t.dept;
    line[CodeColumn] = t.code;
    line[DescriptionColumn] = t.description;
    line[QtyColumn] = QStringLiteral("1");
    line[AmountColumn] = price(t.dept, t.code);
    // The stat answer is kept only for kinds that take one; otherwise the column stays empty.
    line[StatColumn] = t.stat ? r.stat : QString();
    line[RemarksColumn] = r.remarks;
    line[ListColumn] = t.list;
    line[StringColumn] = t.item;
    line[IndexColumn] = QString::number(t.index);
    line[ProcedureReasonColumn] = t.procedureReason ? r.procedureReason : QString();
    picking.addLine(line);
    mark.checked = true;
    mark.added = true;
    return mark;
}

QString ExamPicking::price(const QString& dept, const QString& code) const {
    // Every department's examination is priced as the ordering lists and the charge window price it.
    return desk_.picking().GetExamAmount(dept, code);
}

} // namespace opd::clinical
