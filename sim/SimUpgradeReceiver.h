#pragma once

// The simulated video board's upgrade port: it takes a start command, the
// archive and an end command, as the board does, and appends one line a
// finished (or broken off) upgrade to a record file for the tests:
//   upgrade start=1 bytes=5000 end=5000 sha1=...
//   closed start=1 bytes=2048 end=- sha1=...

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace sim {

// What one connection has carried so far. Pure, for the tests.
class UpgradeStream
{
public:
    // Adds received bytes; returns a record line for each upgrade an end
    // command completes (several separated by '\n'); the stream then waits
    // for the next start.
    QString Feed(const QByteArray &bytes);
    // The line for a connection that closes now, or empty when nothing
    // arrived since the last finished upgrade.
    QString Closed() const;

private:
    QString Line(const char *what, qint64 endCount) const;

    QByteArray pending_; // bytes after the start command (or before it arrived)
    int scanned_ = 0;    // offsets of pending_ already ruled out as the end command
    bool started_ = false;
    QByteArray archive_;
};

class SimUpgradeReceiver : public QObject
{
    Q_OBJECT
public:
    SimUpgradeReceiver(const QString &recordPath, QObject *parent = nullptr);
    bool Listen(quint16 port);
    // A board that stopped reading: connections made meanwhile are accepted
    // but no byte of them is taken (the sender's writes block once the
    // system's buffers are full). Off: they are read again.
    void SetStalled(bool stalled);

private:
    void OnNewConnection();
    void Append(const QString &lines);
    void AppendLine(const QString &line);

    QString recordPath_;
    QTcpServer *server_ = nullptr;
    bool stalled_ = false;
};

} // namespace sim
