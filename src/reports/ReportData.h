#pragma once

#include "ParameterValues.h"
#include "ReportTemplate.h"
#include "db/ResultSet.h"

#include <QHash>

namespace opd::db {
class Connection;
}

namespace opd::reports {

// The rows of a template's data sets, each read completely through the application's own connection
// with the parameters bound as values.
class ReportData {
  public:
    static ReportData load(db::Connection& connection, const ReportTemplate& report,
                           const ParameterValues& parameters);

    // An empty set for a name without data.
    const db::ResultSet& set(const QString& name) const;
    void insert(const QString& name, db::ResultSet rows) { sets_.insert(name.toLower(), std::move(rows)); }

  private:
    QHash<QString, db::ResultSet> sets_;
};

} // namespace opd::reports
