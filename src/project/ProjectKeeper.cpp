/*
 * Keeps operator edits that are not yet saved recoverable after a crash. The keeper holds a
 * baseline, the project as last opened or saved with every change the processor made since laid
 * over it by FollowProcessor, and lastSeen_, the record as of the last processor event or operator
 * edit. WriteNow copies the record and hands it to a one-thread worker, which counts the carried
 * differences from the baseline and either removes this session's recovery file (none) or writes a
 * JSON record holding both states and the port hardware. Results return through a queued signal to
 * Report on the keeper's thread. Start must succeed first: until it does ownFile_ is empty and
 * WriteNow does nothing; each session's file is guarded by a lock file, which LeftBehind, Recover
 * and Decline rely on.
 */
#include "ProjectKeeper.h"

#include "ApplicationSettings.h"
#include "Core.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "XmlConfigFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <type_traits>

namespace {

// DecodeRecovery rejects any record whose "format" differs from this, so a change to the record's
// layout needs a new value here.
constexpr int kRecoveryFormat = 1;
constexpr char kLockSuffix[] = ".lock";

QString Tr(const char *text)
{
    return QCoreApplication::translate("ProjectKeeper", text);
}

// The lock sits beside the file it guards, named after it with ".lock" appended.
QString LockPath(const QString &file)
{
    return file + QLatin1String(kLockSuffix);
}

// The project at `path` as the state edits are counted from, over `state`
// (which gives what the file does not carry). Every slot's crops are read,
// whether or not a board is known in it yet.
MachineData ProjectOver(const MachineData &state, const QString &path)
{
    // Every slot counts as fitted while reading, so LoadProject reads the crops of slots where no
    // board is known yet.
    MachineData d = state;
    for (PortCfgRecord &port : d.PortCfg)
        port.PortNum = 1;
    // With no project, or one that cannot be read, `state` itself becomes the baseline, so nothing
    // counts as changed.
    if (path.isEmpty() || !LoadProject(path, d))
        return state;
    // The fitted flag was only for reading; the real one comes back from `state`.
    for (int p = 0; p < kPortCount; ++p)
        d.PortCfg[p].PortNum = state.PortCfg[p].PortNum;
    return d;
}

// `baseline` with the input hardware of `state`, which no project carries.
MachineData WithHardwareOf(MachineData baseline, const MachineData &state)
{
    // Every port field but Name is taken from `state`, so hardware differences never count as
    // edits while the baseline's Name still does.
    for (int p = 0; p < kPortCount; ++p) {
        const QString name = baseline.PortCfg[p].Name;
        baseline.PortCfg[p] = state.PortCfg[p];
        baseline.PortCfg[p].Name = name;
    }
    return baseline;
}

} // namespace

int AutosaveSeconds()
{
    // Clamped below at 1 so a zero or negative setting cannot give a zero period; there is no
    // upper bound.
    return std::max(1, SettingsInt(QLatin1String(kAutosaveSecondsKey), kDefaultAutosaveSeconds));
}

QString RecoveryDirectory()
{
    return QDir(ConfigDirectory()).filePath(QStringLiteral("recovery"));
}

