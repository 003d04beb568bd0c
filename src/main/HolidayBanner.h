#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace opd::mainwindow {

// The holiday test of the main window: asked at load and again only when the date has changed, so
// the database is asked once a day and the banner changes within a minute after midnight.
class HolidayBanner {
  public:
    struct Holiday {
        bool isHoliday = false;
        QString name;
        QString greeting;
    };
    using Lookup = std::function<Holiday()>;
    using Today = std::function<QDate()>;

    HolidayBanner(Lookup lookup, Today today) : lookup_(std::move(lookup)), today_(std::move(today)) {}

    // At load: always asks.
    void test();
    // On each timer tick: asks only when the date differs from the last test.
    bool tick();

    bool shown() const { return current_.isHoliday; }
    QString text() const { return current_.isHoliday ? QStringLiteral("Today is ") + current_.name : QString(); }
    QString greeting() const { return current_.greeting; }
    int lookups() const { return lookups_; }

  private:
    Lookup lookup_;
    Today today_;
    QDate lastTest_;
    Holiday current_;
    int lookups_ = 0;
};

} // namespace opd::mainwindow
