#pragma once

#include "TestDatabase.h"

#include <QString>

namespace opd::test {

// Makes the database refuse every insert or update of schema.table whose new row meets `condition`
// (an SQL condition over NEW, such as "NEW.EntryID = '6'"), as a failing disk or a broken connection
// would half-way through a save.
inline void refuseWrites(db::Connection& c, const QString& schema, const QString& table,
                         const QString& condition) {
    if (TestDatabase::backend() == db::Backend::Sqlite) {
        for (const char* event : {"INSERT", "UPDATE"})
            c.execute(QStringLiteral("CREATE TRIGGER %1.refuse_%2 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT "
                                     "RAISE(ABORT, 'write refused'); END")
                          .arg(schema, QLatin1String(event), table, condition));
        return;
    }
    QString body = QStringLiteral("BEGIN IF %1 THEN RAISE EXCEPTION 'write refused'; END IF; RETURN NEW; END")
                       .arg(condition);
    body.replace(QLatin1Char('\''), QStringLiteral("''"));
    c.execute(QStringLiteral("CREATE FUNCTION %1.refuse_write() RETURNS trigger LANGUAGE plpgsql AS '%2'")
                  .arg(schema, body));
    c.execute(
        QStringLiteral("CREATE TRIGGER refuse_write BEFORE INSERT OR UPDATE ON %1.%2 FOR EACH ROW EXECUTE "
                       "FUNCTION %1.refuse_write()")
            .arg(schema, table));
}

} // namespace opd::test
