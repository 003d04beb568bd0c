/*
 * Keeps workstation settings under a "Settings/" group in QSettings. They go either to the
 * application's native store or, when a file is given, to that INI file. Each read or write opens
 * a fresh QSettings, so no handle is held between calls.
 */
#include "SettingsStore.h"

#include <QSettings>
#include <memory>

namespace opd::app {

namespace {

QString qualified(const QString& key) {
    return QStringLiteral("Settings/") + key;
}

std::unique_ptr<QSettings> open(const QString& iniFile) {
    if (iniFile.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("OPDRegistration"), QStringLiteral("OPDRegistration"));
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

} // namespace

bool SettingsStore::setValues(const QList<QPair<QString, QString>>& values) {
    bool written = true;
    // setValue runs before the && so that every pair is still attempted after a failure, and
    // written stays false once any write fails.
    for (const auto& [key, value] : values)
        written = setValue(key, value) && written;
    return written;
}

QString settingsNotSavedMessage() {
    return QStringLiteral("The settings of this workstation could not be saved: the settings file cannot be "
                          "written. Nothing was changed; ask the administrator to check the disk and the "
                          "file's permissions.");
}

QString PlatformSettingsStore::value(const QString& key) const {
    return open(iniFile_)->value(qualified(key)).toString();
}

bool PlatformSettingsStore::setValue(const QString& key, const QString& value) {
    auto settings = open(iniFile_);
    // Refuses before writing when the store cannot be opened or written, so nothing changes.
    if (settings->status() != QSettings::NoError || !settings->isWritable())
        return false;
    settings->setValue(qualified(key), value);
    // sync flushes the change now, so the status read afterwards reports whether the write reached
    // the file.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace opd::app
