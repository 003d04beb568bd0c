/*
 * Loads, checks and stores the out-patient mark-up settings kept in one row of the settings table.
 * Three tables map each rate text, switch flag and weekend time of MarkUpSettings to its column,
 * and each rate and time to the dialog box that takes the focus on a refusal. load, check, toStore
 * and write all walk these tables. A save runs check first, then toStore fills in rates that need
 * no value, then write upserts the whole row. write relies on toStore having left every rate and
 * time in a form that percentage and timeOfDay accept.
 */
#include "ModuleSettings.h"

#include "db/Connection.h"

#include <QRegularExpression>
#include <QTime>
#include <QVariantList>

namespace opd::admin {

namespace {

const QString table = QStringLiteral("patient_data.tbOPD_Settings");

// One rate: its member, its column and its box.
struct Rate {
    QString MarkUpSettings::*text;
    const char* column;
    const char* control;
};

// The control names double as keys: applyingRates finds its entries by them, so renaming a control
// here means renaming it there as well.
const Rate rates[] = {
    {&MarkUpSettings::statRate, "OPDStatRate", "txtStatRate"},
    {&MarkUpSettings::holidayRate, "HolidayRate", "txtHolidayRate"},
    {&MarkUpSettings::weekendRate, "WeekendRate", "txtWeekendRate"},
    {&MarkUpSettings::afterFiveRate, "AfterFivePmRate", "txtAfterFivePmRate"},
    {&MarkUpSettings::holidayAndWeekend, "HolidayAndWeekend", "txtHolidayWeekend"},
    {&MarkUpSettings::holidayAndAfterFive, "HolidayAndAfterFivePmRate", "txtHolidayAfterFive"},
    {&MarkUpSettings::statAndWeekend, "StatAndWeekendRate", "txtStatWeekend"},
    {&MarkUpSettings::statAndAfterFive, "StatAndAfterFivePmRate", "txtStatAfterFive"},
    {&MarkUpSettings::afterFiveAndWeekend, "WeekendAfterFive", "txtAfterFiveWeekend"},
    {&MarkUpSettings::maximumRate, "MaxMarkupRate", "txtMaximumRate"},
};

// Only the plain on/off columns are listed here; the two after-five revenue columns are read and
// written apart because they fold into the single chemistryOnly flag.
struct Switch {
    bool MarkUpSettings::*flag;
    const char* column;
};

const Switch switches[] = {
    {&MarkUpSettings::stat, "isAllowNewOPStatRate"},
    {&MarkUpSettings::holiday, "isAllowHolidayRate"},
    {&MarkUpSettings::weekend, "isAllowWeekendRate"},
    {&MarkUpSettings::afterFive, "isAllowAfterFivePMRate"},
    {&MarkUpSettings::afterSix, "isAllowAfterSixPMRate"},
    {&MarkUpSettings::assessment, "isAssesmentMarkUp"},
    {&MarkUpSettings::postCharge, "isPostChargeMarkUp"},
};

struct Time {
    QString MarkUpSettings::*text;
    const char* column;
    const char* control;
    const char* label;
};

const Time times[] = {
    {&MarkUpSettings::saturdayStart, "dtWeekendStartMarkup", "dtStartTime", "Saturday start"},
    {&MarkUpSettings::saturdayEnd, "dtWeekendEndMarkup", "dtEndTime", "Saturday end"},
    {&MarkUpSettings::sundayStart, "dtWeekendStartMarkup2", "dtStartTime2", "Sunday start"},
    {&MarkUpSettings::sundayEnd, "dtWeekendEndMarkup2", "dtEndTime2", "Sunday end"},
};

QString column(const char* name) {
    return QString::fromLatin1(name);
}

bool appliesAsRate(const QString& text) {
    const auto value = ModuleSettings::percentage(text);
    return value && *value > 0;
}

QString rateText(double value) {
    // The value is formatted with two decimals, then trailing zeros and a bare point are cut:
    // 12.50 gives "12.5", 10.00 gives "10" and 0 gives "0".
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The rates that apply under the typed switches, in the order they are checked, each with the
// message of its refusal. Without the stat rate no mark-up applies, so nothing else is checked.
QList<std::pair<const Rate*, QString>> applyingRates(const MarkUpSettings& s) {
    QList<std::pair<const Rate*, QString>> list;
    const auto rate = [](const char* control) {
        for (const Rate& r : rates)
            if (qstrcmp(r.control, control) == 0)
                return &r;
        return static_cast<const Rate*>(nullptr);
    };
    if (!s.stat)
        return list;
    list.append({rate("txtStatRate"), QStringLiteral("Please enter a valid Stat rate.")});
    if (s.holiday)
        list.append({rate("txtHolidayRate"), QStringLiteral("Please enter a valid Holiday rate.")});
    // afterHours covers both the five and the six o'clock windows, which share one rate box.
    if (s.afterHours()) {
        list.append({rate("txtAfterFivePmRate"), QStringLiteral("Please enter a valid After 5/6 PM rate.")});
        if (s.holiday)
            list.append(
                {rate("txtHolidayAfterFive"),
                 QStringLiteral("Please enter a valid rate for a combination of Holiday and After 5PM.")});
        list.append({rate("txtStatAfterFive"),
                     QStringLiteral("Please enter a valid rate for a combination of Stat and After 5PM.")});
    }
    if (s.weekend) {
        list.append({rate("txtWeekendRate"), QStringLiteral("Please enter a valid Weekend rate.")});
        list.append({rate("txtStatWeekend"),
                     QStringLiteral("Please enter a valid rate for a combination of Stat and Weekend.")});
        if (s.holiday)
            list.append(
                {rate("txtHolidayWeekend"),
                 QStringLiteral("Please enter a valid rate for a combination of Holiday and Weekend.")});
        if (s.afterHours())
            list.append(
                {rate("txtAfterFiveWeekend"),
                 QStringLiteral("Please enter a valid rate for a combination of Weekend and After 5PM.")});
    }
    // The maximum rate is asked for only when holiday combines with another period. For example,
    // stat, holiday and weekend yield stat, holiday, weekend, stat+weekend, holiday+weekend and
    // maximum, which is six checks in all.
    if (s.holiday && (s.afterHours() || s.weekend))
        list.append(
            {rate("txtMaximumRate"), QStringLiteral("Please enter a valid rate for the maximum rate.")});
    return list;
}

} // namespace

std::optional<double> ModuleSettings::percentage(const QString& text) {
    // The pattern takes one to three digits and at most two decimals, so signs, exponents, commas
    // and "100." fail. " 7.5 " passes after trimming, and "150" matches the pattern but is refused
    // by the bound below.
    static const QRegularExpression plain(QStringLiteral("^\\d{1,3}(\\.\\d{1,2})?$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    const double value = t.toDouble();
    if (value > maximumPercentage)
        return std::nullopt;
    return value;
}

std::optional<QString> ModuleSettings::timeOfDay(const QString& text) {
    // Hours run from 00 to 23 with two digits for each part, so "9:30" and "24:00" fail. A
    // five-character "09:30" is widened to "09:30:00".
    static const QRegularExpression form(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    return t.size() == 5 ? t + QStringLiteral(":00") : t;
}

MarkUpSettings ModuleSettings::load() const {
    MarkUpSettings s;
    QStringList columns;
    for (const Switch& sw : switches)
        columns << column(sw.column);
    columns << QStringLiteral("isAllowAfterFiveLabChemOnly") << QStringLiteral("isAllowAfterFiveAllRevenues");
    for (const Rate& r : rates)
        columns << column(r.column);
    for (const Time& t : times)
        columns << column(t.column);
    const auto rows =
        connection_.query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                          QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY SettingID LIMIT 1"));
    // Rates are set to "0" before the empty check, so an empty table still yields rates that
    // parse; switches and times keep the struct's defaults.
    for (const Rate& r : rates)
        s.*r.text = QStringLiteral("0");
    if (rows.isEmpty())
        return s;
    const auto row = rows.first();
    for (const Switch& sw : switches)
        s.*sw.flag = row.value(column(sw.column)).toInt() != 0;
    // One after-hours window at a time; a row holding both reads as after five.
    if (s.afterFive)
        s.afterSix = false;
    const bool allRevenues = row.value(QStringLiteral("isAllowAfterFiveAllRevenues")).toInt() != 0;
    const bool chemistry = row.value(QStringLiteral("isAllowAfterFiveLabChemOnly")).toInt() != 0;
    // When both revenue columns are 0, the row reads as chemistry only. Only all-revenues 1 with
    // chemistry 0 gives false: (0,1) gives false, (0,0) gives true and (1,1) gives true.
    s.chemistryOnly = chemistry || !allRevenues;
    for (const Rate& r : rates)
        s.*r.text = rateText(row.value(column(r.column)).toDouble());
    // A stored time that does not parse keeps the default already in the struct; a stored "08:00"
    // becomes "08:00:00".
    for (const Time& t : times)
        s.*t.text = timeOfDay(row.text(column(t.column))).value_or(s.*t.text);
    return s;
}

std::optional<ModuleSettings::Refusal> ModuleSettings::check(const MarkUpSettings& typed, MarkUpMode mode) {
    // Amounts have nowhere to go: refused before anything else is looked at.
    if (mode == MarkUpMode::FixedAmount)
        return Refusal{
            QStringLiteral("Fixed amounts cannot be saved yet. Choose \"Percentage\" and enter the "
                           "mark-ups as percentages; nothing was saved."),
            QStringLiteral("OptPercentage")};
    // The first failing rate, in applyingRates' order, is the one refused and its box gets the
    // focus; later rates are not looked at.
    for (const auto& [rate, message] : applyingRates(typed))
        if (!appliesAsRate(typed.*rate->text))
            return Refusal{
                message + QStringLiteral(" Enter a percentage above 0 and up to %1.").arg(maximumPercentage),
                column(rate->control)};
    // All four weekend times are checked whatever the weekend switch says, because toStore reads
    // each one through timeOfDay with no fallback.
    for (const Time& t : times)
        if (!timeOfDay(typed.*t.text))
            return Refusal{QStringLiteral("Please enter a valid %1 time (00:00:00 to 23:59:59).")
                               .arg(QLatin1String(t.label)),
                           column(t.control)};
    return std::nullopt;
}

MarkUpSettings ModuleSettings::toStore(const MarkUpSettings& typed, const MarkUpSettings& loaded) {
    MarkUpSettings s = typed;
    // Only rates that do not apply can fail here, since check refused any applying rate that
    // failed. Such a rate keeps the loaded text when that parses, and otherwise becomes "0".
    for (const Rate& r : rates)
        if (!percentage(s.*r.text))
            s.*r.text = percentage(loaded.*r.text) ? loaded.*r.text : QStringLiteral("0");
    // The result is dereferenced without a test, so this must run only after check has accepted
    // every time; "14:00" is stored as "14:00:00".
    for (const Time& t : times)
        s.*t.text = *timeOfDay(s.*t.text);
    if (s.afterFive)
        s.afterSix = false;
    return s;
}

std::optional<ModuleSettings::Refusal> ModuleSettings::save(const MarkUpSettings& typed,
                                                            const MarkUpSettings& loaded, MarkUpMode mode) {
    // A refusal returns before toStore, so nothing is written and no transaction is opened.
    if (auto refusal = check(typed, mode))
        return refusal;
    write(toStore(typed, loaded));
    return std::nullopt;
}

void ModuleSettings::write(const MarkUpSettings& s) {
    QStringList columns{QStringLiteral("SettingID")};
    // This placeholder keeps values aligned with columns index for index; the id is known only
    // inside the transaction below.
    QVariantList values{QVariant()}; // filled in below
    for (const Switch& sw : switches) {
        columns << column(sw.column);
        values << (s.*sw.flag ? 1 : 0);
    }
    // The revenue choice counts only with an after-hours window.
    columns << QStringLiteral("isAllowAfterFiveLabChemOnly") << QStringLiteral("isAllowAfterFiveAllRevenues");
    // The revenue choice is written as two exclusive flags. Without an after-hours window both are
    // 0, which load reads back as chemistry only.
    values << (s.afterHours() && s.chemistryOnly ? 1 : 0) << (s.afterHours() && !s.chemistryOnly ? 1 : 0);
    for (const Rate& r : rates) {
        columns << column(r.column);
        // toStore has left every rate parseable, so the number is stored rather than the text.
        values << *percentage(s.*r.text);
    }
    for (const Time& t : times) {
        columns << column(t.column);
        values << s.*t.text;
    }
    QStringList marks;
    QStringList updates;
    // There is one ? per column, and every column but the key is overwritten on conflict, so the
    // upsert replaces the whole row.
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        if (c != QLatin1String("SettingID"))
            updates << c + QStringLiteral(" = excluded.") + c;
    }
    db::TransactionGuard transaction(connection_);
    // The first row is the module's; a table without one gets it.
    values[0] =
        connection_.scalar(QStringLiteral("SELECT COALESCE(MIN(SettingID), 1) FROM ") + table).toLongLong();
    connection_.execute(
        QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
            QStringLiteral(") ON CONFLICT (SettingID) DO UPDATE SET ") + updates.join(QStringLiteral(", ")),
        values);
    transaction.commit();
}

} // namespace opd::admin
