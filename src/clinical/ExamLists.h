#pragma once

#include <QString>
#include <QStringList>

namespace opd::db {
class Connection;
}

// The check lists of common examinations and the list of other departments, as fixed-column texts:
// the description fills columns 1-50, then the department, the laboratory section and the code, right
// aligned in the last four characters (a longer code takes what it needs). The lists are sorted by
// their texts.
namespace opd::clinical {

enum class ExamList { Laboratory, Xray, Ultrasound };

struct ExamLists {
    // The list's control name ("lstListLaboratory", "lstListXray", "lstListUltra").
    static QString listName(ExamList list);
    static QString department(ExamList list); // "LB", "XR", "US"
    // The list a control name names; false for other names.
    static bool fromName(const QString& name, ExamList* list);

    // Columns 1-50: the first letter in capitals, the next 44 in small letters, padded with blanks.
    static QString descriptionPart(const QString& description);
    static QString rightAlignedCode(const QString& code); // 4 characters
    static QString laboratoryItem(const QString& description, const QString& section, const QString& code);
    static QString departmentItem(const QString& dept, const QString& description, const QString& code);

    // What an item says: the code (after the department and section), department (51-52), description (1-45)
    // and laboratory section (53-55), trimmed.
    static QString codeOf(const QString& item);
    static QString deptOf(const QString& item);
    static QString descriptionOf(const QString& item);
    static QString sectionOf(const QString& item);

    // The active common examinations of a list, sorted.
    static QStringList load(db::Connection& c, ExamList list);
    // The other departments: "RevenueID - ItemName", sorted.
    static QStringList loadOthers(db::Connection& c);
    // The department code (first two characters) and its name as the messages give it.
    static QString otherDeptCode(const QString& item);
    static QString otherDeptName(const QString& item);
};

} // namespace opd::clinical
