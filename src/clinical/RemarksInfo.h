#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

// What the remarks dialog reads and writes besides the line: the laboratory examination's specimens and
// stat rule, and the visit's transplant and dialysis states.
namespace opd::clinical {

struct StatRule {
    enum class Fixed { None, Stat, Routine };
    Fixed fixed = Fixed::None;
    bool statByTime = false; // after 17:00:00 server time or on the seventh day of the week
    bool known = false;      // the examination was found
};

struct RemarksInfo {
    // The examination's stat rule at the server's clock.
    static StatRule statRule(db::Connection& c, const QString& labExamId);
    // Records the visit's transplant and dialysis codes at once, and reads them back ("0" when unset).
    static void saveOtherInfo(db::Connection& c, const QString& idNum, const QString& transplant,
                              const QString& dialysis);
    static void loadOtherInfo(db::Connection& c, const QString& idNum, QString* transplant,
                              QString* dialysis);
};

} // namespace opd::clinical
