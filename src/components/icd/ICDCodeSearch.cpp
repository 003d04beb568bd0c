/*
 * Validates typed ICD-10 codes against a code list kept in the database and, when a code is not
 * billable or not found, lets an injected picker choose one. ensureLoaded fills the database from
 * the code file on first use and remembers that in loaded_, so search and ValidateICDCode both
 * call it before querying. ValidateICDCode clears clsICD first, and take copies a found or picked
 * code into it. db() resolves the component's connection and throws a DbError when there is none.
 */
#include "ICDCodeSearch.h"

#include "components/ComponentRegistry.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace opd::components {

using db::build_file::IcdCode;

const QString ICDCodeSearch::programIdentifier = QStringLiteral("ICD10.ICDCodeSearch");

ICDCodeSearch::ICDCodeSearch(Picker picker, QObject* parent)
    : Component(programIdentifier, parent), picker_(std::move(picker)) {}

void ICDCodeSearch::addTo(ComponentRegistry& registry, const Picker& picker) {
    // The factory captures the picker by value, so each module the registry creates holds its own
    // copy.
    registry.add(programIdentifier, [picker] { return std::make_unique<ICDCodeSearch>(picker); });
}

QString ICDCodeSearch::defaultFile() {
    // Resolved against the executable's folder, not the working directory.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/icd10cm_codes.tsv"));
}

db::Connection& ICDCodeSearch::db() {
    if (!connection())
        throw db::DbError(QStringLiteral("The ICD-10 search has no database connection."));
    return *connection();
}

void ICDCodeSearch::ensureLoaded(const QString& file) {
    // loaded_ is per instance; it only spares later calls the database check.
    if (loaded_)
        return;
    db::Connection& c = db();
    // A database that already holds the codes is never reloaded, even when a file is named.
    if (!db::build_file::icdCodesLoaded(c)) {
        const QString path = file.isEmpty() ? defaultFile() : file;
        // Checked before loading so the message names the path in native form and says where the
        // file belongs.
        if (!QFileInfo(path).isFile())
            throw db::DbError(
                QStringLiteral("The ICD-10 code list %1 is missing. Put icd10cm_codes.tsv into the "
                               "data folder beside the program.")
                    .arg(QDir::toNativeSeparators(path)));
        db::build_file::loadIcdCodes(c, path);
    }
    // Set only after a load or a positive check; a throw above leaves it false, so the next call
    // tries again.
    loaded_ = true;
}

QList<IcdCode> ICDCodeSearch::search(const QString& text, int limit) {
    ensureLoaded();
    return db::build_file::searchIcdCodes(db(), text, limit);
}

void ICDCodeSearch::take(const IcdCode& code) {
    clsICD = {code.code, code.description, code.sex, code.allowAsPrimary};
}

bool ICDCodeSearch::ValidateICDCode(const QString& code, bool searchMode) {
    // Cleared first, so clsICD is empty on every path that returns false.
    clsICD = {};
    ensureLoaded();
    const std::optional<IcdCode> found =
        db::build_file::sp_ICD_LoadICDCode(db(), code, QStringLiteral("Diagnosis"));
    // A code that is found but not billable is not taken; it goes on to the picker below.
    if (found && found->billable) {
        take(*found);
        return true;
    }
    // Without search mode or without a picker, an unknown or non-billable code simply fails.
    if (!searchMode || !picker_)
        return false;
    // A category lists the codes under it; any other text is searched by code and words.
    const std::optional<IcdCode> picked = picker_(*this, found ? found->code : code.trimmed());
    // A cancel in the picker gives nothing, so validation fails.
    if (!picked)
        return false;
    take(*picked);
    return true;
}

} // namespace opd::components
