#include "PacedSender.h"

namespace zq {

PacedSender::PacedSender(int perTurn, Send send, QObject *parent)
    : QObject(parent), perTurn_(perTurn > 0 ? perTurn : 1), send_(std::move(send))
{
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
    while (!waiting_.empty() && sentThisTurn_ < perTurn_) {
        const Frame next = std::move(waiting_.front());
        waiting_.pop_front();
        ++sentThisTurn_;
        send_(next.aimedAt, next.bytes);
    }
    if (sentThisTurn_ > 0 && !turn_.isActive())
        turn_.start();
}

void PacedSender::NextTurn()
{
    sentThisTurn_ = 0;
    SendWhatTheTurnAllows();
}

} // namespace zq
