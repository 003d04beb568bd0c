/*
 * Builds the entries of the out-patient list's locale and service drop-downs from two build-file
 * searches, each run with an empty search text. Each result row becomes one SearchChoice, in the
 * order the search returns them.
 */
#include "SearchChoices.h"

#include "db/procs/BuildFile.h"

namespace opd::registry {

// The two "all" texts differ in case, so a comparison against a drop-down's text must use the
// constant of that drop-down.
const QString SearchChoices::allLocales = QStringLiteral("(All)");
const QString SearchChoices::allServices = QStringLiteral("(ALL)");

std::vector<SearchChoice> SearchChoices::locales(db::Connection& connection) {
    std::vector<SearchChoice> choices;
    const db::ResultSet rows =
        db::build_file::global_SearchAddress(connection, QString(), db::build_file::addressSearchKind);
    for (const auto row : rows) {
        // The zip is shown as read but filtered on trimmed. For example, address "Town" with zip
        // "1200 " shows "Town (1200 )" and filters on "1200".
        const QString zip = row.text(QStringLiteral("ZipCode"));
        choices.push_back(
            {row.text(QStringLiteral("Address")) + QStringLiteral(" (") + zip + QLatin1Char(')'),
             zip.trimmed()});
    }
    return choices;
}

std::vector<SearchChoice> SearchChoices::services(db::Connection& connection) {
    std::vector<SearchChoice> choices;
    const db::ResultSet rows =
        db::build_file::global_SearchService(connection, QString(), db::build_file::serviceSearchKind);
    for (const auto row : rows)
        choices.push_back({row.text(QStringLiteral("Service")), row.text(QStringLiteral("serviceid"))});
    return choices;
}

} // namespace opd::registry
