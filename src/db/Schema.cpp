/*
 * Keeps the database's schema at the version this program expects. migrations() gathers the steps
 * of every migrations source into one list sorted by version, currentVersion() reads the highest
 * recorded step from opd_schema_version, and upgrade() runs the steps above it inside one
 * transaction, recording each as it goes. open() ties these together: it connects, refuses a
 * database without the schema unless asked to create one, then upgrades it.
 */
#include "Schema.h"

#include "DbError.h"

#include <algorithm>

namespace opd::db {

// Each source returns its own steps; their version numbers decide the order, not the place of the
// source in the list below.
std::vector<Migration> foundationMigrations();             // migrations/Foundation.cpp
std::vector<Migration> locationClassificationMigrations(); // migrations/LocationClassification.cpp
std::vector<Migration> registryIndexMigrations();          // migrations/RegistryIndexes.cpp
std::vector<Migration> registrationNumberMigrations();     // migrations/RegistrationNumbers.cpp
std::vector<Migration> passwordStorageMigrations();        // migrations/PasswordStorage.cpp
std::vector<Migration> markUpSettingMigrations();          // migrations/MarkUpSettings.cpp
std::vector<Migration> fixedCodeListMigrations();          // migrations/FixedCodeLists.cpp
std::vector<Migration> visitListKeyMigrations();           // migrations/VisitListKeys.cpp
std::vector<Migration> pricingCatalogueMigrations();       // migrations/PricingCatalogue.cpp
std::vector<Migration> codeListMigrations();               // migrations/CodeLists.cpp
std::vector<Migration> dischargeRecordMigrations();        // migrations/DischargeRecords.cpp
std::vector<Migration> chargePostingMigrations();          // migrations/ChargePosting.cpp
std::vector<Migration> queueAndPhotoMigrations();          // migrations/QueueAndPhotos.cpp
std::vector<Migration> confinementMigrations();            // migrations/Confinements.cpp
std::vector<Migration> nursingLogBookMigrations();         // migrations/NursingLogBook.cpp
std::vector<Migration> wardRecordMigrations();             // migrations/WardRecords.cpp
std::vector<Migration> departmentOrderMigrations();        // migrations/DepartmentOrders.cpp
std::vector<Migration> chargeCancellationMigrations();     // migrations/ChargeCancellation.cpp
std::vector<Migration> resultEntryMigrations();            // migrations/ResultEntry.cpp
std::vector<Migration> cashAssessmentMigrations();         // migrations/CashAssessments.cpp
std::vector<Migration> reportOfActivitiesMigrations();     // migrations/ReportOfActivities.cpp
std::vector<Migration> supplyRequestMigrations();          // migrations/SupplyRequests.cpp
std::vector<Migration> nursingRecordMigrations();          // migrations/NursingRecords.cpp
std::vector<Migration> departmentResultMigrations();       // migrations/DepartmentResults.cpp
std::vector<Migration> examineeRecordMigrations();         // migrations/ExamineeRecords.cpp
std::vector<Migration> reportIndexMigrations();            // migrations/ReportIndexes.cpp
std::vector<Migration> discountHolderMigrations();         // migrations/DiscountHolders.cpp
std::vector<Migration> nurseShiftMigrations();             // migrations/NurseShifts.cpp
std::vector<Migration> birthPlaceMigrations();             // migrations/BirthPlace.cpp

const std::vector<Migration>& Schema::migrations() {
    // Built once on first use by the function-local static, so the sources run and the sort
    // happens a single time per process.
    static const std::vector<Migration> all = [] {
        std::vector<Migration> list;
        // One source per line: each file of migrations/ contributes its steps.
        // clang-format off
        for (auto source : {
                 &foundationMigrations,
                 &locationClassificationMigrations,
                 &registryIndexMigrations,
                 &registrationNumberMigrations,
                 &passwordStorageMigrations,
                 &markUpSettingMigrations,
                 &fixedCodeListMigrations,
                 &visitListKeyMigrations,
                 &pricingCatalogueMigrations,
                 &codeListMigrations,
                 &dischargeRecordMigrations,
                 &chargePostingMigrations,
                 &queueAndPhotoMigrations,
                 &confinementMigrations,
                 &nursingLogBookMigrations,
                 &wardRecordMigrations,
                 &departmentOrderMigrations,
                 &chargeCancellationMigrations,
                 &resultEntryMigrations,
                 &cashAssessmentMigrations,
                 &reportOfActivitiesMigrations,
                 &supplyRequestMigrations,
                 &nursingRecordMigrations,
                 &departmentResultMigrations,
                 &examineeRecordMigrations,
                 &reportIndexMigrations,
                 &discountHolderMigrations,
                 &nurseShiftMigrations,
                 &birthPlaceMigrations,
             })
            // clang-format on
            for (auto& m : source())
                list.push_back(std::move(m));
        // Steps come from several files; they run in the order of their numbers.
        std::sort(list.begin(), list.end(),
                  [](const Migration& a, const Migration& b) { return a.version < b.version; });
        // Once sorted, the last step holds the highest version, which latestVersion() and
        // upgrade() read as the target.
        return list;
    }();
    return all;
}

// Zero when no steps exist, the same value currentVersion() gives for a database without the
// schema.
int Schema::latestVersion() {
    return migrations().empty() ? 0 : migrations().back().version;
}

// Each statement's placeholders such as {ID} or {TIMESTAMP} are replaced for the connection's
// backend before it runs; statements run in order and the first failure throws, leaving earlier
// ones applied unless an enclosing transaction rolls them back.
void applyDdl(Connection& connection, const QStringList& statements) {
    for (const QString& statement : statements)
        connection.execute(connection.dialect().ddl(statement));
}

int Schema::currentVersion(Connection& connection) {
    // The table is looked for before it is read because selecting from a missing table would fail;
    // SQLite checks the catalogue of its main file, PostgreSQL the public schema.
    const QString probe =
        connection.backend() == Backend::Sqlite
            ? QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND "
                             "name = 'opd_schema_version'")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                             "'public' AND table_name = 'opd_schema_version'");
    if (connection.scalar(probe).toInt() == 0)
        return 0;
    // MAX over an empty table is NULL, which toInt() turns into 0.
    return connection.scalar(QStringLiteral("SELECT MAX(version) FROM opd_schema_version")).toInt();
}

