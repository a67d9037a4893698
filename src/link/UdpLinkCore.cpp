#include "UdpLinkCore.h"

#include "LinkLog.h"
#include "PlatformSocket.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address.hpp>

#include <exception>
#include <vector>

namespace zq {

namespace {

using boost::asio::ip::udp;

// An ICMP error for a datagram sent earlier (on Linux a send to a closed port
// makes the next receive fail with "connection refused") says nothing about
// this socket, which stays usable; giving up reception on it would leave the
// link deaf until the next bind.
// A port another program holds leaves the application deaf to the processors
// (or to discovery) with nothing else to show for it: said as a warning, with
// the holder when the system tells.
void WarnPortTaken(const QString &localAddress, quint16 port)
{
    const std::string holder = UdpPortHolder(port);
    qWarning("UDP port %u on %s is taken by %s: no processor can be reached from this address until it is "
             "freed",
             unsigned(port), qPrintable(localAddress), holder.empty() ? "another program" : holder.c_str());
}

bool LeavesSocketUsable(const boost::system::error_code &ec)
{
    namespace error = boost::asio::error;
    return ec == error::connection_refused || ec == error::connection_reset ||
           ec == error::connection_aborted || ec == error::host_unreachable ||
           ec == error::network_unreachable || ec == error::network_down || ec == error::network_reset ||
           ec == error::timed_out || ec == error::interrupted || ec == error::no_buffer_space ||
           ec == error::no_memory;
}

std::string ToStdString(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

UdpLinkCore::UdpLinkCore(Kind kind, std::size_t receiveBufferSize, Receiver receiver)
    : kind_(kind), receiveBufferSize_(receiveBufferSize), receiver_(std::move(receiver))
{
}

UdpLinkCore::~UdpLinkCore()
{
    Close();
}

void UdpLinkCore::SetRemoteAddress(const QString &address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    remoteAddress_ = address;
}

QString UdpLinkCore::RemoteAddress() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return remoteAddress_;
}

void UdpLinkCore::SetRemotePort(quint16 port)
{
    std::lock_guard<std::mutex> lock(mutex_);
    remotePort_ = port;
}

quint16 UdpLinkCore::RemotePort() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return remotePort_;
}

bool UdpLinkCore::ResolveRemote()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ResolveLocked(remoteAddress_, remotePort_);
}

bool UdpLinkCore::ResolveLocked(const QString &address, quint16 port)
{
    // A failed resolution must not leave the previous peer as the target.
    remoteEndpoints_ = udp::resolver::results_type();
    if (address.isEmpty()) {
        return false;
    }
    try {
        // Processors are addressed by literals only; a numeric-only lookup
        // never blocks the sender thread on a name server.
        udp::resolver resolver(io_);
        boost::system::error_code ec;
        auto results = resolver.resolve(udp::v4(), ToStdString(address), std::to_string(port),
                                        udp::resolver::numeric_host | udp::resolver::numeric_service, ec);
        if (ec) {
            LogLinkError(ec, "resolve");
            return false;
        }
        remoteEndpoints_ = std::move(results);
        return !remoteEndpoints_.empty();
    } catch (const std::exception &e) {
        LogLinkException(e.what());
        return false;
    }
}

QString UdpLinkCore::LocalAddress() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return localAddress_;
}

quint16 UdpLinkCore::LocalPort() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return localPort_;
}

bool UdpLinkCore::IsBound() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ != nullptr;
}

bool UdpLinkCore::BindLocal(const QString &localAddress, quint16 localPort)
{
    if (localAddress.isEmpty()) {
        return false;
    }
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        localAddress_ = localAddress;
        localPort_ = localPort;
    }
    CloseLocked();

    if (!OpenSocket(localAddress, localPort)) {
        return false;
    }
    running_ = true;

    udp::socket *socket = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket = socket_.get();
        if (kind_ == Kind::Broadcast) {
            ResolveLocked(QString::fromLatin1(kBroadcastAddress), remotePort_);
        } else {
            ResolveLocked(remoteAddress_, remotePort_);
        }
    }

    try {
        thread_ = std::make_unique<std::thread>(&UdpLinkCore::ReceiveLoop, this, socket);
    } catch (const std::exception &e) {
        LogLinkException(e.what());
        CloseLocked();
        return false;
    }
    return true;
}

