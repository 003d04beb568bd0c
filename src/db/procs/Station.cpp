/*
 * Queries and inserts on the station, billing and catalogue tables that charge entry uses:
 * searching departments, appending billing lines, listing a visit's or a patient's charges,
 * pending requests and unused package items. chargesOf builds one UNION ALL over billing lines,
 * stock-card lines and two imaging tables. It binds its parameters in the same order the branches
 * appear. Opd_List_AllCharges and PatientCharges differ only in the visit filter and the ordering.
 */
#include "Station.h"

#include "Catalogue.h"
#include "OutCharge.h"
#include "db/DbError.h"

namespace opd::db::station {

// TRIM with COALESCE makes NULL, '' and all-blank statuses all count as not yet taken.
ResultSet PendingRequests(Connection& c, const QString& idNum) {
    return c.query(QStringLiteral("SELECT RevenueID, ItemID, TransDate FROM station.tbNurseCommunicationFile"
                                  " WHERE IDNum = ? AND COALESCE(TRIM(RecordStatus), '') = ''"
                                  " ORDER BY TransDate"),
                   {idNum.trimmed()});
}

ResultSet sp_AOPD_SearchRevenue(Connection& c, const QString& kind, const QString& text) {
    // Upper-casing the text makes the prefix match case-insensitive against UPPER(ItemName) and
    // UPPER(RevenueID).
    const QString value = text.trimmed().toUpper();
    // Kind "1" is an exact code lookup and skips the OPDActive and RecordStatus filter that kinds
    // "0" and "2" apply.
    if (kind == QLatin1String("1"))
        return c.query(
            QStringLiteral("SELECT RevenueID, ItemName AS Revenue, WithItems,"
                           " CASE WHEN COALESCE(LocationID, '') <> '' THEN 1 ELSE 0 END AS SearchInventory,"
                           " COALESCE(LocationID, '') AS LocationID"
                           " FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"),
            {value});
    if (kind != QLatin1String("0") && kind != QLatin1String("2"))
        throw DbError(
            QStringLiteral("sp_AOPD_SearchRevenue: search kind \"%1\" is not supported.").arg(kind));
    // The department list is short: a prefix test on each row is cheap.
    QString where = QStringLiteral(" WHERE OPDActive = 'Y' AND RecordStatus = 'A'");
    QVariantList params;
    // Empty text adds no condition, so every active department is listed or counted.
    if (!value.isEmpty()) {
        where +=
            QStringLiteral(" AND (substr(UPPER(ItemName), 1, ?) = ? OR substr(UPPER(RevenueID), 1, ?) = ?)");
        // The substr length is the text's length in characters. For "RA", the values 2, "RA", 2,
        // "RA" are bound, matching names or codes that begin with RA.
        params << int(value.size()) << value << int(value.size()) << value;
    }
    if (kind == QLatin1String("2"))
        return c.query(QStringLiteral("SELECT COUNT(*) AS recCount FROM build_file.tbCoRevenueCode") + where,
                       params);
    return c.query(QStringLiteral("SELECT ItemName AS Revenue, RevenueID FROM build_file.tbCoRevenueCode") +
                       where + QStringLiteral(" ORDER BY ItemName, RevenueID"),
                   params);
}

// The new row's LineID comes back through RETURNING and is read as a 64-bit integer.
qint64 sp_OPD_AppendCharging(Connection& c, const ChargingLine& l) {
    return c
        .scalar(QStringLiteral(
                    "INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, "
                    "TransDate, RevenueID, ChargeFlag, UserID, Description, PatientType, DRCR, RoomID, "
                    "ChargeStation, DoctorID, RefNum, MemoCode, PackageID) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING LineID"),
                {l.hospNum.trimmed(), l.idNum.trimmed(), textOf(l.itemId), centavos(l.amount), quantityOf(l.quantity),
                 l.transDate, l.revenueId.trimmed(), l.chargeFlag, l.userId, l.description.trimmed(),
                 l.patientType, l.drcr, l.roomId.trimmed(), l.chargeStation.trimmed(), l.doctorId.trimmed(),
                 l.refNum, textOf(l.memoCode), textOf(l.packageId)})
        .toLongLong();
}

namespace {

// The charges of one visit (oneVisit) or of every visit of the patient, in the column order of
// Opd_List_AllCharges and IDNum last.
ResultSet chargesOf(Connection& c, const QString& hospNum, const QString& idNum, const QString& stationCode,
                    const QString& order, bool oneVisit) {
    const QString hosp = hospNum.trimmed();
    const QString id = idNum.trimmed();
    // The visit filter is added per branch, and who() pushes the matching IDNum value; both hang
    // on oneVisit, so placeholders and values stay in step.
    auto visit = [oneVisit](const char* alias) {
        return oneVisit ? QStringLiteral(" AND %1.IDNum = ?").arg(QLatin1String(alias)) : QString();
    };
    // The imaging and women's-centre charges that have no billing line of their own.
    const QString imaging =
        QStringLiteral(
            " UNION ALL SELECT '%3' || %1 AS LineKey, r.RevenueID, r.ItemID, COALESCE(r.Description, '') AS "
            "Description,"
            " r.Quantity, r.Amount, r.RefNum, r.PackageID AS PackageCode, r.TransDate, '' AS LocationID,"
            " '0' AS StockLine, 'D' AS DRCR, COALESCE(r.UserID, '') AS UserID, COALESCE(r.RoomID, '') AS "
            "RoomID,"
            " COALESCE(r.DoctorID, '') AS DoctorID, r.PackageID, r.IDNum FROM %2 r"
            " WHERE r.HospNum = ? AND ") +
        withoutBillingTwin(QStringLiteral("r")) + visit("r");
    const QString sql =
        QStringLiteral(
            "SELECT * FROM (SELECT 'B' || %1 AS LineKey, b.RevenueID, b.ItemID, COALESCE(b.Description, '') "
            "AS "
            "Description, b.Quantity, CASE WHEN b.DRCR = 'C' THEN -b.Amount ELSE b.Amount END AS Amount, "
            "b.RefNum,"
            " b.PackageID AS PackageCode, b.TransDate, '' AS LocationID, '0' AS StockLine, b.DRCR,"
            " COALESCE(b.UserID, '') AS UserID, COALESCE(b.RoomID, '') AS RoomID, COALESCE(b.DoctorID, '') AS"
            " DoctorID, b.PackageID, b.IDNum FROM billing.tbBillOPDailyOut b"
            " WHERE b.HospNum = ?") +
        visit("b") +
        QStringLiteral(
            " AND COALESCE(b.ChargeStation, '') = ?"
            " UNION ALL SELECT 'S' || %2 AS LineKey, s.RevenueID, s.ItemID, COALESCE(s.Description, '') AS"
            " Description, s.Quantity, s.Amount, s.RefNum, COALESCE(s.PackageID, '') AS PackageCode, "
            "s.TransDate,"
            " s.LocationID, '1' AS StockLine, 'D' AS DRCR, COALESCE(s.UserID, '') AS UserID,"
            " COALESCE(s.RoomID, '') AS RoomID, '' AS DoctorID, COALESCE(s.PackageID, '') AS PackageID, "
            "s.IDNum FROM inventory.tbInvStockCard s WHERE s.HospNum = ?") +
        visit("s");
    // The arg calls fill sql's %1 and %2 and imaging's %1 to %3 separately, so that each branch's
    // key is cast to text by the dialect and prefixed with its letter. imaging is used twice: R
    // for the radiology table and W for the women's-centre table. The order text is appended as
    // given after the outer alias l.
    const QString all = (sql.arg(c.dialect().asText(QStringLiteral("b.LineID")),
                                 c.dialect().asText(QStringLiteral("s.SequenceNumber"))) +
                         imaging.arg(c.dialect().asText(QStringLiteral("r.ChargeID")),
                                     QStringLiteral("radiology.tbRadioOutCharge"), QStringLiteral("R")) +
                         imaging.arg(c.dialect().asText(QStringLiteral("r.ChargeID")),
                                     QStringLiteral("radiology.tbOBOutCharge"), QStringLiteral("W")) +
                         QStringLiteral(") l ORDER BY ") + order);
    QVariantList params;
    auto who = [&] {
        params << hosp;
        if (oneVisit)
            params << id;
    };
    // Parameter order follows the branches: the billing HospNum and optional IDNum, then the
    // station code, then HospNum and optional IDNum for the stock-card, radiology and
    // women's-centre branches, which the loop's three calls supply.
    who();
    // The code is compared with COALESCE(ChargeStation, ''), so an empty code selects the billing
    // lines with no station.
    params << stationCode.trimmed();
    for (int i = 0; i < 3; ++i)
        who();
    return c.query(all, params);
}

} // namespace

ResultSet Opd_List_AllCharges(Connection& c, const QString& hospNum, const QString& idNum,
                              const QString& stationCode) {
    // Ordering by RefNum, then TransDate, keeps each slip's lines together; LineKey breaks ties.
    return chargesOf(c, hospNum, idNum, stationCode, QStringLiteral("RefNum, TransDate, LineKey"), true);
}

ResultSet PatientCharges(Connection& c, const QString& hospNum, const QString& stationCode) {
    // idNum is empty and oneVisit is false, so no IDNum filter or parameter is added.
    return chargesOf(c, hospNum, {}, stationCode, QStringLiteral("TransDate DESC, RefNum DESC, LineKey"),
                     false);
}

void sp_Save_PackageItems_Unused(Connection& c, const QString& idNum, const QString& packageId,
                                 const QString& revenueId, const QString& summaryCode, const QString& itemId,
                                 const app::Quantity& quantity, const app::Money& amount, const QString& locationId,
                                 const QString& userId, const QString& refNum) {
    // Codes are trimmed, while userId and refNum pass unchanged; the amount is stored as centavos.
    c.execute(
        QStringLiteral("INSERT INTO station.tbPackageItemsUnused (IDNum, PackageID, RevenueID, SummaryCode, "
                       "ItemID, Quantity, Amount, LocationID, UserID, RefNum) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {idNum.trimmed(), packageId.trimmed(), revenueId.trimmed(), summaryCode.trimmed(), itemId.trimmed(),
         quantityOf(quantity), centavos(amount), locationId.trimmed(), userId, refNum});
}

} // namespace opd::db::station
