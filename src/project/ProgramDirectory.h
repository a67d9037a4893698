#pragma once

// Where the application finds its files. The program's directory holds what is
// installed with it (translations, the fallback project); the settings file is
// kept there too when the directory is writable, otherwise in the per-user
// configuration directory, so that an installation the operator cannot write
// to still remembers the last project.

#include <QString>

// The program's directory: the application's own unless set here. Tests point
// it at a directory of their own; an empty `dir` restores the default.
QString ProgramDirectory();
void SetProgramDirectory(const QString &dir);

// The directory of the settings file; created when it is the per-user one.
QString ConfigDirectory();
