#pragma once

// The sender thread: polls the send rings and hands each frame due to the
// transmit function. It wakes at once on an enqueue or an acknowledgement;
// while a frame waits for its acknowledgement it otherwise sleeps until that
// frame's reply is overdue, and with nothing queued and nothing waiting until
// the next enqueue.

#include "SendRings.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zq {

constexpr std::chrono::milliseconds kSenderPollInterval{10};

class FrameSender
{
public:
    using Transmit = std::function<void(const QString &address, const QByteArray &frame)>;

    FrameSender(SendRings &rings, Transmit transmit);
    ~FrameSender();
    FrameSender(const FrameSender &) = delete;
    FrameSender &operator=(const FrameSender &) = delete;

    void Start();
    void Stop();

    // Told, on the sender thread, of each resend (flushed false) and of each
    // time the rings are given up (flushed true), with the processor's address.
    using Observer = std::function<void(bool flushed, const QString &address)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // Benchmarks compare against a sender that only sleeps 10 ms between polls.
    void SetPlainPolling(bool on) { plainPolling_ = on; }

    // Poll steps taken since the start: tests read it to see that a waiting
    // sender does not wake without cause.
    long PollSteps() const { return pollSteps_; }

private:
    void Run();

    SendRings &rings_;
    Transmit transmit_;
    Observer observer_;
    std::atomic<bool> running_{false};
    std::atomic<bool> plainPolling_{false};
    std::atomic<long> pollSteps_{0};
    std::thread thread_;
};

} // namespace zq
