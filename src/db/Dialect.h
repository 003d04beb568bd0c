#pragma once

#include "DatabaseUrl.h"

#include <QString>
#include <QStringList>

namespace opd::db {

// Everything in SQL that differs between SQLite and PostgreSQL lives here; statements elsewhere are
// portable text.
class Dialect {
  public:
    explicit Dialect(Backend backend) : backend_(backend) {}

    Backend backend() const { return backend_; }
    bool isSqlite() const { return backend_ == Backend::Sqlite; }

    // The databases of the hospital system, as schemas (PostgreSQL) or attached files (SQLite).
    static const QStringList& databases();
    // SQLite attaches at most ten files: the few databases with almost no tables of their own live in
    // the main file instead, and statements naming them are adapted.
    static const QStringList& databasesInMainFile();

    // The server clock (GetDate()): local date and time to the second.
    QString now() const;
    // Today's date at midnight, as a timestamp.
    QString today() const;
    // Expression for a timestamp plus a number of days (both SQL expressions).
    QString addDays(const QString& timestampExpr, const QString& daysExpr) const;
    // Expression for the date part of a timestamp, as text YYYY-MM-DD.
    QString dateText(const QString& timestampExpr) const;
    // Expression for a value cast to text.
    QString asText(const QString& expr) const;
    // Expression for the month and day of a timestamp, as text MM-DD (yearly recurring dates).
    QString monthDayText(const QString& timestampExpr) const;
    // Expression for a timestamp as the registry lists show it: "MM/dd/yyyy" and the 12-hour time with
    // the hour padded by a blank, "01/05/2024  9:05AM" or "01/05/2024 10:30PM".
    QString listDateTimeText(const QString& timestampExpr) const;
    // A date as the screens show it: "MM/dd/yyyy" (NULL stays NULL).
    QString listDateText(const QString& timestampExpr) const;

    // DDL with placeholders: {ID} identity primary key, {TIMESTAMP}, {DATE}, {MONEY}, {BOOL}, {NOW},
    // {BLOB}, {REAL}.
    QString ddl(const QString& text) const;

    // Statement text as this backend runs it.
    QString adapt(const QString& sql) const;

  private:
    Backend backend_;
};

} // namespace opd::db
