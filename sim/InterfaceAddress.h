#pragma once

// Adding and removing an IPv4 address of one of the simulator's own
// interfaces, as `ip addr add ADDRESS/PREFIX brd + dev IFACE` and
// `ip addr del ADDRESS/PREFIX dev IFACE` do, but in the calling process: a
// lab of two hundred simulators renumbered at once would otherwise start
// hundreds of `ip` processes. Linux only (rtnetlink); elsewhere both fail.

#include <QHostAddress>
#include <QString>

namespace sim {

// The broadcast address of `address` in a subnet of `prefix` bits (the
// `brd +` of `ip`).
QHostAddress BroadcastOf(const QHostAddress &address, int prefix);

// Each returns false and says why in `error` when the kernel refused.
bool AddInterfaceAddress(const QString &iface, const QHostAddress &address, int prefix, QString *error);
bool RemoveInterfaceAddress(const QString &iface, const QHostAddress &address, int prefix, QString *error);

} // namespace sim
