#pragma once

#include "charges/ItemPricing.h"

#include <QString>

namespace opd::clinical {

// What the nurse's window hands its ordering section: the visit it was opened for, the account and
// the attending doctor, and how the visit's examinations are priced (kept by the window; nothing
// another window does changes it).
struct OrderVisit {
    QString idNum;
    QString hospNum;
    QString patientName;
    QString accountNumber;
    QString attendingDoctorId;
    QString attendingDoctor; // "DR. LAST, FIRST MIDDLE"; empty when the visit has none
    QString serviceId;       // the visit's (first) service: its doctors are offered first
    charges::VisitPricing pricing;
    // False when an account check of the visit failed: nothing may be priced until the window is
    // loaded again and the checks answer.
    bool priced = false;
};

} // namespace opd::clinical
