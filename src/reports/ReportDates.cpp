/*
 * Date helpers for the report dialogs: period validation, a month's first and last day, and the
 * text form dates take as template parameters.
 */
#include "ReportDates.h"

namespace opd::reports::ReportDates {

bool isValidPeriod(const QDate& start, const QDate& end, const QDate& serverDate) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString s = start.toString(format);
    const QString e = end.toString(format);
    const QString today = serverDate.toString(format);
    // The text form orders dates the same way day order does, so the string comparisons test start
    // ≤ end ≤ server date.
    return start.isValid() && end.isValid() && !(s > e) && !(e > today);
}

Month monthOf(const QDate& anyDay) {
    const QDate first(anyDay.year(), anyDay.month(), 1);
    // Adding a month to the first day and stepping back one day gives the last day for any month
    // length, from 28 to 31.
    return {first, first.addMonths(1).addDays(-1)};
}

QString text(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace opd::reports::ReportDates
