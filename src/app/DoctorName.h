#pragma once

#include <QString>

namespace opd::app {

// The three ways a doctor's name is shown, each where the windows and slips show it:
// FirstLast        "DR. FIRST LAST"          a doctor on a charge line, a result, a request's doctor;
// LastFirstMiddle  "DR. LAST, FIRST MIDDLE"  the visit's doctor, a doctor picked as requesting doctor;
// Fee              "(PF) DR. LAST, FIRST"    a doctor's fee line of an assessment.
enum class DoctorNameOrder { FirstLast, LastFirstMiddle, Fee };

// The name in the given order: blanks around each part are dropped, and so is the blank left by a
// missing middle name.
QString doctorName(DoctorNameOrder order, const QString& lastName, const QString& firstName,
                   const QString& middleName = {});

} // namespace opd::app
