/*
 * Reads every data set of a template into memory and hands out result sets by name, ignoring case.
 */
#include "ReportData.h"

#include "BoundStatement.h"
#include "db/Connection.h"

namespace opd::reports {

ReportData ReportData::load(db::Connection& connection, const ReportTemplate& report,
                            const ParameterValues& parameters) {
    ReportData data;
    for (const DataSet& d : report.datasets) {
        // Each set's SQL is compiled for the connection's dialect, and its placeholders take the
        // report's parameter values by name as bound values.
        const BoundStatement statement = BoundStatement::compile(d.sql, connection.dialect());
        const QVariantList values =
            statement.values([&](const QString& name) { return parameters.value(name); });
        data.insert(d.name, connection.query(statement.sql(), values));
    }
    return data;
}

const db::ResultSet& ReportData::set(const QString& name) const {
    static const db::ResultSet none;
    // Names are stored lowercased and lowered again here. A missing name returns a static empty
    // set instead of failing.
    const auto it = sets_.constFind(name.toLower());
    return it == sets_.constEnd() ? none : *it;
}

} // namespace opd::reports
