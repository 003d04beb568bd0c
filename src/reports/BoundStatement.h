#pragma once

#include "db/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace opd::reports {

// A template's SQL made ready for the connection. Parameters named :Name become positional
// placeholders whose values are bound; the engine's hooks become this backend's SQL:
//   {nextDay :Name}   the date parameter plus one day, bound as a value (the end of a day's range)
//   {dateText expr}   the date part of a timestamp as text YYYY-MM-DD
//   {icdCode expr}    an ICD-10 code column printed one way, with its dot ("J18.9"); columns only
//   {now} {today}     the server's clock
// Quoted texts, quoted names, comments and PostgreSQL's :: casts are left alone.
class BoundStatement {
  public:
    struct Reference {
        QString name;
        int dayOffset = 0;
    };

    // Throws ReportError for an unknown or malformed hook.
    static BoundStatement compile(const QString& sql, const db::Dialect& dialect);
    // The parameter names the text uses, in order of appearance (repeats included).
    static QStringList parameterNames(const QString& sql);

    const QString& sql() const { return sql_; }
    const QList<Reference>& references() const { return references_; }
    // The values to bind, each looked up by name; throws ReportError when a date offset meets a value
    // that is not a date.
    QVariantList values(const std::function<QVariant(const QString&)>& lookup) const;

  private:
    QString sql_;
    QList<Reference> references_;
};

} // namespace opd::reports
