#pragma once

#include <QDateTime>
#include <QString>

namespace opd::registry {

// The visit picked in the out-patient list, as the windows opened for it receive it: they keep these
// values and never look at the list again.
struct OutPatientVisit {
    QString hospNum;
    QString idNum;
    QString patientName;
    QString admDate;     // as the list shows it
    QString billingDate; // as the list shows it; empty while the visit is not billed
    QDateTime admDateTime;

    bool isValid() const { return !idNum.isEmpty(); }
};

} // namespace opd::registry
