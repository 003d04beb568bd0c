// Step 19: cash assessments as the cashier collects them. Each line of an assessment keeps what was
// assessed (price, quantity, amount, discount, package, specimen, requesting doctor) and its state:
// pending (blank), paid ('P', with the cashier's payment reference) or revoked ('R', by whom and when).
// The counters of assessment and credit memo numbers, and the credit memo advice rows: one per paid
// assessment line at most.
#include "../Schema.h"

namespace opd::db {

namespace {

void createCashAssessments(Connection& c) {
    QStringList ddl;
    for (const char* column :
         {"PatientName VARCHAR(60)", "Price {MONEY}", "DoctorID VARCHAR(10)", "DoctorName VARCHAR(80)",
          "SpecimenID VARCHAR(10)", "PackageID VARCHAR(20)", "DiscountType VARCHAR(10)",
          "DiscountAmount {MONEY} NOT NULL DEFAULT 0", "StatFlag CHAR(1)", "RevokedBy VARCHAR(20)",
          "RevokedDate {TIMESTAMP}", "PaymentRef VARCHAR(30)", "PaidDate {TIMESTAMP}"})
        ddl << QStringLiteral("ALTER TABLE billing.tbCashAssessment ADD COLUMN ") + QLatin1String(column);
    ddl << QStringLiteral(
        "CREATE INDEX ix_tbCashAssessment_AssessNum ON billing.tbCashAssessment (AssessNum)");
    ddl << QStringLiteral("CREATE TABLE billing.tbAssessmentNum (\n"
                          "  CounterID INTEGER NOT NULL PRIMARY KEY,\n"
                          "  AssessmentNum INTEGER NOT NULL DEFAULT 0,\n"
                          "  CMAdvisenum INTEGER NOT NULL DEFAULT 0\n)");
    ddl << QStringLiteral("CREATE TABLE billing.tbCashCMAdvise (\n"
                          "  AdviseID {ID},\n"
                          "  CMNum VARCHAR(20) NOT NULL,\n"
                          "  AssessNum VARCHAR(20) NOT NULL,\n"
                          "  AssessmentID INTEGER NOT NULL,\n"
                          "  ItemID VARCHAR(20),\n"
                          "  RevenueID VARCHAR(10),\n"
                          "  PaymentRef VARCHAR(30),\n"
                          "  PatientName VARCHAR(60),\n"
                          "  UnitAmount {MONEY} NOT NULL,\n"
                          "  Quantity NUMERIC(10,2) NOT NULL,\n"
                          "  Amount {MONEY} NOT NULL,\n"
                          "  Remarks VARCHAR(200),\n"
                          "  RecordStatus CHAR(1) NOT NULL DEFAULT '',\n"
                          "  UserID VARCHAR(20),\n"
                          "  TransDate {TIMESTAMP} NOT NULL DEFAULT {NOW}\n)");
    // A paid line is credited once: two desks cannot both write a memo for it.
    ddl << QStringLiteral(
        "CREATE UNIQUE INDEX ux_tbCashCMAdvise_line ON billing.tbCashCMAdvise (AssessmentID)");
    ddl << QStringLiteral("CREATE INDEX ix_tbCashCMAdvise_CMNum ON billing.tbCashCMAdvise (CMNum)");
    applyDdl(c, ddl);
    c.execute(QStringLiteral(
        "INSERT INTO billing.tbAssessmentNum (CounterID, AssessmentNum, CMAdvisenum) VALUES (1, 0, 0)"));
}

} // namespace

std::vector<Migration> cashAssessmentMigrations() {
    return {{19, QStringLiteral("cash assessments: lines, states, numbers and credit memos"),
             &createCashAssessments}};
}

} // namespace opd::db
