#pragma once

#include "app/Money.h"

#include <optional>

#include <QString>
#include <functional>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// A doctor loaded by code, with the name as slips and screens write it.
class clsDoctor {
  public:
    explicit clsDoctor(db::Connection& connection, std::function<void(const QString&)> error = {})
        : connection_(connection), error_(std::move(error)) {}

    QString Code() const { return code_; }
    void setCode(const QString& code);
    QString LastName;
    QString FirstName;
    QString MiddleName;
    // "Last, First", and ", Middle" when there is one; empty when no doctor is loaded.
    QString CompleteName() const;

  private:
    void clear();

    db::Connection& connection_;
    std::function<void(const QString&)> error_;
    QString code_;
};

// A discount percentage as typed: a number from 0 to 100, nothing else. The refusal, or "".
QString discountRateRefusal(const QString& typed);
// The rate of a typed discount that passes discountRateRefusal; nothing otherwise.
std::optional<app::Percent> discountRateOf(const QString& typed);

} // namespace opd::charges
