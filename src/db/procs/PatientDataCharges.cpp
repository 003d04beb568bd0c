/*
 * Writes the out-patient charge-slip side records. It issues slip numbers from one of two counter
 * rows, stores print lines, remarks and senior-discount details for a visit and slip, and reads or
 * sets a visit's HMO approval number and card number. Money and quantities are bound through
 * centavos and quantityOf, identifiers are trimmed, and the slip number refNum is bound as given.
 * Every statement runs on the caller's Connection, so the counter increments belong to whatever
 * transaction the caller has open.
 */
#include "PatientDataCharges.h"

#include "OutCharge.h"
#include "db/DbError.h"

namespace opd::db::patient_data {

// With taxRegistered, the number comes from tbAdmNewLastNumber: the trimmed OPD prefix followed by
// the new number, so prefix "X" and number 42 give "X42". Otherwise tbOPDChargeSlip's number is
// wrapped, so 42 gives "C42V". Neither branch pads the number. Each branch increments and reads in
// one UPDATE ... RETURNING and throws DbError when its counter row is missing.
QString NextChargeSlipNumber(Connection& c, bool taxRegistered) {
    if (taxRegistered) {
        const ResultSet rows = c.query(QStringLiteral(
            "UPDATE patient_data.tbAdmNewLastNumber SET Out_OPDChargeslip = Out_OPDChargeslip + 1 "
            "WHERE CounterID = 1 RETURNING COALESCE(OPD, '') AS Prefix, Out_OPDChargeslip AS Number"));
        if (rows.isEmpty())
            throw DbError(
                QStringLiteral("The charge slip counter is missing (tbAdmNewLastNumber has no row)."));
        return rows.first().text(QStringLiteral("Prefix")).trimmed() +
               rows.first().text(QStringLiteral("Number"));
    }
    // The counter is the one row of the table (its EmpId is blank).
    const ResultSet rows = c.query(QStringLiteral("UPDATE patient_data.tbOPDChargeSlip SET ChargeSlip = "
                                                  "ChargeSlip + 1 WHERE EmpId = '' RETURNING ChargeSlip"));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The charge slip counter is missing (tbOPDChargeSlip has no row)."));
    return QStringLiteral("C") + rows.first().text(QStringLiteral("ChargeSlip")) + QStringLiteral("V");
}

namespace {

// The ER and OPD entry points share this and differ only in the Kind value stored with the line.
void saveChargePrint(Connection& c, const QString& kind, const QString& idNum, const QString& refNum,
                     const QString& itemId, const app::Money& amount, const app::Quantity& quantity, const QString& revenueId,
                     const QString& description) {
    c.execute(QStringLiteral(
                  "INSERT INTO patient_data.tbChargePrint (Kind, IDNum, RefNum, ItemID, Amount, Quantity, "
                  "RevenueID, Description) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {kind, idNum.trimmed(), refNum, itemId.trimmed(), centavos(amount), quantityOf(quantity),
               revenueId.trimmed(), description.trimmed()});
}

} // namespace

void sp_ER_SaveChargePrint(Connection& c, const QString& idNum, const QString& refNum, const QString& itemId,
                           const app::Money& amount, const app::Quantity& quantity, const QString& revenueId,
                           const QString& description) {
    saveChargePrint(c, QStringLiteral("ER"), idNum, refNum, itemId, amount, quantity, revenueId, description);
}

void sp_OPD_SaveChargePrint(Connection& c, const QString& idNum, const QString& refNum, const QString& itemId,
                            const app::Money& amount, const app::Quantity& quantity, const QString& revenueId,
                            const QString& description) {
    saveChargePrint(c, QStringLiteral("OPD"), idNum, refNum, itemId, amount, quantity, revenueId,
                    description);
}

void sp_AOPD_SaveChargeRemarks(Connection& c, const QString& idNum, const QString& refNum,
                               const QString& remarks) {
    // This is an upsert on (IDNum, RefNum), so a second call for the same slip replaces the
    // remarks. Empty remarks are stored as '' through textOf.
    c.execute(QStringLiteral(
                  "INSERT INTO patient_data.tbOPDChargeRemarks (IDNum, RefNum, Remarks) VALUES (?, ?, ?) "
                  "ON CONFLICT (IDNum, RefNum) DO UPDATE SET Remarks = excluded.Remarks"),
              {idNum.trimmed(), refNum, textOf(remarks)});
}

void sp_AOPD_SaveSeniorDiscountDetails(Connection& c, const SeniorDiscountDetail& d) {
    // Amount, unit price and discount are each bound through centavos(Money). This is a plain
    // insert, so a second call adds another row.
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbSeniorDiscountDetails (IDNum, RefNum, RevenueID, ItemID, "
                       "Quantity, Amount, UnitPrice, DiscountAmount, LocationID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {d.idNum.trimmed(), d.refNum, d.revenueId.trimmed(), d.itemId.trimmed(), quantityOf(d.quantity),
         centavos(d.amount), centavos(d.unitPrice), centavos(d.discountAmount), d.locationId.trimmed()});
}

// COALESCE turns a NULL approval number into ''.
QString HMOApprovalNum(Connection& c, const QString& idNum) {
    return c
        .scalar(QStringLiteral(
                    "SELECT COALESCE(HMOApprovalNum, '') FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                {idNum.trimmed()})
        .toString();
}

// approvalNum is stored untrimmed. An unknown visit changes no row.
void SetHMOApprovalNum(Connection& c, const QString& idNum, const QString& approvalNum) {
    c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET HMOApprovalNum = ? WHERE IDNum = ?"),
              {approvalNum, idNum.trimmed()});
}

// The card header's number wins over the master's. The inner join drops a visit whose patient has
// no master row. The WHERE keeps a visit only when the header has a number or the master's number
// is not blank. LIMIT 1 returns one row even when the header holds several for that hospital
// number.
ResultSet SP_AOPD_CheckCompanyPatientCard(Connection& c, const QString& idNum) {
    return c.query(
        QStringLiteral(
            "SELECT COALESCE(h.CardNumber, m.CardNumber) AS CardNumber FROM patient_data.tbOutPatient o "
            "JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum "
            "LEFT JOIN billing.tbCardHeader h ON h.HospNum = o.HospNum "
            "WHERE o.IDNum = ? AND (h.CardNumber IS NOT NULL OR COALESCE(m.CardNumber, '') <> '') LIMIT 1"),
        {idNum.trimmed()});
}

} // namespace opd::db::patient_data
