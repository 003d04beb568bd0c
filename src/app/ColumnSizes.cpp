/*
 * Reads the declared lengths of a table's text columns. On SQLite it parses each column's declared
 * type, and elsewhere it reads information_schema, with the column names stored in capitals either
 * way.
 */
#include "ColumnSizes.h"

#include "db/Connection.h"

#include <QRegularExpression>

namespace opd::app {

ColumnSizes ColumnSizes::read(db::Connection& connection, const QString& schema, const QString& table) {
    ColumnSizes sizes;
    if (connection.dialect().isSqlite()) {
        // SQLite keeps the declared type as written: VARCHAR(60).
        static const QRegularExpression declared(QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QString file =
            db::Dialect::databasesInMainFile().contains(schema) ? QStringLiteral("main") : schema;
        for (const auto row : connection.query(
                 QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {table, file})) {
            const auto m = declared.match(row.text(QStringLiteral("type")));
            if (m.hasMatch())
                sizes.sizes_.insert(row.text(QStringLiteral("name")).toUpper(), m.captured(1).toInt());
        }
        return sizes;
    }
    // Schema and table are lowered to match the catalog's lowercase names; the IS NOT NULL
    // condition leaves out columns that have no character length.
    for (const auto row : connection.query(
             QStringLiteral(
                 "SELECT column_name, character_maximum_length FROM information_schema.columns"
                 " WHERE table_schema = ? AND table_name = ? AND character_maximum_length IS NOT NULL"),
             {schema.toLower(), table.toLower()}))
        sizes.sizes_.insert(row.text(QStringLiteral("column_name")).toUpper(),
                            int(row.integer(QStringLiteral("character_maximum_length"))));
    return sizes;
}

} // namespace opd::app
