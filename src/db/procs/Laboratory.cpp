/*
 * Writes the laboratory's records for out-patient requests and specimen barcodes, and reads a
 * section's barcode prefix. Lab_Barcode_Update keeps a single row per barcode and, when the
 * barcode comes again, replaces its slip, specimen and section. Lab_Barcode_SaveMaster adds one
 * row on every call, one for each examination the barcode labels.
 */
#include "Laboratory.h"

#include "OutCharge.h"

namespace opd::db::laboratory {

// Patient type 'O', station 'OPD' and status 'N' are fixed in the SQL. Amount and quantity are
// bound through centavos and quantityOf, and an absent specimen is stored as ''.
void lab_appendlabmaster(Connection& c, const LabRequest& r) {
    c.execute(
        QStringLiteral("INSERT INTO laboratory.tbLabMaster (HospNum, IDNum, ItemID, Amount, UserID, "
                       "PatientType, RequestStation, RequestStatus, RefNum, Quantity, TransDate, SpecimenID) "
                       "VALUES (?, ?, ?, ?, ?, 'O', 'OPD', 'N', ?, ?, ?, ?)"),
        {r.hospNum.trimmed(), r.idNum.trimmed(), r.itemId.trimmed(), centavos(r.amount), r.userId, r.refNum,
         quantityOf(r.quantity), r.transDate, textOf(r.specimenId)});
}

// The section id is trimmed before the lookup, and the prefix read back is trimmed too.
QString Lab_Barcode_GetPrefix(Connection& c, const QString& sectionId) {
    return c
        .scalar(QStringLiteral("SELECT BarcodeID FROM laboratory.tbLabBarcodePrefix WHERE LabSectionID = ?"),
                {sectionId.trimmed()})
        .toString()
        .trimmed();
}

void Lab_Barcode_Update(Connection& c, const QString& barcode, const QString& refNum,
                        const QString& specimenId, const QString& sectionId) {
    // This is an upsert keyed on Barcode, so a second call with the same barcode overwrites the
    // stored slip, specimen and section.
    c.execute(
        QStringLiteral("INSERT INTO laboratory.tbLabBarcode (Barcode, RefNum, SpecimenID, LabSectionID) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT (Barcode) DO UPDATE SET RefNum = excluded.RefNum, "
                       "SpecimenID = excluded.SpecimenID, LabSectionID = excluded.LabSectionID"),
        {barcode, refNum, textOf(specimenId), textOf(sectionId)});
}

void Lab_Barcode_SaveMaster(Connection& c, const QString& refNum, const QString& idNum,
                            const QString& hospNum, const QString& barcode, const QString& itemId,
                            const QString& specimenId, const QString& sectionId) {
    c.execute(
        QStringLiteral("INSERT INTO laboratory.tbLabBarcodeMaster (RefNum, IDNum, HospNum, Barcode, ItemID, "
                       "SpecimenID, LabSectionID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {refNum, idNum.trimmed(), hospNum.trimmed(), barcode, itemId.trimmed(), textOf(specimenId),
         textOf(sectionId)});
}

} // namespace opd::db::laboratory
