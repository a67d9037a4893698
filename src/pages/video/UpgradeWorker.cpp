#include "UpgradeWorker.h"

#include "Core.h"
#include "UpgradeImage.h"

#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace zq {

bool HandlerUpgradeLink::Connect(const QString &address, quint16 port)
{
    return core_.ConnectTcp(address, port);
}

bool HandlerUpgradeLink::Write(const QByteArray &bytes)
{
    return core_.SendTcp(bytes.constData(), bytes.size());
}

void HandlerUpgradeLink::Abort()
{
    // Closing the connection ends a write or connect that waits on it.
    core_.DisconnectTcp();
}

UpgradeResult RunUpgradeAttempt(UpgradeLink &link, const QString &filePath, const QString &boardAddress,
                                const UpgradeProgressFn &progress)
{
    UpgradeResult r;
    if (!IsUpgradeFileName(filePath)) {
        r.outcome = UpgradeOutcome::WrongFile;
        return r;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        r.outcome = UpgradeOutcome::FileMissing;
        return r;
    }
    const QByteArray archive = file.readAll();
    file.close();
    r.fileSize = archive.size();
    qDebug("File Lenth:%d", int(archive.size()));
    if (progress)
        progress(0, r.fileSize);
    // A board that took a broken archive would be left without working firmware.
    if (CheckUpgradeArchive(archive) != ArchiveCheck::Ok) {
        r.outcome = UpgradeOutcome::BrokenArchive;
        return r;
    }
    if (boardAddress.isEmpty() || !link.Connect(boardAddress, kUpgradePort)) {
        r.outcome = UpgradeOutcome::NoConnection;
        return r;
    }
    if (!link.Write(UpgradeStartCommand())) {
        r.outcome = UpgradeOutcome::StartNotWritten;
        return r;
    }
    bool piecesWritten = true;
    for (int at = 0; at < archive.size(); at += kUpgradePieceSize) {
        const QByteArray piece = archive.mid(at, kUpgradePieceSize);
        if (!link.Write(piece)) {
            piecesWritten = false;
            break;
        }
        r.bytesWritten += piece.size();
        if (progress)
            progress(r.bytesWritten, r.fileSize);
    }
    // The end command tells the board how much arrived, also after a failed piece.
    const bool endWritten = link.Write(UpgradeEndCommand(quint32(r.bytesWritten)));
    if (!piecesWritten)
        r.outcome = UpgradeOutcome::PieceFailed;
    else if (!endWritten)
        r.outcome = UpgradeOutcome::EndNotWritten;
    else
        r.outcome = UpgradeOutcome::Succeeded;
    return r;
}

QString UpgradeMessage(const UpgradeResult &result)
{
    switch (result.outcome) {
    case UpgradeOutcome::None:
        return QString();
    case UpgradeOutcome::Succeeded:
        return QCoreApplication::translate("UpgradeWorker", "Update successed. Restart machine");
    case UpgradeOutcome::WrongFile:
        return QCoreApplication::translate("UpgradeWorker", "Please Select the correct File");
    case UpgradeOutcome::FileMissing:
        return QCoreApplication::translate("UpgradeWorker", "Upgrade File is not exist");
    case UpgradeOutcome::BrokenArchive:
        return QCoreApplication::translate(
            "UpgradeWorker",
            "The file is not a readable gzip-compressed tar archive. Nothing was sent to the video board");
    case UpgradeOutcome::NoConnection:
        return QCoreApplication::translate("UpgradeWorker", "Can not connect the video board");
    case UpgradeOutcome::StartNotWritten:
        return QCoreApplication::translate("UpgradeWorker",
                                           "The video board did not accept the upgrade. Nothing was sent");
    case UpgradeOutcome::PieceFailed:
        return QCoreApplication::translate(
                   "UpgradeWorker",
                   "Upgrade failed: the connection to the video board broke after %1 of %2 bytes. Do not "
                   "restart "
                   "the machine; upgrade again")
            .arg(result.bytesWritten)
            .arg(result.fileSize);
    case UpgradeOutcome::EndNotWritten:
        return QCoreApplication::translate(
            "UpgradeWorker",
            "Upgrade failed: the video board did not receive the end of the upgrade. Do not restart the "
            "machine; upgrade again");
    case UpgradeOutcome::Stalled:
        return QCoreApplication::translate(
                   "UpgradeWorker",
                   "Upgrade failed: the video board stopped taking data after %1 of %2 bytes. Do not restart "
                   "the machine; upgrade again")
            .arg(result.bytesWritten)
            .arg(result.fileSize);
    case UpgradeOutcome::Aborted:
        return QCoreApplication::translate("UpgradeWorker",
                                           "The upgrade was broken off. Do not restart the machine; upgrade "
                                           "again");
    }
    return QString();
}

