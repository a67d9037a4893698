/*
 * Queues outgoing frames for one sender thread and tracks their acknowledgements. The short and
 * long rings work stop-and-wait: Poll hands out the head of the short ring, otherwise of the long
 * one, and clears ready_. An acknowledgement that matches the head frees it and sets ready_ again.
 * Without one, the same head is resent after each reply time-out, up to kMaxResends times, and
 * then both rings are cleared. The group list instead sends all new frames in one burst and
 * retries each on its own. Every member is guarded by mutex_, and each change sets changePending_
 * and notifies changed_, which the wait methods block on.
 */
#include "SendRings.h"

#include "Ipv4Text.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace zq {

namespace {

// Whether a datagram from `from` comes from `destination`, where a frame was
// sent. The link gives senders as dotted text, the rings hold what the caller
// gave; a host name cannot be compared without resolving it.
bool SameProcessor(const QString &destination, const QString &from)
{
    // A destination that is not a dotted IPv4 address, such as a host name, accepts any sender.
    // Two dotted texts match when their octets are equal.
    if (destination == from)
        return true;
    quint8 a[4], b[4];
    if (!Ipv4Octets(destination, a))
        return true;
    return Ipv4Octets(from, b) && std::memcmp(a, b, sizeof a) == 0;
}

} // namespace

SendRings::SendRings() = default;

// After a flush, the first new push makes the sender ready at once instead of leaving it waiting
// out another time-out.
void SendRings::RearmIfFlushedLocked()
{
    if (flushPending_) {
        flushPending_ = false;
        ready_ = true;
        timeoutCount_ = 0;
    }
}

// changePending_ latches the notice, so a change made before a thread starts waiting still wakes
// it.
void SendRings::NotifyLocked()
{
    changePending_ = true;
    changed_.notify_one();
}

// A busy slot at the write index means the ring has wrapped onto an unacknowledged frame. The new
// frame is refused rather than written over it. An empty address is stored as given and discarded
// later by TakeHeadLocked.
bool SendRings::PushShort(quint16 opcode, const quint8 *params, const QString &address, quint8 byte2,
                          quint8 byte3)
{
    std::lock_guard<std::mutex> lock(mutex_);
    RearmIfFlushedLocked();
    const int slot = short_.write;
    if (short_.busy[slot]) {
        qDebug("Send ring full, frame 0x%04X dropped", opcode);
        return false;
    }
    BuildShortFrame(short_.frame[slot].data(), opcode, params, byte2, byte3);
    short_.busy[slot] = true;
    short_.address[slot] = address;
    short_.write = (slot + 1) % kShortRingSlots;
    NotifyLocked();
    return true;
}

bool SendRings::PushLong(quint16 opcode, const quint8 *data, quint8 count, const QString &address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    RearmIfFlushedLocked();
    const int slot = long_.write;
    if (long_.busy[slot]) {
        qDebug("Long send ring full, frame 0x%04X dropped", opcode);
        return false;
    }
    BuildLongFrame(long_.frame[slot].data(), opcode, data, count);
    long_.busy[slot] = true;
    long_.address[slot] = address;
    long_.write = (slot + 1) % kLongRingSlots;
    NotifyLocked();
    return true;
}

bool SendRings::Acknowledge(const QString &from, quint16 opcode, quint8 checksum)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return AcknowledgeLocked(&from, opcode, checksum);
}

bool SendRings::Acknowledge(quint16 opcode, quint8 checksum)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return AcknowledgeLocked(nullptr, opcode, checksum);
}

