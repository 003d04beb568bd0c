// Step 30: the nurses' shifts of the station, as the site works them. A note is written under one of
// the shifts in use; a shift no longer worked is kept (its notes name it) but no longer offered. Each
// shift says when it starts, so that a note is proposed under the shift at hand.
#include "../Schema.h"

namespace opd::db {

namespace {

void createNurseShifts(Connection& c) {
    applyDdl(c, {QStringLiteral("CREATE TABLE station.tbNurseShifts (\n"
                                "  ShiftID {ID},\n"
                                "  Shift VARCHAR(20) NOT NULL UNIQUE,\n"
                                "  StartTime VARCHAR(5),\n"
                                "  Status CHAR(1) NOT NULL DEFAULT '1'\n)")});
    // The three shifts of eight hours most stations work; a site changes them as it works.
    const QString insert =
        QStringLiteral("INSERT INTO station.tbNurseShifts (Shift, StartTime, Status) VALUES (?, ?, '1')");
    c.execute(insert, {QStringLiteral("7AM - 3PM"), QStringLiteral("07:00")});
    c.execute(insert, {QStringLiteral("3PM - 11PM"), QStringLiteral("15:00")});
    c.execute(insert, {QStringLiteral("11PM - 7AM"), QStringLiteral("23:00")});
}

} // namespace

std::vector<Migration> nurseShiftMigrations() {
    return {{30, QStringLiteral("the nurses' shifts of the station"), &createNurseShifts}};
}

} // namespace opd::db
