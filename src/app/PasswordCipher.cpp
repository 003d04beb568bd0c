/*
 * Reproduces the older modules' password cipher so that a stored value can be recognised. Each
 * Latin-1 byte is added to the previous output value, reduced modulo 255, XORed with the cycling
 * key, and written as two hex characters.
 */
#include "PasswordCipher.h"

#include <QSettings>

namespace opd::app {

namespace {

// Two hexadecimal digits in capitals; a value below 16 is a blank followed by one digit.
QString hexByte(int value) {
    const QString digits = QString::number(value, 16).toUpper();
    // The short form starts with a blank rather than a zero, which is why callers trim before
    // comparing.
    return digits.size() == 1 ? QLatin1Char(' ') + digits : digits;
}

} // namespace

QString PasswordCipher::defaultKey() {
    QSettings settings(QStringLiteral("OPDRegistration"), QStringLiteral("OPDRegistration"));
    return settings.value(QStringLiteral("Security/PasswordCipherKey"), QStringLiteral("QUINTELMARVOS")).toString();
}

QString PasswordCipher::EncryptPassword(const QString& password) const {
    int chain = initialChainingValue;
    QString out = hexByte(chain);
    // With an empty key only the starting chain value is written, whatever the password.
    if (key_.isEmpty())
        return out;
    const QByteArray bytes = password.toLatin1();
    for (int i = 0; i < bytes.size(); ++i) {
        const int code = static_cast<unsigned char>(bytes[i]);
        // Only the low byte of the key character is used, and the key repeats over the password.
        const int keyCode = key_.at(i % key_.size()).unicode() & 0xFF;
        const int value = ((code + chain) % modulus) ^ keyCode;
        out += hexByte(value);
        chain = value;
    }
    return out;
}

} // namespace opd::app
