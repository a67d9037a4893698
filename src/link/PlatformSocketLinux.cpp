#include "PlatformSocket.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zq {

namespace {

// Name of the interface that carries the IPv4 address, or empty.
std::string InterfaceOf(const boost::asio::ip::address_v4 &address)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::string name;
    const auto wanted = address.to_bytes();
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto *in = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (std::memcmp(&in->sin_addr, wanted.data(), wanted.size()) == 0) {
            name = i->ifa_name;
            break;
        }
    }
    freeifaddrs(list);
    return name;
}

} // namespace

void BindBroadcastSocket(boost::asio::ip::udp::socket &socket, const boost::asio::ip::address &localAddress,
                         unsigned short port, boost::system::error_code &ec)
{
    using boost::asio::ip::udp;
    if (!localAddress.is_v4()) {
        socket.bind(udp::endpoint(localAddress, port), ec);
        return;
    }
    // Every 127.x address is the loopback interface's, though only one is listed.
    const std::string device =
        localAddress.is_loopback() ? std::string("lo") : InterfaceOf(localAddress.to_v4());
    if (device.empty()) {
        ec = make_error_code(boost::system::errc::address_not_available);
        return;
    }
    if (setsockopt(socket.native_handle(), SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
                   socklen_t(device.size())) != 0) {
        ec = boost::system::error_code(errno, boost::system::system_category());
        return;
    }
    socket.bind(udp::endpoint(udp::v4(), port), ec);
}

namespace {

void SetCloseOnExec(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0)
        fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

} // namespace

void KeepSocketFromChildren(boost::asio::ip::udp::socket &socket)
{
    SetCloseOnExec(socket.native_handle());
}

void KeepSocketFromChildren(boost::asio::ip::tcp::socket &socket)
{
    SetCloseOnExec(socket.native_handle());
}

} // namespace zq
