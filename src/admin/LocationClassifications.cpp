/*
 * Reads and changes the site's out-patient location classification table through one borrowed
 * connection. The lists turn the numeric Status into "A" for 1 and "I" for anything else. add
 * takes the next ID inside its own insert, in a transaction, retrying when another insert took
 * that ID. saveEdit compares the picked row with the entered values to report what changed, and
 * remove keeps IDs 1 and 2 both before and inside its statement.
 */
#include "LocationClassifications.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace opd::admin {

const QString LocationClassifications::defaultItemsRefusal =
    QStringLiteral("Item cannot be delete, ID: 1 and 2 are default items.");

namespace {

// Keeps the query's ID order and reserves room for every row up front.
std::vector<LocationClassification> read(const db::ResultSet& rows) {
    std::vector<LocationClassification> list;
    list.reserve(static_cast<size_t>(rows.size()));
    for (const auto row : rows)
        list.push_back({row.integer(QStringLiteral("ID")), row.text(QStringLiteral("Description")),
                        row.text(QStringLiteral("Status"))});
    return list;
}

} // namespace

std::vector<LocationClassification> LocationClassifications::all() const {
    return read(connection_.query(
        QStringLiteral("SELECT ID, Description, CASE WHEN Status = 1 THEN 'A' ELSE 'I' END AS Status "
                       "FROM build_file.tbcoOPDLocationClassification ORDER BY ID ASC")));
}

std::vector<LocationClassification> LocationClassifications::active() const {
    // The WHERE keeps only Status 1, so Status is fixed to 'A' here; a null description comes back
    // as empty text.
    return read(connection_.query(
        QStringLiteral("SELECT ID, COALESCE(Description, '') AS Description, 'A' AS Status "
                       "FROM build_file.tbcoOPDLocationClassification WHERE Status = 1 ORDER BY ID ASC")));
}

// An empty table gives 1, and a highest ID of 7 gives 8; another workstation may take that ID
// before add runs.
qint64 LocationClassifications::nextId() const {
    return connection_
        .scalar(
            QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM build_file.tbcoOPDLocationClassification"))
        .toLongLong();
}

// A conflicting ID makes ON CONFLICT DO NOTHING return no row, so scalar yields null and the loop
// tries again. After five nulls in a row it throws. WHERE TRUE lets SQLite parse ON CONFLICT after
// a SELECT.
qint64 LocationClassifications::add(const QString& description, bool active) {
    // SQLite's writers queue on the transaction; on PostgreSQL a concurrent insert of the same ID
    // makes this one skip the row, and the next attempt reads the new highest ID.
    static const QString insert = QStringLiteral(
        "INSERT INTO build_file.tbcoOPDLocationClassification (ID, Description, Status) "
        "SELECT COALESCE(MAX(ID), 0) + 1, ?, ? FROM build_file.tbcoOPDLocationClassification WHERE TRUE "
        "ON CONFLICT (ID) DO NOTHING RETURNING ID");
    constexpr int attempts = 5;
    db::TransactionGuard transaction(connection_);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QVariant id = connection_.scalar(insert, {description, active ? 1 : 0});
        if (!id.isNull()) {
            transaction.commit();
            return id.toLongLong();
        }
    }
    throw db::DbError(
        QStringLiteral("No free classification ID could be taken; other workstations are adding "
                       "classifications. Try again."),
        insert);
}

void LocationClassifications::setStatus(qint64 id, bool active) {
    connection_.execute(
        QStringLiteral("UPDATE build_file.tbcoOPDLocationClassification SET Status = ? WHERE ID = ?"),
        {active ? 1 : 0, id});
}

void LocationClassifications::setDescription(qint64 id, const QString& description) {
    connection_.execute(
        QStringLiteral("UPDATE build_file.tbcoOPDLocationClassification SET Description = ? WHERE ID = ?"),
        {description, id});
}

LocationClassifications::EditSaved LocationClassifications::saveEdit(const Edit& edit) {
    // Writes both columns even when only one changed. For example, wasActive true, active false
    // and the same description saves and returns Status.
    const bool status = edit.active != edit.wasActive;
    const bool description = edit.description != edit.oldDescription;
    if (!status && !description)
        return EditSaved::Nothing;
    connection_.execute(
        QStringLiteral(
            "UPDATE build_file.tbcoOPDLocationClassification SET Status = ?, Description = ? WHERE ID = ?"),
        {edit.active ? 1 : 0, edit.description, edit.id});
    if (status && description)
        return EditSaved::Both;
    return status ? EditSaved::Status : EditSaved::Description;
}

// Returns true even when no row has this ID; false only for the defaults 1 and 2.
bool LocationClassifications::remove(qint64 id) {
    if (isDefaultItem(id))
        return false;
    // The statement itself keeps the defaults too.
    connection_.execute(
        QStringLiteral(
            "DELETE FROM build_file.tbcoOPDLocationClassification WHERE ID = ? AND ID NOT IN (1, 2)"),
        {id});
    return true;
}

} // namespace opd::admin
