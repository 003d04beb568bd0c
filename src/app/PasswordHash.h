#pragma once

#include <QString>

namespace opd::app {

// Argon2id password hashes (libsodium's encoded form, salt and parameters included).
class PasswordHash {
  public:
    static QString hash(const QString& password);
    static bool verify(const QString& encodedHash, const QString& password);
    // True when the hash was made with weaker parameters than today's and should be renewed.
    static bool needsRehash(const QString& encodedHash);
};

} // namespace opd::app
