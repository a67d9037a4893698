#include "ApiServer.h"

#include "ApiEvents.h"
#include "ApiRequests.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <algorithm>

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
    if (!IsLoopback(options_.address) && options_.token.isEmpty()) {
        *error =
            QStringLiteral("listening on %1 needs a token (--token-file)").arg(options_.address.toString());
        return false;
    }
    server_ = std::make_unique<QWebSocketServer>(QStringLiteral("zq770"), QWebSocketServer::NonSecureMode);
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
        while (listener_->hasPendingConnections()) {
            QTcpSocket *socket = listener_->nextPendingConnection();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            server_->handleConnection(socket);
        }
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

void ApiServer::Accept()
{
    while (server_ && server_->hasPendingConnections()) {
        QWebSocket *socket = server_->nextPendingConnection();
        auto client = std::make_unique<Client>();
        Client *c = client.get();
        c->socket = socket;
        socket->setMaxAllowedIncomingMessageSize(quint64(options_.maxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(options_.maxMessageBytes));
        c->session = std::make_unique<ApiSession>(
            requests_, options_.token, options_.rate, [this, c](const QByteArray &text) { Send(c, text); },
            [this, c](CloseCode code, const QString &reason) { Drop(c, code, reason); });
        connect(socket, &QWebSocket::textMessageReceived, this, [c](const QString &text) {
            if (!c->dropped)
                c->session->Receive(text.toUtf8(), NowMs());
        });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, c](const QByteArray &) {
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
    client->socket->sendTextMessage(QString::fromUtf8(text));
    if (client->socket->bytesToWrite() > options_.maxPendingOutputBytes)
        Drop(client, CloseCode::OutputOverflow, QStringLiteral("the client stopped reading"));
}

void ApiServer::Drop(Client *client, CloseCode code, const QString &reason)
{
    if (client->dropped)
        return;
    client->dropped = true;
    client->identifyDeadline.stop();
    if (code == CloseCode::OutputOverflow) {
        // Nothing more can reach a client that does not read: the buffer goes now.
        client->socket->abort();
    } else {
        client->socket->close(QWebSocketProtocol::CloseCode(int(code)), reason);
    }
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

bool ReadTokenFile(const QString &path, QString *token, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
#ifndef Q_OS_WIN
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (f.permissions() & others) {
        *error = QStringLiteral("%1 may be read by others than its owner (chmod 600 %1)").arg(path);
        return false;
    }
#endif
    *token = QString::fromUtf8(f.readAll()).trimmed();
    if (token->isEmpty()) {
        *error = QStringLiteral("%1 holds no token").arg(path);
        return false;
    }
    return true;
}

} // namespace zq::api
