#pragma once

#include <QString>
#include <stdexcept>

namespace opd::db {

// A failure of the database layer: what went wrong in words a user can act on, and the
// statement (never its values) for the error report.
class DbError : public std::runtime_error {
  public:
    enum class Kind { Failed, Busy };

    explicit DbError(const QString& message, const QString& statement = {}, Kind kind = Kind::Failed)
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement), kind_(kind) {}

    QString message() const { return message_; }
    QString statement() const { return statement_; }
    // Another workstation or program held a lock past the busy time-out: nothing is damaged and the
    // same action may simply be tried again.
    bool isBusy() const { return kind_ == Kind::Busy; }

  private:
    QString message_;
    QString statement_;
    Kind kind_;
};

} // namespace opd::db
