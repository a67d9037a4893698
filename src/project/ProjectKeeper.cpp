#include "ProjectKeeper.h"

#include "ApplicationSettings.h"
#include "Core.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <type_traits>

namespace {

constexpr int kRecoveryFormat = 1;
constexpr char kLockSuffix[] = ".lock";

QString Tr(const char *text)
{
    return QCoreApplication::translate("ProjectKeeper", text);
}

QString LockPath(const QString &file)
{
    return file + QLatin1String(kLockSuffix);
}

} // namespace

int AutosaveSeconds()
{
    return std::max(1, SettingsInt(QLatin1String(kAutosaveSecondsKey), kDefaultAutosaveSeconds));
}

QString RecoveryDirectory()
{
    return QDir(ConfigDirectory()).filePath(QStringLiteral("recovery"));
}

namespace {

QJsonArray PortsToJson(const QVector<PortCfgRecord> &ports)
{
    QJsonArray out;
    for (const PortCfgRecord &p : ports) {
        QJsonArray channels, types;
        for (int s = 0; s < kChannelCount; ++s) {
            channels.append(p.ChnlId[s]);
            types.append(p.InputType[s]);
        }
        out.append(QJsonObject{{QStringLiteral("PortNum"), p.PortNum},
                               {QStringLiteral("ActId"), p.ActId},
                               {QStringLiteral("ChnlId"), channels},
                               {QStringLiteral("InputType"), types}});
    }
    return out;
}

QVector<PortCfgRecord> PortsFromJson(const QJsonArray &list)
{
    QVector<PortCfgRecord> out;
    for (int i = 0; i < list.size() && i < kPortCount; ++i) {
        const QJsonObject o = list[i].toObject();
        PortCfgRecord p;
        p.PortNum = decltype(p.PortNum)(o.value(QStringLiteral("PortNum")).toInt());
        p.ActId = decltype(p.ActId)(o.value(QStringLiteral("ActId")).toInt());
        const QJsonArray channels = o.value(QStringLiteral("ChnlId")).toArray();
        const QJsonArray types = o.value(QStringLiteral("InputType")).toArray();
        for (int s = 0; s < kChannelCount; ++s) {
            p.ChnlId[s] = std::remove_reference_t<decltype(p.ChnlId[s])>(channels.at(s).toInt());
            p.InputType[s] = std::remove_reference_t<decltype(p.InputType[s])>(types.at(s).toInt());
        }
        out.append(p);
    }
    return out;
}

} // namespace

QByteArray EncodeRecovery(const RecoveryRecord &record)
{
    const QJsonObject o{{QStringLiteral("ports"), PortsToJson(record.ports)},
                        {QStringLiteral("format"), kRecoveryFormat},
                        {QStringLiteral("project"), record.projectPath},
                        {QStringLiteral("written"), record.written.toUTC().toString(Qt::ISODateWithMs)},
                        {QStringLiteral("changes"), record.changes},
                        {QStringLiteral("state"), QString::fromUtf8(record.project)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodeRecovery(const QByteArray &bytes, RecoveryRecord *record, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QStringLiteral("format")).toInt() != kRecoveryFormat ||
        !o.value(QStringLiteral("state")).isString()) {
        if (error)
            *error =
                parse.error != QJsonParseError::NoError ? parse.errorString() : Tr("not a recovery file");
        return false;
    }
    record->projectPath = o.value(QStringLiteral("project")).toString();
    record->written =
        QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs).toLocalTime();
    record->changes = o.value(QStringLiteral("changes")).toInt();
    record->project = o.value(QStringLiteral("state")).toString().toUtf8();
    record->ports = PortsFromJson(o.value(QStringLiteral("ports")).toArray());
    return true;
}

ProjectKeeper::ProjectKeeper(zq::Core &core, const QString &recoveryDir, QObject *parent)
    : QObject(parent), core_(core), dir_(recoveryDir),
      saved_(std::make_shared<QByteArray>(ProjectBytes(core.Data())))
{
    // One writer: writes and removals happen in the order they were asked for.
    worker_.setMaxThreadCount(1);
    connect(this, &ProjectKeeper::SigReportsWaiting, this, &ProjectKeeper::TakeReports, Qt::QueuedConnection);
}

ProjectKeeper::~ProjectKeeper()
{
    worker_.waitForDone();
    // The worker last touched these under the lock; the pool's own wait is
    // invisible to the thread checker, the lock is not.
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.reset();
    reports_.clear();
}

bool ProjectKeeper::Start(int periodMs, QString *error)
{
    if (!QDir().mkpath(dir_)) {
        if (error)
            *error = Tr("The recovery folder %1 cannot be made.").arg(QDir::toNativeSeparators(dir_));
        return false;
    }
    // The name sorts by start time; the process id keeps two starts in one
    // millisecond apart.
    const QString name =
        QStringLiteral("session-%1-%2")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(QCoreApplication::applicationPid());
    ownFile_ = QDir(dir_).filePath(name + QLatin1String(kRecoveryExtension));
    lock_ = std::make_unique<QLockFile>(LockPath(ownFile_));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (error)
            *error = Tr("The recovery file %1 cannot be locked.").arg(QDir::toNativeSeparators(ownFile_));
        lock_.reset();
        ownFile_.clear();
        return false;
    }
    timer_ = new QTimer(this);
    timer_->setInterval(periodMs);
    connect(timer_, &QTimer::timeout, this, &ProjectKeeper::WriteNow);
    timer_->start();
    return true;
}

