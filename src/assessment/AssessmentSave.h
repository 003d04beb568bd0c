#pragma once

#include "AssessmentLine.h"
#include "charges/DiscountHolder.h"
#include "charges/PricingService.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace opd::app {
struct SiteSettings;
}
namespace opd::db {
class Connection;
}

namespace opd::assessment {

// Who is assessed, who asks and who assesses.
struct AssessmentHeader {
    QString patientName;
    QString idNum;
    QString hospNum;
    QString doctorId; // the requesting doctor; "0" for none
    QString doctorName;
    QString employeeCode;
    QString discountType; // blank without a discount
    charges::DiscountHolder discountHolder; // the ID card of a discount a law ties to a person
    bool stat = false;
    charges::VisitPricing pricing; // for the price check of the site's validation switch
};

class AssessmentRefused : public std::runtime_error {
  public:
    explicit AssessmentRefused(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Saving an assessment: the checks before anything is written, then the number and every line in one
// transaction. Two desks never get the same number; a failure writes nothing and leaves the counter as
// it was.
class AssessmentSave {
  public:
    AssessmentSave(db::Connection& connection, const app::SiteSettings& settings);

    static const QString blankFields;
    static const QString noLastName;
    static const QString noDoctor;
    static const QString blankAssessment;
    static const QString invalidItems;

    // The refusal of the lines and header, or "" when they may be saved. A failing price check throws
    // (db::DbError): it never lets an assessment through.
    QString refusal(const AssessmentHeader& header, const QList<AssessmentLine>& lines) const;

    // Saves; the assessment number. Throws AssessmentRefused or db::DbError, having written nothing.
    QString save(const AssessmentHeader& header, const QList<AssessmentLine>& lines);

  private:
    bool priceListed(const AssessmentLine& line, const charges::VisitPricing& visit,
                     const charges::TimeRateRules::Moment& at) const;

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    charges::TimeRateRules rules_;
    charges::PricingService pricing_;
};

} // namespace opd::assessment
