/*
 * Runs the code search's lookups. A static catalogue of kinds describes what each list shows, and
 * find and list turn a kind number into a query. Kinds in plainLists are read straight from their
 * own table, with a capital-letter prefix match on their name expression and an active-row filter.
 * Every other kind goes to the build_file exam procedures with the department. Results become
 * CodeRecords: the ResultCode column becomes the trimmed code, and the other columns are kept as
 * named values.
 */
#include "CodeListing.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"

#include <algorithm>

namespace opd::components {

namespace {

// The lists kept in a table of their own (every kind but the departments' items).
struct PlainList {
    // Matches CodeKind::number; plainList finds the entry by it.
    int kind;
    const char* table;
    const char* code;    // the code, as text
    const char* columns; // the record's values
    const char* name;    // what a typed name is compared with, and the order
    const char* active;  // the condition of an active row; empty: every row
};

// Exam kind numbers are absent here, so plainList returns nullptr for them, which sends find and
// list to the exam procedures.
constexpr PlainList plainLists[] = {
    {0, "build_file.tbCoAddress", "CAST(AddressID AS VARCHAR(20))",
     "Town, Province, COALESCE(ZipCode, '') AS ZipCode", "Town || ', ' || Province", ""},
    {1, "build_file.tbCoDoctor", "DoctorID",
     "COALESCE(LastName, '') AS LastName, COALESCE(FirstName, '') AS FirstName,"
     " COALESCE(MiddleName, '') AS MiddleName, COALESCE(Specialization, '') AS Specialization",
     "COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')", "Status = 'A'"},
    {9, "build_file.tbCoService", "ServiceID", "Service", "Service", "Status = 'A'"},
    {13, "build_file.tbCoCivilStatus", "CivilStatusID", "CivilStatus", "CivilStatus", "Status = 'A'"},
    {16, "build_file.tbCoDosage", "DosageID", "Dosage, Frequency", "Dosage", "Status = 'A'"},
};

const PlainList* plainList(int kind) {
    for (const PlainList& l : plainLists)
        if (l.kind == kind)
            return &l;
    return nullptr;
}

CodeColumn column(const char* property, const char* heading, int characters, bool amount = false) {
    return {QString::fromLatin1(property), QString::fromLatin1(heading), characters, amount};
}

QList<CodeColumn> examColumns(const char* nameProperty, const char* heading) {
    QList<CodeColumn> columns{column(nameProperty, heading, 40)};
    // Eight price columns. rate + 4 skips the leading "Rate", so RateSA is headed "Rate SA".
    for (const char* rate : {"RateA", "RateB", "RateC", "RateD", "RateE", "RateH", "RateI", "RateSA"})
        columns << CodeColumn{QString::fromLatin1(rate), QStringLiteral("Rate ") + QLatin1String(rate + 4), 9,
                              true};
    return columns;
}

CodeKind plainKind(int number, const char* caption, const char* record, const char* nameProperty,
                   const QList<CodeColumn>& columns) {
    return {number, QString::fromLatin1(caption), QString::fromLatin1(record),
            QString::fromLatin1(nameProperty), columns};
}

QList<CodeKind> makeKinds() {
    QList<CodeKind> kinds{
        plainKind(0, "Addresses", "AddressRecord", "Town",
                  {column("Town", "Town / City", 26), column("Province", "Province", 22),
                   column("ZipCode", "Zip Code", 8)}),
        plainKind(1, "Doctors", "DoctorRecord", "LastName",
                  {column("LastName", "Last Name", 18), column("FirstName", "First Name", 18),
                   column("MiddleName", "Middle Name", 16), column("Specialization", "Specialization", 28)}),
        plainKind(9, "Services", "ServiceRecord", "Service", {column("Service", "Service", 40)}),
        plainKind(13, "Civil Status", "CivilStatusRecord", "CivilStatus",
                  {column("CivilStatus", "Civil Status", 20)}),
        plainKind(16, "Dosage", "DosageRecord", "Dosage",
                  {column("Dosage", "Dosage", 30), column("Frequency", "A Day", 6)}),
    };
    struct Exam {
        int number;
        const char* caption;
        const char* record;
    };
    static const Exam exams[] = {
        {12, "Audiometry Examinations", "AudioExamRecord"},
        {14, "CT Scan Examinations", "CTExamRecord"},
        {17, "Heart Station Examinations", "HSExamRecord"},
        {18, "Laboratory Examinations", "LABExamRecord"},
        {20, "Nuclear Medicine Examinations", "NuclearExamRecord"},
        {21, "Other Revenues", "OtherRevenueRecord"},
        {23, "Physical Therapy Examinations", "PTExamRecord"},
        {25, "Respiratory Therapy Examinations", "RTSExamRecord"},
        {27, "Ultrasound Examinations", "UltraSoundRecord"},
        {29, "X-Ray Examinations", "XRayExamRecord"},
    };
    // Each exam kind takes its name column and section rule from the catalogue's table for its
    // number. Other revenues (21) heads that column Description instead of Examination.
    for (const Exam& e : exams) {
        const db::catalogue::ExamTable& t = *db::catalogue::examTable(e.number);
        CodeKind k{e.number, QString::fromLatin1(e.caption), QString::fromLatin1(e.record),
                   QString::fromLatin1(t.nameColumn),
                   examColumns(t.nameColumn, e.number == 21 ? "Description" : "Examination")};
        // Only the laboratory listing gets a Section column, inserted right after the name so it
        // comes before the rates.
        if (e.number == db::catalogue::labListing)
            k.columns.insert(1, column("LabSectionID", "Section", 5));
        // Which kinds take OtherSectionID is decided by the catalogue's table, not here.
        k.narrowsBySection = db::catalogue::hasOtherSection(t);
        kinds << k;
    }
    // Sorted by number, so kinds() interleaves plain and exam kinds: 0, 1, 9, 12, 13, 14, ...
    std::sort(kinds.begin(), kinds.end(),
              [](const CodeKind& a, const CodeKind& b) { return a.number < b.number; });
    return kinds;
}

// Each row is split: the ResultCode column becomes the trimmed code, and every other column
// becomes a named value, in column order.
QList<CodeRecord> records(const db::ResultSet& rows) {
    QList<CodeRecord> list;
    const int codeColumn = rows.column(QStringLiteral("ResultCode"));
    for (int r = 0; r < rows.size(); ++r) {
        CodeRecord record;
        const QVariantList& values = rows.values(r);
        for (int col = 0; col < rows.columns().size(); ++col) {
            if (col == codeColumn)
                record.ResultCode = db::ResultSet::toText(values.at(col)).trimmed();
            else
                record.values.append({rows.columns().at(col), values.at(col)});
        }
        list << record;
    }
    return list;
}

// Throws instead of returning nullptr, so find and list reject a number outside kinds() before any
// query.
const CodeKind& requireKind(int number) {
    const CodeKind* k = CodeListing::kind(number);
    if (!k)
        throw db::DbError(QStringLiteral("The code search has no list number %1.").arg(number));
    return *k;
}

} // namespace

// Built once on first use; kind() returns pointers into this list, which stay valid for the rest
// of the run.
const QList<CodeKind>& CodeListing::kinds() {
    static const QList<CodeKind> all = makeKinds();
    return all;
}

const CodeKind* CodeListing::kind(int number) {
    for (const CodeKind& k : kinds())
        if (k.number == number)
            return &k;
    return nullptr;
}

std::optional<CodeRecord> CodeListing::find(int kind, const QString& code, const QString& sectionId) const {
    requireKind(kind);
    // Codes are compared in capitals; a blank code finds nothing, without any query.
    const QString value = code.trimmed().toUpper();
    if (value.isEmpty())
        return std::nullopt;
    db::ResultSet rows;
    if (const PlainList* l = plainList(kind)) {
        // The active condition is appended only when the list has one: doctors get " AND Status =
        // 'A'", addresses nothing.
        const QString active = *l->active ? QStringLiteral(" AND ") + QLatin1String(l->active) : QString();
        // The code expression is both selected as ResultCode and compared. For addresses the
        // numeric AddressID is cast to text, so typed text can be compared with it.
        rows = connection_.query(
            QStringLiteral("SELECT %1 AS ResultCode, %2 FROM %3 WHERE UPPER(%1) = ?%4")
                .arg(QLatin1String(l->code), QLatin1String(l->columns), QLatin1String(l->table), active),
            {value});
    } else {
        // Exam kinds go to the stored lookup with the department as given, empty when the caller
        // does not narrow.
        rows = db::build_file::global_FindExam(connection_, kind, value, sectionId);
    }
    const QList<CodeRecord> found = records(rows);
    if (found.isEmpty())
        return std::nullopt;
    // Only the first row is taken if several rows share the code.
    return found.first();
}

QList<CodeRecord> CodeListing::list(int kind, const QString& text, const QString& sectionId, int limit,
                                    const QString& firstService) const {
    requireKind(kind);
    const PlainList* l = plainList(kind);
    // Exam kinds are searched wholly by the procedure, prefix and limit included; firstService
    // applies only to plain kinds.
    if (!l)
        return records(db::build_file::global_SearchExam(connection_, kind, text, sectionId, limit));
    const db::Dialect& d = connection_.dialect();
    const QString name = QLatin1String(l->name);
    QStringList conditions;
    QVariantList params;
    if (*l->active)
        conditions << QLatin1String(l->active);
    // The prefix is compared with a substring of its own length rather than a LIKE pattern, so a
    // typed % or _ matches only itself. For example, "smi" binds 3 and "SMI" and keeps names whose
    // first three capitals are SMI.
    const QString prefix = text.trimmed().toUpper();
    if (!prefix.isEmpty()) {
        conditions << QStringLiteral("substr(UPPER(%1), 1, ?) = ?").arg(name);
        params << int(prefix.size()) << prefix;
    }
    // The doctors of the visit's service before the others (the doctor list is a few hundred rows).
    QString first;
    // Only the doctor list (1) is ordered by service: the CASE gives that service's doctors 0 and
    // the rest 1.
    if (kind == 1 && !firstService.trimmed().isEmpty()) {
        first = QStringLiteral("CASE WHEN ServiceID = ? THEN 0 ELSE 1 END, ");
        params << firstService.trimmed();
    }
    // Parameters follow their placeholders' order: the prefix pair in WHERE, the service in ORDER
    // BY, then this limit. A negative limit becomes 0.
    params << std::max(limit, 0);
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // %6 is the service CASE (or nothing), placed before the name key %5, and the code breaks ties
    // between equal names. For example, service S's doctors come first, each group by name.
    return records(
        connection_.query(QStringLiteral("SELECT %1 AS ResultCode, %2 FROM %3%4 ORDER BY %6%5, %1 LIMIT ?")
                              .arg(QLatin1String(l->code), QLatin1String(l->columns), QLatin1String(l->table),
                                   where, db::catalogue::nameKey(d, name), first),
                          params));
}

} // namespace opd::components
