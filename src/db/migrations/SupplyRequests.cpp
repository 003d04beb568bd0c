// Step 25: medicines and supplies requested from the pharmacy and the central supply. A request line of
// the nursing log book keeps the dosage the nurse chose, whether it asks the pharmacy for a medicine
// ('Y') or the central supply for a supply ('N'), and whether it names a generic medicine ('1') rather
// than a brand ('0'). The generic medicines a hospital prescribes by name have codes of their own.
#include "../Schema.h"

namespace opd::db {

namespace {

void createSupplyRequests(Connection& c) {
    QStringList ddl;
    const QString table = QStringLiteral("ALTER TABLE station.tbNurseCommunicationFile ADD COLUMN ");
    for (const char* column : {"Dosage VARCHAR(10)", "IsMedicine CHAR(1)", "IsGeneric CHAR(1)"})
        ddl << table + QLatin1String(column);
    ddl << QStringLiteral("CREATE TABLE inventory.tbInvGeneric (\n"
                          "  GenericID VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                          "  GenericName VARCHAR(120) NOT NULL,\n"
                          "  ClassificationName VARCHAR(80),\n"
                          "  Status CHAR(1) NOT NULL DEFAULT 'A'\n)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> supplyRequestMigrations() {
    return {{25, QStringLiteral("pharmacy and central-supply requests, generic medicines"),
             &createSupplyRequests}};
}

} // namespace opd::db
