/*
 * Reads the mark-up settings from the first row of tbOPD_Settings, taken by lowest SettingID: ten
 * percentages and five times of day. An empty table returns the struct's defaults unchanged. Each
 * time column that is blank or not a valid time also keeps its default.
 */
#include "MarkUpRates.h"

#include "db/Connection.h"

#include <QRegularExpression>

namespace opd::charges {

namespace {

// A stored time of day, or the fallback when it is empty or not a time.
QString timeOfDay(const QString& stored, const QString& fallback) {
    // Accepts only 24-hour times, HH:MM with optional :SS: "07:30" and "18:00:01" pass, while
    // "7:30" and "24:00" fall back.
    static const QRegularExpression form(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    const QString t = stored.trimmed();
    if (!form.match(t).hasMatch())
        return fallback;
    // Pads "HH:MM" with ":00", for example "18:00" to "18:00:00", so every result has the same
    // HH:MM:SS form as the defaults.
    return t.size() == 5 ? t + QStringLiteral(":00") : t;
}

} // namespace

MarkUpRates MarkUpRates::load(db::Connection& c) {
    MarkUpRates r;
    const auto rows = c.query(QStringLiteral(
        "SELECT HolidayRate, AfterFivePmRate, WeekendRate, HolidayAndWeekend, HolidayAndAfterFivePmRate, "
        "WeekendAfterFive, MaxMarkupRate, OPDStatRate, StatAndWeekendRate, StatAndAfterFivePmRate, "
        "dtWeekendStartMarkup, dtWeekendEndMarkup, dtWeekendStartMarkup2, dtWeekendEndMarkup2, "
        "dtAfterSixMarkup "
        "FROM patient_data.tbOPD_Settings ORDER BY SettingID LIMIT 1"));
    if (rows.isEmpty())
        return r;
    const auto row = rows.first();
    auto pct = [&](const char* column) { return app::Percent::fromDb(row.value(QString::fromLatin1(column))); };
    r.holiday = pct("HolidayRate");
    r.afterFive = pct("AfterFivePmRate");
    r.weekend = pct("WeekendRate");
    r.holidayAndWeekend = pct("HolidayAndWeekend");
    r.holidayAndAfterFive = pct("HolidayAndAfterFivePmRate");
    r.weekendAfterFive = pct("WeekendAfterFive");
    r.maximum = pct("MaxMarkupRate");
    r.stat = pct("OPDStatRate");
    r.statAndWeekend = pct("StatAndWeekendRate");
    r.statAndAfterFive = pct("StatAndAfterFivePmRate");
    // Each field's current value is passed as the fallback, so a bad or blank stored time keeps
    // the header's default: midnight for a start, noon for an end, 18:00:01 for after six.
    r.saturdayStart = timeOfDay(row.text(QStringLiteral("dtWeekendStartMarkup")), r.saturdayStart);
    r.saturdayEnd = timeOfDay(row.text(QStringLiteral("dtWeekendEndMarkup")), r.saturdayEnd);
    r.sundayStart = timeOfDay(row.text(QStringLiteral("dtWeekendStartMarkup2")), r.sundayStart);
    r.sundayEnd = timeOfDay(row.text(QStringLiteral("dtWeekendEndMarkup2")), r.sundayEnd);
    r.afterSixAllRevenues = timeOfDay(row.text(QStringLiteral("dtAfterSixMarkup")), r.afterSixAllRevenues);
    return r;
}

} // namespace opd::charges
