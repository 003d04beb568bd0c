#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::charges {

// A revenue (department) code typed by the user, checked and described: an exact code is taken at once,
// a part of a name or code opens the department search, anything else is refused.
class clsRevenueCode {
  public:
    // The department search: the code the user picked for the criteria, nothing when cancelled.
    using DepartmentSearch =
        std::function<std::optional<QString>(const QString& caption, const QString& criteria)>;

    clsRevenueCode(db::Connection& connection, app::Messages& messages, DepartmentSearch search)
        : connection_(connection), messages_(messages), search_(std::move(search)) {}

    bool ValidateRevenue(const QString& code);

    const QString& RevenueID() const { return revenueId_; }
    const QString& Revenue() const { return revenue_; }
    bool WithItems() const { return withItems_; }
    bool SearchInventory() const { return searchInventory_; }
    const QString& LocationID() const { return locationId_; }

  private:
    bool take(const QString& code);

    db::Connection& connection_;
    app::Messages& messages_;
    DepartmentSearch search_;
    QString revenueId_;
    QString revenue_;
    bool withItems_ = false;
    bool searchInventory_ = false;
    QString locationId_;
};

} // namespace opd::charges
