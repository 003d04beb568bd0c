/*
 * Drug lists to pick from, by brand name or by generic name, registered under two program
 * identifiers. ShowList first tries the text as an exact code at the location. It then checks,
 * with a one-row query, that the list would not be empty, and only then calls the injected picker.
 * rows is the shared query, used both by that check and by the dialog.
 */
#include "clsListDrugs.h"

#include "components/ComponentRegistry.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/Inventory.h"

namespace opd::components {

const QString clsListDrugs::programIdentifier = QStringLiteral("prjListDrugs.clsListDrugs");
const QString clsListGeneric::programIdentifier = QStringLiteral("prjListDrugsByGeneric.clsListGeneric");

clsListDrugs::clsListDrugs(Picker picker, QObject* parent)
    : clsListDrugs(programIdentifier, false, std::move(picker), parent) {}

// Both public classes go through this constructor, which fixes byGeneric and the picker for the
// life of the object.
clsListDrugs::clsListDrugs(const QString& programId, bool byGeneric, Picker picker, QObject* parent)
    : Component(programId, parent), byGeneric_(byGeneric), picker_(std::move(picker)) {}

void clsListDrugs::addTo(ComponentRegistry& registry, const Picker& picker) {
    // The picker is copied into the factory, so each instance the registry makes gets its own
    // copy.
    registry.add(programIdentifier, [picker] { return std::make_unique<clsListDrugs>(picker); });
}

clsListGeneric::clsListGeneric(Picker picker, QObject* parent)
    : clsListDrugs(programIdentifier, true, std::move(picker), parent) {}

void clsListGeneric::addTo(ComponentRegistry& registry, const Picker& picker) {
    registry.add(programIdentifier, [picker] { return std::make_unique<clsListGeneric>(picker); });
}

db::ResultSet clsListDrugs::rows(db::Connection& connection, const DrugListRequest& request, int limit) {
    return db::inventory::ShowList(connection, request.text, request.locationId, request.kind,
                                   request.byGeneric, limit, request.inStockOnly);
}

QString clsListDrugs::ShowList(const QString& text, bool inStockOnly, const QString& locationId) {
    if (!connection())
        throw db::DbError(QStringLiteral("The drug list has no database connection."));
    db::Connection& c = *connection();
    // The kind comes from the DrugsORCSR property in upper case, so "d" works like "D".
    const QString kind = DrugsORCSR.trimmed().toUpper();
    const DrugListRequest request{text.trimmed(), locationId.trimmed(), kind, byGeneric_, inStockOnly};
    // The exact-code lookup comes first, and only its first row is used.
    const db::ResultSet exact = db::inventory::SearchDrug(c, request.text, request.locationId);
    if (!exact.isEmpty()) {
        const auto row = exact.first();
        // An exact match is returned only when its kind and stock fit. For example, a supply's
        // code with DrugsORCSR "D" falls through to the list.
        const bool kindFits = kind.isEmpty() || row.text(QStringLiteral("DrugsORCSR")).trimmed() == kind;
        const bool stockFits = !inStockOnly || row.number(QStringLiteral("StockOnHand")) > 0;
        if (kindFits && stockFits)
            return row.text(QStringLiteral("DrugCode")).trimmed();
    }
    // Without a picker, or when not even one row matches, the result is empty and no list opens.
    if (!picker_ || rows(c, request, 1).isEmpty())
        return {};
    return picker_(c, request).trimmed();
}

} // namespace opd::components
