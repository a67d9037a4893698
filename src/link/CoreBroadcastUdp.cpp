/*
 * Wraps a broadcast-kind UdpLinkCore in a QObject. Every setter, query, send, bind and close here
 * passes straight to the core. Datagrams the core receives come back through the lambda given at
 * construction and are emitted as sigBroadcastReadData with the sender's address.
 */
#include "CoreBroadcastUdp.h"

// The lambda captures this, so it must not outlive the object; the destructor closes the core for
// that reason.
CoreBroadcastUdp::CoreBroadcastUdp(QObject *parent)
    : QObject(parent), core_(zq::UdpLinkCore::Kind::Broadcast, kReceiveBufferSize,
                             [this](const QByteArray &data, const QString &address) {
                                 emit sigBroadcastReadData(data, address);
                             })
{
}

CoreBroadcastUdp::~CoreBroadcastUdp()
{
    // The receive thread emits on this object: it must end before the object is torn down.
    core_.Close();
}

bool CoreBroadcastUdp::SetRemoteAddress(QString address)
{
    core_.SetRemoteAddress(address);
    // The core setter reports nothing, so this version always succeeds; SetRemote's false path can
    // only come from an override.
    return true;
}

QString CoreBroadcastUdp::RemoteAddress()
{
    return core_.RemoteAddress();
}

bool CoreBroadcastUdp::SetRemotePort(quint16 port)
{
    core_.SetRemotePort(port);
    return true;
}

quint16 CoreBroadcastUdp::RemotePort()
{
    return core_.RemotePort();
}

bool CoreBroadcastUdp::SetRemote(QString address, quint16 port)
{
    if (!SetRemoteAddress(address) || !SetRemotePort(port)) {
        return false;
    }
    // Resolving runs after both parts are stored, so it sees the new address and the new port
    // together.
    core_.ResolveRemote();
    return true;
}

QString CoreBroadcastUdp::LocalAddress()
{
    return core_.LocalAddress();
}

bool CoreBroadcastUdp::SendData(QByteArray data)
{
    return core_.SendData(data);
}

bool CoreBroadcastUdp::BindLocal(QString localAddress, quint16 localPort)
{
    return core_.BindLocal(localAddress, localPort);
}

void CoreBroadcastUdp::Close()
{
    core_.Close();
}
