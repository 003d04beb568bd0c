// Step 12: what posting a charge slip writes, and what the cancellation, reprint and previous-charges
// screens read back: the billing lines, the departments' out-charges and requests with their request
// counters, the laboratory's master and barcodes, the stock card, the charge prints, the slip remarks,
// package items not charged, senior-citizen discount details and patient-card transactions.
#include "../Schema.h"

namespace opd::db {

namespace {

// Builds one CREATE TABLE statement by joining the column entries with a comma, newline and
// indent. For example, table("a.t", {"X INTEGER", "Y INTEGER"}) gives "CREATE TABLE a.t (\n  X
// INTEGER,\n  Y INTEGER\n)". Placeholders such as {ID}, {MONEY} and {TIMESTAMP} pass through
// unchanged; applyDdl renders them for the dialect. A table-level constraint can be passed as an
// entry, as the remarks table does with its PRIMARY KEY.
QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, columns.join(QStringLiteral(",\n  ")));
}

// Names the index after the table without its schema, followed by the columns with each ", "
// turned into "_". For example, ("billing.tbBillOPDailyOut", "IDNum, RefNum") gives "CREATE INDEX
// ix_tbBillOPDailyOut_IDNum_RefNum ON billing.tbBillOPDailyOut (IDNum, RefNum)". Columns must be
// separated by exactly ", " for the name to come out that way, and the table must be
// schema-qualified, since section() takes the part after the first dot.
QString index(const QString& qualifiedTable, const QString& columns) {
    QString suffix = columns;
    suffix.replace(QLatin1String(", "), QLatin1String("_"));
    return QStringLiteral("CREATE INDEX ix_%1_%2 ON %3 (%4)")
        .arg(qualifiedTable.section(QLatin1Char('.'), 1, 1), suffix, qualifiedTable, columns);
}

// The columns every departmental out-charge keeps: whose, what, how many, for how much, under which slip.
QStringList outChargeColumns() {
    // Callers put the table's own key column, and any extra columns, in front of this list with
    // QStringList{...} + outChargeColumns(), so every out-charge and request table starts with its
    // key. Because PackageID defaults to '' and is NOT NULL, a line posted without a package still
    // holds a value.
    return {QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
            QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
            QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
            QStringLiteral("Description VARCHAR(120)"),
            QStringLiteral("Quantity NUMERIC(10,2) NOT NULL DEFAULT 1"),
            QStringLiteral("Amount {MONEY} NOT NULL DEFAULT 0"),
            QStringLiteral("DoctorID VARCHAR(10)"),
            QStringLiteral("UserID VARCHAR(20)"),
            QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
            QStringLiteral("RoomID VARCHAR(20)"),
            QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
            QStringLiteral("PackageID VARCHAR(20) NOT NULL DEFAULT ''"),
            QStringLiteral("TransDate {TIMESTAMP} NOT NULL")};
}

