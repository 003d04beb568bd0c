#pragma once

#include <QString>
#include <stdexcept>

namespace opd::reports {

// A failure of the report engine (a template that cannot be read, a parameter value of the wrong
// kind, an output that cannot be written), in words a user can act on.
class ReportError : public std::runtime_error {
  public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

  private:
    QString message_;
};

} // namespace opd::reports
