/*
 * Describes the departments that get a tick window of their own and fills those windows' lists.
 * kinds() holds one fixed description per department, and ofDepartment() finds one by code. load()
 * reads the department's active examinations, from its own examination table when the catalogue
 * has one and otherwise from the other revenues through loadOther(). It then turns each into a
 * list item.
 */
#include "PickWindows.h"

#include "ExamLists.h"
#include "db/Connection.h"
#include "db/procs/Catalogue.h"

#include <algorithm>

namespace opd::clinical {

const QString PickWindows::otherList = QStringLiteral("listOtherRev");

// Built once on the first call. The returned reference, and the pointers ofDepartment() hands out
// into it, stay valid for the rest of the program.
const QList<PickWindowKind>& PickWindows::kinds() {
    // window, caption, list, department box, department, pending in any department, skipped when several
    // requests are allowed, remarks by department, STAT, procedure reason, close box
    static const QList<PickWindowKind> all = {
        {"frmPTFile", "PTExaminations", "lstListPT", "txtPtDept", "PT", true, true, false, true, true, false},
        {"frmCTfile", "CT Scan Examinations", "lstListCT", "txtCtdept", "CT", false, true, true, true, true, false},
        {"frmRTfile", "Pulmonary Examinations", "lstListRTS", "txtRTdept", "PA", false, false, false, true, true, false},
        {"frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "txtNUDept", "NU", false, false, false, true, true, false},
        {"frmHeart", "Heart Station Examinations", "lstListHS", "txtHSDept", "HS", false, false, false, true, true, false},
        {"frmAudio", "Audiometry Examinations", "lstListAudio", "txtAUDept", "AU", false, false, false, false, true, false},
        {"frmWCFile", "Womens Center Examinations", "lstListWC", "txtWCDept", "WC", false, true, true, true, true, false},
        {"frmLRFile", "EYE CARE CENTER EXAMINATION", "lstListLR", "txtLRDept", "LR", false, false, false, true, false, true},
    };
    return all;
}

const PickWindowKind* PickWindows::ofDepartment(const QString& dept) {
    // Only the argument is trimmed, so " CT " finds the entry whose dept is "CT"; the table's own
    // codes carry no blanks.
    for (const PickWindowKind& k : kinds())
        if (k.dept == dept.trimmed())
            return &k;
    return nullptr;
}

QStringList PickWindows::load(db::Connection& c, const PickWindowKind& kind) {
    QStringList items;
    // A department with its own examination table reads that table; any other department falls
    // back to its services among the other revenues, under its own code.
    if (const db::catalogue::ExamTable* t = db::catalogue::examTableOfDepartment(kind.dept)) {
        // The table and column names come from the catalogue entry and are pasted into the text.
        // Only rows with Status 'A' are listed.
        const db::ResultSet rows = c.query(
            QStringLiteral("SELECT %1 AS Code, %2 AS Description FROM build_file.%3 WHERE Status = 'A'")
                .arg(QLatin1String(t->idColumn), QLatin1String(t->nameColumn), QLatin1String(t->table)));
        for (const auto& row : rows)
            items << ExamLists::departmentItem(kind.dept, row.text(QStringLiteral("Description")),
                                               row.text(QStringLiteral("Code")));
    } else {
        for (const OtherDeptItem& item : loadOther(c, kind.dept))
            items << ExamLists::departmentItem(kind.dept, item.description, item.code);
    }
    // The list is sorted on the finished item text, not by code, so its order follows whatever
    // ExamLists::departmentItem puts first.
    std::sort(items.begin(), items.end());
    return items;
}

QList<OtherDeptItem> PickWindows::loadOther(db::Connection& c, const QString& dept) {
    QList<OtherDeptItem> items;
    // The query is bound by the trimmed department code. Code and description are trimmed so that
    // OtherDeptItem::text() gives "CODE - DESCRIPTION" without stray blanks.
    const db::ResultSet rows = c.query(
        QStringLiteral("SELECT OtherRevenueID AS Code, OtherRevenue AS Description FROM "
                       "build_file.tbCoOtherRevenue WHERE OtherSectionID = ? AND Status = 'A' ORDER BY "
                       "OtherRevenueID"),
        {dept.trimmed()});
    for (const auto& row : rows)
        items << OtherDeptItem{row.text(QStringLiteral("Code")).trimmed(),
                               row.text(QStringLiteral("Description")).trimmed()};
    return items;
}

} // namespace opd::clinical
