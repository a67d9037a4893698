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
    Held,        // working offline: the change stays in the offline record until it goes on line
    Offline,     // working offline: a request only a processor can answer, not made
};

// Whether the request was accepted: queued for the processor or, offline,
// held in the record. Either way the change stands.
inline bool Sent(SendResult r)
{
    return r == SendResult::Queued || r == SendResult::Held;
}

// Combines the results of several frames of one change: the first failure wins.
inline SendResult Both(SendResult a, SendResult b)
{
    return Sent(a) ? b : a;
}

QString SendResultText(SendResult r);

} // namespace zq
