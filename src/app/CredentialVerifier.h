#pragma once

#include "PasswordCipher.h"

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {

// Checks an employee's password against the password table. A row in the older cipher form is
// accepted once and replaced by an Argon2id hash. Failures are counted per employee so that the
// login can slow down repeated guesses. Nothing here logs or returns a password, hash or cipher text.
class CredentialVerifier {
  public:
    explicit CredentialVerifier(db::Connection& connection, PasswordCipher cipher = PasswordCipher())
        : connection_(connection), cipher_(std::move(cipher)) {}

    bool verify(const QString& employeeId, const QString& password);
    // Failed attempts since the last success (0 for an unknown employee).
    int failedAttempts(const QString& employeeId);
    // Seconds to wait before the next attempt after `failures` failures in a row.
    static int delaySeconds(int failures);

    // Sets a new password as a hash on every row of the employee (creating the row when missing).
    void setPassword(const QString& employeeId, const QString& password);

  private:
    db::Connection& connection_;
    PasswordCipher cipher_;
};

} // namespace opd::app
