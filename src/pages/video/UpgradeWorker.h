#pragma once

// The upgrade of a processor's Ethernet video board: one attempt writes the
// start command, the archive in pieces and the end command over TCP. The
// attempts run on a thread of the worker's own, so the connect and the writes
// block only it.

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zq {

class Core;

// The byte carrier of an upgrade, as the worker needs it. Called on the
// worker's thread only.
class UpgradeLink
{
public:
    virtual ~UpgradeLink() = default;
    virtual bool Connect(const QString &address, quint16 port) = 0;
    // Writes every byte or returns false.
    virtual bool Write(const QByteArray &bytes) = 0;
    // From any thread: a Connect or Write under way returns false soon, and
    // so do the following ones until the next Connect.
    virtual void Abort() {}
};

// The core's TCP client (SyncTcpClient's blocking connect and writes).
class HandlerUpgradeLink : public UpgradeLink
{
public:
    explicit HandlerUpgradeLink(Core &core) : core_(core) {}
    bool Connect(const QString &address, quint16 port) override;
    bool Write(const QByteArray &bytes) override;
    void Abort() override;

private:
    Core &core_;
};

enum class UpgradeOutcome {
    None,            // no attempt has ended yet
    Succeeded,       // start command, every piece and the end command written
    WrongFile,       // no file, or not the board's archive by name
    FileMissing,     // the file cannot be read
    BrokenArchive,   // not a readable gzip-compressed tar: nothing sent
    NoConnection,    // the board refused or did not answer the connection
    StartNotWritten, // the connection took no start command: nothing else sent
    PieceFailed,     // a piece of the archive was not written
    EndNotWritten,   // every piece went out but the end command did not
    Stalled,         // the board stopped taking bytes: a write missed its deadline
    Aborted,         // broken off on purpose (the application ends)
};

struct UpgradeResult {
    UpgradeOutcome outcome = UpgradeOutcome::None;
    qint64 bytesWritten = 0; // archive bytes that went out
    qint64 fileSize = 0;

    bool Succeeded() const { return outcome == UpgradeOutcome::Succeeded; }
};

// How far an attempt has come: archive bytes written of the archive's size.
using UpgradeProgressFn = std::function<void(qint64 written, qint64 total)>;

// One attempt, on the caller's thread. The archive is read and checked before
// the link is touched. `progress` hears of every piece written.
UpgradeResult RunUpgradeAttempt(UpgradeLink &link, const QString &filePath, const QString &boardAddress,
                                const UpgradeProgressFn &progress = {});

// A board that takes no byte for this long has stopped reading: the write
// (or connect) is given up and the attempt ends as Stalled.
constexpr int kUpgradeWriteDeadlineMs = 8000;

// The text the operator reads for a result (in the current language).
QString UpgradeMessage(const UpgradeResult &result);

class UpgradeWorker : public QObject
{
    Q_OBJECT
public:
    explicit UpgradeWorker(std::unique_ptr<UpgradeLink> link, QObject *parent = nullptr,
                           int writeDeadlineMs = kUpgradeWriteDeadlineMs);
    // Breaks a running attempt off and waits for it to end.
    ~UpgradeWorker() override;

    // Starts one attempt on the worker's thread. False, changing nothing,
    // while an attempt is running.
    bool Request(const QString &filePath, const QString &boardAddress);
    bool Busy() const { return busy_; }
    // Breaks the running attempt off (it ends as Aborted); returns at once.
    void Abort();
    // The last attempt's result (outcome None while the first one runs).
    UpgradeResult LastResult() const;
    // The running attempt's archive bytes written and archive size (both 0
    // before its archive is read).
    qint64 BytesWritten() const { return written_; }
    qint64 BytesTotal() const { return total_; }

signals:
    // Emitted on the worker's thread when an attempt ends; receivers on the
    // GUI thread get it queued.
    void SigUpgradeFinished(bool succeeded, const QString &message);

private:
    class Guard;
    void Loop();
    void Watch();
    // Called by the attempt around each connect and write.
    void Arm(int ms);
    void Disarm();

    std::unique_ptr<UpgradeLink> link_;
    const int writeDeadlineMs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<bool> busy_{false};
    std::atomic<qint64> written_{0};
    std::atomic<qint64> total_{0};

    // The deadline of the connect or write under way, watched by a thread of
    // its own (the attempt's thread is the one blocked).
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool armed_ = false;
    std::chrono::steady_clock::time_point deadline_;
    bool expired_ = false; // this attempt missed a deadline
    bool aborted_ = false; // this attempt was broken off
    bool watchStop_ = false;
    std::thread watchdog_;
    QString path_;
    QString address_;
    UpgradeResult last_;
    std::thread thread_;
};

} // namespace zq