bool UdpLinkCore::OpenSocket(const QString &localAddress, quint16 localPort)
{
    try {
        boost::system::error_code ec;
        const auto address = boost::asio::ip::make_address(ToStdString(localAddress), ec);
        if (ec) {
            LogLinkError(ec, "make_address");
            return false;
        }
        const udp::endpoint endpoint(address, localPort);
        auto socket = std::make_unique<udp::socket>(io_);
        socket->open(endpoint.protocol(), ec);
        if (ec) {
            LogLinkError(ec, "open");
            return false;
        }
        KeepSocketFromChildren(*socket);
        if (kind_ == Kind::Broadcast)
            BindBroadcastSocket(*socket, address, localPort, ec);
        else
            socket->bind(endpoint, ec);
        if (ec) {
            LogLinkError(ec, "bind");
            if (ec == boost::asio::error::address_in_use)
                WarnPortTaken(localAddress, localPort);
            return false;
        }

        if (kind_ == Kind::Unicast) {
            socket->set_option(udp::socket::reuse_address(true), ec);
            if (ec) {
                LogLinkError(ec, "set_option");
                return false;
            }
            // The size is a floor for bursts of replies: where the system's
            // default is larger (Linux: some 200 KiB) asking for it would
            // shrink the buffer and drop the very bursts it is meant to hold.
            // A refused size is ignored; the link works with the default too.
            boost::system::error_code ignored;
            udp::socket::receive_buffer_size current;
            socket->get_option(current, ignored);
            if (ignored || current.value() < kUnicastSocketReceiveBufferSize) {
                socket->set_option(udp::socket::receive_buffer_size(kUnicastSocketReceiveBufferSize),
                                   ignored);
            }
        } else {
            socket->set_option(udp::socket::broadcast(true), ec);
            if (ec) {
                LogLinkError(ec, "set_option");
                return false;
            }
        }

        std::lock_guard<std::mutex> lock(mutex_);
        socket_ = std::move(socket);
        return true;
    } catch (const std::exception &e) {
        LogLinkException(e.what());
        return false;
    }
}

void UdpLinkCore::Close()
{
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    CloseLocked();
}

void UdpLinkCore::CloseLocked()
{
    running_ = false;
    std::unique_ptr<udp::socket> socket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket = std::move(socket_);
    }
    boost::system::error_code ignored;
    // Shutting down wakes the blocked receive; the descriptor itself is closed
    // only once the thread that reads it has ended.
    if (socket) {
        socket->shutdown(udp::socket::shutdown_both, ignored);
    }
    if (thread_ && thread_->joinable()) {
        thread_->join();
    }
    thread_.reset();
    if (socket) {
        socket->close(ignored);
    }
}

bool UdpLinkCore::SendDataTo(const QString &address, quint16 port, const QByteArray &data)
{
    std::unique_lock<std::mutex> lock(mutex_);
    remoteAddress_ = address;
    remotePort_ = port;
    ResolveLocked(address, port);
    return SendLocked(data);
}

bool UdpLinkCore::SendData(const QByteArray &data)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return SendLocked(data);
}

bool UdpLinkCore::SendLocked(const QByteArray &data)
{
    // True only when the datagram went out: a caller that is told a frame was
    // sent must be able to rely on it. Lost datagrams on the way are still
    // caught by the transaction time-outs above this layer.
    if (!socket_ || remoteEndpoints_.empty()) {
        return false;
    }
    try {
        const udp::endpoint target = remoteEndpoints_.begin()->endpoint();
        boost::system::error_code ec;
        const std::size_t sent = socket_->send_to(
            boost::asio::buffer(data.constData(), static_cast<std::size_t>(data.size())), target, 0, ec);
        if (ec) {
            LogLinkError(ec, "send_to");
            return false;
        }
        return sent == static_cast<std::size_t>(data.size());
    } catch (const std::exception &e) {
        LogLinkException(e.what());
        return false;
    }
}

void UdpLinkCore::ReceiveLoop(udp::socket *socket)
{
    std::vector<char> buffer(receiveBufferSize_);
    udp::endpoint sender;
    while (running_) {
        boost::system::error_code ec;
        // A datagram longer than the buffer arrives cut to the buffer's size:
        // silently on Linux; Windows fills the buffer and reports the cut.
        std::size_t received = socket->receive_from(boost::asio::buffer(buffer), sender, 0, ec);
        if (!running_) {
            // Close shut the socket down; whatever the receive returned is not a datagram.
            break;
        }
        if (ec == boost::asio::error::message_size) {
            ec.clear();
            received = buffer.size();
        }
        if (ec) {
            LogLinkError(ec, "receive_from");
            if (LeavesSocketUsable(ec)) {
                continue;
            }
            // Nothing says the socket can still receive: stop until the next bind.
            break;
        }
        try {
            receiver_(QByteArray(buffer.data(), static_cast<int>(received)),
                      QString::fromStdString(sender.address().to_string()));
        } catch (const std::exception &e) {
            LogLinkException(e.what());
        }
    }
}

} // namespace zq
