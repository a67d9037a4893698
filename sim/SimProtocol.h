#pragma once

// The device side of the processor protocol: the opcodes a processor receives
// and the reports it sends, as the simulated processor uses them.

#include "CommandCatalogue.h"
#include "Discovery.h"

#include <QtGlobal>

namespace sim {

namespace op {
// Requests and reports as the protocol layer names them, and the simulator's
// own name for an address assignment.
using namespace zq::op;
constexpr quint16 Readdress = zq::op::AssignAddress;
} // namespace op

// Parameter byte 0 of a discovery request, and bytes 0-1 of a discovery reply.
constexpr quint8 kDiscoveryRequestMark = 0xFF;
constexpr quint8 kDiscoveryReplyMark0 = 2;
constexpr quint8 kDiscoveryReplyMark1 = 0x0E;
// Byte 14 of an address assignment that changes only the video board.
constexpr quint8 kReaddressBoardOnly = 0xFF;
using zq::kInquireEndMark;

// Device kinds of the discovery reply.
constexpr int kKindProcessor = 0;
constexpr int kKindProcessorB = 1;
constexpr int kKindWithVideoBoard = 2;

// Frames per report datagram: one Ethernet frame's worth, so that nothing is
// fragmented on the way; far below the PC's 8192-byte receive buffer.
constexpr int kFramesPerDatagram = 36;

} // namespace sim
