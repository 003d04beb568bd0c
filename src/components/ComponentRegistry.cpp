/*
 * Makes a module by looking up its program identifier's factory and running it; an unknown
 * identifier or a factory that throws both give nullptr. plainModules fills a registry with one
 * plain Component factory for each identifier in its list.
 */
#include "ComponentRegistry.h"

namespace opd::components {

std::unique_ptr<Component> ComponentRegistry::create(const QString& programId) const {
    const auto it = factories_.constFind(programId);
    if (it == factories_.constEnd())
        return nullptr;
    // Any exception from a factory is swallowed, so the caller only ever sees nullptr for a module
    // that cannot be made.
    try {
        return (*it)();
    } catch (...) {
        return nullptr;
    }
}

ComponentRegistry ComponentRegistry::plainModules() {
    ComponentRegistry registry;
    // Keys are matched case-sensitively, so both spellings of the code-search identifier need
    // their own entry.
    for (const char* id :
         {"CodeSearchForm.clsCodeSearch", "CodeSearchform.clsCodeSearch", "ICD10.ICDCodeSearch",
          "MasterSearch.clsPatientSearch", "labresultinquiry.labresultviewer", "prjDrugDLL.clsDrug",
          "prjListDrugs.clsListDrugs", "ActiveX100.KeyPress", "StatementofAccounts.clsSOA",
          "RadioSearch.clsRadioSearch", "prjOrvaleWebCam.ClsOrvaleWebCam", "ORVALEClasses.clsORVALE",
          "prjBarcodeDLL.clsBarcode", "WScript.Shell", "CF4.Cf4Entry", "Registration.clsRegistration",
          "Nurse_activity.clsRequest", "Nurse_activity.clsResults", "Nurse_activity.clsConfinementResults",
          "Nurse_activity.clsConfinement"}) {
        const QString programId = QString::fromLatin1(id);
        // The identifier is captured by value, so each factory names its module after its own
        // identifier.
        registry.add(programId, [programId] { return std::make_unique<Component>(programId); });
    }
    return registry;
}

} // namespace opd::components
