#include "SimUpgradeReceiver.h"

#include "Opcodes.h"
#include "SimLog.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace sim {

namespace {

constexpr int kCommandSize = 15;

bool IsCommand(const QByteArray &c, quint8 kind)
{
    if (c.size() != kCommandSize || quint8(c[0]) != zq::op::UpgradeMark[0] ||
        quint8(c[1]) != zq::op::UpgradeMark[1] || quint8(c[6]) != kind)
        return false;
    for (int i : {2, 3, 4, 5, 11, 12, 13, 14}) {
        if (c[i] != 0)
            return false;
    }
    return true;
}

quint32 CountOf(const QByteArray &c)
{
    quint32 n = 0;
    for (int i = 0; i < 4; ++i)
        n |= quint32(quint8(c[7 + i])) << (8 * i);
    return n;
}

} // namespace

QString UpgradeStream::Line(const char *what, qint64 endCount) const
{
    return QStringLiteral("%1 start=%2 bytes=%3 end=%4 sha1=%5")
        .arg(QLatin1String(what))
        .arg(started_ ? 1 : 0)
        .arg(archive_.size())
        .arg(endCount < 0 ? QStringLiteral("-") : QString::number(endCount))
        .arg(QString::fromLatin1(QCryptographicHash::hash(archive_, QCryptographicHash::Sha1).toHex()));
}

QString UpgradeStream::Feed(const QByteArray &bytes)
{
    pending_ += bytes;
    if (!started_) {
        if (pending_.size() < kCommandSize)
            return QString();
        started_ = IsCommand(pending_.left(kCommandSize), zq::op::UpgradeStart);
        if (!started_) {
            // Not the board's protocol: keep the bytes as they came.
            archive_ += pending_;
            pending_.clear();
            return QString();
        }
        pending_.remove(0, kCommandSize);
        scanned_ = 0;
    }
    // The archive's length is known only from the end command, which carries
    // it: an end command counting N bytes stands N bytes after the start.
    for (; scanned_ + kCommandSize <= pending_.size(); ++scanned_) {
        const QByteArray candidate = pending_.mid(scanned_, kCommandSize);
        if (!IsCommand(candidate, zq::op::UpgradeEnd) || CountOf(candidate) != quint32(scanned_))
            continue;
        archive_ = pending_.left(scanned_);
        const QString line = Line("upgrade", scanned_);
        const QByteArray rest = pending_.mid(scanned_ + kCommandSize);
        pending_.clear();
        archive_.clear();
        started_ = false;
        scanned_ = 0;
        const QString next = Feed(rest);
        return next.isEmpty() ? line : line + '\n' + next;
    }
    return QString();
}

QString UpgradeStream::Closed() const
{
    if (!started_ && archive_.isEmpty() && pending_.isEmpty())
        return QString();
    UpgradeStream copy = *this;
    copy.archive_ += copy.pending_;
    return copy.Line("closed", -1);
}

SimUpgradeReceiver::SimUpgradeReceiver(const QString &recordPath, QObject *parent)
    : QObject(parent), recordPath_(recordPath)
{
}

bool SimUpgradeReceiver::Listen(quint16 port)
{
    server_ = new QTcpServer(this);
    if (!server_->listen(QHostAddress::AnyIPv4, port)) {
        qWarning("zq770-sim: cannot listen on TCP port %u: %s", port, qPrintable(server_->errorString()));
        return false;
    }
    connect(server_, &QTcpServer::newConnection, this, &SimUpgradeReceiver::OnNewConnection);
    return true;
}

void SimUpgradeReceiver::SetStalled(bool stalled)
{
    stalled_ = stalled;
    qCDebug(lcSim, "upgrade port %s", stalled ? "stalled" : "reading");
}

void SimUpgradeReceiver::OnNewConnection()
{
    // What the socket itself buffers while stalled; the rest stays in the system.
    constexpr qint64 kStalledBuffer = 16 * 1024;
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        qCDebug(lcSim, "upgrade connection from %s", qPrintable(socket->peerAddress().toString()));
        const bool stalled = stalled_;
        if (stalled)
            socket->setReadBufferSize(kStalledBuffer);
        auto stream = std::make_shared<UpgradeStream>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, stream, stalled] {
            if (stalled)
                return;
            const QString line = stream->Feed(socket->readAll());
            if (!line.isEmpty())
                Append(line);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, stream] {
            const QString line = stream->Feed(socket->readAll());
            if (!line.isEmpty())
                Append(line);
            const QString closed = stream->Closed();
            if (!closed.isEmpty())
                Append(closed);
            socket->deleteLater();
        });
    }
}

void SimUpgradeReceiver::Append(const QString &lines)
{
    for (const QString &line : lines.split('\n'))
        AppendLine(line);
}

void SimUpgradeReceiver::AppendLine(const QString &line)
{
    qCDebug(lcSim, "%s", qPrintable(line));
    if (recordPath_.isEmpty())
        return;
    QFile f(recordPath_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        f.write(line.toLatin1() + '\n');
}

} // namespace sim
