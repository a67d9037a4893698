/*
 * Runs the sending loop on its own thread. Each step first transmits whole groups the rings
 * release and reports any addresses given up, then takes one Poll result. A resend is reported as
 * flushed false, with the address of the next frame actually sent. A flush is reported with the
 * address of the last frame sent. Between steps the loop blocks on the rings, or sleeps 10 ms
 * under plain polling.
 */
#include "FrameSender.h"

#include <QStringList>

namespace zq {

FrameSender::FrameSender(SendRings &rings, Transmit transmit) : rings_(rings), transmit_(std::move(transmit))
{
}

FrameSender::~FrameSender()
{
    Stop();
}

void FrameSender::Start()
{
    // exchange makes a second Start a no-op while the flag is already set.
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] { Run(); });
}

void FrameSender::Stop()
{
    running_ = false;
    // Waking the rings lets a thread blocked in WaitForWork see running_ false, so the join can
    // return.
    rings_.Wake();
    if (thread_.joinable())
        thread_.join();
}

void FrameSender::Run()
{
    bool resending = false;
    QString lastAddress;
    while (running_) {
        ++pollSteps_;
        // A group change goes out whole before anything else: every member's
        // frame back to back.
        QStringList givenUp;
        for (const SendRings::Outgoing &g : rings_.PollGroup(SendRings::Clock::now(), &givenUp))
            transmit_(g.address, g.frame);
        for (const QString &address : qAsConst(givenUp)) {
            if (observer_)
                observer_(true, address);
        }
        SendRings::Outgoing out;
        const auto result = rings_.Poll(SendRings::Clock::now(), &out);
        if (result == SendRings::PollResult::Send) {
            if (resending && observer_)
                observer_(false, out.address);
            resending = false;
            lastAddress = out.address;
            transmit_(out.address, out.frame);
        } else if (result == SendRings::PollResult::Resend) {
            resending = true;
        } else if (result == SendRings::PollResult::Flushed && observer_) {
            observer_(true, lastAddress);
        }
        // A resend or a dropped head frame leaves the next step ready to run at once.
        const bool again =
            result == SendRings::PollResult::Resend || result == SendRings::PollResult::Discarded;
        // Under plain polling, resend and discard steps also sleep 10 ms before the next step.
        if (again && !plainPolling_)
            continue;
        if (plainPolling_)
            std::this_thread::sleep_for(kSenderPollInterval);
        else
            rings_.WaitForWork();
    }
}

} // namespace zq
