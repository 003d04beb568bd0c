#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The server procedures of the cash assessments (PATIENT_DATA and BILLING) that this module calls,
// under the names the cashier's modules know them by.
namespace opd::db::cash_assessment {

// The next assessment number, taken inside the caller's transaction by one atomic statement: "OP" + n
// from tbAssessmentNum, or, where charge slips are tax-registered, the charge slip series (OPD + n).
QString NextAssessmentNumber(Connection& c, bool taxRegistered);
// The next credit memo number "OP" + n, the same way.
QString NextCreditMemoNumber(Connection& c);

// One assessed line as it is written.
struct AssessmentRow {
    QString assessNum;
    QString patientName;
    QString itemId;
    QString revenueId;
    QString description;
    app::Money price;
    app::Quantity quantity;
    app::Money amount;
    QString departmentId = QStringLiteral("OP");
    QString userId;
    QString idNum;
    QString hospNum;
    QString doctorId;
    QString doctorName;
    QString specimenId;
    QString packageId;
    QString discountType;
    app::Money discountAmount;
    bool stat = false;
    QDateTime transDate;
};
void spPatient_data_AssessmentNew(Connection& c, const AssessmentRow& row);

// The assessments, one row each: AssessNum, IDNum, HospNum, PatientName, Description (the first line's),
// Amount (the lines' sum less their discounts), State ("PENDING", "REVOKED" or the payment reference),
// PaymentRef, PaidDate, TransDate; newest first, at most 500.
// Kind "3": the assessments of the visit `text` (every visit's when it is blank).
// Kind "4": narrowed by the beginnings of the assessment number, the visit and the patient's name or a line's
// description. Other kinds throw DbError.
ResultSet spOPD_AssessmentStatus(Connection& c, const QString& kind, const QString& text,
                                 const QString& refNum = {}, const QString& description = {});

// The lines of an assessment for a credit memo: AssessmentID, ItemID, RevenueID, Description, Quantity,
// Amount (less its discount), State ("0" open, "1" processed by the cashier, "2" memo written) and CMNum.
ResultSet sp_AOPD_Get_CreditMemo_Details(Connection& c, const QString& assessNum);

} // namespace opd::db::cash_assessment
