#pragma once

// Where the application finds its files. The program's directory holds what is
// installed with it (translations, the fallback project) in a build tree and
// on Windows; an installation below a bin/ directory (/usr/bin) keeps them in
// its data directory (/usr/share/zq770). The settings file is kept in the
// program's directory when that is writable, otherwise in the per-user
// configuration directory, so that an installation the operator cannot write
// to still remembers the last project; projects are then chosen from the
// user's documents folder.

#include <QString>
#include <QStringList>

// The program's directory: the application's own unless set here. Tests point
// it at a directory of their own; an empty `dir` restores the default.
QString ProgramDirectory();
void SetProgramDirectory(const QString &dir);

// Whether the settings file and projects are kept beside the program: in a
// build tree or a portable copy (a writable directory), but not in an
// installation (a program below bin/ whose data directory exists, such as
// /usr/bin with /usr/share/zq770), even for a user who may write there.
bool UserFilesBesideProgram();

// The directories searched, in order, for a file installed with the program:
// the program's directory, then the installation's data directory
// (../share/zq770 from the program's).
QStringList DataDirectories();

// The first of DataDirectories() holding `relativePath` ("/Language/x.qm"), as
// a full path; the one below the program's directory when none holds it.
QString FindDataFile(const QString &relativePath);

// The directory of the settings file: the program's when
// UserFilesBesideProgram(), otherwise the per-user configuration directory
// (~/.config/zq770), created here.
QString ConfigDirectory();

// Where project files are opened and saved by default: the program's
// directory when UserFilesBesideProgram(), otherwise the user's documents
// folder, created here.
QString ProjectDirectory();
