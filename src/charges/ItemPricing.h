#pragma once

#include "TimeRateRules.h"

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
    QHash<QString, double> rates; // by property name: "RateA", "RateSA", "RateF", ...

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

// A priced line: the unit price shown, the base the time mark-up started from, and what the line
// carries besides (patient-card points, the laboratory section for the mark-up).
struct PricedItem {
    double unitPrice = 0;
    double basePrice = 0;
    bool patientCard = false;
    MarkUpLine markUp;
    bool hasRate = true; // false when the item has no price for the rate class (priced 0)
};

// Prices a picked item: the rate of the class, then Tamblor, the company's own rate, the time
// mark-up, the company tag, a VA account and the international factor, each later step overriding
// the earlier ones. Nothing here depends on another window's visit.
class ItemPricing {
  public:
    ItemPricing(db::Connection& connection, const app::SiteSettings& settings, const TimeRateRules& rules)
        : connection_(connection), settings_(settings), rules_(rules) {}

    // The rate property a class reads ("F" and unknown classes read RateA).
    static QString rateProperty(const QString& rateClass);

    PricedItem price(const ItemRecord& item, const VisitPricing& visit,
                     const TimeRateRules::Moment& at) const;

  private:
    db::Connection& connection_;
    const app::SiteSettings& settings_;
    const TimeRateRules& rules_;
};

} // namespace opd::charges
