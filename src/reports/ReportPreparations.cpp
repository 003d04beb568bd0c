/*
 * Maps the server procedure names the catalogue may ask for to functions that run them with the
 * report's period. find() compares names case-insensitively, and has() asks whether a name is
 * known. run() calls the matching function, or throws a ReportError naming the unknown procedure.
 */
#include "ReportPreparations.h"

#include "ReportError.h"
#include "db/procs/ReportOfActivities.h"

#include <array>

namespace opd::reports {

namespace {

struct Preparation {
    const char* name;
    void (*run)(db::Connection&, const QDate&, const QDate&);
};

// The lambda captures nothing, so it converts to the plain function pointer the table stores.
const std::array<Preparation, 1> preparations{{
    {"sp_AOPD_ReportOfActivities",
     [](db::Connection& c, const QDate& start, const QDate& end) {
         db::patient_data::sp_AOPD_ReportOfActivities(c, start, end);
     }},
}};

const Preparation* find(const QString& procedure) {
    for (const Preparation& p : preparations)
        if (procedure.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

bool ReportPreparations::has(const QString& procedure) {
    return find(procedure) != nullptr;
}

void ReportPreparations::run(const QString& procedure, db::Connection& connection, const QDate& start,
                             const QDate& end) {
    const Preparation* p = find(procedure);
    if (!p)
        throw ReportError(
            QStringLiteral("The report needs the procedure %1, which this installation does not "
                           "have.")
                .arg(procedure));
    p->run(connection, start, end);
}

} // namespace opd::reports
