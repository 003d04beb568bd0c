#pragma once

#include "TimeRateRules.h"
#include "app/Money.h"

#include <QHash>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// The prices of one picked examination or service, as its record gives them: RateA .. RateI, RateSA,
// RateF (company rate); a class the item has no price for is missing.
struct ItemRecord {
    int listing = 0; // the code search's listing it came from (18: laboratory)
    QString revenueId;
    QString itemCode;
    QString description;
    QString labSection;
    QHash<QString, app::Money> rates; // by property name: "RateA", "RateSA", "RateF", "RateG", ...

    // From a row of the code search's listings (global_FindExam / global_SearchExam).
    static ItemRecord fromListing(int listing, const QString& revenueId, const QString& descriptionColumn,
                                  const QVariantList& values, const QStringList& columns);
};

// What the pricing of one visit's window knows: its rate class and account, kept by the window it was
// opened for and handed over on every call (never a program-wide value).
struct VisitPricing {
    QString rateClass = QStringLiteral("A");
    QString idNum;
    QString hospNum;
    QString accountNumber;
    bool specializedCompany = false; // the window prices by the company's own list
    bool tamblor = false;            // the visit's Tamblor flag
};

} // namespace opd::charges
