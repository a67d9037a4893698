#pragma once

// The few socket details that differ between Linux and Windows.
//
// Binding the broadcast link's socket so that it both sends limited broadcasts
// out of the interface that carries the chosen local address and hears the
// broadcast replies of the processors. Windows delivers broadcasts to a socket
// bound to an interface address; Linux delivers them only to sockets bound to
// the wildcard address, so there the socket is bound to the wildcard address
// and tied to the interface instead.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

namespace zq {

// Binds an open socket for the broadcast link on (localAddress, port). Fails
// (with `ec` set) when the address belongs to no local interface.
void BindBroadcastSocket(boost::asio::ip::udp::socket &socket, const boost::asio::ip::address &localAddress,
                         unsigned short port, boost::system::error_code &ec);

// Keeps a socket from being inherited by programs the application starts.
void KeepSocketFromChildren(boost::asio::ip::udp::socket &socket);
void KeepSocketFromChildren(boost::asio::ip::tcp::socket &socket);

} // namespace zq
