#pragma once

#include <QStringList>

namespace zq {

// IPv4 addresses of all local interfaces, in the order the system lists them,
// without loopback; 127.0.0.1 alone when there is no other.
QStringList LocalIpv4Addresses();

// Netmask text of the local interface entry whose address text equals
// `address`, or an empty string when no entry does.
QString LocalNetmaskOf(const QString &address);

} // namespace zq
