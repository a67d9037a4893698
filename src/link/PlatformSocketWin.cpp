#include "PlatformSocket.h"

#include <windows.h>

namespace zq {

void BindBroadcastSocket(boost::asio::ip::udp::socket &socket, const boost::asio::ip::address &localAddress,
                         unsigned short port, boost::system::error_code &ec)
{
    socket.bind(boost::asio::ip::udp::endpoint(localAddress, port), ec);
}

void KeepSocketFromChildren(boost::asio::ip::udp::socket &socket)
{
    SetHandleInformation(reinterpret_cast<HANDLE>(socket.native_handle()), HANDLE_FLAG_INHERIT, 0);
}

void KeepSocketFromChildren(boost::asio::ip::tcp::socket &socket)
{
    SetHandleInformation(reinterpret_cast<HANDLE>(socket.native_handle()), HANDLE_FLAG_INHERIT, 0);
}

std::string UdpPortHolder(unsigned short)
{
    // The message names no holder here; netstat -abno does.
    return {};
}

} // namespace zq
