/*
 * Carries out the code search module's SearchListing. It clears the last pick, tries the value as
 * an exact code, and falls back to the injected picker only when SearchMode is on and some name
 * begins with the value. The pick and its kind are kept together, so record() returns the row only
 * for the kind that was searched.
 */
#include "clsCodeSearch.h"

#include "components/ComponentRegistry.h"
#include "db/DbError.h"

namespace opd::components {

const QString clsCodeSearch::programIdentifier = QStringLiteral("CodeSearchForm.clsCodeSearch");
const QString clsCodeSearch::otherSpelling = QStringLiteral("CodeSearchform.clsCodeSearch");

clsCodeSearch::clsCodeSearch(const QString& programId, Picker picker, QObject* parent)
    : Component(programId, parent), picker_(std::move(picker)) {}

void clsCodeSearch::addTo(ComponentRegistry& registry, const Picker& picker) {
    // Registers under both spellings; each factory keeps its own copy of the picker and passes on
    // the identifier it was registered under.
    for (const QString& id : {programIdentifier, otherSpelling})
        registry.add(id, [id, picker] { return std::make_unique<clsCodeSearch>(id, picker); });
}

CodeListing clsCodeSearch::listing() const {
    if (!connection())
        throw db::DbError(QStringLiteral("The code search has no database connection."));
    return CodeListing(*connection());
}

const CodeRecord& clsCodeSearch::record(int kind) const {
    static const CodeRecord none;
    // A shared empty record for any other kind, so callers always get a valid reference.
    return kind == pickedKind_ ? picked_ : none;
}

bool clsCodeSearch::SearchListing(const QString& value, int kind) {
    // Cleared before anything can throw, so a failed, cancelled or throwing search never leaves an
    // earlier pick readable.
    pickedKind_ = -1;
    picked_ = CodeRecord();
    Cancelled = true;
    const CodeListing codes = listing();
    const CodeKind* k = CodeListing::kind(kind);
    if (!k)
        throw db::DbError(QStringLiteral("The code search has no list number %1.").arg(kind));
    // Only kinds that narrow by section pass OtherSectionID; the others search every department.
    const QString section = k->narrowsBySection ? OtherSectionID.trimmed() : QString();
    std::optional<CodeRecord> found = codes.find(kind, value, section);
    // anyBeginsWith runs a one-row query first, so the pick list never opens on an empty list; the
    // request carries the trimmed text and service.
    if (!found && SearchMode && picker_ && codes.anyBeginsWith(kind, value, section))
        found = picker_(codes, CodeSearchRequest{kind, value.trimmed(), section, ServiceID.trimmed()});
    if (!found)
        return false;
    pickedKind_ = kind;
    picked_ = *found;
    Cancelled = false;
    return true;
}

} // namespace opd::components
