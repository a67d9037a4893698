#pragma once

// The automation API on a WebSocket. A token is asked for unless the operator
// said in so many words that any program on the PC may drive the processors,
// and that only on loopback; browsers' pages are kept out by their Origin.
// Connections are counted (all of them, and those not yet identified), and
// every connection has a message size limit, a rate limit, a deadline to
// identify itself, nothing but Identify before that, and a bound on what may
// wait to be written to it, kept while an answer is built: a client that
// stops reading or asks for too much is closed before it can make the
// server's memory grow.

#include "ApiProtocol.h"
#include "ApiSession.h"
#include "ApiToken.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace zq::api {

class ApiRequests;
class ApiEvents;

constexpr quint16 kDefaultPort = 4477;

struct ServerOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = kDefaultPort; // 0: any free port
    QString token;               // at least kMinTokenLength characters
    // No token: any program or user of this PC (and whoever reaches its
    // loopback through a tunnel or a remote desktop) drives the processors.
    // Loopback only, and only when set.
    bool anyLocalProgramWithoutToken = false;
    QStringList allowedOrigins; // browser origins let in; clients without an Origin always are
    qint64 maxMessageBytes = 256 * 1024;
    qint64 maxPendingOutputBytes = 4 * 1024 * 1024;
    int identifyTimeoutMs = 10000;
    // Connections served at once, and of them not yet identified; one more is
    // closed at once (TooManyConnections). A connection still in its
    // WebSocket handshake counts against both; beyond both together it is cut
    // before its handshake.
    int maxConnections = 64;
    int maxUnidentified = 16;
    RateLimit rate;
};

class ApiServer : public QObject
{
    Q_OBJECT
public:
    ApiServer(ApiRequests &requests, ApiEvents &events, ServerOptions options, QObject *parent = nullptr);
    ~ApiServer() override;

    // False (with the reason) when there is no token and the options do not
    // allow that here, the token is too short, or the port cannot be bound.
    bool Listen(QString *error);
    void Close();
    bool IsListening() const;
    quint16 Port() const;
    QString Address() const; // "ws://address:port"
    int ClientCount() const { return int(clients_.size()); }
    int UnidentifiedCount() const;
    // TCP connections open, in their handshake or served.
    int ConnectionCount() const { return connections_; }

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
    void TakeConnection(QTcpSocket *socket);

    ApiRequests &requests_;
    ApiEvents &events_;
    ServerOptions options_;
    std::unique_ptr<QTcpServer> listener_;
    std::unique_ptr<QWebSocketServer> server_;
    std::vector<std::unique_ptr<Client>> clients_;
    int connections_ = 0;
};

// "ADDR:PORT", "ADDR" (default port) or "[IPv6]:PORT". False when it is neither.
bool ParseListenAddress(const QString &text, QHostAddress *address, quint16 *port);

} // namespace zq::api
