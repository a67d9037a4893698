#pragma once

// Keeps a show from being lost between saves. The operator's changes not yet
// saved (to the project opened or saved last) are written every few seconds
// to a recovery file of this session and project, never over the project. A
// session that ends without saving them (a crash, a kill, a power cut, a save
// that failed) leaves its file behind; the next session offers every file
// left behind, and each stays until it is recovered or declined: no other
// session's save removes it.
//
// Only the operator's edits count. What a processor changes in the record (a
// read-back, a report, another processor becoming current, offline mode
// starting or ending) moves the state the edits are counted from, so a
// session without edits writes nothing and leaves nothing.
//
// Each session holds a lock beside its recovery file, so a session that is
// still running is never taken for one that is gone. Recovery files are the
// owner's only (0600) and are never written or read through a symbolic link.
//
// Comparing and writing run on a worker thread of their own; the GUI thread
// only copies the record, so a write never holds up the event loop.

#include "MachineData.h"
#include "ProjectHistory.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <memory>
#include <mutex>
#include <vector>

class QLockFile;
class QTimer;

namespace zq {
class Core;
}

constexpr int kDefaultAutosaveSeconds = 30;
constexpr char kAutosaveSecondsKey[] = "recovery/autosaveSeconds";
constexpr char kRecoveryExtension[] = ".zqrec";
// The recovery files offered at most (the newest): each is read whole.
constexpr int kMaxOfferedRecoveries = 50;
// A recovery file holds one project file and a little more.
constexpr qint64 kMaxRecoveryFileBytes = 3 * 4 * 1024 * 1024;

// The autosave period from the application's settings (at least 1 s).
int AutosaveSeconds();
// The folder of recovery files: "recovery" in ConfigDirectory().
QString RecoveryDirectory();

struct RecoveryRecord {
    QString file;        // the recovery file itself
    QString projectPath; // the project the changes were made to; empty when none was open
    QDateTime written;
    int changes = 0;    // values that differ from the project as saved
    QByteArray project; // the unsaved state, as a project file
    // The state the changes are counted from (the project as saved with what
    // a processor changed since), as a project file; empty in files written
    // before it was kept, where the project as saved stands in.
    QByteArray baseline;
    // The input hardware the state was read against, which a project file
    // does not carry (without it, the crops of every slot would be dropped).
    QVector<PortCfgRecord> ports;
};

QByteArray EncodeRecovery(const RecoveryRecord &record);
bool DecodeRecovery(const QByteArray &bytes, RecoveryRecord *record, QString *error);

class ProjectKeeper : public QObject
{
    Q_OBJECT
public:
    ProjectKeeper(zq::Core &core, const QString &recoveryDir, QObject *parent = nullptr);
    ~ProjectKeeper() override;

    // Takes this session's lock and starts writing every `periodMs`. False
    // (with `error`) when the folder cannot be made: the session then runs
    // without recovery.
    bool Start(int periodMs, QString *error);

    // The record now holds the project at `path` as saved (or nothing saved
    // when `path` is empty): the state edits are counted from. Opening
    // another project ends the recovery of the one before, whose changes the
    // record no longer holds: the session's one file now follows this one.
    void Opened(const QString &path);
    // Saves the record to `path` keeping the replaced version; on success the
    // record counts as saved and this session's recovery file goes. Files
    // left by other sessions stay.
    SaveOutcome Save(const QString &path);

    QString ProjectPath() const { return projectPath_; }
    // This session's recovery file for the project now open.
    QString OwnFile() const { return ownFile_; }
    // Changes not saved, as counted by the last write.
    int Unsaved() const { return unsaved_; }

    // Recovery files left by sessions that are gone, newest first, at most
    // kMaxOfferedRecoveries; files that cannot be read (damaged, too large,
    // symbolic links) are named with the reason in `unreadable`.
    QVector<RecoveryRecord> LeftBehind(QStringList *unreadable = nullptr) const;
    // `record`'s state and the state its changes are counted from (the
    // project it was made to, with what a processor changed since), read
    // over the record now; while no processor is current, over the input
    // hardware the state was made with. False with `error` when the state
    // cannot be read.
    bool Read(const RecoveryRecord &record, MachineData *saved, MachineData *recovered, QString *error) const;
    // Puts `record`'s state into the record (the processor's input hardware
    // kept), counting its changes from the state they were counted from
    // before, writes this session's recovery at once and only then removes
    // `record`'s file.
    bool Recover(const RecoveryRecord &record, QString *error);
    // The operator does not want `record`'s changes: its file goes. False
    // with `error` when it cannot be removed, or belongs to a running session.
    bool Decline(const RecoveryRecord &record, QString *error);

    // The operator changed the record (an edit, an undo, an act): what
    // changed since the processor's last change counts as unsaved.
    void OperatorEdited();

    // Queues a write of the record as it is now (one still waiting takes
    // this newer state instead).
    void WriteNow();
    // Waits until every queued write is done and its result reported.
    void Flush();

signals:
    // After each write: the number of unsaved changes (0: the file was removed).
    void SigUnsavedChanged(int changes);
    void SigWriteFailed(const QString &error);
    // From the worker: reports wait in reports_ (connected queued, in the
    // constructor, so that Qt makes the call on this object's thread).
    void SigReportsWaiting(QPrivateSignal);

private:
    void Report(int changes, const QString &error);
    void TakeReports();
    // The processor changed the record: its changes move the baseline.
    void FollowProcessor();

    zq::Core &core_;
    QString dir_;
    QString ownFile_;
    std::unique_ptr<QLockFile> lock_;
    QString projectPath_;
    // The record as it would be without the operator's unsaved edits: the
    // project as saved, with every change a processor made since laid over
    // it. Its input hardware is taken from the state it is compared with.
    std::shared_ptr<const MachineData> baseline_;
    // The record when it last changed hands (an edit, a processor's change):
    // what the next change is told apart from.
    MachineData lastSeen_;
    // The next write: the latest state asked for, taken by the worker.
    struct Pending {
        std::shared_ptr<const MachineData> state;
        std::shared_ptr<const MachineData> baseline;
        QString project;
        QString file;
    };
    std::mutex pendingMutex_;
    struct WriteReport {
        int changes;
        QString error;
    };
    std::vector<WriteReport> reports_; // under pendingMutex_
    std::shared_ptr<Pending> pending_;
    QThreadPool worker_;
    int unsaved_ = 0;
    QTimer *timer_ = nullptr;
};
