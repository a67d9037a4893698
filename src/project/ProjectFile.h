#pragma once

// Saving and loading a processor's configuration as an XML project file, and
// the settings file that remembers the project opened last.
//
// A project file is written element by element in a fixed order and read back
// by a forward-only scan that looks each element up by name, so a file read
// here must keep that order. Loading never touches the fields the file does not
// carry, and keeps each input port's channel count, active channel, channel ids
// and interface types, which belong to the processor's hardware.

#include "MachineData.h"

#include <QString>

class QIODevice;

constexpr char kProjectRootElement[] = "PROJECTDATA";
constexpr char kProjectFileFilter[] = "Config Files (*.OPrj)";
// Installed beside the program; loaded at start-up when the last project is gone.
constexpr char kFallbackProjectName[] = "PRO.xml";
// Beside the program; holds only the path of the project opened last.
constexpr char kSettingsFileName[] = "Config_orq4.xml";
constexpr char kProjectPathElement[] = "PROJECTPATH";

// Writes `data` to `path`. The previous file is replaced only once the new one
// is complete; on failure it is left whole, false is returned and `error` (when
// given) says why.
bool SaveProject(const QString &path, const MachineData &data, QString *error = nullptr);
bool SaveProject(QIODevice *device, const MachineData &data, QString *error = nullptr);

// Reads the project at `path` into `data`. A file that cannot be opened, that
// is larger than kMaxXmlFileBytes, that declares a document type or that
// holds a value its field cannot take (zq::CheckValue: the working mode 9, a
// layer's input group 300, a negative size) changes nothing, and `error` names
// the element. On malformed or truncated XML the elements read before the
// fault are applied and nothing after it. False, with `error`, in all these
// cases; missing elements and text that is not a number are not errors (the
// field is left alone or set to 0).
bool LoadProject(const QString &path, MachineData &data, QString *error = nullptr);
bool LoadProject(QIODevice *device, MachineData &data, QString *error = nullptr);

// Every value a project file carries that differs between `before` and
// `after` is set in `into` to `after`'s; the others are left as they are.
// What a processor changed between two moments, laid over another record.
void TakeChangedValues(MachineData &into, const MachineData &before, const MachineData &after);

// The settings file (in ConfigDirectory()) and the fallback project (in
// ProgramDirectory()). Both need the application object.
QString SettingsFilePath();
QString FallbackProjectPath();

// Empty when the settings file cannot be read or holds no path.
QString ReadLastProjectPath(const QString &settingsPath);
bool WriteLastProjectPath(const QString &settingsPath, const QString &projectPath, QString *error = nullptr);

// The project loaded at start-up: the last one recorded when it still exists,
// otherwise the fallback project when that exists, otherwise none (empty).
QString StartupProjectPath(const QString &recorded, const QString &fallback);