namespace {

// Stores the port fields LoadProject leaves alone (PortNum, ActId and, per channel, ChnlId and
// InputType) but not Name, which the project carries.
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
    // At most kPortCount ports are read; a missing key or a short array reads as 0, and each value
    // is cast to its field's own type.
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

// Both project states are stored as UTF-8 text inside JSON strings, and the time in UTC with
// milliseconds.
QByteArray EncodeRecovery(const RecoveryRecord &record)
{
    const QJsonObject o{{QStringLiteral("ports"), PortsToJson(record.ports)},
                        {QStringLiteral("format"), kRecoveryFormat},
                        {QStringLiteral("project"), record.projectPath},
                        {QStringLiteral("written"), record.written.toUTC().toString(Qt::ISODateWithMs)},
                        {QStringLiteral("changes"), record.changes},
                        {QStringLiteral("state"), QString::fromUtf8(record.project)},
                        {QStringLiteral("baseline"), QString::fromUtf8(record.baseline)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodeRecovery(const QByteArray &bytes, RecoveryRecord *record, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    const QJsonObject o = doc.object();
    // Only the object shape, the format number and the state's type are checked; a missing
    // baseline or project path is left empty for Read to fall back from.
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
    record->baseline = o.value(QStringLiteral("baseline")).toString().toUtf8();
    record->ports = PortsFromJson(o.value(QStringLiteral("ports")).toArray());
    return true;
}

ProjectKeeper::ProjectKeeper(zq::Core &core, const QString &recoveryDir, QObject *parent)
    : QObject(parent), core_(core), dir_(recoveryDir), baseline_(std::make_shared<MachineData>(core.Data())),
      lastSeen_(core.Data())
{
    // One writer: writes and removals happen in the order they were asked for.
    worker_.setMaxThreadCount(1);
    // Queued, so a signal emitted on the worker thread runs TakeReports on this object's thread.
    connect(this, &ProjectKeeper::SigReportsWaiting, this, &ProjectKeeper::TakeReports, Qt::QueuedConnection);
    // Every event after which a processor may have changed the record.
    zq::RecordEvents &e = core.Events();
    // Each processor event folds the processor's own changes into the baseline, so they are never
    // counted as unsaved edits.
    const auto follow = [this] { FollowProcessor(); };
    connect(&e, &zq::RecordEvents::CurrentProcessorChanged, this, follow);
    connect(&e, &zq::RecordEvents::ReadBackEnded, this, follow);
    connect(&e, &zq::RecordEvents::AllSettingsChanged, this, follow);
    connect(&e, &zq::RecordEvents::FreezeChanged, this, follow);
    connect(&e, &zq::RecordEvents::PresetsChanged, this, follow);
    connect(&e, &zq::RecordEvents::PresetOperationReported, this, follow);
    connect(&e, &zq::RecordEvents::OutputsChanged, this, follow);
    connect(&e, &zq::RecordEvents::InputsChanged, this, follow);
    connect(&e, &zq::RecordEvents::InputSignalChanged, this, follow);
    connect(&e, &zq::RecordEvents::InputCropChanged, this, follow);
    connect(&e, &zq::RecordEvents::InputEdidChanged, this, follow);
    connect(&e, &zq::RecordEvents::InputTilesChanged, this, follow);
    connect(&e, &zq::RecordEvents::OutputResolutionChanged, this, follow);
    connect(&e, &zq::RecordEvents::OutputWindowChanged, this, follow);
    connect(&e, &zq::RecordEvents::OutputHdmiChanged, this, follow);
    connect(&e, &zq::RecordEvents::LayerChanged, this, follow);
    connect(&e, &zq::RecordEvents::PictureChanged, this, follow);
    connect(&e, &zq::RecordEvents::LayerZoomChanged, this, follow);
    connect(&e, &zq::RecordEvents::ChromaKeyChanged, this, follow);
    connect(&e, &zq::RecordEvents::TakeSettingsChanged, this, follow);
    connect(&e, &zq::RecordEvents::TakeStatusReported, this, follow);
    connect(&e, &zq::RecordEvents::LogoChanged, this, follow);
    connect(&e, &zq::RecordEvents::FactoryResetReported, this, follow);
    connect(&e, &zq::RecordEvents::TasksChanged, this, follow);
    connect(&e, &zq::RecordEvents::SyncLockReported, this, follow);
    connect(&core, &zq::Core::SigOfflineChanged, this, follow);
}

ProjectKeeper::~ProjectKeeper()
{
    // No job may still be running once the members it reads are destroyed.
    worker_.waitForDone();
    // The worker last touched these under the lock; the pool's own wait is
    // invisible to the thread checker, the lock is not.
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.reset();
    reports_.clear();
}

bool ProjectKeeper::Start(int periodMs, QString *error)
{
    // A link could send the files, and their removal, anywhere.
    if (QFileInfo(dir_).isSymLink()) {
        if (error)
            *error = Tr("The recovery folder %1 is a symbolic link; it is not used.")
                         .arg(QDir::toNativeSeparators(dir_));
        return false;
    }
    if (!QDir().mkpath(dir_)) {
        if (error)
            *error = Tr("The recovery folder %1 cannot be made.").arg(QDir::toNativeSeparators(dir_));
        return false;
    }
    // The folder holds unsaved project states; only the owner may list, read or write it.
    QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The name sorts by start time; the process id and a count of the
    // keepers this process started keep two starts in one millisecond apart.
    static std::atomic<int> started{0};
    // The name begins with the UTC start time, so LeftBehind's descending sort puts the newest
    // session first.
    const QString name =
        QStringLiteral("session-%1-%2-%3")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(QCoreApplication::applicationPid())
            .arg(++started);
    ownFile_ = QDir(dir_).filePath(name + QLatin1String(kRecoveryExtension));
    lock_ = std::make_unique<QLockFile>(LockPath(ownFile_));
    // With no age limit, the lock is never taken over while this session lives, however long it
    // runs.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (error)
            *error = Tr("The recovery file %1 cannot be locked.").arg(QDir::toNativeSeparators(ownFile_));
        lock_.reset();
        // Cleared so that WriteNow stays a no-op after a failed start.
        ownFile_.clear();
        return false;
    }
    timer_ = new QTimer(this);
    timer_->setInterval(periodMs);
    // Writes on every tick whether or not anything changed; an unchanged state just rewrites or
    // removes the file.
    connect(timer_, &QTimer::timeout, this, &ProjectKeeper::WriteNow);
    timer_->start();
    return true;
}

void ProjectKeeper::Opened(const QString &path)
{
    projectPath_ = path;
    // The baseline is the file on disk read over the current record, so the hardware and fields a
    // project does not carry match at once.
    baseline_ = std::make_shared<MachineData>(ProjectOver(core_.Data(), path));
    lastSeen_ = core_.Data();
    // Rewrites the recovery file against the new baseline; it is removed when the record matches
    // the opened project.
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
    // The saved state becomes the baseline, so the next write counts 0 changes.
    baseline_ = std::make_shared<MachineData>(core_.Data());
    lastSeen_ = core_.Data();
    // Nothing unsaved: the write removes this session's file.
    WriteNow();
    return outcome;
}

void ProjectKeeper::OperatorEdited()
{
    // Only lastSeen_ moves, so everything the operator changed stays a difference from the
    // baseline. An edit not followed by this call is taken by the next FollowProcessor for a
    // processor change, folded into the baseline and never offered for recovery.
    lastSeen_ = core_.Data();
}

void ProjectKeeper::FollowProcessor()
{
    const MachineData &now = core_.Data();
    // A new copy rather than an edit in place: a queued Pending job holds the old baseline and the
    // worker reads it without the lock.
    auto moved = std::make_shared<MachineData>(*baseline_);
    // For example a layer's size set by the processor from 10 to 20 with no operator edit:
    // lastSeen_ holds 10, now 20, so the baseline takes 20 and the count stays 0.
    TakeChangedValues(*moved, lastSeen_, now);
    baseline_ = std::move(moved);
    lastSeen_ = now;
}

QVector<RecoveryRecord> ProjectKeeper::LeftBehind(QStringList *unreadable) const
{
    // Names only first: a folder with many files is read no further than the
    // newest few.
    QStringList names;
    QDirIterator it(dir_, {QStringLiteral("*") + QLatin1String(kRecoveryExtension)},
                    QDir::Files | QDir::System | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.filePath() != ownFile_)
            names << it.fileName();
    }
    // Descending names put the newest sessions first, and the list is cut before any file is
    // opened.
    std::sort(names.begin(), names.end(), std::greater<QString>());
    if (names.size() > kMaxOfferedRecoveries)
        names = names.mid(0, kMaxOfferedRecoveries);
    QVector<RecoveryRecord> out;
    for (const QString &name : names) {
        const QString path = QDir(dir_).filePath(name);
        // A lock that can be taken belongs to a session that is gone.
        QLockFile lock(LockPath(path));
        // Only a dead owner makes a lock stale: a session may run for days.
        lock.setStaleLockTime(0);
        // A lock still held means the session is alive; its file is skipped without a reason.
        if (!lock.tryLock(0))
            continue;
        // Released at once so that Recover or Decline can take it.
        lock.unlock();
        QString error;
        QByteArray bytes;
        RecoveryRecord r;
        if (QFileInfo(path).isSymLink())
            error = Tr("a symbolic link, not read");
        else if (ReadBounded(path, kMaxRecoveryFileBytes, &bytes, &error))
            DecodeRecovery(bytes, &r, &error);
        // Files that cannot be read are reported through `unreadable` and never returned.
        if (!error.isEmpty()) {
            if (unreadable)
                *unreadable << QStringLiteral("%1: %2").arg(path, error);
            continue;
        }
        r.file = path;
        out.append(r);
    }
    // Stable, so records written in one millisecond keep their name order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RecoveryRecord &a, const RecoveryRecord &b) { return a.written > b.written; });
    return out;
}

bool ProjectKeeper::Read(const RecoveryRecord &record, MachineData *saved, MachineData *recovered,
                         QString *error) const
{
    MachineData base = core_.Data();
    // With no processor connected the recorded ports supply the hardware, so the inputs read as
    // they were when the record was written.
    if (core_.CurrentIp().isEmpty()) {
        for (int p = 0; p < record.ports.size() && p < kPortCount; ++p) {
            const QString name = base.PortCfg[p].Name;
            base.PortCfg[p] = record.ports[p];
            base.PortCfg[p].Name = name;
        }
    }
    MachineData state = base;
    QByteArray bytes = record.project;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!LoadProject(&buffer, state, error))
        return false;
    MachineData from = base;
    QByteArray baseline = record.baseline;
    QBuffer baselineBuffer(&baseline);
    baselineBuffer.open(QIODevice::ReadOnly);
    // The changes are counted from the recorded baseline, else the project file on disk, else
    // `base`, against which every value in the state counts.
    if (record.baseline.isEmpty() || !LoadProject(&baselineBuffer, from)) {
        // A failed load may already have applied the elements read before its fault, so `from` is
        // reset before the next try.
        from = base;
        if (record.projectPath.isEmpty() || !LoadProject(record.projectPath, from))
            from = base;
    }
    // The state last: a caller that wants only it may pass one record twice.
    *saved = from;
    *recovered = state;
    return true;
}

bool ProjectKeeper::Recover(const RecoveryRecord &record, QString *error)
{
    MachineData saved;
    MachineData recovered;
    if (!Read(record, &saved, &recovered, error))
        return false;
    // The changes are counted against the project they were made to.
    projectPath_ = record.projectPath;
    baseline_ = std::make_shared<MachineData>(saved);
    core_.Data() = recovered;
    lastSeen_ = recovered;
    // The recovered edits go into this session's file, and its reports are delivered, before the
    // old file and its lock are removed.
    WriteNow();
    Flush();
    QFile::remove(record.file);
    QFile::remove(LockPath(record.file));
    return true;
}

bool ProjectKeeper::Decline(const RecoveryRecord &record, QString *error)
{
    // Held while removing, so the file of a session that is still running is never removed.
    QLockFile lock(LockPath(record.file));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (error)
            *error =
                Tr("The session that wrote %1 is still running.").arg(QDir::toNativeSeparators(record.file));
        return false;
    }
    // Gone already counts as declined.
    if (QFileInfo(record.file).isSymLink() || QFileInfo::exists(record.file)) {
        if (!QFile::remove(record.file)) {
            if (error)
                *error = Tr("%1 cannot be removed.").arg(QDir::toNativeSeparators(record.file));
            return false;
        }
    }
    return true;
}

