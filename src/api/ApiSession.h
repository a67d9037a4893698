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

    // Sends Hello (with a fresh challenge when a token is set).
    void Start();
    // A text message of the client, received at `nowMs` (any monotonic clock).
    void Receive(const QByteArray &text, qint64 nowMs);

    bool Identified() const { return identified_; }
    quint32 Events() const { return events_; }

private:
    bool TakeToken(qint64 nowMs);
    QJsonObject RunOne(const RequestMessage &request);

    ApiRequests &requests_;
    QString token_;
    QString challenge_;
    QString salt_;
    RateLimit limit_;
    SendText send_;
    Close close_;
    bool identified_ = false;
    bool closed_ = false;
    quint32 events_ = 0;
    double tokens_ = 0;
    qint64 lastRefillMs_ = -1;
};

} // namespace zq::api
