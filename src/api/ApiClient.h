#pragma once

// A client of the automation API: connects, answers the greeting (with the
// challenge when the server asks for one) and hands on responses and events.
// zq770ctl watch, the tests and the benchmark use it.

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebSocket>

namespace zq::api {

class ApiClient : public QObject
{
    Q_OBJECT
public:
    explicit ApiClient(QObject *parent = nullptr);

    // `events`: the subscription mask sent with Identify.
    void Open(const QUrl &url, const QString &token, quint32 events);
    void Close();
    bool IsIdentified() const { return identified_; }

    // Sends a request with a fresh id and returns the id.
    QString Request(const QString &type, const QJsonObject &data = {});
    // Sends a text as it stands (tests send malformed ones).
    void SendRaw(const QString &text);
    QWebSocket &Socket() { return socket_; }

signals:
    void SigIdentified();
    void SigResponse(const QJsonObject &response); // the "d" of a response or batch response
    void SigEvent(const QString &type, const QJsonObject &data);
    // The connection ended; `code` and `reason` are the server's close frame.
    void SigClosed(int code, const QString &reason);

private:
    void OnText(const QString &text);

    QWebSocket socket_;
    QString token_;
    quint32 events_ = 0;
    bool identified_ = false;
    quint64 nextId_ = 1;
};

} // namespace zq::api