void ProjectKeeper::WriteNow()
{
    if (ownFile_.isEmpty())
        return;
    // The copy is the only work on this thread. A write still waiting takes
    // this newer state instead of its own.
    auto next = std::make_shared<Pending>(
        Pending{std::make_shared<const MachineData>(core_.Data()), baseline_, projectPath_, ownFile_});
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // A job queued but not yet started takes the newest state; once the worker has taken
        // pending_ (leaving it null), the next call queues another run, which the single thread
        // runs after the current one.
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
        // The state's hardware is laid on the baseline so that only values a project carries are
        // counted.
        const MachineData baseline = WithHardwareOf(*job->baseline, *job->state);
        const int changes = CompareProjects(baseline, *job->state, DiffScope::Carried).Total();
        QString error;
        // No differences, for example right after a save, removes the file instead of writing an
        // empty record.
        if (changes == 0) {
            QFile::remove(job->file);
        } else {
            RecoveryRecord r;
            r.projectPath = job->project;
            r.written = QDateTime::currentDateTime();
            r.changes = changes;
            r.project = ProjectBytes(*job->state);
            r.baseline = ProjectBytes(baseline);
            r.ports = QVector<PortCfgRecord>(std::begin(job->state->PortCfg), std::end(job->state->PortCfg));
            // Owner-only and refusing links, since the file holds unsaved project states and sits
            // in a folder the keeper prunes.
            WriteWhole(job->file, EncodeRecovery(r), &error, WriteRefusingLinks | WriteOwnerOnly);
        }
        {
            std::lock_guard<std::mutex> lock(pendingMutex_);
            reports_.push_back({changes, error});
        }
        // Reaches TakeReports through the queued connection made in the constructor.
        emit SigReportsWaiting(QPrivateSignal());
    });
}

void ProjectKeeper::TakeReports()
{
    std::vector<WriteReport> reports;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // Swapped under the lock and reported outside it, so a slot that calls WriteNow can take
        // the same mutex without deadlock.
        reports.swap(reports_);
    }
    for (const WriteReport &r : reports)
        Report(r.changes, r.error);
}

void ProjectKeeper::Flush()
{
    worker_.waitForDone();
    // Delivers the queued TakeReports now, so unsaved_ and the signals reflect the last write when
    // Flush returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProjectKeeper::Report(int changes, const QString &error)
{
    if (!error.isEmpty()) {
        qDebug("recovery not written: %s", qPrintable(error));
        emit SigWriteFailed(error);
        return;
    }
    // SigUnsavedChanged is emitted only when the count changes; a failed write leaves the count as
    // it was.
    if (changes != unsaved_) {
        unsaved_ = changes;
        emit SigUnsavedChanged(changes);
    }
}
