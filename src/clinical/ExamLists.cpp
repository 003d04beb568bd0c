/*
 * Builds and reads the fixed-column texts of the examination check lists, and formats the
 * other-department list. descriptionPart always yields 50 characters. laboratoryItem then appends
 * "LB", a three-character section and the code, while departmentItem appends the department padded
 * to three and the code. codeOf, deptOf, descriptionOf and sectionOf cut those same columns back
 * out, so the offsets in the readers must change together with the widths in the writers. load and
 * loadOthers query the active common examinations or the other services and sort the texts.
 */
#include "ExamLists.h"

#include "db/Connection.h"

#include <algorithm>

namespace opd::clinical {

QString ExamLists::listName(ExamList list) {
    switch (list) {
    case ExamList::Laboratory:
        return QStringLiteral("lstListLaboratory");
    case ExamList::Xray:
        return QStringLiteral("lstListXray");
    case ExamList::Ultrasound:
        return QStringLiteral("lstListUltra");
    }
    // Reached only for a value outside the enum's three members.
    return {};
}

QString ExamLists::department(ExamList list) {
    switch (list) {
    case ExamList::Laboratory:
        return QStringLiteral("LB");
    case ExamList::Xray:
        return QStringLiteral("XR");
    case ExamList::Ultrasound:
        return QStringLiteral("US");
    }
    return {};
}

// Leaves *list untouched when no name matches, so the caller's value stays as it was.
bool ExamLists::fromName(const QString& name, ExamList* list) {
    for (ExamList l : {ExamList::Laboratory, ExamList::Xray, ExamList::Ultrasound})
        if (listName(l) == name) {
            *list = l;
            return true;
        }
    return false;
}

QString ExamLists::descriptionPart(const QString& description) {
    // At most 45 characters survive the cut; trimming then drops leading and trailing blanks.
    const QString cut = description.left(1).toUpper() + description.mid(1, 44).toLower();
    const QString t = cut.trimmed();
    // Pads to exactly 50 in both branches: a 45-character text gets 5 blanks, and one of 11 gets
    // 45 - 11 + 5 = 39.
    const int pad = t.size() > 44 ? 5 : int(45 - t.size()) + 5;
    return t + QString(pad, QLatin1Char(' '));
}

QString ExamLists::rightAlignedCode(const QString& code) {
    const QString c = code.trimmed();
    // Codes of four or more characters come back whole, so a long code lengthens the item instead
    // of being cut; "7" becomes three blanks and "7".
    return c.size() < 4 ? QString(4 - c.size(), QLatin1Char(' ')) + c : c;
}

QString ExamLists::laboratoryItem(const QString& description, const QString& section, const QString& code) {
    return descriptionPart(description) + QStringLiteral("LB") +
           section.trimmed().leftJustified(3, QLatin1Char(' ')) + rightAlignedCode(code);
}

QString ExamLists::departmentItem(const QString& dept, const QString& description, const QString& code) {
    return descriptionPart(description) + dept.trimmed().leftJustified(3, QLatin1Char(' ')) +
           rightAlignedCode(code);
}

// A laboratory item's code starts after its three-character section, at index 55; other
// departments pad their department to three characters, so theirs starts at 53. "Chest x-ray" plus
// 39 blanks, "XR " and "  12" gives 57 characters, and this returns "12".
QString ExamLists::codeOf(const QString& item) {
    // At least the last four characters; a longer code fills everything after its department.
    return item.mid(deptOf(item) == QLatin1String("LB") ? 55 : 53).trimmed();
}

QString ExamLists::deptOf(const QString& item) {
    return item.mid(50, 2).trimmed();
}

QString ExamLists::descriptionOf(const QString& item) {
    return item.left(45).trimmed();
}

// Only laboratory items hold a section, so other departments give an empty one.
QString ExamLists::sectionOf(const QString& item) {
    return deptOf(item) == QLatin1String("LB") ? item.mid(52, 3).trimmed() : QString();
}

QStringList ExamLists::load(db::Connection& c, ExamList list) {
    QStringList items;
    switch (list) {
    case ExamList::Laboratory:
        for (const auto& row : c.query(QStringLiteral("SELECT LabExamID, LabExam, COALESCE(LabSectionID, '') "
                                                      "AS LabSectionID FROM build_file.tbCoLabExam "
                                                      "WHERE Status = 'A' AND Common = 'Y'")))
            items << laboratoryItem(row.text(QStringLiteral("LabExam")),
                                    row.text(QStringLiteral("LabSectionID")),
                                    row.text(QStringLiteral("LabExamID")));
        break;
    case ExamList::Xray:
        for (const auto& row :
             c.query(QStringLiteral("SELECT XRayExamID, XrayExam FROM build_file.tbCoXrayExam "
                                    "WHERE Status = 'A' AND Common = 'Y'")))
            items << departmentItem(QStringLiteral("XR"), row.text(QStringLiteral("XrayExam")),
                                    row.text(QStringLiteral("XRayExamID")));
        break;
    case ExamList::Ultrasound:
        for (const auto& row :
             c.query(QStringLiteral("SELECT UltraExamID, UltraExam FROM build_file.tbCoUltraExam "
                                    "WHERE Status = 'A' AND Common = 'Y'")))
            items << departmentItem(QStringLiteral("US"), row.text(QStringLiteral("UltraExam")),
                                    row.text(QStringLiteral("UltraExamID")));
        break;
    }
    // Sorting the whole text orders by description first, since the description leads each item.
    std::sort(items.begin(), items.end());
    return items;
}

QStringList ExamLists::loadOthers(db::Connection& c) {
    QStringList items;
    for (const auto& row :
         c.query(QStringLiteral("SELECT RevenueID, ItemName FROM station.tbNurseOtherExams")))
        items << row.text(QStringLiteral("RevenueID")).trimmed() + QStringLiteral(" - ") +
                     row.text(QStringLiteral("ItemName")).trimmed();
    std::sort(items.begin(), items.end());
    return items;
}

QString ExamLists::otherDeptCode(const QString& item) {
    // The first two characters of "RevenueID - ItemName", which is the whole id when the RevenueID
    // has two characters.
    return item.left(2);
}

QString ExamLists::otherDeptName(const QString& item) {
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("PT"), QStringLiteral("Physical Therapy")},
        {QStringLiteral("CT"), QStringLiteral("CT-Scan ")},
        {QStringLiteral("NU"), QStringLiteral("Nuclear Medicine")},
        {QStringLiteral("NE"), QStringLiteral("Neurology")},
        {QStringLiteral("HS"), QStringLiteral("Heart Station")},
        {QStringLiteral("AU"), QStringLiteral("Audiometry")},
        {QStringLiteral("PA"), QStringLiteral("Pulmonary")},
        {QStringLiteral("WC"), QStringLiteral("Women Center")},
        {QStringLiteral("LR"), QStringLiteral("EYE CARE")}};
    const QString code = otherDeptCode(item);
    for (const auto& [c, name] : names)
        if (c == code)
            return name;
    // An unlisted code falls back to the text after its first five characters, which is the item
    // name when the RevenueID has two characters followed by " - ".
    return item.mid(5);
}

} // namespace opd::clinical
