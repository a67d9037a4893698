#pragma once

// Datagrams from the processors wait here for the GUI thread. The link
// threads hand them in as they arrive; the GUI thread takes them out in
// turns of a few milliseconds, so a burst (fifty processors answering a
// search at once, a whole read-back arriving together) is spread over
// several turns of the event loop instead of freezing the window until the
// last one is handled. Order is kept: datagrams are handled as they came.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>

namespace zq {

class DatagramInbox : public QObject
{
    Q_OBJECT
public:
    // Handling stops for this turn once this much time was spent; what is
    // left is handled on the next turn, after timers, input and painting.
    static constexpr int kTurnBudgetMs = 8;
    // Datagrams that may wait at once. Two hundred processors answering a
    // search, each read-back's burst and the heartbeats fit many times over;
    // only a flood (or a GUI thread held for long) fills it, and then the
    // newest are dropped rather than memory growing without end.
    static constexpr int kMaxWaiting = 4096;

    using Handler = std::function<void(const QByteArray &data, const QString &address)>;

    explicit DatagramInbox(Handler handler, QObject *parent = nullptr);

    // Any thread. False when the inbox is full and the datagram was dropped;
    // the first drop of a run is logged, the rest counted until the inbox
    // has room again.
    bool Put(const QByteArray &data, const QString &address);
    // The inbox's own thread: handles datagrams until the inbox is empty or
    // the turn's budget is spent. Returns how many it handled.
    int Drain();
    int Waiting() const;
    // Datagrams dropped because the inbox was full, since it was made.
    int Dropped() const;

private:
    struct Datagram {
        QByteArray data;
        QString address;
    };
    // Asks for a Drain on the inbox's thread unless one is asked for already.
    // Called with the lock held.
    void WakeLocked();
    // Posts the Drain call to the inbox's thread. Nothing of the inbox travels
    // with it: the datagrams stay behind the lock.
    void PostDrain();

    Handler handler_;
    mutable std::mutex mutex_;
    std::deque<Datagram> waiting_;
    bool wakePending_ = false;
    int dropped_ = 0;
    // Dropping since the inbox was last full: the next drop is not logged.
    bool dropping_ = false;
};

} // namespace zq
