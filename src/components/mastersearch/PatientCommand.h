#pragma once

#include <QString>
#include <variant>

namespace opd::components {

// The fixed statements that screens send through the master-search module, each with its typed
// arguments. A screen never hands over statement text: it picks one of these.
namespace command {

// The master patient search: every non-empty argument narrows it; ages 0 and 0 mean any age.
struct MasterPatientSearch {
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex; // "M", "F" or empty
    QString hospNum;
    QString birthDateFilter; // "YYYY", "YYYY.MM" or "YYYY.MM.DD"; empty for any
    int lowerAge = 0;
    int upperAge = 0;

    bool operator==(const MasterPatientSearch&) const = default;
};

} // namespace command

// Another fixed search joins as one more alternative, with a handler in clsPatientSearch::ExecuteCommand.
using PatientCommand = std::variant<command::MasterPatientSearch>;

} // namespace opd::components