// Only the head of each ring can be acknowledged, the short ring first. The opcode sits at byte 4
// of a short frame and byte 8 of a long one, and the checksum is the last byte. A null `from`
// matches any sender.
bool SendRings::AcknowledgeLocked(const QString *from, quint16 opcode, quint8 checksum)
{
    const auto &s = short_.frame[short_.read];
    const auto &l = long_.frame[long_.read];
    auto sentTo = [from](const QString &address) { return !from || SameProcessor(address, *from); };
    // A late second acknowledgement (of a resent frame) must not free an idle
    // slot: that would move the read index past the write index and stall the
    // ring until it wrapped.
    if (short_.busy[short_.read] && ReadLe16(s.data() + 4) == opcode && s[kShortFrameSize - 1] == checksum &&
        sentTo(short_.address[short_.read])) {
        short_.busy[short_.read] = false;
        short_.read = (short_.read + 1) % kShortRingSlots;
    } else if (long_.busy[long_.read] && ReadLe16(l.data() + 8) == opcode &&
               l[kLongFrameSize - 1] == checksum && sentTo(long_.address[long_.read])) {
        long_.busy[long_.read] = false;
        long_.read = (long_.read + 1) % kLongRingSlots;
    } else {
        return false;
    }
    // Clearing the wait lets the next Poll send the following frame without waiting for the
    // time-out.
    ready_ = true;
    timeoutCount_ = 0;
    NotifyLocked();
    return true;
}

// All or nothing: a burst that would pass kMaxGroupFrames is refused whole. A frame of long size
// is read with the long layout, and any other size with the short one.
bool SendRings::PushGroup(const std::vector<Outgoing> &frames)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (group_.size() + frames.size() > std::size_t(kMaxGroupFrames)) {
        qDebug("Group send full, %d frames dropped", int(frames.size()));
        return false;
    }
    for (const Outgoing &out : frames) {
        GroupFrame g;
        g.out = out;
        const auto *p = reinterpret_cast<const quint8 *>(out.frame.constData());
        const int opcodeAt = out.frame.size() == kLongFrameSize ? 8 : 4;
        g.opcode = ReadLe16(p + opcodeAt);
        g.checksum = p[out.frame.size() - 1];
        group_.push_back(std::move(g));
    }
    NotifyLocked();
    return true;
}

// Only frames sent at least once can be acknowledged. The address must match exactly as text, with
// no octet comparison. Just the first match is removed, so each acknowledgement clears one of two
// identical frames.
bool SendRings::AcknowledgeGroup(const QString &address, quint16 opcode, quint8 checksum)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = group_.begin(); it != group_.end(); ++it) {
        if (it->sends > 0 && it->opcode == opcode && it->checksum == checksum && it->out.address == address) {
            group_.erase(it);
            NotifyLocked();
            return true;
        }
    }
    return false;
}

// Frames sent in the first loop carry lastSend = now, so the second loop skips them. A frame goes
// out once and is resent up to kMaxResends times. At the time-out after that it is dropped, and
// its address is added to `givenUp`, which may repeat an address.
std::vector<SendRings::Outgoing> SendRings::PollGroup(Clock::time_point now, QStringList *givenUp)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Outgoing> due;
    // First every frame that has not left yet, so that a burst goes out whole.
    for (GroupFrame &g : group_) {
        if (g.sends > 0)
            continue;
        g.sends = 1;
        g.lastSend = now;
        due.push_back(g.out);
    }
    for (auto it = group_.begin(); it != group_.end();) {
        if (now - it->lastSend < kReplyTimeout) {
            ++it;
            continue;
        }
        if (it->sends > kMaxResends) {
            qDebug("No acknowledgement from %s, frame 0x%04X given up", qPrintable(it->out.address),
                   it->opcode);
            if (givenUp)
                *givenUp << it->out.address;
            it = group_.erase(it);
            continue;
        }
        ++it->sends;
        it->lastSend = now;
        due.push_back(it->out);
        ++it;
    }
    return due;
}

int SendRings::WaitingGroupFrames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(group_.size());
}

// An unsent frame counts as due at once (time_point::min). An empty list has no deadline
// (time_point::max).
SendRings::Clock::time_point SendRings::GroupDeadlineLocked() const
{
    auto deadline = Clock::time_point::max();
    for (const GroupFrame &g : group_)
        deadline = std::min(deadline, g.sends == 0 ? Clock::time_point::min() : g.lastSend + kReplyTimeout);
    return deadline;
}

