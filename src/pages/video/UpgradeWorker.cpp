#include "UpgradeWorker.h"

#include "Core.h"
#include "MiddleHandler.h"
#include "UpgradeImage.h"

#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace zq {

HandlerUpgradeLink::HandlerUpgradeLink(Core &core) : handler_(core.Handler())
{
}

bool HandlerUpgradeLink::Connect(const QString &address, quint16 port)
{
    return handler_.ConnectTcp(address, port);
}

bool HandlerUpgradeLink::Write(const QByteArray &bytes)
{
    return handler_.SendTcp(bytes.constData(), bytes.size());
}

UpgradeResult RunUpgradeAttempt(UpgradeLink &link, const QString &filePath, const QString &boardAddress)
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
    }
    return QString();
}

UpgradeWorker::UpgradeWorker(std::unique_ptr<UpgradeLink> link, QObject *parent)
    : QObject(parent), link_(std::move(link)), thread_([this] { Loop(); })
{
}

UpgradeWorker::~UpgradeWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool UpgradeWorker::Request(const QString &filePath, const QString &boardAddress)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_)
            return false;
        path_ = filePath;
        address_ = boardAddress;
        requested_ = true;
        busy_ = true;
    }
    wake_.notify_all();
    return true;
}

UpgradeResult UpgradeWorker::LastResult() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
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
        try {
            result = RunUpgradeAttempt(*link_, path, address);
        } catch (const std::exception &e) {
            qDebug("Exception: %s", e.what());
            result.outcome = UpgradeOutcome::PieceFailed;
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
