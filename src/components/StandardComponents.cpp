/*
 * Builds the registry that start-up uses: the plain modules first, then the code search, drug
 * lists, claim-form, ICD and lab-result modules, each given its pick list or the message boxes.
 */
#include "ComponentRegistry.h"
#include "app/ui/QtMessages.h"
#include "cf4/Cf4Entry.h"
#include "codesearch/frmCodeSearch.h"
#include "drugs/clsDrug.h"
#include "drugs/frmListDrugs.h"
#include "icd/frmICDSearch.h"
#include "labresults/clsLabResultViewer.h"

namespace opd::components {

ComponentRegistry ComponentRegistry::standard() {
    // The pick lists report a failing database read through the program's message boxes.
    static app::QtMessages messages;
    ComponentRegistry registry = plainModules();
    clsCodeSearch::addTo(registry, frmCodeSearch::picker(messages));
    clsDrug::addTo(registry);
    clsListDrugs::addTo(registry, frmListDrugs::picker(messages));
    clsListGeneric::addTo(registry, frmListDrugs::picker(messages));
    Cf4Entry::addTo(registry, messages);
    ICDCodeSearch::addTo(registry, frmICDSearch::picker(messages));
    clsLabResultViewer::addTo(registry, messages);
    return registry;
}

} // namespace opd::components
