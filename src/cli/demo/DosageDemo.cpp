/*
 * Fills the dosage code list with fourteen fixed codes, each with its description and the number
 * of doses a day, one INSERT per code.
 */
#include "DosageDemo.h"

namespace opd::cli {

void writeDosageDemo(db::Connection& c) {
    // Any existing row leaves the whole list untouched, so a second run adds no duplicate codes.
    if (!c.query(QStringLiteral("SELECT 1 FROM build_file.tbCoDosage LIMIT 1")).isEmpty())
        return;
    struct Dosage {
        const char* code;
        const char* description;
        // Doses in a day: an interval code gives 24 hours divided by its interval, so Q4H is 6 and
        // Q8H is 3; as-needed and every-other-day codes count 1.
        int perDay;
    };
    static const Dosage dosages[] = {
        {"OD", "ONCE A DAY", 1},         {"BID", "TWICE A DAY", 2},         {"TID", "THREE TIMES A DAY", 3},
        {"QID", "FOUR TIMES A DAY", 4},  {"Q4H", "EVERY FOUR HOURS", 6},    {"Q6H", "EVERY SIX HOURS", 4},
        {"Q8H", "EVERY EIGHT HOURS", 3}, {"Q12H", "EVERY TWELVE HOURS", 2}, {"HS", "AT BEDTIME", 1},
        {"AC", "BEFORE MEALS", 3},       {"PC", "AFTER MEALS", 3},          {"PRN", "AS NEEDED", 1},
        {"STAT", "AT ONCE", 1},          {"QOD", "EVERY OTHER DAY", 1},
    };
    for (const Dosage& d : dosages)
        c.execute(QStringLiteral(
                      "INSERT INTO build_file.tbCoDosage (DosageID, Dosage, Frequency) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.code), QString::fromLatin1(d.description), d.perDay});
}

} // namespace opd::cli