void ProjectKeeper::Opened(const QString &path)
{
    projectPath_ = path;
    QFile file(path);
    saved_ = std::make_shared<QByteArray>(
        !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : ProjectBytes(core_.Data()));
    WriteNow();
}

SaveOutcome ProjectKeeper::Save(const QString &path)
{
    const SaveOutcome outcome = SaveProjectKeepingHistory(path, core_.Data());
    if (!outcome.saved) {
        // What was not saved must survive a crash until it is.
        WriteNow();
        return outcome;
    }
    projectPath_ = path;
    saved_ = std::make_shared<QByteArray>(ProjectBytes(core_.Data()));
    WriteNow();
    const QVector<RecoveryRecord> left = LeftBehind();
    for (const RecoveryRecord &r : left) {
        QFile::remove(r.file);
        QFile::remove(LockPath(r.file));
    }
    return outcome;
}

QVector<RecoveryRecord> ProjectKeeper::LeftBehind(QStringList *unreadable) const
{
    QVector<RecoveryRecord> out;
    const QFileInfoList files = QDir(dir_).entryInfoList(
        {QStringLiteral("*") + QLatin1String(kRecoveryExtension)}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &info : files) {
        if (info.filePath() == ownFile_)
            continue;
        // A lock that can be taken belongs to a session that is gone.
        QLockFile lock(LockPath(info.filePath()));
        // Only a dead owner makes a lock stale: a session may run for days.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        QFile file(info.filePath());
        RecoveryRecord r;
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !DecodeRecovery(file.readAll(), &r, &error)) {
            if (unreadable)
                *unreadable << QStringLiteral("%1: %2").arg(info.filePath(),
                                                            error.isEmpty() ? file.errorString() : error);
            continue;
        }
        r.file = info.filePath();
        out.append(r);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RecoveryRecord &a, const RecoveryRecord &b) { return a.written > b.written; });
    return out;
}

bool ProjectKeeper::Read(const RecoveryRecord &record, MachineData *saved, MachineData *recovered,
                         QString *error) const
{
    MachineData base = core_.Data();
    if (core_.CurrentIp().isEmpty()) {
        for (int p = 0; p < record.ports.size() && p < kPortCount; ++p) {
            const QString name = base.PortCfg[p].Name;
            base.PortCfg[p] = record.ports[p];
            base.PortCfg[p].Name = name;
        }
    }
    *recovered = base;
    QByteArray bytes = record.project;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!LoadProject(&buffer, *recovered, error))
        return false;
    *saved = base;
    if (record.projectPath.isEmpty() || !LoadProject(record.projectPath, *saved))
        *saved = base;
    return true;
}

bool ProjectKeeper::Recover(const RecoveryRecord &record, QString *error)
{
    MachineData saved;
    MachineData recovered;
    if (!Read(record, &saved, &recovered, error))
        return false;
    // The changes are counted against the project they were made to.
    QFile file(record.projectPath);
    saved_ = std::make_shared<QByteArray>(!record.projectPath.isEmpty() && file.open(QIODevice::ReadOnly)
                                              ? file.readAll()
                                              : ProjectBytes(saved));
    projectPath_ = record.projectPath;
    core_.Data() = recovered;
    WriteNow();
    Flush();
    QFile::remove(record.file);
    QFile::remove(LockPath(record.file));
    return true;
}

void ProjectKeeper::WriteNow()
{
    if (ownFile_.isEmpty())
        return;
    // The copy is the only work on this thread. A write still waiting takes
    // this newer state instead of its own.
    auto next = std::make_shared<Pending>(
        Pending{std::make_shared<const MachineData>(core_.Data()), saved_, projectPath_, ownFile_});
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        const bool waiting = pending_ != nullptr;
        pending_ = std::move(next);
        if (waiting)
            return;
    }
    worker_.start([this] {
        std::shared_ptr<Pending> job;
        {
            std::lock_guard<std::mutex> lock(pendingMutex_);
            job = std::move(pending_);
        }
        MachineData saved = *job->state;
        QByteArray savedBytes = *job->saved;
        QBuffer buffer(&savedBytes);
        buffer.open(QIODevice::ReadOnly);
        LoadProject(&buffer, saved);
        const int changes = CompareProjects(saved, *job->state, DiffScope::Carried).Total();
        QString error;
        if (changes == 0) {
            QFile::remove(job->file);
        } else {
            RecoveryRecord r;
            r.projectPath = job->project;
            r.written = QDateTime::currentDateTime();
            r.changes = changes;
            r.project = ProjectBytes(*job->state);
            r.ports = QVector<PortCfgRecord>(std::begin(job->state->PortCfg), std::end(job->state->PortCfg));
            WriteWhole(job->file, EncodeRecovery(r), &error);
        }
        {
            std::lock_guard<std::mutex> lock(pendingMutex_);
            reports_.push_back({changes, error});
        }
        emit SigReportsWaiting(QPrivateSignal());
    });
}

void ProjectKeeper::TakeReports()
{
    std::vector<WriteReport> reports;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        reports.swap(reports_);
    }
    for (const WriteReport &r : reports)
        Report(r.changes, r.error);
}

void ProjectKeeper::Flush()
{
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProjectKeeper::Report(int changes, const QString &error)
{
    if (!error.isEmpty()) {
        qDebug("recovery not written: %s", qPrintable(error));
        emit SigWriteFailed(error);
        return;
    }
    if (changes != unsaved_) {
        unsaved_ = changes;
        emit SigUnsavedChanged(changes);
    }
}
