#pragma once

#include <QDate>
#include <QString>

namespace opd::reports {

// The dates of the report dialogs.
namespace ReportDates {

// A period is valid when it does not start after it ends and does not end after the server's date.
// Compared by day, as the texts "yyyy/MM/dd" compare.
bool isValidPeriod(const QDate& start, const QDate& end, const QDate& serverDate);

struct Month {
    QDate first;
    QDate last; // the day before the first day of the next month
};
Month monthOf(const QDate& anyDay);

// "mm/dd/yyyy", as the dates travel to the templates.
QString text(const QDate& date);

} // namespace ReportDates

} // namespace opd::reports
