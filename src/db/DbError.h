#pragma once

#include <QString>
#include <stdexcept>

namespace opd::db {

// A failure of the database layer: what went wrong in words a user can act on, and the
// statement (never its values) for the error report.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement) {}

    QString message() const { return message_; }
    QString statement() const { return statement_; }

  private:
    QString message_;
    QString statement_;
};

} // namespace opd::db
