/*
 * Writes the department requests that posting charges creates. A heart-station request goes
 * straight into cardio.tbHrtRequest without a request number. An endoscopy or pulmonary request
 * first takes a number from its slip counter, and the caller then passes that number to the
 * matching add function. requestColumns and requestValues must keep the same thirteen entries in
 * the same order, because each insert relies on its placeholder count matching them.
 */
#include "ClinicalArea.h"

#include "db/DbError.h"

namespace opd::db {

namespace {

// These are the thirteen columns after RequestNum. requestValues supplies the values in this exact
// order.
const QString requestColumns =
    QStringLiteral("IDNum, HospNum, ItemID, Description, Quantity, Amount, DoctorID, UserID, RefNum, RoomID, "
                   "RevenueID, PackageID, TransDate");

QVariantList requestValues(const OutCharge& o) {
    return {o.idNum.trimmed(), o.hospNum.trimmed(), o.itemId.trimmed(),    o.description.trimmed(),
            quantityOf(o.quantity), centavos(o.amount),  o.doctorId.trimmed(),  o.userId,
            o.refNum,          o.roomId.trimmed(),  o.revenueId.trimmed(), textOf(o.packageId),
            o.transDate};
}

// counterTable is spliced into the SQL text, and only the fixed table names below pass through it.
// A counter at 7 is raised to 8 and returned as "8". A missing CounterID 1 row throws.
QString nextRequestNumber(Connection& c, const QString& counterTable) {
    const ResultSet rows = c.query(
        QStringLiteral("UPDATE %1 SET RequestNum = RequestNum + 1 WHERE CounterID = 1 RETURNING RequestNum")
            .arg(counterTable));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The request counter %1 has no row.").arg(counterTable));
    return QString::number(rows.first().integer(QStringLiteral("RequestNum")));
}

// The trimmed requestNum is placed first so that it lines up with RequestNum, which comes ahead of
// the shared columns, giving fourteen placeholders.
void addRequest(Connection& c, const QString& table, const QString& requestNum, const OutCharge& o) {
    c.execute(
        QStringLiteral("INSERT INTO %1 (RequestNum, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table, requestColumns),
        QVariantList{requestNum.trimmed()} + requestValues(o));
}

} // namespace

namespace cardio {

// Thirteen placeholders are used here, since this table is written without a RequestNum.
void sp_HrtAddOPDRequest(Connection& c, const OutCharge& o) {
    c.execute(
        QStringLiteral("INSERT INTO cardio.tbHrtRequest (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(requestColumns),
        requestValues(o));
}

} // namespace cardio

namespace clinical_area {

QString sp_Endo_IncRequestNum(Connection& c) {
    return nextRequestNumber(c, QStringLiteral("clinical_area.tbEndoSlip"));
}

void sp_Endo_AddRequest(Connection& c, const QString& requestNum, const OutCharge& o) {
    addRequest(c, QStringLiteral("clinical_area.tbEndoRequest"), requestNum, o);
}

QString sp_pulmoincrequestnum(Connection& c) {
    return nextRequestNumber(c, QStringLiteral("clinical_area.tbPulmoSlip"));
}

void sp_PulmoAddRequest(Connection& c, const QString& requestNum, const OutCharge& o) {
    addRequest(c, QStringLiteral("clinical_area.tbPulmoRequest"), requestNum, o);
}

} // namespace clinical_area

} // namespace opd::db
