#pragma once

#include "ItemPricing.h"
#include "TimeRateRules.h"
#include "app/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// The windows that price an item. They all get their prices here, by the same steps; they differ only
// in where the time mark-up shows (in the unit price, or only in the amount) and in the switch that
// lets the mark-up apply at all.
enum class PricePath { Charge, Assessment, Order, Pick, Request, Supply };
// The path of a name ("charge", "assessment", "order", "pick", "request", "supply").
std::optional<PricePath> pathNamed(const QString& name);

// A line's steps as it stands now: the steps it was priced by, with the mark-up of the moment the amount
// was last worked out in place of the one at the pick, and a last line "charged price=X" with the price
// each unit is charged at (what the amount is quantity times). `note` says why ("stat").
QString stepsAsCharged(const QString& stepsAtPick, const app::Money& charged, const app::Percent& markUp,
                       const QString& note = {});

// One step of a price: its name ("class", "tamblor", "company_list", "markup", "company_tag", "va",
// "international", "home_service", "selling_price"), the price after it and what it read.
struct PriceStep {
    QString name;
    app::Money price;
    QString note;
};

// What follows the time mark-up, kept with a priced line so that its amount can be worked out again
// at another moment: a step that puts its own price in place of the marked-up one (a company tag's
// RateF, a VA rate, a home service's RateF), or one that raises it (the international factor).
struct LaterStep {
    enum Kind { Replace, Raise };
    Kind kind = Replace;
    QString name;
    app::Money price;   // Replace
    app::Percent rate;  // Raise
    QString note;
};

// A price from its base: the base raised by the mark-up, then the later steps in order.
struct PriceChain {
    app::Money base;
    QList<LaterStep> later;

    app::Money unitAt(const app::Percent& markUp) const;
    // The later steps as the text a line keeps in a hidden cell ("R650.00|P10"), and back.
    QString encode() const;
    static PriceChain decode(const app::Money& base, const QString& text);
};

// The price of one item for one visit at one moment on one path, with the steps that made it.
struct PriceQuote {
    QString rateProperty; // "RateA" .. "RateSA", "RateG"
    bool hasRate = true;  // the item has a price for the visit's class
    PriceChain chain;
    MarkUpLine markUp;     // a laboratory line's section and automatic flag
    bool laboratory = false;
    bool patientCard = false;
    app::Percent markUpRate;   // the time mark-up at the moment priced
    QString markUpCategory;    // "X" when none applies
    bool markUpInAmount = false; // the unit price shown is without the mark-up (laboratory, assessment)
    QList<PriceStep> steps;

    // The unit price the line shows.
    app::Money unitPrice() const;
    // The price each unit is charged at (the unit price, marked up where the mark-up is in the amount).
    app::Money chargedUnit() const;
    app::Money amount(const app::Quantity& quantity) const { return chargedUnit().times(quantity); }
    // No class rate and no later step gave a price: the item cannot be priced for this visit.
    bool unpriced() const { return !hasRate && chargedUnit().isZero(); }
    // "No price for rate class H"
    QString unpricedMessage(const QString& description) const;
    // The steps, one a line: "class price=1000.00 RateA".
    QStringList explanation() const;
};

// The one answer to "what does this item cost this visit at this moment". Every window that prices an
// item asks it; none computes a price of its own. The steps, in their order, each overriding the earlier:
// the rate of the visit's class (RateG on the assessment where the site says so), Tamblor's RateF, the
// specialised company's own list, the time mark-up, the company tag's RateF, a VA account's rate, the
// international factor (x 1.1) and a laboratory home service's RateF.
class PricingService {
  public:
    PricingService(db::Connection& connection, const app::SiteSettings& settings, const TimeRateRules& rules)
        : connection_(connection), settings_(settings), rules_(rules) {}

    // The rate property a class reads ("F" and unknown classes read RateA; "G" reads RateG).
    static QString rateProperty(const QString& rateClass);

    // An examination or service of a listing.
    PriceQuote quote(const ItemRecord& item, const VisitPricing& visit, PricePath path,
                     const TimeRateRules::Moment& at) const;
    // The same found by department and code (the listing of the department, or the other revenues);
    // nothing when the code is not listed.
    std::optional<PriceQuote> quote(const QString& revenueId, const QString& itemCode, const VisitPricing& visit,
                                    PricePath path, const TimeRateRules::Moment& at) const;
    std::optional<ItemRecord> findItem(const QString& revenueId, const QString& itemCode) const;

    // A medicine or supply at its selling price (out, or in where the window sells at it); for a VA
    // account its VA rate at the location, or, when that is 0, `vaFallback` (the selling price out) where
    // the window gives one, else the selling price.
    PriceQuote stockQuote(const QString& itemCode, const app::Money& sellingPrice, const QString& priceName,
                          const VisitPricing& visit, const QString& location,
                          std::optional<app::Money> vaFallback = std::nullopt) const;

    // The price checks of posting and the assessment. Whether `unit` is a package component's unit price
    // (the package prices it for its whole quantity), and whether `listed` (a price before the time
    // mark-up) is a stock item's selling price out or in at the location for the visit.
    bool isPackageUnitPrice(const QString& revenueId, const QString& itemId, const QString& packageId,
                            const app::Money& unit) const;
    bool isStockPrice(const QString& itemId, const QString& location, const VisitPricing& visit,
                      const app::Money& listed) const;

    // The time mark-up of a line on a path at a moment; `stat` the assessment's "Stat".
    static app::Percent markUpOf(const TimeRateRules& rules, PricePath path, const MarkUpLine& line,
                                 const TimeRateRules::Moment& at, bool stat = false);

    const TimeRateRules& rules() const { return rules_; }

  private:
    db::Connection& connection_;
    const app::SiteSettings& settings_;
    const TimeRateRules& rules_;
};

} // namespace opd::charges
