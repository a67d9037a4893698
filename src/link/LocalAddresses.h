#pragma once

#include <QMap>
#include <QStringList>

namespace zq {

// IPv4 addresses of all local interfaces, in the order the system lists them,
// without loopback; 127.0.0.1 alone when there is no other.
QStringList LocalIpv4Addresses();

// Every address text of the local interfaces' entries with its netmask text
// (of the first entry holding it), from one look at the system's interfaces;
// an address no entry holds is absent. The look is a round trip to the
// kernel: take it once per pass, not once per device.
QMap<QString, QString> LocalNetmasks();

} // namespace zq
