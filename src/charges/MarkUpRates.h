#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// The module's mark-up percentages and weekend windows (tbOPD_Settings), read afresh for every
// computation. An empty table gives every percentage 0, so prices stay as priced.
struct MarkUpRates {
    double holiday = 0;             // HolidayRate
    double afterFive = 0;           // AfterFivePmRate
    double weekend = 0;             // WeekendRate
    double holidayAndWeekend = 0;   // HolidayAndWeekend
    double holidayAndAfterFive = 0; // HolidayAndAfterFivePmRate
    double weekendAfterFive = 0;    // WeekendAfterFive
    double maximum = 0;             // MaxMarkupRate
    double stat = 0;                // OPDStatRate
    double statAndWeekend = 0;      // StatAndWeekendRate
    double statAndAfterFive = 0;    // StatAndAfterFivePmRate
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
