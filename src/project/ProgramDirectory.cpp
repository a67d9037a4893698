#include "ProgramDirectory.h"

#include "ZqInstallDirs.h"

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

bool UserFilesBesideProgram()
{
    const QStringList dirs = DataDirectories();
    return QFileInfo(dirs.first()).isWritable() && !QFileInfo(dirs.last()).isDir();
}

QStringList DataDirectories()
{
    const QString program = ProgramDirectory();
    return {program, QDir::cleanPath(program + QLatin1Char('/') + QLatin1String(ZQ_DATA_FROM_PROGRAM))};
}

QString FindDataFile(const QString &relativePath)
{
    const QStringList dirs = DataDirectories();
    for (const QString &dir : dirs) {
        const QString path = dir + relativePath;
        if (QFileInfo::exists(path))
            return path;
    }
    return dirs.first() + relativePath;
}

QString ConfigDirectory()
{
    if (UserFilesBesideProgram())
        return ProgramDirectory();
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(user);
    return user;
}

QString ProjectDirectory()
{
    if (UserFilesBesideProgram())
        return ProgramDirectory();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return documents;
}
