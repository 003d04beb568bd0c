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
    virtual void setValue(const QString& key, const QString& value) = 0;
};

// The platform's store (QSettings).
class PlatformSettingsStore : public SettingsStore {
  public:
    QString value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override;
};

// A store in memory, for tests and tools.
class MemorySettingsStore : public SettingsStore {
  public:
    QString value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QString& value) override { values.insert(key, value); }
    QHash<QString, QString> values;
};

} // namespace opd::app
