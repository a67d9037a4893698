/*
 * Changes an IPv4 address on a named interface by sending one rtnetlink request over a fresh
 * netlink socket and reading the kernel's acknowledgement from it. AddInterfaceAddress and
 * RemoveInterfaceAddress differ only in the message type they pass to Change. Change builds the
 * request in an AddressRequest: the netlink header, the address message, then attributes appended
 * one by one through PutAttribute. BroadcastOf supplies the broadcast attribute that only
 * additions carry. On other systems both calls fail at once with a fixed message.
 */
#include "InterfaceAddress.h"

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace sim {

QHostAddress BroadcastOf(const QHostAddress &address, int prefix)
{
    if (prefix <= 0)
        return QHostAddress(quint32(0xFFFFFFFFu));
    // The separate branch for 32 or more avoids shifting a 32-bit value by 32, which C++ leaves
    // undefined.
    const quint32 mask = prefix >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
    return QHostAddress(address.toIPv4Address() | ~mask);
}

#ifdef Q_OS_LINUX
namespace {

// The request exactly as sent: header, address message, then room for attributes. 64 bytes hold
// the three 8-byte attributes that Change appends at most.
struct AddressRequest {
    nlmsghdr header;
    ifaddrmsg message;
    char attributes[64];
};

// Appends a 4-byte attribute at the aligned end of the message and grows nlmsg_len over it, so
// successive calls stack attributes one after another. The host-order value is converted to
// network order first.
void PutAttribute(AddressRequest &request, unsigned short type, quint32 hostOrderAddress)
{
    const quint32 value = htonl(hostOrderAddress);
    auto *attribute = reinterpret_cast<rtattr *>(reinterpret_cast<char *>(&request) +
                                                 NLMSG_ALIGN(request.header.nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = RTA_LENGTH(sizeof value);
    std::memcpy(RTA_DATA(attribute), &value, sizeof value);
    request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

// Sends one address request and waits for the kernel's acknowledgement.
bool Change(int type, const QString &iface, const QHostAddress &address, int prefix, QString *error)
{
    // Stores the reason only when the caller gave somewhere to put it, and always returns false,
    // so every failure path can return its result directly.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // if_nametoindex gives 0 for an unknown name, which is reported before any socket is opened.
    const unsigned index = if_nametoindex(iface.toLocal8Bit().constData());
    if (index == 0)
        return fail(QStringLiteral("no interface %1").arg(iface));

    AddressRequest request;
    // Zeroing covers the attribute space and every ifaddrmsg field not set below.
    std::memset(&request, 0, sizeof request);
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    request.header.nlmsg_type = static_cast<unsigned short>(type);
    // NLM_F_ACK makes the kernel answer on success too, which the single recv below waits for. An
    // addition also asks to create the address and to fail if it exists already, so adding a
    // present address comes back as an error.
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    if (type == RTM_NEWADDR)
        request.header.nlmsg_flags |= NLM_F_CREATE | NLM_F_EXCL;
    request.header.nlmsg_seq = 1;
    request.message.ifa_family = AF_INET;
    request.message.ifa_prefixlen = static_cast<unsigned char>(prefix);
    request.message.ifa_scope = RT_SCOPE_UNIVERSE;
    request.message.ifa_index = index;
    PutAttribute(request, IFA_LOCAL, address.toIPv4Address());
    // IFA_LOCAL and IFA_ADDRESS carry the same address.
    PutAttribute(request, IFA_ADDRESS, address.toIPv4Address());
    // Only an addition carries a broadcast; a removal names the address by its local address and
    // prefix.
    if (type == RTM_NEWADDR)
        PutAttribute(request, IFA_BROADCAST, BroadcastOf(address, prefix).toIPv4Address());

    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // A zeroed netlink address (port id 0) sends the request to the kernel.
    sockaddr_nl kernel;
    std::memset(&kernel, 0, sizeof kernel);
    kernel.nl_family = AF_NETLINK;
    bool done = false;
    QString why;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr *>(&kernel),
                 sizeof kernel) < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // The buffer is aligned like a header so the cast below reads a properly aligned nlmsghdr.
        alignas(nlmsghdr) char reply[4096];
        const ssize_t length = ::recv(fd, reply, sizeof reply, 0);
        const auto *header = reinterpret_cast<const nlmsghdr *>(reply);
        if (length < 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
        } else if (!NLMSG_OK(header, static_cast<unsigned>(length)) || header->nlmsg_type != NLMSG_ERROR ||
                   header->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) {
            why = QStringLiteral("unexpected answer from the kernel");
        } else {
            const auto *answer = static_cast<const nlmsgerr *>(NLMSG_DATA(header));
            // The kernel reports success as error 0 and a refusal as a negative errno, hence the
            // sign change before strerror.
            done = answer->error == 0;
            if (!done)
                why = QString::fromLocal8Bit(std::strerror(-answer->error));
        }
    }
    ::close(fd);
    // The socket is already closed on every path; fail(why) records the reason and yields false.
    return done || fail(why);
}

} // namespace

bool AddInterfaceAddress(const QString &iface, const QHostAddress &address, int prefix, QString *error)
{
    return Change(RTM_NEWADDR, iface, address, prefix, error);
}

bool RemoveInterfaceAddress(const QString &iface, const QHostAddress &address, int prefix, QString *error)
{
    return Change(RTM_DELADDR, iface, address, prefix, error);
}
#else
bool AddInterfaceAddress(const QString &, const QHostAddress &, int, QString *error)
{
    if (error)
        *error = QStringLiteral("not supported on this system");
    return false;
}

bool RemoveInterfaceAddress(const QString &, const QHostAddress &, int, QString *error)
{
    if (error)
        *error = QStringLiteral("not supported on this system");
    return false;
}
#endif

} // namespace sim
