#pragma once

#include <QHash>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {

// The declared lengths of a table's text columns, as the database holds them: entry boxes stop there
// and the services refuse longer values before the database sees them (PostgreSQL would refuse them
// with its own words, SQLite would keep them whole).
class ColumnSizes {
  public:
    // The sizes of schema.table's VARCHAR and CHAR columns, by column name in capitals.
    static ColumnSizes read(db::Connection& connection, const QString& schema, const QString& table);

    // The column's length; 0 when it has none (or is not a text column).
    int of(const QString& column) const { return sizes_.value(column.toUpper()); }
    bool isEmpty() const { return sizes_.isEmpty(); }

    // The refusal of a value longer than its column, naming the box it came from.
    static QString tooLongMessage(const QString& field, int length) {
        return QStringLiteral("%1 is too long: it holds at most %2 characters.").arg(field).arg(length);
    }

  private:
    QHash<QString, int> sizes_;
};

} // namespace opd::app
