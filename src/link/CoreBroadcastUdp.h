#pragma once

#include "UdpLinkCore.h"

#include <QObject>

// The broadcast UDP link: bound to one local address on port 61215, allowed
// to broadcast, aimed at 255.255.255.255:61214 unless pointed at one address.
class CoreBroadcastUdp : public QObject
{
    Q_OBJECT
public:
    // Discovery answers are short; longer datagrams are cut to this size.
    static constexpr std::size_t kReceiveBufferSize = 2048;

    explicit CoreBroadcastUdp(QObject *parent = nullptr);
    ~CoreBroadcastUdp() override;

    virtual bool SetRemoteAddress(QString address);
    virtual QString RemoteAddress();
    virtual bool SetRemotePort(quint16 port);
    virtual quint16 RemotePort();
    virtual bool SetRemote(QString address, quint16 port);
    virtual QString LocalAddress();
    // False when nothing went out: unbound, not aimed, or the send failed.
    virtual bool SendData(QByteArray data);

    bool BindLocal(QString localAddress, quint16 localPort);
    void Close();

signals:
    void sigBroadcastReadData(QByteArray data, QString address);

private:
    zq::UdpLinkCore core_;
};
