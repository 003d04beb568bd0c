/*
 * Builds the insert statements for radiology out-charges. One shared column list and value list
 * feed a plain insert into whichever table each request kind uses. The imaging-department table
 * takes an extra leading RadioType column. radioType maps a department code to the type that
 * spRadio_SaveOutCharge requires, and an empty type is refused before any row is written.
 */
#include "Radiology.h"

#include "db/DbError.h"

namespace opd::db::radiology {

namespace {

// The column order here must match outChargeValues element for element; the thirteen placeholders
// in both inserts count these columns.
const QString outChargeColumns =
    QStringLiteral("IDNum, HospNum, ItemID, Description, Quantity, Amount, DoctorID, UserID, RefNum, RoomID, "
                   "RevenueID, PackageID, TransDate");

// Code fields are trimmed, but userId, refNum and transDate pass as given; the amount goes in as
// centavos and the quantity through quantityOf.
QVariantList outChargeValues(const OutCharge& o) {
    return {o.idNum.trimmed(), o.hospNum.trimmed(), o.itemId.trimmed(),    o.description.trimmed(),
            quantityOf(o.quantity), centavos(o.amount),  o.doctorId.trimmed(),  o.userId,
            o.refNum,          o.roomId.trimmed(),  o.revenueId.trimmed(), textOf(o.packageId),
            o.transDate};
}

void insertOutCharge(Connection& c, const QString& table, const OutCharge& o) {
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table, outChargeColumns),
              outChargeValues(o));
}

} // namespace

// Trimming first lets a padded code such as "CT " still match; the comparison is case-sensitive,
// so "ct" gives "".
QString radioType(const QString& revenueId) {
    const QString d = revenueId.trimmed();
    if (d == QLatin1String("CT"))
        return QStringLiteral("1");
    if (d == QLatin1String("XR"))
        return QStringLiteral("2");
    if (d == QLatin1String("US"))
        return QStringLiteral("3");
    if (d == QLatin1String("NU"))
        return QStringLiteral("7");
    return {};
}

// Fourteen placeholders: RadioType first, then the thirteen out-charge columns, which is why the
// type is put in front of the values.
void spRadio_SaveOutCharge(Connection& c, const QString& type, const OutCharge& o) {
    // An empty type means radioType found no radiology type for the department, so posting stops
    // with DbError instead of writing a row with no type.
    if (type.isEmpty())
        throw DbError(QStringLiteral("spRadio_SaveOutCharge: no radiology type for department \"%1\".")
                          .arg(o.revenueId));
    c.execute(QStringLiteral("INSERT INTO radiology.tbRadioOutCharge (RadioType, %1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(outChargeColumns),
              QVariantList{type} + outChargeValues(o));
}

void spOB_SaveOutCharge(Connection& c, const OutCharge& o) {
    insertOutCharge(c, QStringLiteral("radiology.tbOBOutCharge"), o);
}

void spMRI_SaveOutRequest(Connection& c, const OutCharge& o) {
    insertOutCharge(c, QStringLiteral("radiology.tbMRIRequest"), o);
}

void spMammo_SaveRequest(Connection& c, const OutCharge& o) {
    insertOutCharge(c, QStringLiteral("radiology.tbMammoRequest"), o);
}

} // namespace opd::db::radiology
