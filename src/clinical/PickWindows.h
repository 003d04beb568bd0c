#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace opd::db {
class Connection;
}

// The departments whose examinations are ticked in a window of their own when they are picked from the
// other-departments list of the nurse's window, and the other departments' services. One description
// per department drives one window class; nothing is copied per department.
namespace opd::clinical {

struct PickWindowKind {
    QString window;                           // "frmCTfile"
    QString caption;                          // "CT Scan Examinations"
    QString list;                             // "lstListCT": the LIST of the order lines it adds
    QString deptBox;                          // "txtCtdept": holds the other-departments item that opened it
    QString dept;                             // "CT"
    bool pendingAnyDepartment = false;        // a pending request of the same code counts in any department
    bool multipleRequestSkipsPending = false; // isAllowMultipleRequest lets a pending examination through
    bool remarksByDepartment = false;         // the remarks dialog asks the department's procedure reason
    bool stat = true;                         // false: the line's STAT stays empty
    bool procedureReason = true;              // false: the line keeps no procedure reason
    bool closeBox = false;                    // closed by its close box too (and then forgets its ticks)
};

// A service of another department, as its window lists it: "CODE - DESCRIPTION".
struct OtherDeptItem {
    QString code;
    QString description;
    QString text() const { return code + QStringLiteral(" - ") + description; }
};

struct PickWindows {
    static const QList<PickWindowKind>& kinds();
    // The window of a department code; nullptr for a department without one.
    static const PickWindowKind* ofDepartment(const QString& dept);

    // The department's active examinations as list items (ExamLists::departmentItem), sorted.
    static QStringList load(db::Connection& c, const PickWindowKind& kind);
    // The other department's active services, by code.
    static QList<OtherDeptItem> loadOther(db::Connection& c, const QString& dept);
    // The list name of the other-department window ("listOtherRev").
    static const QString otherList;
};

} // namespace opd::clinical
