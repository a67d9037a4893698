#pragma once

// Sends that can come by the hundred at once (a search that renumbers every
// processor it found sends one address assignment each) go out a few per
// turn of the event loop, in the order they were queued, so that one search
// never holds the window for the sum of its sends. The first few go out at
// once, so a search of a few processors sends exactly as before.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace zq {

class PacedSender : public QObject
{
    Q_OBJECT
public:
    // `send` writes one frame to the address it was aimed at when queued.
    using Send = std::function<void(const QString &aimedAt, const QByteArray &frame)>;

    PacedSender(int perTurn, Send send, QObject *parent = nullptr);

    void Queue(const QString &aimedAt, QByteArray frame);
    // Frames queued and not yet sent.
    int Waiting() const { return int(waiting_.size()); }

private:
    void SendWhatTheTurnAllows();
    void NextTurn();

    struct Frame {
        QString aimedAt;
        QByteArray bytes;
    };
    const int perTurn_;
    Send send_;
    std::deque<Frame> waiting_;
    int sentThisTurn_ = 0;
    // Fires once the event loop has run: a new turn may send again.
    QTimer turn_;
};

} // namespace zq
