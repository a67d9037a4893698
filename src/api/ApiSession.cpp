/*
 * ApiSession runs the protocol for one connection. Start sends the hello, with a fresh challenge
 * and salt when a token is set. Receive parses each text message and lets only Identify through
 * until the client has identified; after that it rate-limits the message and runs a single request
 * or a batch through ApiRequests. Answers leave through the send callback only while they fit the
 * output bound given by SetOutputBound; otherwise the session closes through the close callback,
 * and closed_ makes Receive ignore everything after that.
 */
#include "ApiSession.h"

#include "ApiRequests.h"

#include <algorithm>

namespace zq::api {

// The bucket starts full, so a new client may send burst requests at once.
ApiSession::ApiSession(ApiRequests &requests, const QString &token, RateLimit limit, SendText send,
                       Close close)
    : requests_(requests), token_(token), limit_(limit), send_(std::move(send)), close_(std::move(close)),
      tokens_(limit.burst)
{
}

void ApiSession::Start()
{
    // Without a token, challenge and salt stay empty, and the hello carries them that way.
    if (!token_.isEmpty()) {
        challenge_ = RandomText();
        salt_ = RandomText();
    }
    send_(HelloMessage(requests_.ServerName(), challenge_, salt_));
}

// This is a token bucket: it refills perSecond tokens per 1000 ms elapsed, capped at burst. For
// example, with 0 tokens, perSecond 5 and 400 ms since the last call, it adds 2 and takes 1,
// leaving 1. A negative lastRefillMs_ or a clock that has not moved adds nothing.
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

// A request that failed its checks is answered with its problem and is never run.
QJsonObject ApiSession::RunOne(const RequestMessage &request)
{
    if (!request.problem.Ok())
        return ResponseObject(request, request.problem, {});
    const RequestResult result = requests_.Run(request);
    return ResponseObject(request, result.status, result.data);
}

void ApiSession::SetOutputBound(qint64 maxBytes, std::function<qint64()> waiting)
{
    maxOutputBytes_ = maxBytes;
    waiting_ = std::move(waiting);
}

// A negative bound means unbounded; waiting_ reports the bytes already queued on the socket. With
// a 4 MiB bound and 3.9 MiB waiting, a 200 KiB answer does not fit.
bool ApiSession::Fits(qint64 bytes) const
{
    if (maxOutputBytes_ < 0)
        return true;
    return (waiting_ ? waiting_() : 0) + bytes <= maxOutputBytes_;
}

// closed_ is set before the callback, so a message arriving during or after the close is ignored.
void ApiSession::CloseWith(CloseCode code, const QString &reason)
{
    closed_ = true;
    close_(code, reason);
}

void ApiSession::Answer(const QByteArray &text)
{
    if (!Fits(text.size())) {
        CloseWith(CloseCode::OutputOverflow,
                  QStringLiteral("the answer would pass the %1 bytes that may wait").arg(maxOutputBytes_));
        return;
    }
    send_(text);
}

void ApiSession::Identify(const ClientMessage &m)
{
    // A repeated Identify gets an error response but keeps the connection.
    if (identified_) {
        Answer(ErrorResponseMessage({}, QString(),
                                    {Status::AlreadyIdentified, QStringLiteral("already identified")}));
        return;
    }
    if (!m.problem.Ok()) {
        // Said apart from a wrong token, so that a client knows it is not its
        // token that is wrong.
        CloseWith(CloseCode::MalformedIdentify, m.problem.comment);
        return;
    }
    if (m.api != kApiVersion) {
        CloseWith(CloseCode::UnsupportedApiVersion,
                  QStringLiteral("this server speaks api %1").arg(kApiVersion));
        return;
    }
    // The expected answer is derived from the token and this session's own salt and challenge, as
    // sent in the hello.
    if (!token_.isEmpty() &&
        !SameSecret(m.authentication.toUtf8(), AuthenticationAnswer(token_, salt_, challenge_).toUtf8())) {
        CloseWith(CloseCode::AuthenticationFailed, QStringLiteral("authentication failed"));
        return;
    }
    identified_ = true;
    // This is the event mask that the server's Broadcast tests each event bit against.
    events_ = m.events;
    Answer(IdentifiedMessage());
}

void ApiSession::Receive(const QByteArray &text, qint64 nowMs)
{
    if (closed_)
        return;
    const ClientMessage m = ParseClientMessage(text);
    if (m.op == Op::Identify) {
        Identify(m);
        return;
    }
    if (!identified_) {
        // Nothing of a client that has not identified is answered or run.
        CloseWith(CloseCode::NotIdentified, QStringLiteral("identify first"));
        return;
    }
    // The error echoes the first request's id and type, or the batch id when there are no
    // requests.
    const QJsonValue id = m.requests.isEmpty() ? m.batchId : m.requests.first().id;
    const QString type = m.requests.isEmpty() ? QString() : m.requests.first().type;
    if (!m.problem.Ok() && m.op != Op::RequestBatch) {
        Answer(ErrorResponseMessage(id, type, m.problem));
        return;
    }
    // A malformed batch still gets a batch response, holding one result, under its batch id.
    if (!m.problem.Ok()) {
        Answer(BatchResponseMessage(m.batchId, {ResponseObject({}, m.problem, {})}));
        return;
    }
    // This single token covers a lone request or a batch's first request; each later batch request
    // takes its own in RunBatch.
    if (!TakeToken(nowMs)) {
        Answer(ErrorResponseMessage(id, type, {Status::RateLimited, QStringLiteral("too many requests")}));
        return;
    }
    if (m.op == Op::Request) {
        Answer(ResponseMessage(RunOne(m.requests.first())));
        return;
    }
    RunBatch(m, nowMs);
}

void ApiSession::RunBatch(const ClientMessage &m, qint64 nowMs)
{
    // A batch runs in order; each further request takes a token of its own.
    // Its answer is measured as it grows: the request whose result would
    // pass the output bound closes the connection, and none after it runs.
    BatchResponseWriter writer(m.batchId);
    bool halted = false;
    for (int i = 0; i < m.requests.size(); ++i) {
        const RequestMessage &r = m.requests[i];
        QJsonObject result;
        // Requests after a halt are reported NotRun, and a rate limit fails only its own request,
        // not the batch.
        if (halted || (i > 0 && !TakeToken(nowMs))) {
            result = ResponseObject(r,
                                    {halted ? Status::NotRun : Status::RateLimited,
                                     halted ? QStringLiteral("not run: an earlier request failed")
                                            : QStringLiteral("too many requests")},
                                    {});
        } else {
            result = RunOne(r);
            if (m.haltOnFailure &&
                !result.value(QStringLiteral("status")).toObject().value(QStringLiteral("ok")).toBool())
                halted = true;
        }
        const QByteArray piece = BatchResponseWriter::Piece(result);
        // The check covers what the writer already holds, the new piece and one byte more, added
        // to what waits on the socket.
        if (!Fits(writer.Size() + 1 + piece.size())) {
            CloseWith(CloseCode::OutputOverflow,
                      QStringLiteral("the batch's answer would pass the %1 bytes that may wait; "
                                     "stopped after request %2")
                          .arg(maxOutputBytes_)
                          .arg(i + 1));
            return;
        }
        writer.Add(piece);
    }
    // Answer checks the finished text against the bound once more before sending it.
    Answer(writer.Finish());
}

} // namespace zq::api
