#pragma once

#include <QHash>
#include <QString>

namespace opd::app {

// The per-user, per-workstation settings store: section "Settings" of the application
// "OPDRegistration" (location, registration type).
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString value(const QString& key) const = 0;
    // False when the value could not be written (a full disk, a settings file that cannot be written).
    virtual bool setValue(const QString& key, const QString& value) = 0;
    // Writes each pair; false when any of them could not be written.
    bool setValues(const QList<QPair<QString, QString>>& values);
};

// The platform's store (QSettings); a file of its own when given one.
class PlatformSettingsStore : public SettingsStore {
  public:
    PlatformSettingsStore() = default;
    explicit PlatformSettingsStore(QString iniFile) : iniFile_(std::move(iniFile)) {}
    QString value(const QString& key) const override;
    bool setValue(const QString& key, const QString& value) override;

  private:
    QString iniFile_;
};

// A store in memory, for tests and tools.
class MemorySettingsStore : public SettingsStore {
  public:
    QString value(const QString& key) const override { return values.value(key); }
    bool setValue(const QString& key, const QString& value) override {
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }
    QHash<QString, QString> values;
    bool failWrites = false;
};

// What a user is told when the workstation's settings could not be written.
QString settingsNotSavedMessage();

} // namespace opd::app
