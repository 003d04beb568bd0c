/*
 * Turns the master search form's entries into a search command and checks typed birth years and
 * ages. masterSearchFor trims the names, keeps the hospital number only in number mode, builds the
 * birth date filter and turns the age option into lower and upper bounds through ageBound.
 */
#include "MasterSearchCriteria.h"

#include "app/AccountChecks.h"

#include <cmath>

namespace opd::components {

namespace {

// Earliest birth year isAcceptableBirthYear accepts.
constexpr int earliestBirthYear = 1800;
// Older than anyone alive: a larger typed age finds nobody, just as this does.
constexpr int oldestAge = 200;

} // namespace

command::MasterPatientSearch masterSearchFor(const MasterSearchEntries& entries) {
    command::MasterPatientSearch search;
    search.lastName = entries.lastName.trimmed();
    search.firstName = entries.firstName.trimmed();
    search.middleName = entries.middleName.trimmed();
    search.sex = entries.sex;
    if (entries.mode == MasterSearchEntries::Mode::Number)
        search.hospNum = entries.hospNum.trimmed();
    search.birthDateFilter =
        app::AccountChecks::BuildBirthDateFilter(entries.birthYear, entries.birthMonth, entries.birthDay)
            .trimmed();
    switch (entries.ageOption) {
    case MasterSearchEntries::AgeOption::EqualTo:
        // EqualTo sets both bounds to the one age; None leaves the command's own values.
        search.lowerAge = search.upperAge = ageBound(entries.age);
        break;
    case MasterSearchEntries::AgeOption::Between:
        search.lowerAge = ageBound(entries.ageFrom);
        search.upperAge = ageBound(entries.ageTo);
        break;
    case MasterSearchEntries::AgeOption::None:
        break;
    }
    return search;
}

int ageBound(const QString& typed) {
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    // Text that is not a number, or is not finite, counts as 0.
    if (!ok || !std::isfinite(value))
        return 0;
    // Signs are dropped, fractions cut and large values capped: "-5" gives 5, "12.9" gives 12,
    // "350" gives 200.
    return static_cast<int>(std::fmin(std::fabs(value), oldestAge));
}

bool isAcceptableBirthYear(const QString& typed, int currentYear) {
    const QString text = typed.trimmed();
    // An empty year means none was typed and passes.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int year = text.toInt(&ok);
    // A year must parse as an integer and fall between 1800 and currentYear, both included: "1799"
    // and "19a0" fail.
    return ok && year >= earliestBirthYear && year <= currentYear;
}

} // namespace opd::components
