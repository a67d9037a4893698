#include "ApiServer.h"

#include "ApiEvents.h"
#include "ApiRequests.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <algorithm>
#include <chrono>

namespace zq::api {

struct ApiServer::Client {
    QWebSocket *socket = nullptr;
    std::unique_ptr<ApiSession> session;
    QTimer identifyDeadline;
    bool dropped = false;
};

namespace {

qint64 NowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

ApiServer::ApiServer(ApiRequests &requests, ApiEvents &events, ServerOptions options, QObject *parent)
    : QObject(parent), requests_(requests), events_(events), options_(std::move(options))
{
    connect(&events_, &ApiEvents::SigEvent, this, &ApiServer::Broadcast);
}

ApiServer::~ApiServer()
{
    Close();
}

bool ApiServer::IsLoopback(const QHostAddress &address)
{
    return address.isLoopback();
}

bool ApiServer::Listen(QString *error)
{
    if (options_.token.isEmpty()) {
        if (!IsLoopback(options_.address)) {
            *error = QStringLiteral("listening on %1 needs a token (--token-file)")
                         .arg(options_.address.toString());
            return false;
        }
        if (!options_.anyLocalProgramWithoutToken) {
            *error = QStringLiteral("serving without a token lets any program or user of this PC drive the "
                                    "processors; it needs a token, or to be allowed in so many words");
            return false;
        }
    } else if (!TokenLongEnough(options_.token, error)) {
        return false;
    }
    server_ = std::make_unique<QWebSocketServer>(QStringLiteral("zq770"), QWebSocketServer::NonSecureMode);
    // A connection that never finishes its handshake is cut as one that never identifies is.
    server_->setHandshakeTimeout(std::chrono::milliseconds(options_.identifyTimeoutMs));
    connect(server_.get(), &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *auth) {
                // Programs send no Origin; a browser page always does, and only
                // the origins named by the operator may drive the processor.
                const QString origin = auth->origin();
                auth->setAllowed(origin.isEmpty() || options_.allowedOrigins.contains(origin));
            });
    connect(server_.get(), &QWebSocketServer::newConnection, this, &ApiServer::Accept);
    // The connections are taken here first: an event is a few hundred bytes
    // right behind a response, and Nagle's algorithm would hold it back until
    // the client's delayed acknowledgement, tens of milliseconds later.
    listener_ = std::make_unique<QTcpServer>();
    connect(listener_.get(), &QTcpServer::newConnection, this, [this] {
        while (listener_->hasPendingConnections())
            TakeConnection(listener_->nextPendingConnection());
    });
    if (!listener_->listen(options_.address, options_.port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(options_.address.toString())
                     .arg(options_.port)
                     .arg(listener_->errorString());
        listener_.reset();
        server_.reset();
        return false;
    }
    return true;
}

void ApiServer::Close()
{
    for (auto &c : clients_) {
        c->dropped = true;
        c->socket->disconnect(this);
        c->socket->abort();
        c->socket->deleteLater();
    }
    clients_.clear();
    if (listener_)
        listener_->close();
    listener_.reset();
    server_.reset();
}

bool ApiServer::IsListening() const
{
    return listener_ && listener_->isListening();
}

quint16 ApiServer::Port() const
{
    return listener_ ? listener_->serverPort() : 0;
}

QString ApiServer::Address() const
{
    const QHostAddress a = listener_ ? listener_->serverAddress() : options_.address;
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(a.toString())
                             : a.toString();
    return QStringLiteral("ws://%1:%2").arg(host).arg(Port());
}

void ApiServer::TakeConnection(QTcpSocket *socket)
{
    // Beyond the connections that may be served and those that may wait to
    // identify, there is no WebSocket yet to say why: the connection is cut.
    if (connections_ >= options_.maxConnections + options_.maxUnidentified) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Counted until the socket goes, whether its handshake failed or the
    // WebSocket made of it was closed.
    ++connections_;
    connect(socket, &QObject::destroyed, this, [this] { --connections_; });
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    server_->handleConnection(socket);
}

int ApiServer::UnidentifiedCount() const
{
    return int(std::count_if(clients_.begin(), clients_.end(), [](const std::unique_ptr<Client> &c) {
        return !c->dropped && !c->session->Identified();
    }));
}

void ApiServer::Accept()
{
    while (server_ && server_->hasPendingConnections()) {
        QWebSocket *socket = server_->nextPendingConnection();
        if (ClientCount() >= options_.maxConnections || UnidentifiedCount() >= options_.maxUnidentified) {
            // Nothing is read from it: it learns why and goes.
            socket->close(QWebSocketProtocol::CloseCode(int(CloseCode::TooManyConnections)),
                          QStringLiteral("too many connections"));
            socket->deleteLater();
            continue;
        }
        auto client = std::make_unique<Client>();
        Client *c = client.get();
        c->socket = socket;
        socket->setMaxAllowedIncomingMessageSize(quint64(options_.maxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(options_.maxMessageBytes));
        c->session = std::make_unique<ApiSession>(
            requests_, options_.token, options_.rate, [this, c](const QByteArray &text) { Send(c, text); },
            [this, c](CloseCode code, const QString &reason) { Drop(c, code, reason); });
        c->session->SetOutputBound(options_.maxPendingOutputBytes,
                                   [socket] { return socket->bytesToWrite(); });
        connect(socket, &QWebSocket::textMessageReceived, this, [c](const QString &text) {
            if (!c->dropped)
                c->session->Receive(text.toUtf8(), NowMs());
        });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, c](const QByteArray &) {
            if (!c->session->Identified()) {
                Drop(c, CloseCode::NotIdentified, QStringLiteral("identify first"));
                return;
            }
            Send(c, ErrorResponseMessage({}, QString(),
                                         {Status::MalformedMessage, QStringLiteral("messages are text")}));
        });
        // Queued: a socket may report its end from inside a call that is still
        // using the client.
        connect(
            socket, &QWebSocket::disconnected, this, [this, socket] { Forget(socket); },
            Qt::QueuedConnection);
        c->identifyDeadline.setSingleShot(true);
        connect(&c->identifyDeadline, &QTimer::timeout, this, [this, c] {
            if (!c->session->Identified())
                Drop(c, CloseCode::NotIdentifiedInTime, QStringLiteral("no Identify in time"));
        });
        c->identifyDeadline.start(options_.identifyTimeoutMs);
        clients_.push_back(std::move(client));
        c->session->Start();
        emit SigClientCountChanged(ClientCount());
    }
}

void ApiServer::Send(Client *client, const QByteArray &text)
{
    if (client->dropped)
        return;
    // Checked before the text is queued: what waits never passes the bound.
    if (client->socket->bytesToWrite() + text.size() > options_.maxPendingOutputBytes) {
        Drop(client, CloseCode::OutputOverflow, QStringLiteral("the client stopped reading"));
        return;
    }
    client->socket->sendTextMessage(QString::fromUtf8(text));
}

void ApiServer::Drop(Client *client, CloseCode code, const QString &reason)
{
    if (client->dropped)
        return;
    client->dropped = true;
    client->identifyDeadline.stop();
    // Said with the close frame, also to a client that asked for more than
    // may wait for it; one that does not read never sees it, and what waits
    // for it goes with the socket on the next turn of the loop (Forget).
    client->socket->close(QWebSocketProtocol::CloseCode(int(code)), reason);
    QWebSocket *socket = client->socket;
    QTimer::singleShot(0, this, [this, socket] { Forget(socket); });
}

void ApiServer::Forget(QWebSocket *socket)
{
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const std::unique_ptr<Client> &c) { return c->socket == socket; });
    if (it == clients_.end())
        return;
    (*it)->dropped = true;
    socket->disconnect(this);
    if (socket->state() != QAbstractSocket::UnconnectedState &&
        socket->state() != QAbstractSocket::ClosingState)
        socket->abort();
    socket->deleteLater();
    clients_.erase(it);
    emit SigClientCountChanged(ClientCount());
}

