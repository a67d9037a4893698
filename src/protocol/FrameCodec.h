#pragma once

// Frame layouts of the processor protocol and the USB keyboard, and their
// checksums. Network frames sum from byte 0, USB frames from byte 3.

#include "Opcodes.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace zq {

constexpr quint16 kProcessorPort = 61214;
constexpr quint16 kBroadcastLocalPort = 61215;

constexpr int kShortFrameSize = 39;
constexpr int kParamSize = 32;
constexpr int kLongFrameSize = 1359;
constexpr int kLongDataSize = 1344;
constexpr int kLongDataOffset = 14;
constexpr int kLongCountOffset = 10;
constexpr int kMaxFramesPerLong = kLongDataSize / kShortFrameSize; // 34
constexpr int kUsbFrameSize = 39;

constexpr quint8 kHeader0 = 0xED;
constexpr quint8 kHeader1 = 0xCB;
constexpr quint8 kByte2 = 0x28;
constexpr quint8 kByte3 = 0x38;
constexpr quint8 kFill = 0x55;
constexpr quint8 kLongHeader[8] = {0xD1, 0xE2, 0xF3, 0x04, 0x15, 0x26, 0x37, 0x48};

inline quint16 ReadLe16(const quint8 *p)
{
    return quint16(p[0] | (p[1] << 8));
}
inline quint32 ReadLe32(const quint8 *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline void WriteLe16(quint8 *p, quint16 v)
{
    p[0] = quint8(v);
    p[1] = quint8(v >> 8);
}
inline void WriteLe32(quint8 *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = quint8(v >> (8 * i));
}

quint8 SumBytes(const quint8 *data, std::size_t count);

// Writes the 32 parameter bytes of a short frame into `frame` (39 bytes):
// header, bytes 2 and 3, opcode, parameters (null: all 0x55) and checksum.
void BuildShortFrame(quint8 *frame, quint16 opcode, const quint8 *params, quint8 byte2 = kByte2,
                     quint8 byte3 = kByte3);

// Writes a long frame (1359 bytes) carrying `data` (1344 bytes, may be null).
void BuildLongFrame(quint8 *frame, quint16 opcode, const quint8 *data, quint8 count);

// Writes a 39-byte frame to the keyboard: up to 32 data bytes (rest 0x55),
// checksum of bytes 3..37.
void BuildUsbFrame(quint8 *frame, quint16 opcode, const quint8 *data, int length);

QByteArray MakeShortFrame(quint16 opcode, const quint8 *params);

} // namespace zq

// The sum of bytes 0 .. length-2 stored in byte length-1; a length of 1 or
// less stores 0.
void CalcCheckSum(quint8 *buffer, int length);

// Sums `count` bytes and compares with `received`; logs a mismatch.
bool CheckSum(const quint8 *bytes, int count, quint8 received);
