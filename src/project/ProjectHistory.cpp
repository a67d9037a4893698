#include "ProjectHistory.h"

#include "ApplicationSettings.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "XmlConfigFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("ProjectHistory", text);
}

// UTC, so that names sort by time across a change of clocks or zones.
constexpr char kVersionTimeFormat[] = "yyyyMMdd-HHmmss-zzz";
constexpr char kVersionExtension[] = ".OPrj";
// Reading versions is the cost of listing them; more threads than this only
// wait for the disk.
constexpr int kListThreads = 4;

QString VersionName(const QDateTime &saved)
{
    return saved.toUTC().toString(QLatin1String(kVersionTimeFormat));
}

QDateTime VersionTime(const QFileInfo &file)
{
    // "20261214-051839-123" or, for two versions of one millisecond,
    // "20261214-051839-123-2".
    const QString stem = file.completeBaseName().left(19);
    QDateTime t = QDateTime::fromString(stem, QLatin1String(kVersionTimeFormat));
    if (!t.isValid())
        return file.lastModified();
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

// "20261214-051839-123-2" sorts after "20261214-051839-123".
std::pair<QString, int> VersionOrder(const QFileInfo &file)
{
    const QString name = file.completeBaseName();
    return {name.left(19), name.mid(20).toInt()};
}

// A version's name: its time, a counter for versions of one millisecond.
const QRegularExpression &VersionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}(-\\d+)?\\.OPrj$"));
    return pattern;
}

// Why the history folder of `projectPath` must not be used, or empty. A
// folder that is a link could lead the pruning to delete files elsewhere.
QString LinkedFolderReason(const QString &dirPath)
{
    if (QFileInfo(dirPath).isSymLink())
        return Tr("The history folder %1 is a symbolic link; it is not used.")
            .arg(QDir::toNativeSeparators(dirPath));
    return QString();
}

// Oldest first. Only names are read here, never the files: a folder with
// many files costs one pass over its names.
QFileInfoList VersionFiles(const QString &projectPath)
{
    const QString dirPath = HistoryDirectory(projectPath);
    if (!LinkedFolderReason(dirPath).isEmpty())
        return {};
    QStringList names;
    QDirIterator it(dirPath, QDir::Files | QDir::System | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (VersionPattern().match(it.fileName()).hasMatch())
            names << it.fileName();
    }
    QFileInfoList files;
    files.reserve(names.size());
    const QDir dir(dirPath);
    for (const QString &name : names)
        files << QFileInfo(dir.filePath(name));
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return VersionOrder(a) < VersionOrder(b); });
    return files;
}

// A name in `dir` not taken yet for a version saved at `saved`.
QString FreeVersionPath(const QDir &dir, const QDateTime &saved)
{
    const QString stem = VersionName(saved);
    QString path = dir.filePath(stem + QLatin1String(kVersionExtension));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2").arg(stem).arg(n) + QLatin1String(kVersionExtension));
    return path;
}

bool Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool WriteVersion(const QString &projectPath, const QByteArray &bytes, const QDateTime &saved, QString *path,
                  QString *error)
{
    const QString dirPath = HistoryDirectory(projectPath);
    const QString linked = LinkedFolderReason(dirPath);
    if (!linked.isEmpty())
        return Fail(error, linked);
    if (!QDir().mkpath(dirPath))
        return Fail(error, Tr("The history folder %1 cannot be made.").arg(dirPath));
    *path = FreeVersionPath(QDir(dirPath), saved);
    return WriteWhole(*path, bytes, error, WriteRefusingLinks);
}

} // namespace

QString HistoryDirectory(const QString &projectPath)
{
    return projectPath + QLatin1String(kHistorySuffix);
}

int HistoryLimit()
{
    return std::clamp(SettingsInt(QLatin1String(kHistoryLimitKey), kDefaultHistoryLimit), 1,
                      kMaxListedVersions);
}

MachineData WithEveryInputSlotFitted()
{
    MachineData d;
    for (PortCfgRecord &port : d.PortCfg)
        port.PortNum = 1;
    return d;
}

