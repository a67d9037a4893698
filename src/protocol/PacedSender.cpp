/*
 * Sends queued frames in order within turns: a turn opens at its first send, keeps sending until
 * the budget has passed since then, and ends when the zero-interval single-shot timer fires after
 * the event loop has run.
 */
#include "PacedSender.h"

namespace zq {

PacedSender::PacedSender(std::chrono::microseconds budget, Send send, Clock clock, QObject *parent)
    : QObject(parent), budget_(budget), send_(std::move(send)), clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return std::chrono::steady_clock::now(); };
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &PacedSender::NextTurn);
}

void PacedSender::Queue(const QString &aimedAt, QByteArray frame)
{
    waiting_.push_back({aimedAt, std::move(frame)});
    SendWhatTheTurnAllows();
}

void PacedSender::SendWhatTheTurnAllows()
{
    while (!waiting_.empty()) {
        if (!turnStarted_) {
            turnStarted_ = true;
            turnStart_ = clock_();
        } else if (clock_() - turnStart_ >= budget_) {
            break;
        }
        const Frame next = std::move(waiting_.front());
        waiting_.pop_front();
        send_(next.aimedAt, next.bytes);
    }
    if (turnStarted_ && !turn_.isActive())
        turn_.start();
}

void PacedSender::NextTurn()
{
    // Only the timer resets the turn, so the next Queue call sends at once.
    turnStarted_ = false;
    SendWhatTheTurnAllows();
}

} // namespace zq