void ApiServer::Broadcast(quint32 bit, const QString &type, const QJsonObject &data)
{
    QByteArray text;
    // Forget may run while sending (a client dropped): walk a copy of the list.
    std::vector<Client *> targets;
    for (auto &c : clients_)
        if (!c->dropped && c->session->Identified() && (c->session->Events() & bit))
            targets.push_back(c.get());
    if (targets.empty())
        return;
    text = EventMessage(type, bit, data);
    for (Client *c : targets)
        Send(c, text);
}

bool ParseListenAddress(const QString &text, QHostAddress *address, quint16 *port)
{
    QString host = text.trimmed();
    QString portText;
    if (host.startsWith(QLatin1Char('['))) {
        const int close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        portText = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!portText.isEmpty() && !portText.startsWith(QLatin1Char(':')))
            return false;
        portText = portText.mid(1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        portText = host.section(QLatin1Char(':'), 1);
        host = host.section(QLatin1Char(':'), 0, 0);
    }
    QHostAddress a;
    if (!a.setAddress(host))
        return false;
    quint16 p = kDefaultPort;
    if (!portText.isEmpty() || text.trimmed().endsWith(QLatin1Char(':'))) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return false;
        p = quint16(value);
    }
    *address = a;
    *port = p;
    return true;
}

} // namespace zq::api