QVector<HistoryVersion> ListHistory(const QString &projectPath, const MachineData &base, QString *error)
{
    const QString linked = LinkedFolderReason(HistoryDirectory(projectPath));
    if (error)
        *error = linked;
    if (!linked.isEmpty())
        return {};
    MachineData now = base;
    const bool nowReadable = LoadProject(projectPath, now);
    const ProjectComparer comparer(now);
    QFileInfoList files = VersionFiles(projectPath);
    // Only the newest are read: each costs a parse and a comparison.
    if (files.size() > kMaxListedVersions)
        files = files.mid(files.size() - kMaxListedVersions);
    QVector<HistoryVersion> out(files.size());
    // Each version is read and compared on its own; a few threads share them.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < files.size(); i = next++) {
            const QFileInfo &file = files[files.size() - 1 - i];
            HistoryVersion &v = out[i];
            v.path = file.filePath();
            v.saved = VersionTime(file);
            if (file.isSymLink()) {
                v.error = Tr("a symbolic link, not read");
                continue;
            }
            MachineData version = base;
            v.readable = LoadProject(v.path, version, &v.error);
            if (v.readable && nowReadable)
                v.changes = comparer.With(version, DiffScope::Carried).Total();
        }
    };
    const int helpers = std::min(std::max(QThread::idealThreadCount(), 1), kListThreads) - 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers && t + 1 < files.size(); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    return out;
}

QByteArray ProjectBytes(const MachineData &data)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveProject(&buffer, data);
    return bytes;
}

bool WriteWhole(const QString &path, const QByteArray &bytes, QString *error, int flags)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The temporary file replaces whatever a link points at, not the link.
    if ((flags & WriteRefusingLinks) && QFileInfo(path).isSymLink())
        return Fail(error, Tr("Cannot write %1: it is a symbolic link").arg(shown));
    QSaveFile file(path);
    // Writing in place would give up the very guarantee the temporary file is for.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, Tr("Cannot write %1: %2").arg(shown, file.errorString()));
    // Set on the temporary file before anything is in it; the rename keeps it.
    if ((flags & WriteOwnerOnly) && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return Fail(error, Tr("Cannot write %1: %2").arg(shown, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Fail(error, Tr("Cannot write %1: %2").arg(shown, file.errorString()));
    return true;
}

SaveOutcome SaveProjectKeepingHistory(const QString &path, const MachineData &data, int keep)
{
    SaveOutcome outcome;
    const QByteArray bytes = ProjectBytes(data);
    if (QFileInfo::exists(path)) {
        QByteArray previous;
        QString reason;
        if (!ReadBounded(path, kMaxXmlFileBytes, &previous, &reason)) {
            outcome.error =
                Tr("The file %1 cannot be read to keep it: %2").arg(QDir::toNativeSeparators(path), reason);
            return outcome;
        }
        const QDateTime savedAt = QFileInfo(path).lastModified();
        if (previous == bytes) {
            outcome.saved = true;
            return outcome;
        }
        QString versionPath;
        if (!WriteVersion(path, previous, savedAt, &versionPath, &outcome.error)) {
            outcome.error =
                Tr("The version it replaces could not be kept, so nothing was saved. %1").arg(outcome.error);
            return outcome;
        }
        outcome.versionKept = true;
    }
    if (!WriteWhole(path, bytes, &outcome.error))
        return outcome;
    outcome.saved = true;
    PruneHistory(path, keep);
    return outcome;
}

QString KeepAsVersion(const QString &projectPath, const MachineData &data, QString *error)
{
    QString path;
    if (!WriteVersion(projectPath, ProjectBytes(data), QDateTime::currentDateTime(), &path, error))
        return QString();
    PruneHistory(projectPath, HistoryLimit());
    return path;
}

int PruneHistory(const QString &projectPath, int keep)
{
    const QFileInfoList files = VersionFiles(projectPath);
    int removed = 0;
    for (int i = 0; i + std::max(keep, 0) < files.size(); ++i) {
        // A link is not a version this program wrote; it stays, and so does
        // whatever it points at.
        if (files[i].isSymLink() || !files[i].isFile())
            continue;
        if (QFile::remove(files[i].filePath()))
            ++removed;
        else
            qDebug("cannot remove the old version %s", qPrintable(files[i].filePath()));
    }
    return removed;
}
