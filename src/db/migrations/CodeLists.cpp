// Step 11: the short code lists the pick lists offer besides the departments' items: civil statuses
// (a fixed list, filled here so that a new hospital can register from its first day) and dosage
// frequencies (the site's own list; Frequency is how many a day, the quantity a prescription line
// starts with).
#include "../Schema.h"

namespace opd::db {

namespace {

void createCodeLists(Connection& c) {
    applyDdl(c, {QStringLiteral("CREATE TABLE build_file.tbCoCivilStatus (\n"
                                "  CivilStatusID VARCHAR(5) NOT NULL PRIMARY KEY,\n"
                                "  CivilStatus VARCHAR(20) NOT NULL,\n"
                                "  Status CHAR(1) NOT NULL DEFAULT 'A'\n)"),
                 QStringLiteral("CREATE TABLE build_file.tbCoDosage (\n"
                                "  DosageID VARCHAR(10) NOT NULL PRIMARY KEY,\n"
                                "  Dosage VARCHAR(80) NOT NULL,\n"
                                "  Frequency INTEGER NOT NULL DEFAULT 1,\n"
                                "  Status CHAR(1) NOT NULL DEFAULT 'A'\n)")});
    // The values the registration screen and the patient file already use.
    const QString insert = QStringLiteral("INSERT INTO build_file.tbCoCivilStatus (CivilStatusID, "
                                          "CivilStatus) VALUES (?, ?) ON CONFLICT DO NOTHING");
    const char* const statuses[][2] = {
        {"S", "SINGLE"}, {"M", "MARRIED"}, {"W", "WIDOWED"}, {"SP", "SEPARATED"}, {"C", "CHILD"}};
    for (const auto& s : statuses)
        c.execute(insert, {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
}

} // namespace

std::vector<Migration> codeListMigrations() {
    return {{11, QStringLiteral("civil statuses and dosage frequencies"), &createCodeLists}};
}

} // namespace opd::db
