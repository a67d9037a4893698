#pragma once

// Keeps a show from being lost between saves. Changes not yet saved (to the
// project opened or saved last) are written every few seconds to a recovery
// file of this session's own, never over the project. A session that ends
// without saving them (a crash, a kill, a power cut, a save that failed)
// leaves its file behind; the next session finds it and offers it. A file
// that is declined stays until the next save.
//
// Each session holds a lock beside its recovery file, so a session that is
// still running is never taken for one that is gone.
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
    // when `path` is empty).
    void Opened(const QString &path);
    // Saves the record to `path` keeping the replaced version; on success the
    // record counts as saved and every recovery file (this session's and any
    // declined one) goes.
    SaveOutcome Save(const QString &path);

    QString ProjectPath() const { return projectPath_; }
    QString OwnFile() const { return ownFile_; }
    // Changes not saved, as counted by the last write.
    int Unsaved() const { return unsaved_; }

    // Recovery files left by sessions that are gone, newest first; files that
    // cannot be read are named in `unreadable`.
    QVector<RecoveryRecord> LeftBehind(QStringList *unreadable = nullptr) const;
    // `record`'s state and the project it was made to, read over the record
    // now; while no processor is current, over the input hardware the state
    // was made with. False with `error` when the state cannot be read.
    bool Read(const RecoveryRecord &record, MachineData *saved, MachineData *recovered, QString *error) const;
    // Puts `record`'s state into the record (the processor's input hardware
    // kept) with `record`'s project as the saved one, writes this session's
    // recovery at once and only then removes `record`'s file.
    bool Recover(const RecoveryRecord &record, QString *error);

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

    zq::Core &core_;
    QString dir_;
    QString ownFile_;
    std::unique_ptr<QLockFile> lock_;
    QString projectPath_;
    // The project as saved, as bytes: read over the input hardware of each
    // state compared with it, so that a crop counts the same whether the
    // hardware was known when the project was opened or only later.
    std::shared_ptr<const QByteArray> saved_;
    // The next write: the latest state asked for, taken by the worker.
    struct Pending {
        std::shared_ptr<const MachineData> state;
        std::shared_ptr<const QByteArray> saved;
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
