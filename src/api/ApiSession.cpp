#include "ApiSession.h"

#include "ApiRequests.h"

#include <algorithm>

namespace zq::api {

ApiSession::ApiSession(ApiRequests &requests, const QString &token, RateLimit limit, SendText send,
                       Close close)
    : requests_(requests), token_(token), limit_(limit), send_(std::move(send)), close_(std::move(close)),
      tokens_(limit.burst)
{
}

void ApiSession::Start()
{
    if (!token_.isEmpty()) {
        challenge_ = RandomText();
        salt_ = RandomText();
    }
    send_(HelloMessage(requests_.ServerName(), challenge_, salt_));
}

bool ApiSession::TakeToken(qint64 nowMs)
{
    if (lastRefillMs_ >= 0 && nowMs > lastRefillMs_)
        tokens_ = std::min(limit_.burst, tokens_ + double(nowMs - lastRefillMs_) * limit_.perSecond / 1000.0);
    lastRefillMs_ = nowMs;
    if (tokens_ < 1)
        return false;
    tokens_ -= 1;
    return true;
}

QJsonObject ApiSession::RunOne(const RequestMessage &request)
{
    if (!request.problem.Ok())
        return ResponseObject(request, request.problem, {});
    const RequestResult result = requests_.Run(request);
    return ResponseObject(request, result.status, result.data);
}

void ApiSession::Receive(const QByteArray &text, qint64 nowMs)
{
    if (closed_)
        return;
    const ClientMessage m = ParseClientMessage(text);
    if (m.op == Op::Identify && m.problem.Ok()) {
        if (identified_) {
            send_(ErrorResponseMessage({}, QString(),
                                       {Status::AlreadyIdentified, QStringLiteral("already identified")}));
            return;
        }
        if (m.api != kApiVersion) {
            closed_ = true;
            close_(CloseCode::UnsupportedApiVersion,
                   QStringLiteral("this server speaks api %1").arg(kApiVersion));
            return;
        }
        if (!token_.isEmpty() && m.authentication != AuthenticationAnswer(token_, salt_, challenge_)) {
            closed_ = true;
            close_(CloseCode::AuthenticationFailed, QStringLiteral("authentication failed"));
            return;
        }
        identified_ = true;
        events_ = m.events;
        send_(IdentifiedMessage());
        return;
    }
    const QJsonValue id = m.requests.isEmpty() ? m.batchId : m.requests.first().id;
    const QString type = m.requests.isEmpty() ? QString() : m.requests.first().type;
    if (!identified_) {
        // Before Identify, a client learns nothing but that it must identify.
        if (m.op == Op::Identify) {
            closed_ = true;
            close_(CloseCode::AuthenticationFailed, m.problem.comment);
            return;
        }
        send_(ErrorResponseMessage(id, type, {Status::NotIdentified, QStringLiteral("identify first")}));
        return;
    }
    if (!m.problem.Ok() && m.op != Op::RequestBatch) {
        send_(ErrorResponseMessage(id, type, m.problem));
        return;
    }
    if (!m.problem.Ok()) {
        send_(BatchResponseMessage(m.batchId, {ResponseObject({}, m.problem, {})}));
        return;
    }
    if (!TakeToken(nowMs)) {
        send_(ErrorResponseMessage(id, type, {Status::RateLimited, QStringLiteral("too many requests")}));
        return;
    }
    if (m.op == Op::Request) {
        send_(ResponseMessage(RunOne(m.requests.first())));
        return;
    }
    // A batch runs in order; each further request takes a token of its own.
    QVector<QJsonObject> results;
    bool halted = false;
    for (int i = 0; i < m.requests.size(); ++i) {
        const RequestMessage &r = m.requests[i];
        if (halted || (i > 0 && !TakeToken(nowMs))) {
            results.append(ResponseObject(r,
                                          {halted ? Status::NotRun : Status::RateLimited,
                                           halted ? QStringLiteral("not run: an earlier request failed")
                                                  : QStringLiteral("too many requests")},
                                          {}));
            continue;
        }
        results.append(RunOne(r));
        if (m.haltOnFailure &&
            !results.last().value(QStringLiteral("status")).toObject().value(QStringLiteral("ok")).toBool())
            halted = true;
    }
    send_(BatchResponseMessage(m.batchId, results));
}

} // namespace zq::api