// The worker's link as an attempt sees it: each connect and write runs
// against the worker's deadline, and nothing gets through once the attempt
// was broken off.
class UpgradeWorker::Guard : public UpgradeLink
{
public:
    explicit Guard(UpgradeWorker &worker) : worker_(worker) {}
    bool Connect(const QString &address, quint16 port) override
    {
        return Guarded([&] { return worker_.link_->Connect(address, port); });
    }
    bool Write(const QByteArray &bytes) override
    {
        return Guarded([&] { return worker_.link_->Write(bytes); });
    }

private:
    template <typename Op> bool Guarded(Op op)
    {
        {
            std::lock_guard<std::mutex> lock(worker_.watchMutex_);
            if (worker_.expired_ || worker_.aborted_)
                return false;
        }
        worker_.Arm(worker_.writeDeadlineMs_);
        const bool ok = op();
        worker_.Disarm();
        std::lock_guard<std::mutex> lock(worker_.watchMutex_);
        return ok && !worker_.expired_ && !worker_.aborted_;
    }

    UpgradeWorker &worker_;
};

UpgradeWorker::UpgradeWorker(std::unique_ptr<UpgradeLink> link, QObject *parent, int writeDeadlineMs)
    : QObject(parent), link_(std::move(link)), writeDeadlineMs_(writeDeadlineMs),
      watchdog_([this] { Watch(); }), thread_([this] { Loop(); })
{
}

UpgradeWorker::~UpgradeWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    Abort();
    thread_.join();
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_all();
    watchdog_.join();
}

bool UpgradeWorker::Request(const QString &filePath, const QString &boardAddress)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_ || stopping_)
            return false;
        path_ = filePath;
        address_ = boardAddress;
        requested_ = true;
        busy_ = true;
        written_ = 0;
        total_ = 0;
        std::lock_guard<std::mutex> watch(watchMutex_);
        expired_ = false;
        aborted_ = false;
    }
    wake_.notify_all();
    return true;
}

void UpgradeWorker::Abort()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!busy_)
            return;
    }
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        aborted_ = true;
    }
    link_->Abort();
}

UpgradeResult UpgradeWorker::LastResult() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

void UpgradeWorker::Arm(int ms)
{
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        armed_ = true;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    watchWake_.notify_all();
}

void UpgradeWorker::Disarm()
{
    std::lock_guard<std::mutex> lock(watchMutex_);
    armed_ = false;
}

void UpgradeWorker::Watch()
{
    std::unique_lock<std::mutex> lock(watchMutex_);
    for (;;) {
        watchWake_.wait(lock, [this] { return armed_ || watchStop_; });
        if (watchStop_)
            return;
        const auto deadline = deadline_;
        if (watchWake_.wait_until(lock, deadline,
                                  [&] { return watchStop_ || !armed_ || deadline_ != deadline; }))
            continue; // done in time, or the next one is armed
        armed_ = false;
        expired_ = true;
        lock.unlock();
        qDebug("upgrade: the video board took nothing for %d ms", writeDeadlineMs_);
        link_->Abort();
        lock.lock();
    }
}

void UpgradeWorker::Loop()
{
    for (;;) {
        QString path, address;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_)
                return;
            path = path_;
            address = address_;
        }
        UpgradeResult result;
        Guard guard(*this);
        try {
            result = RunUpgradeAttempt(guard, path, address, [this](qint64 written, qint64 total) {
                written_ = written;
                total_ = total;
            });
        } catch (const std::exception &e) {
            qDebug("Exception: %s", e.what());
            result.outcome = UpgradeOutcome::PieceFailed;
        }
        {
            std::lock_guard<std::mutex> lock(watchMutex_);
            const UpgradeOutcome o = result.outcome;
            const bool writing = o == UpgradeOutcome::StartNotWritten || o == UpgradeOutcome::PieceFailed ||
                                 o == UpgradeOutcome::EndNotWritten;
            if (aborted_ && !result.Succeeded())
                result.outcome = UpgradeOutcome::Aborted;
            else if (expired_ && writing)
                result.outcome = UpgradeOutcome::Stalled;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last_ = result;
            requested_ = false;
            busy_ = false;
        }
        emit SigUpgradeFinished(result.Succeeded(), UpgradeMessage(result));
    }
}

} // namespace zq
