// Step 20: cancelling posted charges. Each cancelled line is recorded once under the key of the line it
// reverses (the unique key that lets only one desk reverse a line), with the rows that reversed it. The
// departments carry their credit-memo code; the imaging departments' charges carry the request status
// that says whether their result is out. The patient's charges over all visits are read by hospital number.
#include "../Schema.h"

namespace opd::db {

namespace {

void createChargeCancellation(Connection& c) {
    QStringList ddl;
    ddl << QStringLiteral("ALTER TABLE build_file.tbCoRevenueCode ADD COLUMN CMCode VARCHAR(30)");
    // N new, W being worked on, Y result out (as the other departments' requests).
    for (const char* t : {"tbRadioOutCharge", "tbOBOutCharge"})
        ddl << QStringLiteral(
                   "ALTER TABLE radiology.%1 ADD COLUMN RequestStatus CHAR(1) NOT NULL DEFAULT 'N'")
                   .arg(QLatin1String(t));
    // LineKey: B + billing LineID, S + stock card SequenceNumber, R + radiology ChargeID, W + women's
    // centre ChargeID (the first column of the charges lists).
    ddl << QStringLiteral("CREATE TABLE station.tbChargeCancellation (\n"
                          "  LineKey VARCHAR(30) NOT NULL PRIMARY KEY,\n"
                          "  IDNum VARCHAR(20) NOT NULL,\n"
                          "  RefNum VARCHAR(30) NOT NULL,\n"
                          "  RevenueID VARCHAR(10) NOT NULL,\n"
                          "  ItemID VARCHAR(20) NOT NULL,\n"
                          "  PackageID VARCHAR(20) NOT NULL DEFAULT '',\n"
                          "  Quantity NUMERIC(10,2) NOT NULL,\n"
                          "  Amount {MONEY} NOT NULL,\n"
                          "  ReversalKey VARCHAR(30) NOT NULL,\n"
                          "  DiscountReturned {MONEY} NOT NULL DEFAULT 0,\n"
                          "  PointsReturned INTEGER NOT NULL DEFAULT 0,\n"
                          "  UserID VARCHAR(20),\n"
                          "  CancelDate {TIMESTAMP} NOT NULL\n"
                          ")");
    ddl << QStringLiteral("CREATE INDEX ix_tbChargeCancellation_IDNum_RefNum ON station.tbChargeCancellation "
                          "(IDNum, RefNum)");
    ddl << QStringLiteral("CREATE INDEX ix_tbInvStockCard_HospNum ON inventory.tbInvStockCard (HospNum)");
    ddl << QStringLiteral("CREATE INDEX ix_tbRadioOutCharge_HospNum ON radiology.tbRadioOutCharge (HospNum)");
    ddl << QStringLiteral("CREATE INDEX ix_tbOBOutCharge_HospNum ON radiology.tbOBOutCharge (HospNum)");
    ddl << QStringLiteral("CREATE INDEX ix_tbCardTransaction_IDNum_RefNum ON billing.tbCardTransaction "
                          "(IDNum, RefNum)");
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> chargeCancellationMigrations() {
    return {{20,
             QStringLiteral("charge cancellation: one reversal per line, credit-memo codes, imaging "
                            "result status"),
             &createChargeCancellation}};
}

} // namespace opd::db
