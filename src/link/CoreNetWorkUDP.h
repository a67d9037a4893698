#pragma once

#include "UdpLinkCore.h"

#include <QObject>

// The unicast UDP link: bound to the PC's address on port 61214 and aimed at
// one processor. The remote endpoint is set from the GUI thread and from the
// sender thread; the link guards it.
class CoreNetWorkUDP : public QObject
{
    Q_OBJECT
public:
    // Room for the longest reply frame with margin; longer datagrams are cut.
    static constexpr std::size_t kReceiveBufferSize = 8192;

    explicit CoreNetWorkUDP(QObject *parent = nullptr);
    ~CoreNetWorkUDP() override;

    // False when nothing went out: unbound, not aimed, or the send failed.
    virtual bool SendData(QByteArray data);
    virtual bool SetRemoteAddress(QString address);
    virtual QString RemoteAddress();
    virtual bool SetRemotePort(quint16 port);
    virtual quint16 RemotePort();
    virtual bool SetRemote(QString address, quint16 port);

    // SetRemote and SendData as one step, for the sender thread.
    bool SendDataTo(const QString &address, quint16 port, const QByteArray &data);

    bool BindLocal(QString localAddress, quint16 localPort);
    void Close();

signals:
    void sigReadData(QByteArray data, QString address);

private:
    zq::UdpLinkCore core_;
};
