#include "FrameSender.h"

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
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] { Run(); });
}

void FrameSender::Stop()
{
    running_ = false;
    rings_.Wake();
    if (thread_.joinable())
        thread_.join();
}

void FrameSender::Run()
{
    while (running_) {
        ++pollSteps_;
        SendRings::Outgoing out;
        const auto result = rings_.Poll(SendRings::Clock::now(), &out);
        if (result == SendRings::PollResult::Send)
            transmit_(out.address, out.frame);
        // A resend or a dropped head frame leaves the next step ready to run at once.
        const bool again =
            result == SendRings::PollResult::Resend || result == SendRings::PollResult::Discarded;
        if (again && !plainPolling_)
            continue;
        if (plainPolling_)
            std::this_thread::sleep_for(kSenderPollInterval);
        else
            rings_.WaitForWork();
    }
}

} // namespace zq
