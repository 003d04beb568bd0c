#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QString>

// The patient_data procedures and statements of posting a charge slip: the slip numbers, the charge
// prints, the slip's remarks, senior-citizen discount details and the visit's approval number.
namespace opd::db::patient_data {

// Takes the next charge slip number: "C" + n + "V" from tbOPDChargeSlip, or, for a tax-registered site,
// the prefix OPD + n from tbAdmNewLastNumber. The counter advances in one statement inside the caller's
// transaction: two desks never share a number, and a rolled-back posting gives its number back.
QString NextChargeSlipNumber(Connection& c, bool taxRegistered);

// The line as the charge slip printout lists it; "ER" for stock lines, "OPD" for the others.
void sp_ER_SaveChargePrint(Connection& c, const QString& idNum, const QString& refNum, const QString& itemId,
                           const app::Money& amount, const app::Quantity& quantity, const QString& revenueId,
                           const QString& description);
void sp_OPD_SaveChargePrint(Connection& c, const QString& idNum, const QString& refNum, const QString& itemId,
                            const app::Money& amount, const app::Quantity& quantity, const QString& revenueId,
                            const QString& description);

void sp_AOPD_SaveChargeRemarks(Connection& c, const QString& idNum, const QString& refNum,
                               const QString& remarks);

struct SeniorDiscountDetail {
    QString idNum;
    QString refNum;
    QString revenueId;
    QString itemId;
    app::Quantity quantity;
    app::Money amount;
    app::Money unitPrice;
    app::Money discountAmount;
    QString locationId;
};
void sp_AOPD_SaveSeniorDiscountDetails(Connection& c, const SeniorDiscountDetail& detail);

// The HMO approval number of a visit ("" when none was given).
QString HMOApprovalNum(Connection& c, const QString& idNum);
void SetHMOApprovalNum(Connection& c, const QString& idNum, const QString& approvalNum);

// A row when the visit's patient holds a patient card (CardNumber, from the card header of the patient or
// the card number of the master record).
ResultSet SP_AOPD_CheckCompanyPatientCard(Connection& c, const QString& idNum);

} // namespace opd::db::patient_data
