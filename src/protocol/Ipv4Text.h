#pragma once

// Frames carry IPv4 addresses as four bytes, most significant first; the
// application keeps them as dotted text.

#include <QString>
#include <QtGlobal>

namespace zq {

// The four numbers of dotted IPv4 text ("192.168.1.7"); false, leaving `out`
// alone, for any other text.
bool Ipv4Octets(const QString &text, quint8 out[4]);

} // namespace zq
