#include "PlatformSocket.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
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

namespace {

// Inodes of the sockets bound to the local port, from the kernel's tables
// (/proc/net/udp, udp6): "sl local_address rem_address st ... uid timeout inode",
// the local address as HEXADDR:HEXPORT.
std::set<std::string> UdpSocketInodes(unsigned short port)
{
    std::set<std::string> inodes;
    for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line); // the column names
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                  timeout >> inode))
                continue;
            const std::size_t colon = local.rfind(':');
            if (colon == std::string::npos)
                continue;
            if (std::strtoul(local.c_str() + colon + 1, nullptr, 16) == port && inode != "0")
                inodes.insert(inode);
        }
    }
    return inodes;
}

// True when one of the process's open files is one of the sockets.
bool HoldsSocket(const std::string &pid, const std::set<std::string> &inodes)
{
    const std::string fdDir = "/proc/" + pid + "/fd";
    DIR *dir = opendir(fdDir.c_str());
    if (!dir)
        return false; // gone, or another user's
    bool found = false;
    while (const dirent *entry = readdir(dir)) {
        char target[64] = {};
        const std::string link = fdDir + "/" + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string text(target, std::size_t(n));
        // "socket:[12345]"
        if (text.rfind("socket:[", 0) == 0 && text.back() == ']' &&
            inodes.count(text.substr(8, text.size() - 9)) != 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

std::string UdpPortHolder(unsigned short port)
{
    const std::set<std::string> inodes = UdpSocketInodes(port);
    if (inodes.empty())
        return {};
    DIR *proc = opendir("/proc");
    if (!proc)
        return {};
    std::string holder;
    while (const dirent *entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (!HoldsSocket(pid, inodes))
            continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        holder = (name.empty() ? std::string("a program") : name) + " (pid " + pid + ")";
        break;
    }
    closedir(proc);
    return holder;
}

} // namespace zq
