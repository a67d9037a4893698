#pragma once

// The application's own settings (how many versions a project keeps, how often
// unsaved changes are written for recovery): an INI file beside the settings
// file, so that a portable copy keeps them with itself and a test points them
// at a directory of its own through ProgramDirectory().

#include <QString>

constexpr char kApplicationSettingsName[] = "zq770.ini";

QString ApplicationSettingsPath();

// The integer at `key`, or `fallback` when it is missing or not a number.
int SettingsInt(const QString &key, int fallback);
void SetSettingsInt(const QString &key, int value);
