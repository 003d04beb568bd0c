/*
 * Chooses the report template for a charge slip, builds its title, and prepares the slip through
 * the context's report session with its parameters; showing the prepared report is left to the
 * caller.
 */
#include "ChargeSlipPrint.h"

#include "app/AppContext.h"
#include "reports/ReportSession.h"

namespace opd::charges {

QString chargeSlipTemplate(bool reprint, bool withCredit, const QString& discountFlag) {
    // A reprint ignores the discount flag, so withCredit alone picks the template.
    if (reprint)
        return withCredit ? QStringLiteral("ChargeSlipNewDiscount") : QStringLiteral("ChargeSlipNew_Reprint");
    // The flag is trimmed first, so " Y" counts as a discount; any other value, empty included,
    // prints on ChargeSlipNew.
    return discountFlag.trimmed() == QLatin1String("Y") ? QStringLiteral("ChargeSlipNewDiscount")
                                                        : QStringLiteral("ChargeSlipNew");
}

QString chargeSlipTitle(const QString& refNum) {
    return QStringLiteral("OPD Registration Cost Center Slip ") + refNum.trimmed();
}

void PrintChargeSlip(app::AppContext& context, const QString& refNum, const QString& idNum,
                     const QString& title, const QString& discountFlag, bool reprint, bool withCredit) {
    const app::GlobalValues& globals = context.globals;
    reports::ReportSession& session = reports::ReportSession::of(context);
    // The slip and visit numbers are trimmed here, but the title goes in as given.
    session.PrepareReport(session.templatePath(chargeSlipTemplate(reprint, withCredit, discountFlag)), {},
                          {{QStringLiteral("RefNum"), refNum.trimmed()},
                           {QStringLiteral("IDNum"), idNum.trimmed()},
                           {QStringLiteral("Title"), title},
                           {QStringLiteral("HospName"), globals.HospitalName},
                           {QStringLiteral("HospAddress"), globals.HospitalAddress}});
}

} // namespace opd::charges
