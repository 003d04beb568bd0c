#include "SettingsStore.h"

#include <QSettings>

namespace opd::app {

namespace {

QString qualified(const QString& key) {
    return QStringLiteral("Settings/") + key;
}

} // namespace

QString PlatformSettingsStore::value(const QString& key) const {
    QSettings settings(QStringLiteral("OPDRegistration"), QStringLiteral("OPDRegistration"));
    return settings.value(qualified(key)).toString();
}

void PlatformSettingsStore::setValue(const QString& key, const QString& value) {
    QSettings settings(QStringLiteral("OPDRegistration"), QStringLiteral("OPDRegistration"));
    settings.setValue(qualified(key), value);
    settings.sync();
}

} // namespace opd::app
