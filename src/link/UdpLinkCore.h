#pragma once

// The socket, receive thread and remote endpoint shared by the unicast and the
// broadcast UDP links. Not a QObject: each link class wraps one and turns the
// received datagrams into its own signal.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace zq {

class UdpLinkCore
{
public:
    enum class Kind { Unicast, Broadcast };
    using Receiver = std::function<void(const QByteArray &data, const QString &senderAddress)>;

    // Where a bound broadcast link sends, whatever remote address is stored.
    static constexpr const char *kBroadcastAddress = "255.255.255.255";
    // Least kernel receive buffer of the unicast socket, so that a burst of
    // long replies is not dropped.
    static constexpr int kUnicastSocketReceiveBufferSize = 8192;

    UdpLinkCore(Kind kind, std::size_t receiveBufferSize, Receiver receiver);
    ~UdpLinkCore();
    UdpLinkCore(const UdpLinkCore &) = delete;
    UdpLinkCore &operator=(const UdpLinkCore &) = delete;

    void SetRemoteAddress(const QString &address);
    QString RemoteAddress() const;
    void SetRemotePort(quint16 port);
    quint16 RemotePort() const;
    // Resolves the stored remote address and port for IPv4.
    bool ResolveRemote();

    QString LocalAddress() const;
    quint16 LocalPort() const;

    bool BindLocal(const QString &localAddress, quint16 localPort);
    void Close();
    // True only when the datagram went out; false with no socket, no
    // resolved remote endpoint or a failed send (the failure is logged).
    bool SendData(const QByteArray &data);
    // Aims the link and sends under one lock, so that another thread aiming
    // the link in between cannot send the datagram elsewhere.
    bool SendDataTo(const QString &address, quint16 port, const QByteArray &data);

    bool IsBound() const;

private:
    void ReceiveLoop(boost::asio::ip::udp::socket *socket);
    bool ResolveLocked(const QString &address, quint16 port);
    bool OpenSocket(const QString &localAddress, quint16 localPort);
    void CloseLocked();
    bool SendLocked(const QByteArray &data);

    const Kind kind_;
    const std::size_t receiveBufferSize_;
    Receiver receiver_;

    boost::asio::io_context io_;
    std::atomic<bool> running_{false};

    // Serialises BindLocal and Close; held while the receive thread is joined,
    // so the receiver must not bind or close its own link.
    std::mutex lifecycleMutex_;
    std::unique_ptr<std::thread> thread_;

    // Guards the socket pointer, the remote endpoint and the local address:
    // the GUI thread binds and aims the link while the sender thread aims it
    // and sends. The receive thread never takes it; it gets the socket it
    // reads when it starts, and that socket lives until the thread is joined.
    mutable std::mutex mutex_;
    std::unique_ptr<boost::asio::ip::udp::socket> socket_;
    QString remoteAddress_;
    quint16 remotePort_ = 0;
    boost::asio::ip::udp::resolver::results_type remoteEndpoints_;

    QString localAddress_;
    quint16 localPort_ = 0;
};

} // namespace zq
