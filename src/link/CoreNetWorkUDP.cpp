/*
 * Wraps a unicast-kind UdpLinkCore in a QObject. Every setter, query, send, bind and close here
 * passes straight to the core. Received datagrams reach the lambda given at construction and are
 * emitted as sigReadData with the sender's address.
 */
#include "CoreNetWorkUDP.h"

CoreNetWorkUDP::CoreNetWorkUDP(QObject *parent)
    : QObject(parent),
      core_(zq::UdpLinkCore::Kind::Unicast, kReceiveBufferSize,
            [this](const QByteArray &data, const QString &address) { emit sigReadData(data, address); })
{
}

CoreNetWorkUDP::~CoreNetWorkUDP()
{
    // The receive thread emits on this object: it must end before the object is torn down.
    core_.Close();
}

bool CoreNetWorkUDP::SendDataTo(const QString &address, quint16 port, const QByteArray &data)
{
    return core_.SendDataTo(address, port, data);
}

bool CoreNetWorkUDP::SendData(QByteArray data)
{
    return core_.SendData(data);
}

bool CoreNetWorkUDP::SetRemoteAddress(QString address)
{
    core_.SetRemoteAddress(address);
    return true;
}

QString CoreNetWorkUDP::RemoteAddress()
{
    return core_.RemoteAddress();
}

bool CoreNetWorkUDP::SetRemotePort(quint16 port)
{
    core_.SetRemotePort(port);
    // This version always succeeds; a false result in SetRemote can only come from an override of
    // one of the setters.
    return true;
}

quint16 CoreNetWorkUDP::RemotePort()
{
    return core_.RemotePort();
}

bool CoreNetWorkUDP::SetRemote(QString address, quint16 port)
{
    if (!SetRemoteAddress(address) || !SetRemotePort(port)) {
        return false;
    }
    // Resolution waits until address and port are both stored, so one SetRemote call never
    // resolves a half-updated pair.
    core_.ResolveRemote();
    return true;
}

bool CoreNetWorkUDP::BindLocal(QString localAddress, quint16 localPort)
{
    return core_.BindLocal(localAddress, localPort);
}

void CoreNetWorkUDP::Close()
{
    core_.Close();
}
