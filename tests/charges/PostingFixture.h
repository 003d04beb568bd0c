/*
 * Builds the rows and inputs that the charge tests share. line() makes one grid line of a slip.
 * fillHospital() seeds the patients, visits, doctor, revenue codes, stock and lab prefix that a
 * posting looks up. slip() wraps lines in a header that points at those seeded rows, and count()
 * reads back how many rows match a condition. fillHospital() has to run on a fresh database before
 * a slip() is posted, because the header's patient, visit and doctor codes only exist once it has.
 */
#pragma once

// A small hospital to post charge slips in, and the slips' lines, for the charge tests.
#include "charges/ChargePosting.h"
#include "db/Connection.h"

namespace opd::test::posting {

using charges::ChargeLine;
using charges::PostingInput;
using namespace charges;
using db::Connection;

// The unit price is the amount over the quantity, kept to two decimals: amount 15 with quantity 3
// gives 5.00. A quantity of zero, or text that does not parse as a number, reads as 0 and divides
// by 1, so the unit price then equals the amount. The line number is always 1 and the
// card-or-section flag 0; a test overwrites the columns it needs.
inline ChargeLine line(const QString& dept, const QString& item, const QString& amount,
                       const QString& location = {}, const QString& quantity = QStringLiteral("1")) {
    ChargeLine l;
    l[LineNumber] = QStringLiteral("1");
    l[RevenueColumn] = dept;
    l[ItemColumn] = item;
    l[DescriptionColumn] = QStringLiteral("ITEM ") + item;
    l[QuantityColumn] = quantity;
    const double q = quantity.toDouble();
    l[UnitPriceColumn] = QString::number(amount.toDouble() / (q == 0 ? 1 : q), 'f', 2);
    l[AmountColumn] = amount;
    l[LocationColumn] = location;
    l[CardOrSectionColumn] = QStringLiteral("0");
    return l;
}

// With no condition the WHERE is 1 = 1, which counts every row; params bind to any placeholders
// written in the condition.
inline int count(Connection& c, const QString& table, const QString& where = QStringLiteral("1 = 1"),
                 const QVariantList& params = {}) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}
// Every table a posting writes.
inline void fillHospital(Connection& c) {
    // Patient 00000001 with visit 260001B is the one slip() charges; the second patient and visit
    // are there for tests that need another.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                             "('00000001', 'CRUZ', 'ANA'), ('00000002', 'REYES', 'BEN')"));
    c.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                             "('260001B', '00000001', '2026-12-13 08:00:00'), ('260002B', '00000002', "
                             "'2026-12-13 08:10:00')"));
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                             "('D01', 'SANTOS', 'JOSE')"));
    // PH points at location L1 and a stock-card revenue, OR at neither, so a PH line is a medicine
    // drawn from stock while an OR line is a plain service.
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, LocationID, "
                       "StockCardRevenueID) VALUES ('PH', 'PHARMACY', 'L1', 'PH'), ('OR', 'OPERATING ROOM', "
                       "NULL, NULL)"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('L1', 'MAIN')"));
    c.execute(QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName, ListCost) VALUES "
                             "('M1', 'PARACETAMOL', 5), ('M2', 'AMOXICILLIN', 12)"));
    // M1 has ample stock at L1 for repeated issues; M2 has a single unit.
    c.execute(QStringLiteral("INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES "
                             "('M1', 'L1', 100000), ('M2', 'L1', 1)"));
    c.execute(QStringLiteral("INSERT INTO laboratory.tbLabBarcodePrefix (LabSectionID, BarcodeID) VALUES "
                             "('HE', 'H')"));
}

// The header charges visit 260001B of patient 00000001 by doctor D01, all rows that fillHospital()
// seeds, at station OPD by employee E100.
inline PostingInput slip(const QList<ChargeLine>& lines) {
    PostingInput in;
    in.header.hospNum = QStringLiteral("00000001");
    in.header.idNum = QStringLiteral("260001B");
    in.header.roomId = QStringLiteral("OPD-1");
    in.header.doctorId = QStringLiteral("D01");
    in.header.remarks = QStringLiteral("FASTING SINCE 6 O'CLOCK");
    in.header.stationCode = QStringLiteral("OPD");
    in.header.employeeCode = QStringLiteral("E100");
    in.lines = lines;
    in.lines.append(ChargeLine{}); // the grid's trailing blank line
    return in;
}

} // namespace opd::test::posting