// All DDL is collected into one list and run in a single applyDdl call. The counter rows are
// inserted only afterwards, because their tables must already exist. Schema::upgrade runs the step
// inside its transaction, so a failure in any statement here leaves none of these tables behind.
void createChargePosting(Connection& c) {
    QStringList ddl;

    // --- billing: the billing lines of out-patient charges (DRCR 'D' a charge, 'C' a credit) ---------
    ddl << table(
        QStringLiteral("billing.tbBillOPDailyOut"),
        {QStringLiteral("LineID {ID}"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
         QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
         QStringLiteral("ItemID VARCHAR(20) NOT NULL DEFAULT ''"), QStringLiteral("Amount {MONEY} NOT NULL"),
         QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"), QStringLiteral("TransDate {TIMESTAMP} NOT NULL"),
         QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
         QStringLiteral("ChargeFlag CHAR(1) NOT NULL DEFAULT 'X'"), QStringLiteral("UserID VARCHAR(20)"),
         QStringLiteral("Description VARCHAR(120)"),
         QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'"),
         QStringLiteral("DRCR CHAR(1) NOT NULL CHECK (DRCR IN ('D', 'C'))"),
         QStringLiteral("RoomID VARCHAR(20)"), QStringLiteral("ChargeStation VARCHAR(10)"),
         QStringLiteral("DoctorID VARCHAR(10)"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
         QStringLiteral("MemoCode VARCHAR(30) NOT NULL DEFAULT ''"),
         QStringLiteral("PackageID VARCHAR(20) NOT NULL DEFAULT ''")});
    // A slip's lines are found by visit and slip (IDNum, RefNum). The HospNum index serves reading
    // a patient's charges across all visits, and TransDate serves reading by date.
    ddl << index(QStringLiteral("billing.tbBillOPDailyOut"), QStringLiteral("IDNum, RefNum"));
    ddl << index(QStringLiteral("billing.tbBillOPDailyOut"), QStringLiteral("HospNum"));
    ddl << index(QStringLiteral("billing.tbBillOPDailyOut"), QStringLiteral("RefNum"));
    ddl << index(QStringLiteral("billing.tbBillOPDailyOut"), QStringLiteral("TransDate"));

    // Points earned with a patient card, one row per line that earns them.
    ddl << table(QStringLiteral("billing.tbCardTransaction"),
                 {QStringLiteral("TransID {ID}"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("Amount {MONEY} NOT NULL"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("CardNumber VARCHAR(30) NOT NULL"),
                  QStringLiteral("Points INTEGER NOT NULL"), QStringLiteral("RevenueID VARCHAR(10)"),
                  QStringLiteral("ItemID VARCHAR(20)"), QStringLiteral("OddPoints NUMERIC(12,2) NOT NULL"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL")});
    // Step 20 adds an (IDNum, RefNum) index on this table. This step indexes only the card and the
    // slip.
    ddl << index(QStringLiteral("billing.tbCardTransaction"), QStringLiteral("CardNumber"));
    ddl << index(QStringLiteral("billing.tbCardTransaction"), QStringLiteral("RefNum"));

    // --- inventory: the stock card; each issue lowers the stock on hand of its location ---------------
    ddl << table(
        QStringLiteral("inventory.tbInvStockCard"),
        {QStringLiteral("SequenceNumber {ID}"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
         QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
         QStringLiteral("TransDate {TIMESTAMP} NOT NULL"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
         QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"),
         QStringLiteral("UnitCost {MONEY} NOT NULL DEFAULT 0"), QStringLiteral("Amount {MONEY} NOT NULL"),
         QStringLiteral("UserID VARCHAR(20)"), QStringLiteral("LocationID VARCHAR(10) NOT NULL"),
         QStringLiteral("RoomID VARCHAR(20)"), QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
         QStringLiteral("StockRevenueID VARCHAR(10)"), QStringLiteral("StockRevenueID2 VARCHAR(10)"),
         QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'"),
         QStringLiteral("Description VARCHAR(160)"), QStringLiteral("PackageID VARCHAR(20)"),
         QStringLiteral("DiscountRate NUMERIC(7,2)")});
    // The (ItemID, LocationID) index matches how stock on hand is kept per item and location. Step
    // 20 adds the HospNum index.
    ddl << index(QStringLiteral("inventory.tbInvStockCard"), QStringLiteral("IDNum, RefNum"));
    ddl << index(QStringLiteral("inventory.tbInvStockCard"), QStringLiteral("ItemID, LocationID"));

    // --- radiology: out-patient charges of the imaging departments --------------------------------------
    // RadioType: 1 CT scan, 2 X-ray, 3 ultrasound, 7 nuclear medicine.
    ddl << table(
        QStringLiteral("radiology.tbRadioOutCharge"),
        QStringList{QStringLiteral("ChargeID {ID}"), QStringLiteral("RadioType VARCHAR(2) NOT NULL")} +
            outChargeColumns());
    // Obstetric imaging charges use the same columns as tbRadioOutCharge but have no RadioType.
    // Step 20 gives both of these tables a RequestStatus column.
    ddl << table(QStringLiteral("radiology.tbOBOutCharge"),
                 QStringList{QStringLiteral("ChargeID {ID}")} + outChargeColumns());
    // MRI requests keep only the shared out-charge columns, with their own RequestID key.
    ddl << table(QStringLiteral("radiology.tbMRIRequest"),
                 QStringList{QStringLiteral("RequestID {ID}")} + outChargeColumns());
    // Mammography requests add PatientType in front of the shared columns. The radiology charge
    // tables do not have that column.
    ddl << table(QStringLiteral("radiology.tbMammoRequest"),
                 QStringList{QStringLiteral("RequestID {ID}"),
                             QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'")} +
                     outChargeColumns());
    // Gives each of the four radiology tables its own (IDNum, RefNum) index, for example
    // ix_tbMammoRequest_IDNum_RefNum.
    for (const char* t : {"tbRadioOutCharge", "tbOBOutCharge", "tbMRIRequest", "tbMammoRequest"})
        ddl << index(QStringLiteral("radiology.") + QLatin1String(t), QStringLiteral("IDNum, RefNum"));

    // --- cardio, clinical_area: heart station, endoscopy and pulmonary requests -----------------------
    ddl << table(QStringLiteral("cardio.tbHrtRequest"),
                 QStringList{QStringLiteral("RequestID {ID}"),
                             QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'"),
                             QStringLiteral("RequestStatus CHAR(1) NOT NULL DEFAULT 'N'")} +
                     outChargeColumns());
    // Heart station requests default RequestStatus to 'N', like the laboratory master. The
    // endoscopy and pulmonary requests below default to '0' instead.
    ddl << index(QStringLiteral("cardio.tbHrtRequest"), QStringLiteral("IDNum, RefNum"));
    // The request counters hold the last number given.
    ddl << table(QStringLiteral("clinical_area.tbEndoSlip"),
                 {QStringLiteral("CounterID INTEGER NOT NULL PRIMARY KEY"),
                  QStringLiteral("RequestNum INTEGER NOT NULL DEFAULT 0")});
    // This table has the same shape as the endoscopy counter. Each counter has a single row,
    // CounterID 1, inserted after applyDdl.
    ddl << table(QStringLiteral("clinical_area.tbPulmoSlip"),
                 {QStringLiteral("CounterID INTEGER NOT NULL PRIMARY KEY"),
                  QStringLiteral("RequestNum INTEGER NOT NULL DEFAULT 0")});
    // Creates the endoscopy and pulmonary request tables with the same columns. RequestNum is text
    // here, while the counter tables hold the number as an integer.
    for (const char* t : {"tbEndoRequest", "tbPulmoRequest"}) {
        const QString name = QStringLiteral("clinical_area.") + QLatin1String(t);
        ddl << table(name, QStringList{QStringLiteral("RequestID {ID}"),
                                       QStringLiteral("RequestNum VARCHAR(20) NOT NULL"),
                                       QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'"),
                                       QStringLiteral("RequestStatus CHAR(1) NOT NULL DEFAULT '0'")} +
                               outChargeColumns());
        ddl << index(name, QStringLiteral("IDNum, RefNum"));
        // Because this index is unique, a second request saved with a number that is already taken
        // fails. Two desks that read the same counter value therefore cannot both save it. %1 is
        // the bare table name used in the index name, and %2 is the qualified table.
        ddl << QStringLiteral("CREATE UNIQUE INDEX ux_%1_RequestNum ON %2 (RequestNum)")
                   .arg(QLatin1String(t), name);
    }

    // --- laboratory: the examinations asked of the laboratory, the specimens' barcodes -----------------
    ddl << table(QStringLiteral("laboratory.tbLabMaster"),
                 {QStringLiteral("LabID {ID}"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
                  QStringLiteral("Amount {MONEY} NOT NULL"), QStringLiteral("UserID VARCHAR(20)"),
                  QStringLiteral("PatientType CHAR(1) NOT NULL DEFAULT 'O'"),
                  QStringLiteral("RequestStation VARCHAR(10) NOT NULL DEFAULT 'OPD'"),
                  QStringLiteral("RequestStatus CHAR(1) NOT NULL DEFAULT 'N'"),
                  QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"),
                  QStringLiteral("TransDate {TIMESTAMP} NOT NULL"),
                  QStringLiteral("SpecimenID VARCHAR(10) NOT NULL DEFAULT ''")});
    ddl << index(QStringLiteral("laboratory.tbLabMaster"), QStringLiteral("IDNum, RefNum"));
    // Holds one barcode prefix per laboratory section, since LabSectionID is the primary key.
    ddl << table(QStringLiteral("laboratory.tbLabBarcodePrefix"),
                 {QStringLiteral("LabSectionID VARCHAR(5) NOT NULL PRIMARY KEY"),
                  QStringLiteral("BarcodeID VARCHAR(10) NOT NULL")});
    // Each barcode text can appear only once, because it is the primary key. It records the slip,
    // specimen and section it was printed for.
    ddl << table(QStringLiteral("laboratory.tbLabBarcode"),
                 {QStringLiteral("Barcode VARCHAR(60) NOT NULL PRIMARY KEY"),
                  QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("SpecimenID VARCHAR(10) NOT NULL"),
                  QStringLiteral("LabSectionID VARCHAR(5) NOT NULL")});
    // Holds one line per item under a barcode. Barcode is not unique here, so several items of the
    // same specimen can share one barcode.
    ddl << table(
        QStringLiteral("laboratory.tbLabBarcodeMaster"),
        {QStringLiteral("BarcodeLineID {ID}"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
         QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("HospNum VARCHAR(20) NOT NULL"),
         QStringLiteral("Barcode VARCHAR(60) NOT NULL"), QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
         QStringLiteral("SpecimenID VARCHAR(10) NOT NULL"),
         QStringLiteral("LabSectionID VARCHAR(5) NOT NULL")});
    // Barcode lines are read back by slip.
    ddl << index(QStringLiteral("laboratory.tbLabBarcodeMaster"), QStringLiteral("RefNum"));

    // --- patient_data: what the slip printout and the slip itself keep ----------------------------------
    // Kind: "ER" for stock lines, "OPD" for the others.
    ddl << table(QStringLiteral("patient_data.tbChargePrint"),
                 {QStringLiteral("PrintID {ID}"), QStringLiteral("Kind VARCHAR(3) NOT NULL"),
                  QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("ItemID VARCHAR(20) NOT NULL"), QStringLiteral("Amount {MONEY} NOT NULL"),
                  QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"),
                  QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
                  QStringLiteral("Description VARCHAR(160)")});
    // A slip is reprinted from its RefNum.
    ddl << index(QStringLiteral("patient_data.tbChargePrint"), QStringLiteral("RefNum"));
    // Keeps at most one remarks row per visit and slip, because of the composite key. An empty
    // remark is stored as '', not NULL.
    ddl << table(QStringLiteral("patient_data.tbOPDChargeRemarks"),
                 {QStringLiteral("IDNum VARCHAR(20) NOT NULL"), QStringLiteral("RefNum VARCHAR(30) NOT NULL"),
                  QStringLiteral("Remarks VARCHAR(2000) NOT NULL DEFAULT ''"),
                  QStringLiteral("PRIMARY KEY (IDNum, RefNum)")});
    ddl << table(
        QStringLiteral("patient_data.tbSeniorDiscountDetails"),
        {QStringLiteral("DetailID {ID}"), QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
         QStringLiteral("RefNum VARCHAR(30) NOT NULL"), QStringLiteral("RevenueID VARCHAR(10) NOT NULL"),
         QStringLiteral("ItemID VARCHAR(20) NOT NULL"), QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"),
         QStringLiteral("Amount {MONEY} NOT NULL"), QStringLiteral("UnitPrice {MONEY} NOT NULL"),
         QStringLiteral("DiscountAmount {MONEY} NOT NULL"), QStringLiteral("LocationID VARCHAR(10)")});
    // The discount details of a slip are read by visit and slip, like the billing lines.
    ddl << index(QStringLiteral("patient_data.tbSeniorDiscountDetails"), QStringLiteral("IDNum, RefNum"));

    // --- station: package components left out of a slip ------------------------------------------------
    ddl << table(QStringLiteral("station.tbPackageItemsUnused"),
                 {QStringLiteral("UnusedID {ID}"), QStringLiteral("IDNum VARCHAR(20) NOT NULL"),
                  QStringLiteral("PackageID VARCHAR(20) NOT NULL"),
                  QStringLiteral("RevenueID VARCHAR(10) NOT NULL"), QStringLiteral("SummaryCode VARCHAR(10)"),
                  QStringLiteral("ItemID VARCHAR(20) NOT NULL"),
                  QStringLiteral("Quantity NUMERIC(10,2) NOT NULL"),
                  QStringLiteral("Amount {MONEY} NOT NULL"), QStringLiteral("LocationID VARCHAR(10)"),
                  QStringLiteral("UserID VARCHAR(20)"), QStringLiteral("RefNum VARCHAR(30) NOT NULL")});
    // Package items left out of a slip are read back by visit and slip.
    ddl << index(QStringLiteral("station.tbPackageItemsUnused"), QStringLiteral("IDNum, RefNum"));

    // The DDL must run before the counter inserts below, because those inserts need the counter
    // tables to exist.
    applyDdl(c, ddl);

    // Seeds the single counter row, with RequestNum defaulting to 0, meaning no number has been
    // given yet. Code that reads or bumps CounterID 1 therefore always finds a row.
    c.execute(QStringLiteral("INSERT INTO clinical_area.tbEndoSlip (CounterID) VALUES (1)"));
    c.execute(QStringLiteral("INSERT INTO clinical_area.tbPulmoSlip (CounterID) VALUES (1)"));
}

} // namespace

// Schema::upgrade uses version 12 to decide whether this step is still missing. Renumbering it
// would change whether existing databases run it, and the number must differ from every other
// step's version, such as 11, 14, 18, 19, 20 and 31.
std::vector<Migration> chargePostingMigrations() {
    return {{12, QStringLiteral("charge posting: billing lines, departments' charges, stock card, slips"),
             &createChargePosting}};
}

} // namespace opd::db
