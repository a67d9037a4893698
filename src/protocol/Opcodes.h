#pragma once

// Every opcode of the processor protocol, named once: the requests the PC
// sends, the reports a processor answers with, and the frames of the link
// itself, and the video board's upgrade. The decoder, MiddleHandler, the
// command builders, the video board's upgrade, the simulator and zq770ctl use
// these.

#include <QtGlobal>

namespace zq {
namespace op {

// The link itself.
constexpr quint16 Ack = 0x0400;       // acknowledgement: opcode and checksum of the frame
constexpr quint16 LongBatch = 0x0402; // a long frame carrying up to 34 short ones
constexpr quint16 UsbKeyReport = 0x00AC;

// Discovery and addressing (broadcast).
constexpr quint16 Discover = 0x8080;
constexpr quint16 Announce = 0x8081;
constexpr quint16 AssignAddress = 0x8100;

// Requests (the processor answers most with opcode + 1).
constexpr quint16 TimeSync = 0x001F;
constexpr quint16 UsbHello = 0x0001;
constexpr quint16 HostIp = 0x0401;
constexpr quint16 MultiTake1 = 0x0580;
constexpr quint16 MultiTake2 = 0x0581;
constexpr quint16 Factory = 0x05F0;
constexpr quint16 Inquire = 0x0600;
constexpr quint16 AllCfg = 0x0601;
constexpr quint16 Preset = 0x0603;
constexpr quint16 PresetInquire = 0x0604;
constexpr quint16 Logo = 0x0605;
constexpr quint16 Task = 0x0607;
constexpr quint16 InputAct = 0x0611;
constexpr quint16 InputCrop = 0x0614;
constexpr quint16 InputTile = 0x0616;
constexpr quint16 InputEdid = 0x0618;
constexpr quint16 OutputReso = 0x0630;
constexpr quint16 OutputWindow = 0x0632;
constexpr quint16 HdmiCfg = 0x0634;
constexpr quint16 LayerSet = 0x0650;
constexpr quint16 LayerParam = 0x0651;
constexpr quint16 VideoFormat = 0x0670;
constexpr quint16 Take = 0x0700;
constexpr quint16 VersionInquire = 0x0710;

// Reports.
constexpr quint16 PresetResult = 0x0000;
constexpr quint16 Heartbeat = 0x0500;
constexpr quint16 FactoryReport = 0x05F1;
constexpr quint16 InquireEnd = 0x0600; // byte 2 kInquireEndMark: the inquiry's answer is complete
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

// The video board's firmware upgrade (TCP): commands of 15 bytes that open
// with the two mark bytes and name their kind in byte 6.
constexpr quint8 UpgradeMark[2] = {0xFF, 0x01};
constexpr quint8 UpgradeStart = 0x6D; // before the archive
constexpr quint8 UpgradeEnd = 0x6F;   // after it, with the count of archive bytes written

} // namespace op

// Byte 2 of the InquireEnd report that ends the answer to an inquiry.
constexpr quint8 kInquireEndMark = 0xAA;

} // namespace zq
