#pragma once

// A pharmacy and a central supply to request from: the visit of OrderFixture.h, medicines kept at the
// pharmacy's location "20" (one out of stock, one inactive, one kept only at the central supply's "21"),
// two supplies at "21", a generic medicine, the dosage list and a VA account's rates.
#include "OrderFixture.h"
#include "app/EntryLines.h"
#include "clinical/SupplyRequest.h"

namespace opd::test {

inline void fillSupplyHospital(db::Connection& c, bool byGeneric = false) {
    fillOrderHospital(c);
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, Bygeneric) VALUES ('H', ?)"),
        {byGeneric ? 1 : 0});
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('20', 'PHARMACY'), "
        "('21', 'CENTRAL SUPPLY')"));
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbInvMaster (ItemID, ItemName, GenericName, ClassificationName, DrugsORCSR, "
        "SellingPriceIn, SellingPriceOut, Status) VALUES "
        "('100001', 'AMOXIL 500 MG CAPSULE', 'AMOXICILLIN', 'ANTIBIOTIC', 'D', 10, 12, 'A'), "
        "('100002', 'BIOGESIC 500 MG TABLET', 'PARACETAMOL', 'ANALGESIC', 'D', 4, 5, 'A'), "
        "('100003', 'OLD SYRUP 60 ML', 'OLD', 'OLD', 'D', 50, 60, 'I'), "
        "('100004', 'LOSARTAN 50 MG TABLET', 'LOSARTAN', 'ANTIHYPERTENSIVE', 'D', 20, 22, 'A'), "
        "('100005', 'CETIRIZINE 10 MG TABLET', 'CETIRIZINE', 'ANTIHISTAMINE', 'D', 8, 9, 'A'), "
        "('500001', 'GAUZE PAD 4X4', NULL, 'MEDICAL SUPPLY', 'S', 3, 3.5, 'A'), "
        "('500002', 'SYRINGE 3 ML', NULL, 'MEDICAL SUPPLY', 'S', 6, 7.25, 'A')"));
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 50), "
        "('100002', '20', 0), ('100003', '20', 10), ('100004', '21', 40), ('100005', '20', 2), "
        "('500001', '21', 100), ('500002', '21', 1)"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvGeneric (GenericID, GenericName, ClassificationName) "
                       "VALUES ('90001', 'AMOXICILLIN', 'ANTIBIOTIC')"));
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoDosage (DosageID, Dosage, Frequency) VALUES "
                       "('OD', 'ONCE A DAY', 1), ('BID', 'TWICE A DAY', 2), ('QID', 'FOUR TIMES A DAY', 4)"));
    c.execute(QStringLiteral(
        "INSERT INTO patient_data.tbVARate (AccountNum, RevenueID, ItemID, LocationID, VARate) "
        "VALUES ('VA1', '', '100001', '20', 7.5), ('VA1', '', '100002', '20', 0)"));
}

// The dosage list answered from the code table: an exact code, else nothing.
inline std::optional<clinical::DosagePick> dosageOf(db::Connection& c, const QString& text) {
    const auto rows = c.query(
        QStringLiteral("SELECT DosageID, Frequency FROM build_file.tbCoDosage WHERE DosageID = ?"), {text});
    if (rows.isEmpty())
        return std::nullopt;
    return clinical::DosagePick{rows.first().text(QStringLiteral("DosageID")),
                                rows.first().text(QStringLiteral("Frequency"))};
}

inline clinical::SupplyVisit supplyVisit(const QString& account = {}) {
    return {orderVisitId, orderHospNum, account, QStringLiteral("D01")};
}

} // namespace opd::test
