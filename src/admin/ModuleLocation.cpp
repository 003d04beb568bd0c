/*
 * Keeps this workstation's out-patient location and its classification in a settings store under
 * three keys. Whether classification applies at all comes from the site settings. The stored class
 * code counts from 1, while the list index that callers pass and receive counts from 0.
 */
#include "ModuleLocation.h"

#include "app/SettingsStore.h"
#include "app/SiteSettings.h"

namespace opd::admin {

const QString ModuleLocation::locationKey = QStringLiteral("OPDLocation");
const QString ModuleLocation::classKey = QStringLiteral("OPDLocationClass");
const QString ModuleLocation::classDescriptionKey = QStringLiteral("OPDLocationClassDesc");

bool ModuleLocation::isClassified() const {
    return site_.isAllowOPDLocationClassification;
}

QString ModuleLocation::storedLocation() const {
    return store_.value(locationKey);
}

// Stored "3" with 5 entries gives index 2; "7" with 5 entries, or text that is not a number, gives
// 0; an empty list gives -1.
int ModuleLocation::storedClassIndex(int count) const {
    if (count <= 0)
        return -1;
    bool isNumber = false;
    const int code = store_.value(classKey).trimmed().toInt(&isNumber);
    // A list shortened since the code was stored falls back to the first entry rather than failing.
    if (!isNumber || code < 1 || code > count)
        return 0;
    return code - 1;
}

LocationChoice ModuleLocation::choice(const QString& location, int classIndex,
                                      const QString& classDescription) const {
    // A site without classification, or no selection, gives an empty code and an empty
    // description.
    if (!isClassified() || classIndex < 0)
        return {location, {}, {}};
    return {location, QString::number(classIndex + 1), classDescription};
}

QString ModuleLocation::confirmationText(const LocationChoice& choice) {
    return QStringLiteral("Location: ") + choice.location + QStringLiteral(" : Classified as ") +
           choice.classDescription + QStringLiteral(" ,Continue? ");
}

// Returns what the store reports; location and code are trimmed, and the description is stored as
// given.
bool ModuleLocation::save(const LocationChoice& choice) {
    return store_.setValues({{locationKey, choice.location.trimmed()},
                             {classKey, choice.classCode.trimmed()},
                             {classDescriptionKey, choice.classDescription}});
}

} // namespace opd::admin
