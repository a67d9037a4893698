#pragma once

// Sends that can come by the hundred at once (a search that renumbers every
// processor it found sends one address assignment each) go out in the order
// they were queued, as many per turn of the event loop as fit in a few
// milliseconds, so that one search never holds the window for the sum of its
// sends. Where a send is as cheap as it should be, they all go out at once,
// exactly as before; where each costs a millisecond or more (a network that
// copies a broadcast to many receivers inside the sending call), other work
// runs between them.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

namespace zq {

class PacedSender : public QObject
{
    Q_OBJECT
public:
    // `send` writes one frame to the address it was aimed at when queued.
    using Send = std::function<void(const QString &aimedAt, const QByteArray &frame)>;

    // The time; a test gives its own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // At least one frame goes out per turn; more while the turn's sends took
    // less than `budget`.
    PacedSender(std::chrono::microseconds budget, Send send, Clock clock = {}, QObject *parent = nullptr);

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
    const std::chrono::microseconds budget_;
    Send send_;
    Clock clock_;
    std::deque<Frame> waiting_;
    bool turnStarted_ = false;
    std::chrono::steady_clock::time_point turnStart_;
    // Fires once the event loop has run: a new turn may send again.
    QTimer turn_;
};

} // namespace zq
