/*
 * Wraps libsodium's Argon2id string API. hash produces an encoded string with the interactive
 * limits, verify checks a password against such a string, and needsRehash compares a string's
 * parameters with those limits. Each call first makes sure the library has been initialised.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace opd::app {

namespace {

void ensureSodium() {
    // As a function-local static, sodium_init runs once on first use, and a failure is remembered
    // so that every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The encoded hash is ASCII, so reading the buffer as Latin-1 up to its terminator keeps it
    // whole.
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& encodedHash, const QString& password) {
    ensureSodium();
    // Anything not in the Argon2id encoded form, such as a legacy cipher text, is refused before
    // libsodium is called.
    if (!encodedHash.startsWith(QLatin1String("$argon2id$")))
        return false;
    const QByteArray stored = encodedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool PasswordHash::needsRehash(const QString& encodedHash) {
    ensureSodium();
    const QByteArray stored = encodedHash.toLatin1();
    // Any nonzero result counts as needing a rehash, including the result for a string that
    // libsodium cannot read.
    return crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace opd::app
