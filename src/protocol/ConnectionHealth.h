#pragma once

// The health of the link to the current processor, as the status bar shows
// it: on line or not, the last acknowledgement's round trip, the resends and
// time-outs of the last minute, and the automatic read-back after a silent
// processor answered again. Fed with events and the time they happened, so
// that tests need no clock.

#include <QString>

#include <deque>

namespace zq {

class ConnectionHealth
{
public:
    static constexpr qint64 kWindowMs = 60000;

    enum class ReadBack { None, Running, Done };

    void SetOnLine(bool onLine) { onLine_ = onLine; }
    bool OnLine() const { return onLine_; }

    void Acknowledged(int roundTripMs) { lastRoundTripMs_ = roundTripMs; }
    int LastRoundTripMs() const { return lastRoundTripMs_; }

    // A resend of an unanswered frame; `flushed`: the rings were given up (a time-out).
    void Resent(bool flushed, qint64 nowMs);
    int ResendsInLastMinute(qint64 nowMs) const;
    int TimeoutsInLastMinute(qint64 nowMs) const;

    void ReadBackStarted(qint64 nowMs);
    void ReadBackEnded(qint64 nowMs);
    ReadBack ReadBackState() const { return readBack_; }
    qint64 ReadBackMs() const { return readBackMs_; }

    // Another processor became current: its history starts afresh.
    void Reset();

    // "On line · 3 ms · 0 resends, 0 time-outs in the last minute", translated by the caller's tr.
    struct Texts {
        QString onLine, offLine, roundTrip, noRoundTrip, counts, readingBack, readBackTook;
    };
    QString Describe(const Texts &texts, qint64 nowMs) const;

private:
    void Expire(qint64 nowMs) const;

    bool onLine_ = false;
    int lastRoundTripMs_ = -1;
    // Events older than a minute are dropped whenever the counts are read.
    mutable std::deque<qint64> resends_;
    mutable std::deque<qint64> timeouts_;
    ReadBack readBack_ = ReadBack::None;
    qint64 readBackStartMs_ = 0;
    qint64 readBackMs_ = 0;
};

} // namespace zq
