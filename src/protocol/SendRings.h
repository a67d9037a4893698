#pragma once

// The two send rings of frames waiting to go to a processor, the ready /
// flush-pending flags, the time-out counter and the last-send time. Shared by
// the GUI thread (enqueue, acknowledgement) and the sender thread (poll); one
// mutex guards all of it. No sockets here: a poll step hands the frame to send
// back to its caller.

#include "FrameCodec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace zq {

constexpr int kShortRingSlots = 40;
constexpr int kLongRingSlots = 30;
constexpr int kMaxResends = 3;
// A reply is overdue once this much time has passed since the last send.
constexpr std::chrono::milliseconds kReplyTimeout{3000};
// Frames of group changes waiting to go out or for their acknowledgements.
constexpr int kMaxGroupFrames = 1024;

class SendRings
{
public:
    using Clock = std::chrono::steady_clock;

    enum class PollResult {
        Idle,      // nothing to send, nothing waiting
        Send,      // `out` holds a frame to send now
        Waiting,   // a frame waits for its acknowledgement
        Resend,    // the waiting frame is overdue and will be sent again at the next step
        Flushed,   // the fourth time-out emptied both rings
        Discarded, // the head frame had no destination and was dropped
    };

    struct Outgoing {
        QByteArray frame;
        QString address;
    };

    SendRings();

    // Returns false when the slot at the write index is still busy and the
    // frame was dropped.
    bool PushShort(quint16 opcode, const quint8 *params, const QString &address, quint8 byte2, quint8 byte3);
    bool PushLong(quint16 opcode, const quint8 *data, quint8 count, const QString &address);

    // Matches an acknowledgement from `from` against the head of the short
    // ring, then of the long ring. Only the processor the head frame went to
    // can release it: another one that acknowledges a frame with the same
    // opcode and checksum (a late duplicate, a group member) releases
    // nothing. A head frame aimed at a host name, not an address, cannot be
    // told apart and takes an acknowledgement from anyone. Returns true on a
    // match.
    bool Acknowledge(const QString &from, quint16 opcode, quint8 checksum);
    // The same, as if from the processor the head frame went to (tests that
    // play every processor at once).
    bool Acknowledge(quint16 opcode, quint8 checksum);

    // A change for a group of processors: one built frame per member. They
    // leave back to back at the sender's next step, beside the rings and
    // without waiting for each other's acknowledgements; a member that does
    // not acknowledge is resent on its own, kMaxResends times, and then given
    // up without touching the rings or the other members. Returns false and
    // queues nothing when the frames would not fit.
    bool PushGroup(const std::vector<Outgoing> &frames);
    // Matches an acknowledgement from `address` against the group frames
    // waiting for one. Returns true on a match.
    bool AcknowledgeGroup(const QString &address, quint16 opcode, quint8 checksum);
    // The group frames due at `now`: those not sent yet, then the overdue
    // ones to send again. Members given up since the last call are added to
    // `givenUp`.
    std::vector<Outgoing> PollGroup(Clock::time_point now, QStringList *givenUp = nullptr);
    int WaitingGroupFrames() const;

    // Sets the ready flag and clears the time-out counter (a discovery starts
    // the transaction clock afresh).
    void Rearm();

    PollResult Poll(Clock::time_point now, Outgoing *out);

    // Blocks until something changed (enqueue, acknowledgement, Wake) or
    // `maxWait` passed.
    void WaitForChange(std::chrono::milliseconds maxWait);
    // The sender's wait between poll steps: until something changed, or,
    // while a frame waits for its acknowledgement, until its reply is
    // overdue. Returns at once when something changed since the last wait.
    void WaitForWork();
    // Blocks until something changed (enqueue, acknowledgement, Wake).
    void WaitForChange();
    void Wake();

    // Observers for tests and diagnostics.
    bool IsReady() const;
    bool IsFlushPending() const;
    int TimeoutCount() const;
    // When the head frame last went out (its round trip ends at its acknowledgement).
    Clock::time_point LastSendTime() const;
    int BusyShortSlots() const;
    int BusyLongSlots() const;

private:
    template <int Slots, int Size> struct Ring {
        static constexpr int kOpcodeOffset = Size == kLongFrameSize ? 8 : 4;
        std::array<std::array<quint8, Size>, Slots> frame{};
        std::array<QString, Slots> address;
        std::array<bool, Slots> busy{};
        int write = 0;
        int read = 0;
        void Clear()
        {
            busy.fill(false);
            write = read = 0;
        }
        int BusyCount() const
        {
            int n = 0;
            for (bool b : busy)
                n += b ? 1 : 0;
            return n;
        }
    };

    struct GroupFrame {
        Outgoing out;
        quint16 opcode = 0;
        quint8 checksum = 0;
        int sends = 0;
        Clock::time_point lastSend{};
    };

    void RearmIfFlushedLocked();
    // `from` empty: the head's own address.
    bool AcknowledgeLocked(const QString *from, quint16 opcode, quint8 checksum);
    // When the next group frame falls due on its own; max() when none waits.
    Clock::time_point GroupDeadlineLocked() const;
    template <typename R> PollResult TakeHeadLocked(R &ring, Clock::time_point now, Outgoing *out);
    void NotifyLocked();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool changePending_ = false;

    Ring<kShortRingSlots, kShortFrameSize> short_;
    Ring<kLongRingSlots, kLongFrameSize> long_;
    bool ready_ = true;
    bool flushPending_ = false;
    int timeoutCount_ = 0;
    Clock::time_point lastSend_{};
    std::vector<GroupFrame> group_;
};

} // namespace zq
