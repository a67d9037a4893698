#include "DatagramInbox.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaObject>

namespace zq {

DatagramInbox::DatagramInbox(Handler handler, QObject *parent) : QObject(parent), handler_(std::move(handler))
{
}

bool DatagramInbox::Put(const QByteArray &data, const QString &address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.size() >= std::size_t(kMaxWaiting)) {
        ++dropped_;
        if (!dropping_)
            qDebug("Datagram inbox full (%d waiting): datagrams dropped until it has room, first from %s",
                   kMaxWaiting, qPrintable(address));
        dropping_ = true;
        return false;
    }
    if (dropping_ && waiting_.size() < std::size_t(kMaxWaiting / 2)) {
        qDebug("Datagram inbox has room again, %d datagrams dropped so far", dropped_);
        dropping_ = false;
    }
    waiting_.push_back({data, address});
    WakeLocked();
    return true;
}

void DatagramInbox::WakeLocked()
{
    if (wakePending_)
        return;
    wakePending_ = true;
    PostDrain();
}

void DatagramInbox::PostDrain()
{
    // A queued call is handled on the next pass over posted events, after
    // the event loop has run its timers and painted.
    QMetaObject::invokeMethod(this, &DatagramInbox::Drain, Qt::QueuedConnection);
}

int DatagramInbox::Drain()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wakePending_ = false;
    }
    QElapsedTimer turn;
    turn.start();
    int handled = 0;
    for (;;) {
        Datagram next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_.empty())
                return handled;
            if (handled > 0 && turn.elapsed() >= kTurnBudgetMs) {
                WakeLocked();
                return handled;
            }
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // A handler may run a nested event loop (a modal dialog) that drains
        // further datagrams meanwhile; each one is still taken exactly once.
        handler_(next.data, next.address);
        ++handled;
    }
}

int DatagramInbox::Dropped() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

int DatagramInbox::Waiting() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(waiting_.size());
}

} // namespace zq
