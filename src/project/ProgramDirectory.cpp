#include "ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &ProgramDirectoryOverride()
{
    static QString dir;
    return dir;
}

} // namespace

QString ProgramDirectory()
{
    const QString &dir = ProgramDirectoryOverride();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

void SetProgramDirectory(const QString &dir)
{
    ProgramDirectoryOverride() = dir;
}

QString ConfigDirectory()
{
    const QString program = ProgramDirectory();
    if (QFileInfo(program).isWritable())
        return program;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(user);
    return user;
}