void Schema::upgrade(Connection& connection) {
    upgrade(connection, migrations());
}

void Schema::upgrade(Connection& connection, const std::vector<Migration>& steps) {
    // For example, current 12 with steps up to 15 runs steps 13, 14 and 15; a database at 16 is
    // refused, since this program would not know its tables.
    const int current = currentVersion(connection);
    const int latest = steps.empty() ? 0 : steps.back().version;
    if (current > latest)
        throw DbError(
            QStringLiteral("The database %1 has schema version %2, which is newer than this program "
                           "(version %3 of the schema). Use the newer program that upgraded it.")
                .arg(connection.url().toString())
                .arg(current)
                .arg(latest));
    // Returning before the guard is built means an up-to-date database starts no transaction.
    if (current == latest)
        return;
    // Every step and its version row run in this one transaction; if anything throws, the guard's
    // destructor rolls back, so a failed upgrade leaves the recorded version unchanged.
    TransactionGuard transaction(connection);
    // A fresh database first gets the version table and, on PostgreSQL, one schema per database
    // name, so the first step can create tables inside them.
    if (current == 0) {
        connection.execute(connection.dialect().ddl(
            QStringLiteral("CREATE TABLE IF NOT EXISTS opd_schema_version (version INTEGER PRIMARY KEY, "
                           "title VARCHAR(200) NOT NULL, applied_at {TIMESTAMP} NOT NULL DEFAULT {NOW})")));
        if (connection.backend() == Backend::Postgres) {
            for (const QString& database : Dialect::databases())
                connection.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(database));
        }
    }
    for (const Migration& migration : steps) {
        // Steps already recorded are skipped; the list is sorted, so the rest run in ascending
        // order.
        if (migration.version <= current)
            continue;
        try {
            migration.apply(connection);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("Schema step %1 (%2) failed; the database was left as it was. %3")
                              .arg(migration.version)
                              .arg(migration.title, e.message()),
                          e.statement());
        }
        // The version row is written after its step succeeded and in the same transaction, so a
        // step and its record are kept or dropped together.
        connection.execute(QStringLiteral("INSERT INTO opd_schema_version (version, title) VALUES (?, ?)"),
                           {migration.version, migration.title});
    }
    // Until this commit nothing of the upgrade is kept.
    transaction.commit();
}

// Connects, then brings the schema up to date; with createIfMissing an empty database is given the
// full schema by upgrade().
std::unique_ptr<Connection> Schema::open(const DatabaseUrl& url, bool createIfMissing) {
    OpenOptions options;
    options.createIfMissing = createIfMissing;
    auto connection = Connection::open(url, options);
    // Checked before upgrade(), which would otherwise build the whole schema in any empty database
    // the URL happens to name.
    if (!createIfMissing && currentVersion(*connection) == 0)
        throw DbError(QStringLiteral("The database %1 holds no OPD schema. Create it with \"opd-admin init "
                                     "--database %1\".")
                          .arg(url.toString()));
    // An older schema is upgraded in place on every open, so opening with a newer program moves
    // the database forward for every later open.
    upgrade(*connection);
    return connection;
}

} // namespace opd::db
