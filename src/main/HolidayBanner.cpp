/*
 * test stamps the date and clears the holiday before the lookup, so a lookup that throws leaves no
 * banner until tick sees a new date.
 */
#include "HolidayBanner.h"

namespace opd::mainwindow {

void HolidayBanner::test() {
    lastTest_ = today_();
    ++lookups_;
    current_ = Holiday();
    current_ = lookup_();
}

bool HolidayBanner::tick() {
    if (today_() == lastTest_)
        return false;
    test();
    return true;
}

} // namespace opd::mainwindow
