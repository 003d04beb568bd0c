#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The queue numbers of the out-patient desks: one run of numbers a day (by the server's clock), the
// same for every workstation. A visit keeps the number it was given, so a slip printed again shows it.
class QueueNumbers {
  public:
    explicit QueueNumbers(db::Connection& connection) : connection_(connection) {}

    // The visit's number, taken from the day's counter the first time it is asked for. The counter
    // advances in one statement inside the transaction that files the number: two desks never get
    // the same one.
    int numberFor(const QString& idNum);
    // The visit's number, or 0 when it has none yet.
    int existingNumber(const QString& idNum);
    // As the slip prints it: four digits at least ("0007").
    static QString text(int number);

  private:
    db::Connection& connection_;
};

} // namespace opd::registry
