#pragma once

#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::admin {

// The module's mark-up switches, percentages and weekend windows as the settings dialog shows them:
// check boxes as flags, percentages and times as the texts in their boxes.
struct MarkUpSettings {
    bool stat = false;         // isAllowNewOPStatRate
    bool holiday = false;      // isAllowHolidayRate
    bool weekend = false;      // isAllowWeekendRate
    bool afterFive = false;    // isAllowAfterFivePMRate
    bool afterSix = false;     // isAllowAfterSixPMRate (never together with afterFive)
    bool chemistryOnly = true; // isAllowAfterFiveLabChemOnly; else isAllowAfterFiveAllRevenues
    bool assessment = false;   // isAssesmentMarkUp
    bool postCharge = false;   // isPostChargeMarkUp

    QString statRate;            // OPDStatRate
    QString holidayRate;         // HolidayRate
    QString weekendRate;         // WeekendRate
    QString afterFiveRate;       // AfterFivePmRate
    QString holidayAndWeekend;   // HolidayAndWeekend
    QString holidayAndAfterFive; // HolidayAndAfterFivePmRate
    QString statAndWeekend;      // StatAndWeekendRate
    QString statAndAfterFive;    // StatAndAfterFivePmRate
    QString afterFiveAndWeekend; // WeekendAfterFive
    QString maximumRate;         // MaxMarkupRate

    // "HH:mm:ss"; an unset start reads midnight and an unset end noon.
    QString saturdayStart = QStringLiteral("00:00:00");
    QString saturdayEnd = QStringLiteral("12:00:00");
    QString sundayStart = QStringLiteral("00:00:00");
    QString sundayEnd = QStringLiteral("12:00:00");

    bool afterHours() const { return afterFive || afterSix; }
    bool operator==(const MarkUpSettings&) const = default;
};

// How the mark-ups are entered. Only percentages are stored; fixed amounts have no place in the
// settings table yet, so a save in that mode is refused rather than storing nothing.
enum class MarkUpMode { Percentage, FixedAmount };

// Reads and writes the single row of patient_data.tbOPD_Settings that the pricing rules read. A
// save is checked first and then written whole in one statement inside one transaction, so that of
// two administrators saving at once the last save stands complete and nothing is half written.
class ModuleSettings {
  public:
    // Why a save was refused: the message (shown with the error icon, titled "Warning") and the
    // name of the box that takes the focus.
    struct Refusal {
        QString message;
        QString control;
    };

    // Highest percentage a rate may hold.
    static constexpr double maximumPercentage = 100.0;

    explicit ModuleSettings(db::Connection& connection) : connection_(connection) {}

    // The stored row; an empty table reads as every switch off, every rate 0 and the default times.
    MarkUpSettings load() const;

    // Checks a save in the dialog's order. A rate that applies must be a number above 0 and at most
    // maximumPercentage with at most two decimals; one that does not apply is stored as typed when it
    // is such a number (0 allowed) and otherwise keeps its value of `loaded`. Times must be real times
    // of day.
    static std::optional<Refusal> check(const MarkUpSettings& typed, MarkUpMode mode);
    // What a checked save stores: rates that do not apply and are not numbers keep their loaded text.
    static MarkUpSettings toStore(const MarkUpSettings& typed, const MarkUpSettings& loaded);

    // Checks and stores; returns the refusal, or nothing when saved. Throws db::DbError when the
    // database fails (nothing is then written).
    std::optional<Refusal> save(const MarkUpSettings& typed, const MarkUpSettings& loaded, MarkUpMode mode);

    // A percentage text as the check reads it: a plain decimal number, or nothing.
    static std::optional<double> percentage(const QString& text);
    // A time-of-day text "HH:mm:ss" or "HH:mm", or nothing.
    static std::optional<QString> timeOfDay(const QString& text);

  private:
    void write(const MarkUpSettings& values);

    db::Connection& connection_;
};

} // namespace opd::admin
