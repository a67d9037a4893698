/*
 * Drives one WebSocket connection of the automation API from the client side. Open keeps the token
 * and event mask for later, and OnText answers the server's Hello with an Identify built from
 * them. OnText also turns Identified, Event and response messages into Qt signals, and a
 * disconnect clears the identified flag.
 */
#include "ApiClient.h"

#include "ApiProtocol.h"

#include <QJsonDocument>

namespace zq::api {

ApiClient::ApiClient(QObject *parent) : QObject(parent)
{
    connect(&socket_, &QWebSocket::textMessageReceived, this, &ApiClient::OnText);
    // Every close, whatever its cause, drops the identified state, so IsIdentified stays false
    // until the next Identified message.
    connect(&socket_, &QWebSocket::disconnected, this, [this] {
        identified_ = false;
        emit SigClosed(int(socket_.closeCode()), socket_.closeReason());
    });
}

void ApiClient::Open(const QUrl &url, const QString &token, quint32 events)
{
    token_ = token;
    events_ = events;
    socket_.open(url);
}

void ApiClient::Close()
{
    socket_.close();
}

QString ApiClient::Request(const QString &type, const QJsonObject &data)
{
    // Ids are decimal strings counting up from 1 over the client's life, so the first request has
    // id "1".
    const QString id = QString::number(nextId_++);
    QJsonObject d{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
    if (!data.isEmpty())
        d.insert(QStringLiteral("data"), data);
    socket_.sendTextMessage(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("op"), int(Op::Request)}, {QStringLiteral("d"), d}})
            .toJson(QJsonDocument::Compact)));
    return id;
}

void ApiClient::SendRaw(const QString &text)
{
    socket_.sendTextMessage(text);
}

void ApiClient::OnText(const QString &text)
{
    const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
    // The server's numbers are checked as a client's are: no conversion of a
    // number that does not fit.
    qint64 op = -1;
    // The check's result is not looked at: on a missing, fractional or out-of-range op, op keeps
    // -1 and the switch ignores the message. Text that is not a JSON object yields an empty
    // object, with the same outcome.
    ReadWholeNumber(m.value(QStringLiteral("op")), 0, 255, &op);
    const QJsonObject d = m.value(QStringLiteral("d")).toObject();
    switch (Op(op)) {
    case Op::Hello: {
        QJsonObject identify{{QStringLiteral("api"), kApiVersion},
                             {QStringLiteral("events"), qint64(events_)}};
        const QJsonObject auth = d.value(QStringLiteral("authentication")).toObject();
        // The answer is added only when the Hello carried an authentication object; its salt and
        // challenge are hashed with the token given to Open.
        if (!auth.isEmpty())
            identify.insert(QStringLiteral("authentication"),
                            AuthenticationAnswer(token_, auth.value(QStringLiteral("salt")).toString(),
                                                 auth.value(QStringLiteral("challenge")).toString()));
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("op"), int(Op::Identify)},
                                                        {QStringLiteral("d"), identify}})
                                  .toJson(QJsonDocument::Compact)));
        break;
    }
    case Op::Identified:
        identified_ = true;
        emit SigIdentified();
        break;
    case Op::Event:
        emit SigEvent(d.value(QStringLiteral("type")).toString(), d.value(QStringLiteral("data")).toObject());
        break;
    case Op::RequestResponse:
    case Op::RequestBatchResponse:
        emit SigResponse(d);
        break;
    default:
        break;
    }
}

} // namespace zq::api
