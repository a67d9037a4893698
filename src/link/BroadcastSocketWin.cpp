/*
 * Binds a UDP socket to one local address and port, returning failure in ec instead of throwing.
 */
#include "BroadcastSocket.h"

namespace zq {

void BindBroadcastSocket(boost::asio::ip::udp::socket &socket, const boost::asio::ip::address &localAddress,
                         unsigned short port, boost::system::error_code &ec)
{
    socket.bind(boost::asio::ip::udp::endpoint(localAddress, port), ec);
}

} // namespace zq
