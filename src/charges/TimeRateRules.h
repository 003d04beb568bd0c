#pragma once

#include "MarkUpRates.h"
#include "app/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace opd::app {
struct SiteSettings;
}

namespace opd::db {
class Connection;
}

namespace opd::charges {

// What the time rules need to know of one line: its laboratory section (blank for other
// departments) and whether the examination is marked up automatically.
struct MarkUpLine {
    QString labSection;
    bool autoMarkUp = false;
};

// Services on a holiday, in a weekend window, after five or after six, and stat services cost more.
// The rules read the database server's clock, the holiday table and the module's percentages through
// injected sources, so every rule can be tried at any moment. Amounts are rounded to centavos and are
// always computed from the line's base price, once per unit, whatever the order of actions.
class TimeRateRules {
  public:
    struct Sources {
        std::function<QDateTime()> serverNow;
        std::function<bool()> isHoliday; // today (by the server's clock) is in the holiday table
        std::function<MarkUpRates()> rates;
    };
    // The clock, the holiday table and tbOPD_Settings of the database.
    static Sources databaseSources(db::Connection& connection);
    // The same as seen at another moment: its clock and that day's holiday (what a price was, or would be).
    static Sources databaseSourcesAt(db::Connection& connection, const QDateTime& at);

    // What one computation sees: everything read once, so the lines of one action agree.
    struct Moment {
        QDateTime now;
        bool holiday = false;
        MarkUpRates rates;
    };

    TimeRateRules(const app::SiteSettings& settings, Sources sources);

    // The clock alone.
    QDateTime now() const { return sources_.serverNow ? sources_.serverNow() : QDateTime(); }
    Moment moment() const;

    // Whether the rules apply in charge entry and in the assessment.
    bool chargeEntryMarksUp() const;
    bool assessmentMarksUp() const;

    bool isAfterFivePM(const Moment& at, const MarkUpLine& line) const;
    bool isAfterSixPM(const Moment& at, const MarkUpLine& line) const;
    bool isWeekendMarkUpTime(const Moment& at, const MarkUpLine& line) const;
    // "1" .. "11", or "X" when no mark-up applies.
    QString GetMarkUpCategory(const Moment& at, const MarkUpLine& line) const;

    // The percentage of a category without and with "Stat".
    static app::Percent percentage(const QString& category, const MarkUpRates& rates);
    static app::Percent statPercentage(const QString& category, const MarkUpRates& rates);

    // The marked-up unit price of a base price (the prices themselves come from PricingService).
    app::Money ComputeMarkUpPrice(const app::Money& base, const Moment& at, const MarkUpLine& line) const;

    // The assessment's rate banner: the message of a category, and the banner one tick later (it
    // types the message out one character at a time).
    static QString bannerMessage(const QString& category);
    static QString typedBanner(const QString& shown, const QString& message);

    // Whether the assessment ticks "Stat" by itself now: a fixed holiday ("MM-dd" in fixedHolidays),
    // or the weekend rules of the client.
    bool automaticStat(const QDateTime& now, const QStringList& fixedHolidays) const;

  private:
    bool laboratoryCondition(const MarkUpLine& line) const;

    const app::SiteSettings& settings_;
    Sources sources_;
};

// What the rules need of an item of a department: a laboratory examination's section and automatic
// mark-up flag; nothing for other departments. An unknown examination is not marked up automatically.
MarkUpLine markUpLineOf(db::Connection& connection, const QString& revenueId, const QString& itemCode);

// The fixed holidays ("MM-dd") of the holiday table.
QStringList fixedHolidays(db::Connection& connection);

} // namespace opd::charges
