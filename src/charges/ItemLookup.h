#pragma once

#include "ChargeLine.h"
#include "PricingService.h"
#include "StockPricing.h"

#include <QList>
#include <QString>
#include <optional>

namespace opd::app {
class Messages;
}

namespace opd::charges {

// A doctor picked from the doctor listing.
struct DoctorPick {
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;
};

// A package component taken from a stock location, as the package items of the window keep it.
struct PackageComponent {
    QString revenueId;
    QString summaryCode;
    QString itemId;
    app::Quantity quantity;
    app::Money amount;
    QString locationId;
    QString packageId;
};

// What the lookup asks of the user: the product family's pick lists and dialogs. Each returns nothing
// when the user picked nothing (or there was nothing to pick).
class LookupPickers {
  public:
    virtual ~LookupPickers() = default;
    // The code search's listing for the typed text; sectionId narrows the listings that keep one.
    virtual std::optional<ItemRecord> searchListing(int listing, const QString& text,
                                                    const QString& sectionId) = 0;
    virtual std::optional<DoctorPick> searchDoctor(const QString& text) = 0;
    // The drug list of a location for the typed text: the picked code.
    virtual std::optional<QString> showDrugList(const QString& text, const QString& locationId) = 0;
    // The specimen of a laboratory examination (asked only when it has more than one); "" for none.
    virtual QString pickSpecimen(const QString& labExamId) = 0;
    // The fee of a doctor chosen in the doctors' fee dialog.
    virtual std::optional<app::Money> pickDoctorFee(const QString& doctorId, const QString& doctorName) = 0;
};

// What became of the line after Enter in its item code.
struct LookupOutcome {
    enum class Result {
        Unchanged, // nothing picked, or refused before anything was filled
        Filled,    // the line holds the item and its price
        Refused,   // refused (after part of the line was cleared, if any); the line holds what is left
    };
    Result result = Result::Unchanged;
    QString box;                          // the entry box's text afterwards
    bool backToDepartment = false;        // the box goes back to the department column
    bool toUnitPriceOrAmount = false;     // a doctor's fee was chosen: the box goes to the amount
    QList<PackageComponent> packageItems; // the picked package's stocked components
};

// Enter in the item code of a charge line: finds the item the user means in the department's listing,
// the doctor listing or the stock of the department's location, fills the line's code, description and
// price, and refuses duplicates and items out of stock with the messages clerks know.
class ItemLookup {
  public:
    ItemLookup(db::Connection& connection, const app::SiteSettings& settings, const TimeRateRules& rules,
               app::Messages& messages, LookupPickers& pickers, PricePath path = PricePath::Charge);

    // Looks up the text typed in line `current` of `lines` and fills that line. The window's visit and
    // rate class come with every call.
    LookupOutcome lookUp(QList<ChargeLine>& lines, int current, const QString& typed,
                         const VisitPricing& visit, const TimeRateRules::Moment& at);

    // The stock check when a quantity is entered on a stocked line: the refusal, or "" when the quantity
    // may be charged. The line's own item and location are checked.
    QString stockRefusal(const ChargeLine& line, const app::Quantity& quantity) const;

    // The department code is an OPD-active revenue code.
    bool isActiveDepartment(const QString& revenueId) const;

    static const QString duplicateItem;
    static const QString duplicateStock;
    static const QString noDepartment;

  private:
    LookupOutcome lookUpStock(QList<ChargeLine>& lines, int current, const QString& typed,
                              const QString& location, const VisitPricing& visit);
    LookupOutcome afterPick(QList<ChargeLine>& lines, int current, const ItemRecord& item,
                            const VisitPricing& visit, const TimeRateRules::Moment& at);
    LookupOutcome lookUpDoctor(ChargeLine& line, const QString& typed);
    bool isDuplicate(const QList<ChargeLine>& lines, int current, const QString& revenueId,
                     const QString& itemId) const;

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    const TimeRateRules& rules_;
    app::Messages& messages_;
    LookupPickers& pickers_;
    PricingService pricing_;
    StockPricing stock_;
    PricePath path_;
};

} // namespace opd::charges
