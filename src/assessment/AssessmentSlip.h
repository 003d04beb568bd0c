#pragma once

#include <QString>

namespace opd::app {
struct AppContext;
}

namespace opd::assessment {

// "OPD Registration Cost Center Slip " and the number.
QString assessmentSlipTitle(const QString& assessNum);

// Prepares the assessment slip as the current report of the context's report session: the number, the
// visit, the title, the hospital's name and address and who prints it. The caller shows it. Throws
// reports::ReportError when the template is missing or broken.
void PrintAssessmentSlip(app::AppContext& context, const QString& assessNum, const QString& idNum);

// Prepares the cash credit memo advice of a payment under a memo number.
void PrintCreditMemo(app::AppContext& context, const QString& paymentRef, const QString& memoNumber);

} // namespace opd::assessment
