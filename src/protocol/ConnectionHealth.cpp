/*
 * Keeps the connection figures the status bar shows, each stamped with a time the caller supplies.
 * Resends and time-outs go into two queues. Any write or read drops entries older than the window,
 * which is why the queues are mutable and Expire is const. The read-back moves from None to
 * Running to Done, and Describe joins everything into one line.
 */
#include "ConnectionHealth.h"

namespace zq {

void ConnectionHealth::Resent(bool flushed, qint64 nowMs)
{
    (flushed ? timeouts_ : resends_).push_back(nowMs);
    Expire(nowMs);
}

int ConnectionHealth::ResendsInLastMinute(qint64 nowMs) const
{
    Expire(nowMs);
    return int(resends_.size());
}

int ConnectionHealth::TimeoutsInLastMinute(qint64 nowMs) const
{
    Expire(nowMs);
    return int(timeouts_.size());
}

void ConnectionHealth::ReadBackStarted(qint64 nowMs)
{
    // A second start while running restarts the timing.
    readBack_ = ReadBack::Running;
    readBackStartMs_ = nowMs;
}

void ConnectionHealth::ReadBackEnded(qint64 nowMs)
{
    // An end without a start is ignored, so Done always follows Running.
    if (readBack_ != ReadBack::Running)
        return;
    readBack_ = ReadBack::Done;
    readBackMs_ = nowMs - readBackStartMs_;
}

void ConnectionHealth::Reset()
{
    *this = ConnectionHealth();
}

void ConnectionHealth::Expire(qint64 nowMs) const
{
    // Pruning stops at the first young entry, which assumes times arrive in order. An entry
    // exactly kWindowMs old is kept: one at 1000 survives at 61000 and goes at 61001.
    for (std::deque<qint64> *events : {&resends_, &timeouts_})
        while (!events->empty() && nowMs - events->front() > kWindowMs)
            events->pop_front();
}

QString ConnectionHealth::Describe(const Texts &t, qint64 nowMs) const
{
    QString text = onLine_ ? t.onLine : t.offLine;
    text += QStringLiteral("  ·  ");
    text += lastRoundTripMs_ >= 0 ? t.roundTrip.arg(lastRoundTripMs_) : t.noRoundTrip;
    text += QStringLiteral("  ·  ");
    text += t.counts.arg(ResendsInLastMinute(nowMs)).arg(TimeoutsInLastMinute(nowMs));
    if (readBack_ == ReadBack::Running)
        text += QStringLiteral("  ·  ") + t.readingBack;
    else if (readBack_ == ReadBack::Done)
        text += QStringLiteral("  ·  ") + t.readBackTook.arg(double(readBackMs_) / 1000.0, 0, 'f', 1);
    return text;
}

} // namespace zq
