#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QString>

// The server procedures of the nursing-station database (STATION) that this module calls, under the
// names the other modules of the hospital system know them by.
namespace opd::db::station {

// The revenue (department) codes, by kind:
// "0": the OPD-active departments whose name or code begins with text (every one when text is empty),
//      columns Revenue, RevenueID, ordered by Revenue;
// "1": the department whose code is text, columns RevenueID, Revenue, WithItems, SearchInventory (1 when
//      it has a stock location) and LocationID (empty when none); no row for an unknown code;
// "2": one row, column recCount: how many departments a kind "0" search for text would list.
// Other kinds throw DbError.
ResultSet sp_AOPD_SearchRevenue(Connection& c, const QString& kind, const QString& text);

// One billing line of an out-patient charge: a charge ("D") or a credit ("C", the slip's discount).
struct ChargingLine {
    QString hospNum;
    QString idNum;
    QString itemId;
    app::Money amount;
    app::Quantity quantity = app::Quantity::units(1);
    QDateTime transDate;
    QString revenueId;
    QString chargeFlag = QStringLiteral("X");
    QString userId;
    QString description;
    QString patientType = QStringLiteral("O");
    QString drcr = QStringLiteral("D");
    QString roomId;
    QString chargeStation; // the department label of the window that posted it ("OPD")
    QString doctorId;
    QString refNum;
    QString memoCode;
    QString packageId;
};

// Appends a billing line to Billing..tbBillOPDailyOut; its LineID.
qint64 sp_OPD_AppendCharging(Connection& c, const ChargingLine& line);

// The charges posted to a visit, for the list of charges entered and the receivable charges, in this
// column order: 0 LineKey, 1 RevenueID, 2 ItemID, 3 Description, 4 Quantity, 5 Amount, 6 RefNum,
// 7 PackageCode, 8 TransDate, 9 LocationID (blank for services), 10 StockLine ("1" for a stock-card line,
// else "0"), 11 DRCR, 12 UserID, 13 RoomID, 14 DoctorID, 15 PackageID, 16 IDNum. Billing lines of the
// station, the stock card, and the imaging and women's-centre charges that have no billing line of their
// own; by slip and line. LineKey names the row: B + billing LineID, S + stock card SequenceNumber,
// R + radiology ChargeID, W + women's-centre ChargeID. A credit shows a negative amount.
ResultSet Opd_List_AllCharges(Connection& c, const QString& hospNum, const QString& idNum,
                              const QString& stationCode);
// The same rows for every visit of the patient, newest first (the previous charges).
ResultSet PatientCharges(Connection& c, const QString& hospNum, const QString& stationCode);

// The visit's requests that no department has taken yet (RecordStatus empty or blank), oldest first,
// columns RevenueID, ItemID, TransDate. The one test of "pending" for ordering, saving, the status tab
// and the discharge.
ResultSet PendingRequests(Connection& c, const QString& idNum);

// One package component that was not charged on a slip.
void sp_Save_PackageItems_Unused(Connection& c, const QString& idNum, const QString& packageId,
                                 const QString& revenueId, const QString& summaryCode, const QString& itemId,
                                 const app::Quantity& quantity, const app::Money& amount, const QString& locationId,
                                 const QString& userId, const QString& refNum);

} // namespace opd::db::station
