#pragma once

#include <QMap>
#include <QStringList>

namespace zq {

// IPv4 addresses of all local interfaces, in the order the system lists them,
// without loopback; 127.0.0.1 alone when there is no other.
QStringList LocalIpv4Addresses();

// Netmask text of the local interface entry whose address text equals
// `address`, or an empty string when no entry does.
QString LocalNetmaskOf(const QString &address);

// Every address text of the local interfaces' entries with its netmask text,
// from one look at the system's interfaces (which costs a round trip to the
// kernel: look once per pass, not once per device).
QMap<QString, QString> LocalNetmasks();

} // namespace zq
