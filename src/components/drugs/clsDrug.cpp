/*
 * The drug module. addTo registers a factory under the program identifier. InitConnection passes
 * the connection on to the Drug item, and SearchDrug fills that item from the first row of the
 * inventory search at one location.
 */
#include "clsDrug.h"

#include "components/ComponentRegistry.h"
#include "db/DbError.h"
#include "db/procs/Inventory.h"

namespace opd::components {

const QString clsDrug::programIdentifier = QStringLiteral("prjDrugDLL.clsDrug");

clsDrug::clsDrug(QObject* parent) : Component(programIdentifier, parent) {}

void clsDrug::addTo(ComponentRegistry& registry) {
    // Each request from the registry makes a new clsDrug without a parent.
    registry.add(programIdentifier, [] { return std::make_unique<clsDrug>(); });
}

bool clsDrug::InitConnection(db::Connection* connection) {
    // Drug keeps only a raw pointer to the connection and does not own it.
    Drug.connection_ = connection;
    return Component::InitConnection(connection);
}

bool clsDrug::DrugItem::SearchDrug(const QString& code, const QString& locationId) {
    if (!connection_)
        throw db::DbError(QStringLiteral("The drug search has no database connection."));
    // All fields are reset to their defaults but the connection is kept, so a search that finds
    // nothing leaves an empty item.
    db::Connection* connection = connection_;
    *this = DrugItem();
    connection_ = connection;
    // A blank code returns false without querying the database.
    if (code.trimmed().isEmpty())
        return false;
    const db::ResultSet rows = db::inventory::SearchDrug(*connection, code, locationId);
    if (rows.isEmpty())
        return false;
    const auto row = rows.first();
    DrugCode = row.text(QStringLiteral("DrugCode")).trimmed();
    DrugName = row.text(QStringLiteral("DrugName")).trimmed();
    // Status is true only for the value "A".
    Status = row.text(QStringLiteral("Status")).trimmed() == QLatin1String("A");
    Unit = row.text(QStringLiteral("Unit")).trimmed();
    DrugsORCSR = row.text(QStringLiteral("DrugsORCSR")).trimmed();
    // LocationID is taken from the trimmed argument, not from the row, and the untrimmed argument
    // is what goes to the query.
    LocationID = locationId.trimmed();
    Invent.SellingPriceIn = row.number(QStringLiteral("SellingPriceIn"));
    Invent.SellingPriceOut = row.number(QStringLiteral("SellingPriceOut"));
    Invent.StockOnHand = row.number(QStringLiteral("StockOnHand"));
    Generic.GenericName = row.text(QStringLiteral("GenericName")).trimmed();
    Generic.ClassificationName = row.text(QStringLiteral("ClassificationName")).trimmed();
    return true;
}

} // namespace opd::components
