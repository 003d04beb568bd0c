#pragma once

#include <QString>

namespace opd::app {
struct AppContext;
}

namespace opd::charges {

// The template a charge slip prints on: a reprint on ChargeSlipNewDiscount when the caller found a
// credit line on the slip, else on ChargeSlipNew_Reprint; a new slip on ChargeSlipNewDiscount when it
// was posted with a discount ("Y"), else on ChargeSlipNew.
QString chargeSlipTemplate(bool reprint, bool withCredit, const QString& discountFlag);

// Prepares the charge slip as the current report of the context's report session, its parameters set by name:
// the slip number, the visit, the title and the hospital's name and address. The caller shows it
// (ShowReport). Throws reports::ReportError when the template is missing or broken.
void PrintChargeSlip(app::AppContext& context, const QString& refNum, const QString& idNum,
                     const QString& title, const QString& discountFlag, bool reprint = false,
                     bool withCredit = false);

// "OPD Registration Cost Center Slip " and the slip number: the title of a slip printed from posting.
QString chargeSlipTitle(const QString& refNum);

} // namespace opd::charges
