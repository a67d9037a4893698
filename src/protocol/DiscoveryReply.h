#pragma once

// Where a processor said it was: the address a discovery reply or an
// announcement carries, before the machine list renumbers it into the PC's
// subnet. Lets a client tell the operator both where a processor was found
// and which address it was asked to take.

#include <QString>
#include <QtGlobal>

namespace zq {

struct DiscoveryReplyAddress {
    quint8 mac[6] = {};
    QString processorAddress;
};

// True for a processor's reply to 0x8080 or its 0x8081 announcement that
// names a processor address; `params` are the frame's 32 parameter bytes.
bool ReadDiscoveryReply(const quint8 *params, quint16 opcode, DiscoveryReplyAddress *out);

} // namespace zq
