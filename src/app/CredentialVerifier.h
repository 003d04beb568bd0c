#pragma once

#include "PasswordCipher.h"

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {

// Checks an employee's password against the password table. The employee ID is found whatever its
// case. While a row keeps the older cipher form (which other modules of the site read and change),
// that form decides and an Argon2id hash is kept beside it; the older form is dropped only where the
// site says every module reads the hash (tbHospitalInfo.IsPasswordHashOnly). Failures are counted per employee so that the
// login can slow down repeated guesses. Nothing here logs or returns a password, hash or cipher text.
class CredentialVerifier {
  public:
    explicit CredentialVerifier(db::Connection& connection, PasswordCipher cipher = PasswordCipher())
        : connection_(connection), cipher_(std::move(cipher)) {}

    // True when the password is the employee's; verifiedCode receives the ID as the table keeps it.
    bool verify(const QString& employeeId, const QString& password, QString* verifiedCode = nullptr);
    // The stored ID that the typed one names regardless of case; empty when none (or several) match.
    QString employeeCode(const QString& typedId);
    // Failed attempts since the last success (0 for an unknown employee).
    int failedAttempts(const QString& employeeId);
    // Seconds to wait before the next attempt after `failures` failures in a row.
    static int delaySeconds(int failures);

    // Sets a new password as a hash on every row of the employee (creating the row when missing).
    void setPassword(const QString& employeeId, const QString& password);

  private:
    bool hashOnlySite();

    db::Connection& connection_;
    PasswordCipher cipher_;
};

} // namespace opd::app
