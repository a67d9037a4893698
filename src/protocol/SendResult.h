#pragma once

// What became of a request a page made: queued for the processor, or why not.

#include <QString>

namespace zq {

enum class SendResult {
    Queued,      // in a send ring (or written, for the keyboard and broadcasts)
    Refused,     // the request could not be laid out (unknown type, index out of range, no record)
    NoProcessor, // no address to send to
    RingFull,    // the send ring had no free slot
    LinkDown,    // the link could not write it
};

inline bool Sent(SendResult r)
{
    return r == SendResult::Queued;
}

// Combines the results of several frames of one change: the first failure wins.
inline SendResult Both(SendResult a, SendResult b)
{
    return Sent(a) ? b : a;
}

QString SendResultText(SendResult r);

} // namespace zq
