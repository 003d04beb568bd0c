// Step 29: the discounts a law ties to a person (senior citizens, persons with disability) need the
// number of the person's ID card, and some a minimum age; the number is kept with the slip or
// assessment that took the discount.
#include "../Schema.h"

namespace opd::db {

namespace {

void addDiscountHolders(Connection& c) {
    applyDdl(c, {
                    QStringLiteral("ALTER TABLE build_file.tbCoDiscountType ADD COLUMN IDRequired CHAR(1) "
                                   "NOT NULL DEFAULT 'N'"),
                    QStringLiteral("ALTER TABLE build_file.tbCoDiscountType ADD COLUMN MinimumAge INTEGER"),
                    // The types a site already keeps under their usual names.
                    QStringLiteral("UPDATE build_file.tbCoDiscountType SET IDRequired = 'Y', MinimumAge = 60"
                                   " WHERE DiscountType = 'SC' OR UPPER(Description) LIKE 'SENIOR%'"),
                    QStringLiteral("UPDATE build_file.tbCoDiscountType SET IDRequired = 'Y'"
                                   " WHERE DiscountType = 'PWD' OR UPPER(Description) LIKE '%DISABILIT%'"),
                    QStringLiteral("CREATE TABLE patient_data.tbDiscountHolder (\n"
                                   "  IDNum VARCHAR(20) NOT NULL,\n"
                                   "  RefNum VARCHAR(30) NOT NULL,\n"
                                   "  DiscountType VARCHAR(10) NOT NULL,\n"
                                   "  IDNumber VARCHAR(30) NOT NULL,\n"
                                   "  Age INTEGER,\n"
                                   "  UnderAgeAccepted CHAR(1) NOT NULL DEFAULT 'N',\n"
                                   "  UserID VARCHAR(20) NOT NULL,\n"
                                   "  TransDate {TIMESTAMP} NOT NULL,\n"
                                   "  PRIMARY KEY (IDNum, RefNum)\n)"),
                });
}

} // namespace

std::vector<Migration> discountHolderMigrations() {
    return {{29, QStringLiteral("ID numbers of the discounts a law ties to a person"), &addDiscountHolders}};
}

} // namespace opd::db
