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

#include <string>

namespace zq {

// Binds an open socket for the broadcast link on (localAddress, port). Fails
// (with `ec` set) when the address belongs to no local interface.
void BindBroadcastSocket(boost::asio::ip::udp::socket &socket, const boost::asio::ip::address &localAddress,
                         unsigned short port, boost::system::error_code &ec);

// Keeps a socket from being inherited by programs the application starts.
void KeepSocketFromChildren(boost::asio::ip::udp::socket &socket);
void KeepSocketFromChildren(boost::asio::ip::tcp::socket &socket);

// Who holds a local UDP port, for the message that says the port is taken:
// "name (pid N)" of a process with a socket bound to it, or empty when that
// cannot be told (another user's process, or a platform that does not say).
// Reads the system's tables: for a failed bind only, never on a hot path.
std::string UdpPortHolder(unsigned short port);

} // namespace zq
