#pragma once

// One client's conversation, without the socket: greeting, identification
// with the optional challenge, requests and batches, the rate limit and the
// event subscription. The server hands it each text message and gives it a
// way to answer and to close; tests and the fuzz target do the same.

#include "ApiProtocol.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace zq::api {

class ApiRequests;

struct RateLimit {
    // Requests a connection may make per second, sustained, and at once.
    double perSecond = 20000;
    double burst = 4000;
};

class ApiSession
{
public:
    using SendText = std::function<void(const QByteArray &text)>;
    using Close = std::function<void(CloseCode code, const QString &reason)>;

    // `token` empty: no authentication.
    ApiSession(ApiRequests &requests, const QString &token, RateLimit limit, SendText send, Close close);

    // At most `maxBytes` may wait to be written to the client, `waiting()` of
    // them already do: an answer that would pass the bound closes the
    // connection (OutputOverflow), and a batch stops the moment its answer
    // would, before its next request is run. Unbounded until set.
    void SetOutputBound(qint64 maxBytes, std::function<qint64()> waiting);

    // Sends Hello (with a fresh challenge when a token is set).
    void Start();
    // A text message of the client, received at `nowMs` (any monotonic clock).
    void Receive(const QByteArray &text, qint64 nowMs);

    bool Identified() const { return identified_; }
    quint32 Events() const { return events_; }

private:
    bool TakeToken(qint64 nowMs);
    QJsonObject RunOne(const RequestMessage &request);
    void Identify(const ClientMessage &m);
    void RunBatch(const ClientMessage &m, qint64 nowMs);
    // Sends `text` unless it would pass the output bound; then closes.
    void Answer(const QByteArray &text);
    bool Fits(qint64 bytes) const;
    void CloseWith(CloseCode code, const QString &reason);

    ApiRequests &requests_;
    QString token_;
    QString challenge_;
    QString salt_;
    RateLimit limit_;
    SendText send_;
    Close close_;
    qint64 maxOutputBytes_ = -1; // -1: unbounded
    std::function<qint64()> waiting_;
    bool identified_ = false;
    bool closed_ = false;
    quint32 events_ = 0;
    double tokens_ = 0;
    qint64 lastRefillMs_ = -1;
};

} // namespace zq::api
