#pragma once

#include "ChargeLine.h"
#include "DiscountHolder.h"
#include "ItemLookup.h"
#include "PricingService.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace opd::app {
struct SiteSettings;
}
namespace opd::db {
class Connection;
}

namespace opd::charges {

// The slip's header: whose visit, where, who asks and who posts.
struct PostingHeader {
    QString hospNum;
    QString idNum;
    QString roomId;
    QString doctorId; // the requesting doctor
    QString remarks;
    QString stationCode;  // the department label of the window ("OPD")
    QString employeeCode; // who posts
    QString patientType = QStringLiteral("O");
};

// The discount chosen for the whole slip.
struct SlipDiscount {
    QString type;
    QString typeDescription;
    app::Percent rate;
    DiscountHolder holder; // the ID card of a discount a law ties to a person
};

// The patient card dialog's answer: an accepted card and the odd points it showed.
struct CardAnswer {
    QString cardNumber; // empty: no card
    app::Money oddPoints;
};

struct PostingInput {
    PostingHeader header;
    QList<ChargeLine> lines; // the entry grid's lines; only complete lines are posted
    std::optional<SlipDiscount> discount;
    QList<PackageComponent> packageItems;  // package components not charged on their own
    std::optional<QString> approvalNumber; // when the site asks for one
    CardAnswer card;
    // The visit's pricing, for the price check of the site's validation switch.
    VisitPricing pricing;
};

// A save refused while posting (a medicine that ran out meanwhile): nothing was written.
class PostingRefused : public std::runtime_error {
  public:
    explicit PostingRefused(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Posting one charge slip: the checks before anything is written, then the slip number and every line
// to the department that performs it, the discount credit, package items not charged, remarks, approval
// number and patient-card points, all in one transaction: the slip is posted whole or not at all.
class ChargePosting {
  public:
    ChargePosting(db::Connection& connection, const app::SiteSettings& settings);
    // With another clock: the demo posts a month of slips each at its own moment, priced and checked as
    // at that moment.
    ChargePosting(db::Connection& connection, const app::SiteSettings& settings, TimeRateRules::Sources clock);

    static const QString blankSlip;    // nothing to post
    static const QString invalidItems; // a department or price that the price lists do not know
    static const QString zeroAmount;   // a line without an amount
    static const QString noDoctor;     // an unknown requesting doctor
    static const QString noApproval;   // a blank approval number

    // The refusal of the lines before anything is written, or "" when they may be posted: no complete
    // line; any line with an entry whose amount is blank or zero; a quantity, price or amount that is no
    // number, not above 0 or beyond its column; with the site's price validation on, a line whose price
    // is not the price the pricing service gives this visit now. A failing price check throws
    // (db::DbError): it never lets a slip through.
    QString refusal(const QList<ChargeLine>& lines, const VisitPricing& visit) const;
    // The refusal of a slip discount: a rate outside 0 .. 100 %, a type without a description.
    static QString discountRefusal(const SlipDiscount& discount);

    // Whether the requesting doctor passes: "0", any code at TASKEN, or a code of the doctor table.
    bool requestingDoctorKnown(const QString& doctorId) const;
    // The visit's approval number as it stands (the default of the approval number prompt).
    QString currentApprovalNumber(const QString& idNum) const;
    // Whether the visit's patient holds a patient card (the card dialog is shown first).
    bool hasPatientCard(const QString& idNum) const;

    // Posts the slip; its number. Throws PostingRefused (the stock ran out) or db::DbError; either way
    // the transaction was rolled back and nothing was written, the counters included. The caller checks
    // refusal() first; it is checked again here.
    QString SaveCharges(const PostingInput& input);

    // The points a card earns on the lines, carrying the odd points from line to line (points value <= 0:
    // none). Exposed for the figures of the slip.
    struct CardPoints {
        qint64 points = 0;
        app::Money carry;
    };
    static CardPoints earn(const app::Money& amount, const app::Money& carry, const app::Money& pointsValue);

  private:
    bool priceListed(const ChargeLine& line, const VisitPricing& visit, const TimeRateRules::Moment& at) const;
    void postLine(const PostingInput& input, const ChargeLine& line, const QString& slip,
                  const QDateTime& now);
    void appendBilling(const PostingInput& input, const ChargeLine& line, const QString& slip,
                       const QDateTime& now);
    void saveCardTransactions(const PostingInput& input, const QString& slip, const QDateTime& now);

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    TimeRateRules rules_;
    PricingService pricing_;
};

} // namespace opd::charges
