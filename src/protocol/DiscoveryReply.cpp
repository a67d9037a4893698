/*
 * Reads the processor address from a discovery reply or an announcement; the address is returned
 * as dotted text, and the MAC is read from bytes 3 to 8.
 */
#include "DiscoveryReply.h"

#include "Discovery.h"

#include <cstring>

namespace zq {

bool ReadDiscoveryReply(const quint8 *p, quint16 opcode, DiscoveryReplyAddress *out)
{
    constexpr quint8 kReplyMark0 = 2;
    constexpr quint8 kReplyMark1 = 0x0E;
    if (opcode != kOpDiscover && opcode != kOpAnnounce)
        return false;
    // A first address number of 0 means the frame names no processor address.
    if (p[0] != kReplyMark0 || p[1] != kReplyMark1 || p[9] == 0)
        return false;
    std::memcpy(out->mac, p + 3, sizeof out->mac);
    out->processorAddress = QStringLiteral("%1.%2.%3.%4").arg(p[9]).arg(p[10]).arg(p[11]).arg(p[12]);
    return true;
}

} // namespace zq
