#pragma once

// The automation API on a WebSocket. Loopback only unless a token is given;
// browsers' pages are kept out by their Origin; every connection has a
// message size limit, a rate limit, a deadline to identify itself and a bound
// on what may wait to be written to it: a client that stops reading is closed
// before it can make the server's memory grow.

#include "ApiProtocol.h"
#include "ApiSession.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

namespace zq::api {

class ApiRequests;
class ApiEvents;

constexpr quint16 kDefaultPort = 4477;

struct ServerOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = kDefaultPort; // 0: any free port
    QString token;               // empty: no authentication, loopback only
    QStringList allowedOrigins;  // browser origins let in; clients without an Origin always are
    qint64 maxMessageBytes = 256 * 1024;
    qint64 maxPendingOutputBytes = 4 * 1024 * 1024;
    int identifyTimeoutMs = 10000;
    RateLimit rate;
};

class ApiServer : public QObject
{
    Q_OBJECT
public:
    ApiServer(ApiRequests &requests, ApiEvents &events, ServerOptions options, QObject *parent = nullptr);
    ~ApiServer() override;

    // False (with the reason) when the address needs a token and has none, or
    // the port cannot be bound.
    bool Listen(QString *error);
    void Close();
    bool IsListening() const;
    quint16 Port() const;
    QString Address() const; // "ws://address:port"
    int ClientCount() const { return int(clients_.size()); }

    // Whether `address` may be served without a token.
    static bool IsLoopback(const QHostAddress &address);

signals:
    void SigClientCountChanged(int count);

private:
    struct Client;
    void Accept();
    void Broadcast(quint32 bit, const QString &type, const QJsonObject &data);
    void Send(Client *client, const QByteArray &text);
    void Drop(Client *client, CloseCode code, const QString &reason);
    void Forget(QWebSocket *socket);

    ApiRequests &requests_;
    ApiEvents &events_;
    ServerOptions options_;
    std::unique_ptr<QTcpServer> listener_;
    std::unique_ptr<QWebSocketServer> server_;
    std::vector<std::unique_ptr<Client>> clients_;
};

// "ADDR:PORT", "ADDR" (default port) or "[IPv6]:PORT". False when it is neither.
bool ParseListenAddress(const QString &text, QHostAddress *address, quint16 *port);

// Reads a token file: refused when it is empty, or readable by anyone but its owner.
bool ReadTokenFile(const QString &path, QString *token, QString *error);

} // namespace zq::api
