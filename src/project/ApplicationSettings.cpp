#include "ApplicationSettings.h"

#include "ProgramDirectory.h"

#include <QDir>
#include <QSettings>

QString ApplicationSettingsPath()
{
    return QDir(ConfigDirectory()).filePath(QLatin1String(kApplicationSettingsName));
}

int SettingsInt(const QString &key, int fallback)
{
    const QSettings settings(ApplicationSettingsPath(), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

void SetSettingsInt(const QString &key, int value)
{
    QSettings settings(ApplicationSettingsPath(), QSettings::IniFormat);
    settings.setValue(key, value);
}
