#pragma once

#include "app/Money.h"

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// The module's mark-up percentages (exact) and weekend windows (tbOPD_Settings), read afresh for
// every computation. An empty table gives every percentage 0, so prices stay as priced.
struct MarkUpRates {
    app::Percent holiday;             // HolidayRate
    app::Percent afterFive;           // AfterFivePmRate
    app::Percent weekend;             // WeekendRate
    app::Percent holidayAndWeekend;   // HolidayAndWeekend
    app::Percent holidayAndAfterFive; // HolidayAndAfterFivePmRate
    app::Percent weekendAfterFive;    // WeekendAfterFive
    app::Percent maximum;             // MaxMarkupRate
    app::Percent stat;                // OPDStatRate
    app::Percent statAndWeekend;      // StatAndWeekendRate
    app::Percent statAndAfterFive;    // StatAndAfterFivePmRate
    // Times of day "HH:MM:SS"; an unset start is midnight and an unset end noon, as the settings
    // dialog shows them.
    QString saturdayStart = QStringLiteral("00:00:00");
    QString saturdayEnd = QStringLiteral("12:00:00");
    QString sundayStart = QStringLiteral("00:00:00");
    QString sundayEnd = QStringLiteral("12:00:00");
    // When "after six" begins for every revenue; the laboratory case always starts at 18:00:01.
    QString afterSixAllRevenues = QStringLiteral("18:00:01");

    static MarkUpRates load(db::Connection& connection);
};

} // namespace opd::charges
