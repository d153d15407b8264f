/*
 * Reads and writes single text values in the user's INI file. Each call takes the process-wide
 * mutex, opens its own QSettings on the file and builds the key from group and name, so no
 * settings object lives between calls.
 */
#include "platform/zyncore/TSettings.h"

#include "platform/zyncore/FileUtils.h"

#include <QSettings>
#include <QString>
#include <filesystem>
#include <mutex>

namespace {

std::mutex s_settingsMutex;

QString SettingsFile() {
    const TPath folder = GetUserBaseDirectory("XDG_CONFIG_HOME", ".config");
    return QString::fromStdString((folder.GetStdPath() / "ZynOnlineSyncClient" / "settings.ini").string());
}

QString Key(int group, const TString& name) {
    // The slash makes the group an INI section: group 5 with name "Folder" is "Group5/Folder".
    return QStringLiteral("Group%1/").arg(group) + QString::fromStdString(name.toUtf8());
}

} // namespace

TString TSettings::GetStringValue(int group, const TString& name, const TString& defaultValue) {
    std::lock_guard lock(s_settingsMutex);
    const QSettings settings(SettingsFile(), QSettings::IniFormat);
    const QVariant value = settings.value(Key(group, name));
    // Only a missing key gives the default; a stored empty text comes back empty.
    if (!value.isValid())
        return defaultValue;
    return TString::fromUtf8(value.toString().toStdString());
}

void TSettings::SetStringValue(int group, const TString& name, const TString& value) {
    std::lock_guard lock(s_settingsMutex);
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(Key(group, name), QString::fromStdString(value.toUtf8()));
    // Writes the change to the file before the lock is released.
    settings.sync();
}
