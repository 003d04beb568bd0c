/*
 * Prepares the printed assessment slip and the cash credit memo through the context's report
 * session. Each function trims its numbers and passes them, with the template's path, to
 * PrepareReport in the order the template takes them.
 */
#include "AssessmentSlip.h"

#include "app/AppContext.h"
#include "reports/ReportSession.h"

namespace opd::assessment {

QString assessmentSlipTitle(const QString& assessNum) {
    return QStringLiteral("OPD Registration Cost Center Slip ") + assessNum.trimmed();
}

void PrintAssessmentSlip(app::AppContext& context, const QString& assessNum, const QString& idNum) {
    reports::ReportSession& session = reports::ReportSession::of(context);
    // With no signed-in user, the slip is prepared with a blank employee.
    const QString employee = context.currentUser ? context.currentUser->EmployeeCode : QString();
    session.PrepareReport(session.templatePath(QStringLiteral("AssessmentSlipNew")),
                          {assessNum.trimmed(), idNum.trimmed(), assessmentSlipTitle(assessNum),
                           context.globals.HospitalName, context.globals.HospitalAddress, employee});
}

void PrintCreditMemo(app::AppContext& context, const QString& paymentRef, const QString& memoNumber) {
    reports::ReportSession& session = reports::ReportSession::of(context);
    session.PrepareReport(session.templatePath(QStringLiteral("CashCM_Slip")),
                          {paymentRef.trimmed(), memoNumber.trimmed()});
}

} // namespace opd::assessment
