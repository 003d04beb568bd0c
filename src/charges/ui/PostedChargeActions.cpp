#include "PostedChargeActions.h"

#include "app/AppContext.h"
#include "app/Messages.h"
#include "charges/ChargeSlipPrint.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

namespace opd::charges {

void reprintPostedSlip(app::AppContext& context, db::Connection& connection, const QString& idNum,
                       const QString& refNum) {
    const bool withCredit = ChargeCancellation(connection).slipHasCredit(idNum, refNum);
    try {
        PrintChargeSlip(context, refNum, idNum, chargeSlipTitle(refNum), QStringLiteral("N"), true,
                        withCredit);
        reports::ReportSession::of(context).ShowReport(false, QStringLiteral("Print ChargeSlip"), false);
    } catch (const reports::ReportError& e) {
        context.messages.exclamation(
            QStringLiteral("Slip %1 could not be printed: %2").arg(refNum.trimmed(), e.message()));
    }
}

bool cancelPostedCharge(app::AppContext& context, db::Connection& connection, const PostedCharge& line,
                        const CancelDesk& desk) {
    ChargeCancellation cancellation(connection);
    if (const auto why = cancellation.refusal(line)) {
        context.messages.plain(why->text, why->title);
        return why->text == ChargeCancellation::lineGone;
    }
    // Nothing is written before the clerk says yes; No is the default of a reversal.
    if (!context.messages.confirm(ChargeCancellation::question, app::programTitle,
                                  app::Messages::Icon::Question, app::Messages::Answer::No))
        return false;
    try {
        cancellation.CancelCharge(line, desk);
    } catch (const CancellationRefused& e) {
        // Another desk was quicker, or the stock cannot go back: nothing was written.
        context.messages.plain(e.refusal.text, e.refusal.title);
    }
    return true;
}

} // namespace opd::charges
