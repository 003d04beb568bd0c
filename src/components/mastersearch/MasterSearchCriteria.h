#pragma once

#include "PatientCommand.h"

#include <QString>

namespace opd::components {

// What the boxes of the master search hold when "&Search" is pressed, as typed.
struct MasterSearchEntries {
    enum class Mode { Name, Number }; // "Number" on the hospital-number tab
    enum class AgeOption { None, EqualTo, Between };

    Mode mode = Mode::Name;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex; // the sex chosen last: "M", "F" or empty
    QString hospNum;
    QString birthYear;
    QString birthMonth;
    QString birthDay;
    AgeOption ageOption = AgeOption::None;
    QString age;     // "Equal to"
    QString ageFrom; // "Between" ...
    QString ageTo;   // ... "and"
};

// The search the entries ask for: names trimmed, the hospital number only on the hospital-number tab,
// the birth-date filter from the three birth boxes, and the age bounds as whole positive years (the
// same age twice for "Equal to", 0 and 0 without an age option).
command::MasterPatientSearch masterSearchFor(const MasterSearchEntries& entries);

// A typed age as a whole number of years: the absolute value, 0 when the text is no number.
// Ages beyond any living patient's are held at a bound that still finds nobody.
int ageBound(const QString& typed);

// The birth year box: empty, or a year from 1800 to the current year.
bool isAcceptableBirthYear(const QString& typed, int currentYear);

} // namespace opd::components
