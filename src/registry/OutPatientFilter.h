#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace opd::registry {

// The search values of the out-patient list, as the search area holds them.
struct OutPatientFilter {
    // The last-name box: the beginning of a last name, or a card number when it holds only digits.
    QString lastName;
    QString hospNum;
    QString idNum;
    // The picked locale's zip code (possibly empty); none for "(All)".
    std::optional<QString> zipCode;
    // The picked service's id; none for "(ALL)".
    std::optional<QString> serviceId;

    bool discharged = false; // "Dischar&ged Patient"
    bool sortByDate = false; // "Sort by Date": discharged visits registered on a day or in a period
    bool byPeriod = false;   // "By Period": from startDate to endDate rather than startDate alone
    QDate startDate;
    QDate endDate;

    bool revoked = false; // "&Revoked Registration"

    // "A" for active visits, "D" for discharged ones.
    QString reportType() const { return discharged ? QStringLiteral("D") : QStringLiteral("A"); }
};

} // namespace opd::registry
