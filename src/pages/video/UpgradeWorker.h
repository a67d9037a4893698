#pragma once

// The upgrade of a processor's Ethernet video board: one attempt writes the
// start command, the archive in pieces and the end command over TCP. The
// attempts run on a thread of the worker's own, so the connect and the writes
// block only it.

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MiddleHandler;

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
};

// The core's TCP client (SyncTcpClient's blocking connect and writes).
class HandlerUpgradeLink : public UpgradeLink
{
public:
    explicit HandlerUpgradeLink(MiddleHandler &handler) : handler_(handler) {}
    explicit HandlerUpgradeLink(Core &core);
    bool Connect(const QString &address, quint16 port) override;
    bool Write(const QByteArray &bytes) override;

private:
    MiddleHandler &handler_;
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
};

struct UpgradeResult {
    UpgradeOutcome outcome = UpgradeOutcome::None;
    qint64 bytesWritten = 0; // archive bytes that went out
    qint64 fileSize = 0;

    bool Succeeded() const { return outcome == UpgradeOutcome::Succeeded; }
};

// One attempt, on the caller's thread. The archive is read and checked before
// the link is touched.
UpgradeResult RunUpgradeAttempt(UpgradeLink &link, const QString &filePath, const QString &boardAddress);

// The text the operator reads for a result (in the current language).
QString UpgradeMessage(const UpgradeResult &result);

class UpgradeWorker : public QObject
{
    Q_OBJECT
public:
    explicit UpgradeWorker(std::unique_ptr<UpgradeLink> link, QObject *parent = nullptr);
    // Waits for a running attempt to end.
    ~UpgradeWorker() override;

    // Starts one attempt on the worker's thread. False, changing nothing,
    // while an attempt is running.
    bool Request(const QString &filePath, const QString &boardAddress);
    bool Busy() const { return busy_; }
    // The last attempt's result (outcome None while the first one runs).
    UpgradeResult LastResult() const;

signals:
    // Emitted on the worker's thread when an attempt ends; receivers on the
    // GUI thread get it queued.
    void SigUpgradeFinished(bool succeeded, const QString &message);

private:
    void Loop();

    std::unique_ptr<UpgradeLink> link_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<bool> busy_{false};
    QString path_;
    QString address_;
    UpgradeResult last_;
    std::thread thread_;
};

} // namespace zq