// This drops the wait for the current head but leaves it busy, so the next Poll sends that same
// frame again.
void SendRings::Rearm()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = true;
    timeoutCount_ = 0;
    NotifyLocked();
}

// The read index is not advanced: the head stays busy until it is acknowledged, which is what lets
// a Resend hand it out again. Only a frame without a destination is removed here.
template <typename R>
SendRings::PollResult SendRings::TakeHeadLocked(R &ring, Clock::time_point now, Outgoing *out)
{
    const int slot = ring.read;
    if (ring.address[slot].isEmpty()) {
        // No machine was current when this was queued: there is nowhere to send it.
        qDebug("No destination for frame 0x%04X, dropped",
               ReadLe16(ring.frame[slot].data() + R::kOpcodeOffset));
        ring.busy[slot] = false;
        ring.read = (slot + 1) % int(ring.busy.size());
        return PollResult::Discarded;
    }
    ready_ = false;
    lastSend_ = now;
    out->frame =
        QByteArray(reinterpret_cast<const char *>(ring.frame[slot].data()), int(ring.frame[slot].size()));
    out->address = ring.address[slot];
    return PollResult::Send;
}

// Resend hands out no frame; it only sets ready_, so the next call returns the same head. After
// Flushed, ready_ stays false until a push rearms it, or until another time-out leads to a resend.
SendRings::PollResult SendRings::Poll(Clock::time_point now, Outgoing *out)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_) {
        if (short_.busy[short_.read])
            return TakeHeadLocked(short_, now, out);
        if (long_.busy[long_.read])
            return TakeHeadLocked(long_, now, out);
        return PollResult::Idle;
    }
    if (now - lastSend_ < kReplyTimeout)
        return PollResult::Waiting;

    ++timeoutCount_;
    if (timeoutCount_ <= kMaxResends) {
        qDebug("Resend the command \n");
        ready_ = true;
        return PollResult::Resend;
    }
    qDebug("The Network is TimeOut\n");
    timeoutCount_ = 0;
    lastSend_ = now;
    ready_ = false;
    flushPending_ = true;
    short_.Clear();
    long_.Clear();
    return PollResult::Flushed;
}

// Bounded by `maxWait`. The latch is cleared whether the wait ended by a change or by time.
void SendRings::WaitForChange(std::chrono::milliseconds maxWait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, maxWait, [this] { return changePending_; });
    changePending_ = false;
}

// Wakes on a change, or at the earlier of the ring's reply time-out and the next group deadline.
void SendRings::WaitForWork()
{
    std::unique_lock<std::mutex> lock(mutex_);
    auto changed = [this] { return changePending_; };
    // Group frames waiting for acknowledgements fall due on their own too;
    // like the rings' deadline, theirs move only with a send on this thread.
    const Clock::time_point group = GroupDeadlineLocked();
    if (ready_ && group == Clock::time_point::max()) {
        // Ready with nothing queued (or the change that queued something is
        // pending): no clock to watch.
        changed_.wait(lock, changed);
    } else {
        // Waiting or flushed: the next thing to happen on its own is the
        // reply time-out. The deadline moves only with a send, and a send
        // happens only on this thread, so it cannot change under the wait.
        const Clock::time_point rings = ready_ ? Clock::time_point::max() : lastSend_ + kReplyTimeout;
        changed_.wait_until(lock, std::min(rings, group), changed);
    }
    changePending_ = false;
}

// No time limit: only a change ends this wait.
void SendRings::WaitForChange()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return changePending_; });
    changePending_ = false;
}

void SendRings::Wake()
{
    std::lock_guard<std::mutex> lock(mutex_);
    NotifyLocked();
}

// Reads a snapshot under the lock; it may change as soon as the call returns.
bool SendRings::IsReady() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
}

bool SendRings::IsFlushPending() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return flushPending_;
}

int SendRings::TimeoutCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return timeoutCount_;
}

SendRings::Clock::time_point SendRings::LastSendTime() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastSend_;
}

int SendRings::BusyShortSlots() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return short_.BusyCount();
}

int SendRings::BusyLongSlots() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return long_.BusyCount();
}

} // namespace zq
