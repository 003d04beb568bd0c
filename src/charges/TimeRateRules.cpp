/*
 * Decides which time mark-up applies to a line at a moment, and what it raises a price by. A
 * Moment is read once from the Sources (server time, holiday, rate table), so one pricing uses one
 * snapshot. The after-five, after-six and weekend tests read the site switches. Unless all
 * revenues are marked up, they pass only lines that meet the laboratory condition.
 * GetMarkUpCategory folds these flags into "1".."11" or "X", which percentage and statPercentage
 * map to a rate.
 */
#include "TimeRateRules.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"

#include <QTime>
#include <cmath>

namespace opd::charges {

namespace {

QTime timeOf(const QString& text) {
    // Reads seconds first, then without; text in neither form gives an invalid time, which
    // insideWindow never counts as inside.
    QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    return t;
}

// A window of the day: start .. end inclusive, or across midnight when the start is later than the
// end (20:00 .. 06:00).
bool insideWindow(const QTime& t, const QTime& start, const QTime& end) {
    if (!t.isValid() || !start.isValid() || !end.isValid())
        return false;
    // Example: 20:00 .. 06:00 holds 23:30 and 05:00 but not 12:00; a start equal to the end holds
    // only that moment.
    if (start <= end)
        return start <= t && t <= end;
    return t >= start || t <= end;
}

// The after-five rate starts one second after 17:00, so 17:00:00 itself is not after five; the
// laboratory after-six bound works the same way.
const QTime afterFive(17, 0, 1);
const QTime afterSixLaboratory(18, 0, 1);

} // namespace

TimeRateRules::Sources TimeRateRules::databaseSources(db::Connection& c) {
    Sources s;
    // The lambdas keep a reference to the connection and query it each time a Moment is taken, so
    // the connection must outlive the Sources.
    s.serverNow = [&c] { return c.serverNow(); };
    s.isHoliday = [&c] { return !db::build_file::Build_GetHolidayToday(c).isEmpty(); };
    s.rates = [&c] { return MarkUpRates::load(c); };
    return s;
}

TimeRateRules::Sources TimeRateRules::databaseSourcesAt(db::Connection& c, const QDateTime& at) {
    Sources s = databaseSources(c);
    // A fixed moment: the holiday test matches that date, or a fixed holiday with the same month
    // and day.
    s.serverNow = [at] { return at; };
    s.isHoliday = [&c, at] {
        const db::Dialect& d = c.dialect();
        return !c.query(QStringLiteral("SELECT HolidayName FROM build_file.tbCoHolidays WHERE %1 = ? OR "
                                       "(isFixed <> 0 AND HolidayMonthDay = ?)")
                            .arg(d.dateText(QStringLiteral("HolidayDate"))),
                        {at.date().toString(Qt::ISODate), at.date().toString(QStringLiteral("MM-dd"))})
                    .isEmpty();
    };
    return s;
}

TimeRateRules::TimeRateRules(const app::SiteSettings& settings, Sources sources)
    : settings_(settings), sources_(std::move(sources)) {}

TimeRateRules::Moment TimeRateRules::moment() const {
    Moment m;
    // Missing sources give an invalid time, no holiday and the rates as constructed; an invalid
    // time turns every time test off.
    m.now = sources_.serverNow ? sources_.serverNow() : QDateTime();
    m.holiday = sources_.isHoliday && sources_.isHoliday();
    if (sources_.rates)
        m.rates = sources_.rates();
    return m;
}

bool TimeRateRules::chargeEntryMarksUp() const {
    return settings_.isAllowNewOPStatRate && settings_.isPostChargeMarkUp;
}

bool TimeRateRules::assessmentMarksUp() const {
    return settings_.isAllowNewOPStatRate && settings_.isAssesmentMarkUp;
}

bool TimeRateRules::laboratoryCondition(const MarkUpLine& line) const {
    const QString section = line.labSection.trimmed();
    return settings_.isAllowAfterFiveLabChemOnly && line.autoMarkUp &&
           (section == QLatin1String("2") || section == QLatin1String("H"));
}

bool TimeRateRules::isAfterFivePM(const Moment& at, const MarkUpLine& line) const {
    if (!settings_.isAllowAfterFivePMRate || !at.now.isValid())
        return false;
    if (!settings_.isAllowAfterFiveAllRevenues && !laboratoryCondition(line))
        return false;
    return at.now.time() >= afterFive;
}

bool TimeRateRules::isAfterSixPM(const Moment& at, const MarkUpLine& line) const {
    if (!settings_.isAllowAfterSixPMRate || !at.now.isValid())
        return false;
    // With all revenues marked up, the after-six start comes from the rate table for every line;
    // otherwise only laboratory-condition lines qualify, from 18:00:01.
    if (settings_.isAllowAfterFiveAllRevenues)
        return at.now.time() >= timeOf(at.rates.afterSixAllRevenues);
    return laboratoryCondition(line) && at.now.time() >= afterSixLaboratory;
}

bool TimeRateRules::isWeekendMarkUpTime(const Moment& at, const MarkUpLine& line) const {
    if (!settings_.isAllowWeekendRate || !at.now.isValid())
        return false;
    QTime start, end;
    switch (at.now.date().dayOfWeek()) {
    case Qt::Saturday:
        start = timeOf(at.rates.saturdayStart);
        end = timeOf(at.rates.saturdayEnd);
        break;
    case Qt::Sunday:
        start = timeOf(at.rates.sundayStart);
        end = timeOf(at.rates.sundayEnd);
        break;
    default:
        return false;
    }
    // The day is checked first: a weekday never gets the weekend mark-up, whatever the switches.
    if (!laboratoryCondition(line) && !settings_.isAllowAfterFiveAllRevenues)
        return false;
    return insideWindow(at.now.time(), start, end);
}

QString TimeRateRules::GetMarkUpCategory(const Moment& at, const MarkUpLine& line) const {
    const bool h = at.holiday;
    const bool s = isAfterSixPM(at, line);
    const bool w = isWeekendMarkUpTime(at, line);
    const bool f = isAfterFivePM(at, line);
    // After six outranks after five, so a holiday weekend evening after six is "11", not "7".
    // Example: a non-holiday Saturday at 19:00 inside the weekend window, with both evening tests
    // true, gives "9".
    if (h && s && w)
        return QStringLiteral("11");
    if (h && s)
        return QStringLiteral("10");
    if (w && s)
        return QStringLiteral("9");
    if (s)
        return QStringLiteral("8");
    if (h && f && w)
        return QStringLiteral("7");
    if (h && f)
        return QStringLiteral("6");
    if (h && w)
        return QStringLiteral("5");
    if (w && f)
        return QStringLiteral("4");
    if (w)
        return QStringLiteral("3");
    if (f)
        return QStringLiteral("2");
    if (h)
        return QStringLiteral("1");
    return QStringLiteral("X");
}

app::Percent TimeRateRules::percentage(const QString& category, const MarkUpRates& r) {
    // "8" shares the rate of "2", "9" that of "4", "10" that of "6" and "11" that of "7"; "X"
    // converts to 0 and gets an empty percent.
    const int c = category.toInt();
    switch (c) {
    case 1:
        return r.holiday;
    case 2:
    case 8:
        return r.afterFive;
    case 3:
        return r.weekend;
    case 4:
    case 9:
        return r.weekendAfterFive;
    case 5:
        return r.holidayAndWeekend;
    case 6:
    case 10:
        return r.holidayAndAfterFive;
    case 7:
    case 11:
        return r.maximum;
    default:
        return {};
    }
}

app::Percent TimeRateRules::statPercentage(const QString& category, const MarkUpRates& r) {
    // The stat rate with no time mark-up, stat-and-after-five at "2" or "8", stat-and-weekend at
    // "3", and the maximum for every other category.
    app::Percent pct = r.maximum;
    if (category == QLatin1String("X"))
        pct = r.stat;
    else if (category == QLatin1String("2") || category == QLatin1String("8"))
        pct = r.statAndAfterFive;
    else if (category == QLatin1String("3"))
        pct = r.statAndWeekend;
    return pct;
}

app::Money TimeRateRules::ComputeMarkUpPrice(const app::Money& base, const Moment& at, const MarkUpLine& line) const {
    return base.raisedBy(percentage(GetMarkUpCategory(at, line), at.rates));
}

QString TimeRateRules::bannerMessage(const QString& category) {
    const int c = category.toInt();
    switch (c) {
    case 7:
        return QStringLiteral("Holiday Rate, Weekend Rate, and After 5PM Rate are activated.");
    case 6:
        return QStringLiteral("Holiday Rate and After 5PM Rate are activated.");
    case 5:
        return QStringLiteral("Holiday Rate And Weekend Rate are activated.");
    case 4:
        return QStringLiteral("Weekend Rate and After 5PM Rate are activated.");
    case 3:
        return QStringLiteral("Weekend Rate is activated.");
    case 2:
        return QStringLiteral("After 5PM Rate is activated.");
    case 1:
        return QStringLiteral("Holiday Rate is activated.");
    default:
        return {};
    }
}

QString TimeRateRules::typedBanner(const QString& shown, const QString& message) {
    if (shown == message)
        return shown;
    // A banner that is not the start of the message (the category changed) starts again.
    if (!message.startsWith(shown))
        return message.left(1);
    // Each call reveals one more character: with shown "Hol" the next is "Holi"; a complete banner
    // stays as it is.
    return message.left(shown.size() + 1);
}

bool TimeRateRules::automaticStat(const QDateTime& now, const QStringList& fixed) const {
    if (!settings_.IsOPDstatRate || !now.isValid())
        return false;
    // Fixed holidays match by month and day, as fixedHolidays returns them.
    if (fixed.contains(now.date().toString(QStringLiteral("MM-dd"))))
        return true;
    const int day = now.date().dayOfWeek();
    // Under "VEK" only Sunday is automatic stat. Otherwise Saturday always is, Sunday is unless
    // the client is "QEB", and only "QEB" has weekday hours.
    if (settings_.isClient("VEK"))
        return day == Qt::Sunday;
    if (day == Qt::Saturday)
        return true;
    const bool qeb = settings_.isClient("QEB");
    if (day == Qt::Sunday)
        return !qeb;
    if (!qeb)
        return false;
    // The site's stat hours of a weekday: from the start in the evening to the end in the morning.
    const QTime start = timeOf(settings_.OPDWeekendStatTimeStart);
    const QTime end = timeOf(settings_.OPDWeekendStatTimeEnd);
    const QTime t = now.time();
    // Each bound counts alone: with 18:00 and 06:00, 05:30 and 19:00 are stat and 12:00 is not; an
    // unreadable bound drops its half.
    return (end.isValid() && t < end) || (start.isValid() && t >= start);
}

MarkUpLine markUpLineOf(db::Connection& c, const QString& revenueId, const QString& itemCode) {
    MarkUpLine line;
    // Only the "LB" department has laboratory facts; any other department gets the line as
    // constructed.
    if (revenueId.trimmed() != QLatin1String("LB"))
        return line;
    const auto section = db::build_file::GetLabSectionID(c, itemCode);
    if (!section.isEmpty())
        line.labSection = section.first().text(QStringLiteral("LabSectionID")).trimmed();
    const auto automatic = db::build_file::spBuild_ValidateLabAutoMarkUp(c, itemCode);
    // Automatic only when the first row's Automarkup, trimmed, is "Y" in either case.
    line.autoMarkUp = !automatic.isEmpty() && automatic.first()
                                                      .text(QStringLiteral("Automarkup"))
                                                      .trimmed()
                                                      .compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    return line;
}

QStringList fixedHolidays(db::Connection& c) {
    QStringList days;
    // The month-day texts, trimmed, for automaticStat to compare with its "MM-dd".
    for (const auto row :
         c.query(QStringLiteral("SELECT HolidayMonthDay FROM build_file.tbCoHolidays WHERE isFixed <> 0")))
        days << row.text(QStringLiteral("HolidayMonthDay")).trimmed();
    return days;
}

} // namespace opd::charges
