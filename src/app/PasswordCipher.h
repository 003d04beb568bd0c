#pragma once

#include <QString>

namespace opd::app {

// The reversible cipher in which older modules of the hospital system store passwords. We only ever
// encrypt with it, to recognise such a stored password once and replace it with a hash; nothing of
// ours stores it. The key is a setting ("Security/PasswordCipherKey") with the historical default.
class PasswordCipher {
  public:
    static constexpr unsigned char initialChainingValue = 0x4F;
    static constexpr int modulus = 255;
    static QString defaultKey();

    explicit PasswordCipher(QString key = defaultKey()) : key_(std::move(key)) {}
    // Mode "E" of the cipher; callers trim the result before comparing it.
    QString EncryptPassword(const QString& password) const;

  private:
    QString key_;
};

} // namespace opd::app
