#pragma once

// The device side of the processor protocol: the opcodes a processor receives
// and the reports it sends, as the simulated processor uses them.

#include "CommandCatalogue.h"
#include "Discovery.h"

#include <QtGlobal>

namespace sim {

namespace op {
// Requests from the PC, as the protocol layer names them.
using zq::op::AllCfg;
using zq::op::Discover;
using zq::op::Factory;
using zq::op::HdmiCfg;
using zq::op::HostIp;
using zq::op::InputAct;
using zq::op::InputCrop;
using zq::op::InputEdid;
using zq::op::InputTile;
using zq::op::Inquire;
using zq::op::LayerParam;
using zq::op::LayerSet;
using zq::op::Logo;
using zq::op::MultiTake1;
using zq::op::MultiTake2;
using zq::op::OutputReso;
using zq::op::OutputWindow;
using zq::op::Preset;
using zq::op::PresetInquire;
using zq::op::Take;
using zq::op::Task;
using zq::op::TimeSync;
using zq::op::VersionInquire;
using zq::op::VideoFormat;
constexpr quint16 Readdress = zq::kOpAssignAddress;

// Reports to the PC.
constexpr quint16 PresetResult = 0x0000;
constexpr quint16 Heartbeat = 0x0500;
constexpr quint16 FactoryReport = 0x05F1;
constexpr quint16 InquireEnd = 0x0600;
constexpr quint16 AllCfgReport = 0x0602;
constexpr quint16 PresetFlags = 0x0604;
constexpr quint16 LogoReport = 0x0606;
constexpr quint16 TaskReport = 0x0608;
constexpr quint16 PortReport = 0x0612;
constexpr quint16 SignalReport = 0x0613;
constexpr quint16 CropReport = 0x0615;
constexpr quint16 TileReport = 0x0617;
constexpr quint16 EdidReport = 0x0619;
constexpr quint16 ResoReport = 0x0631;
constexpr quint16 WindowReport = 0x0633;
constexpr quint16 HdmiReport = 0x0635;
constexpr quint16 LayerReport = 0x0661;
constexpr quint16 VideoFormatReport = 0x0671;
constexpr quint16 TakeReport = 0x0701;
constexpr quint16 VersionReport = 0x0710;
constexpr quint16 Announce = zq::kOpAnnounce;
} // namespace op

// Parameter byte 0 of a discovery request, and bytes 0-1 of a discovery reply.
constexpr quint8 kDiscoveryRequestMark = 0xFF;
constexpr quint8 kDiscoveryReplyMark0 = 2;
constexpr quint8 kDiscoveryReplyMark1 = 0x0E;
// Byte 14 of an address assignment that changes only the video board.
constexpr quint8 kReaddressBoardOnly = 0xFF;
// Byte 2 of the 0x0600 report that ends the answer to an inquiry.
constexpr quint8 kInquireEndMark = 0xAA;

// Device kinds of the discovery reply.
constexpr int kKindProcessor = 0;
constexpr int kKindProcessorB = 1;
constexpr int kKindWithVideoBoard = 2;

// Frames per report datagram: one Ethernet frame's worth, so that nothing is
// fragmented on the way; far below the PC's 8192-byte receive buffer.
constexpr int kFramesPerDatagram = 36;

} // namespace sim
