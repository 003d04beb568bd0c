// Step 6: the lists whose values the program itself fixes, so that a new, empty hospital can register
// from its first day: the registration types, whose position 2 ("On-Site") is every desk's default.
// Rows a site already has are kept as they are.
#include "../Schema.h"

namespace opd::db {

namespace {

void fillFixedCodeLists(Connection& c) {
    const QString insert = QStringLiteral(
        "INSERT INTO build_file.tbCoRegistrationType (Code, Name) VALUES (?, ?) ON CONFLICT DO NOTHING");
    const char* const types[] = {"Online", "On-Site", "Referral", "Walk-in"};
    for (int code = 1; code <= 4; ++code)
        c.execute(insert, {code, QString::fromLatin1(types[code - 1])});
}

} // namespace

std::vector<Migration> fixedCodeListMigrations() {
    return {{6, QStringLiteral("fixed code lists: registration types"), &fillFixedCodeLists}};
}

} // namespace opd::db
