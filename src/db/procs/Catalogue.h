#pragma once

#include "db/Dialect.h"

#include <QString>
#include <QVariantList>
#include <array>

// The examination and service tables of the departments, as the schema creates them and the code
// search reads them. Every table has its code and name columns, the rate columns of the rate classes,
// RateF (the company rate) and Status ('A' active).
namespace opd::db::catalogue {

struct ExamTable {
    int listing;            // the code search's listing number
    const char* revenueId;  // the department; empty: the row's OtherSectionID names it
    const char* table;      // build_file table
    const char* idColumn;   // the item code
    const char* nameColumn; // the description, named as the pick record names it
};

inline constexpr std::array<ExamTable, 10> examTables{{
    {18, "LB", "tbCoLabExam", "LabExamID", "LabExam"},
    {29, "XR", "tbCoXrayExam", "XRayExamID", "XrayExam"},
    {20, "NU", "tbCoNuclearExam", "NuclearExamID", "nuclearExam"},
    {14, "CT", "tbCoCTExam", "CTExamID", "ctExam"},
    {27, "US", "tbCoUltraExam", "UltraExamID", "UltraExam"},
    {17, "HS", "tbCoHSExam", "HSExamID", "hsExam"},
    {23, "PT", "tbCoPTExam", "PTExamID", "PTExam"},
    {25, "PA", "tbCoRTSExam", "RTSExamID", "RtsExam"},
    {12, "AU", "tbCoAudioExam", "AudioExamID", "AudioExam"},
    {21, "", "tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue"},
}};

inline constexpr int labListing = 18;
inline constexpr int otherRevenueListing = 21;
inline constexpr int respiratoryListing = 25;

// The rate columns an item record carries, in the order of the rate classes.
inline constexpr std::array<const char*, 10> rateColumns{
    {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateH", "RateI", "RateSA", "RateG"}};

// The table of a listing number; nullptr for a number that is no examination listing.
inline const ExamTable* examTable(int listing) {
    for (const ExamTable& t : examTables)
        if (t.listing == listing)
            return &t;
    return nullptr;
}

// The table of a department code ("LB", "XR", ...); nullptr for departments whose services are kept
// among the other revenues.
inline const ExamTable* examTableOfDepartment(const QString& revenueId) {
    for (const ExamTable& t : examTables)
        if (*t.revenueId && revenueId == QLatin1String(t.revenueId))
            return &t;
    return nullptr;
}

// Whether the tables keep an OtherSectionID (the department of each row).
inline bool hasOtherSection(const ExamTable& t) {
    return t.listing == otherRevenueListing || t.listing == respiratoryListing;
}

// A name as searches compare it: in capitals, in code-point order on both backends, so that an index
// on the same expression serves a prefix as a range.
inline QString nameKey(const Dialect& d, const QString& column) {
    const QString key = QStringLiteral("UPPER(%1)").arg(column);
    return d.isSqlite() ? key : key + QStringLiteral(" COLLATE \"C\"");
}

// "key >= ? AND key < ? AND substr(UPPER(column), 1, ?) = ?": the names that begin with prefix (already in
// capitals and not empty), as an index range. The range's upper end is the prefix with its last
// character raised by one; the substr test keeps the result exact whatever the bounds. Appends the
// values to params.
inline QString prefixCondition(const Dialect& d, const QString& column, const QString& prefix,
                               QVariantList& params) {
    QString bound = prefix;
    bound.back() = QChar(static_cast<char16_t>(bound.back().unicode() + 1));
    params << prefix << bound << int(prefix.size()) << prefix;
    const QString key = nameKey(d, column);
    return QStringLiteral("%1 >= ? AND %1 < ? AND substr(UPPER(%2), 1, ?) = ?").arg(key, column);
}

} // namespace opd::db::catalogue
