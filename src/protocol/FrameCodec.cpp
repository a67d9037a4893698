/*
 * Builds the frame layouts and computes their checksums. Each builder fills the frame with 0x55
 * first, writes the header, opcode and payload over the fill, and stores an 8-bit wrapping sum in
 * the last byte. Network frames sum from byte 0; keyboard frames sum from byte 3. CheckSum is the
 * receiving side's test against the received byte.
 */
#include "FrameCodec.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace zq {

quint8 SumBytes(const quint8 *data, std::size_t count)
{
    quint8 sum = 0;
    // The sum wraps modulo 256: 0xFF plus 0x02 gives 0x01.
    for (std::size_t i = 0; i < count; ++i)
        sum = quint8(sum + data[i]);
    return sum;
}

void BuildShortFrame(quint8 *frame, quint16 opcode, const quint8 *params, quint8 byte2, quint8 byte3)
{
    // Filling comes first, so a null `params` leaves bytes 6 to 37 at 0x55; the opcode and the
    // checksum then overwrite their own bytes.
    std::memset(frame + 4, kFill, kShortFrameSize - 4);
    frame[0] = kHeader0;
    frame[1] = kHeader1;
    frame[2] = byte2;
    frame[3] = byte3;
    WriteLe16(frame + 4, opcode);
    if (params)
        std::memcpy(frame + 6, params, kParamSize);
    CalcCheckSum(frame, kShortFrameSize);
}

void BuildLongFrame(quint8 *frame, quint16 opcode, const quint8 *data, quint8 count)
{
    std::memset(frame, kFill, kLongFrameSize);
    // Bytes 11 to 13, between the count and the data, keep the 0x55 fill. The checksum goes in
    // byte 1358, right after the 1344 data bytes that start at byte 14.
    std::memcpy(frame, kLongHeader, sizeof kLongHeader);
    WriteLe16(frame + 8, opcode);
    frame[kLongCountOffset] = count;
    if (data)
        std::memcpy(frame + kLongDataOffset, data, kLongDataSize);
    CalcCheckSum(frame, kLongFrameSize);
}

void BuildUsbFrame(quint8 *frame, quint16 opcode, const quint8 *data, int length)
{
    std::memset(frame + 6, kFill, kUsbFrameSize - 6);
    frame[0] = kHeader0;
    frame[1] = kHeader1;
    frame[2] = kByte2;
    frame[3] = kByte3;
    WriteLe16(frame + 4, opcode);
    // Clamping to 0 to 32 keeps a longer length from writing past the parameter area; unwritten
    // bytes stay 0x55.
    length = std::clamp(length, 0, kParamSize);
    if (data && length > 0)
        std::memcpy(frame + 6, data, std::size_t(length));
    // Sums bytes 3 to 37 (36 bytes) into byte 38.
    CalcCheckSum(frame + 3, kUsbFrameSize - 3);
}

QByteArray MakeShortFrame(quint16 opcode, const quint8 *params)
{
    QByteArray out(kShortFrameSize, '\0');
    BuildShortFrame(reinterpret_cast<quint8 *>(out.data()), opcode, params);
    return out;
}

} // namespace zq

void CalcCheckSum(quint8 *buffer, int length)
{
    if (length <= 1) {
        if (length == 1)
            buffer[0] = 0;
        return;
    }
    buffer[length - 1] = zq::SumBytes(buffer, std::size_t(length - 1));
}

bool CheckSum(const quint8 *bytes, int count, quint8 received)
{
    // A negative count sums no bytes, so the computed sum is 0.
    const quint8 calculated = zq::SumBytes(bytes, std::size_t(std::max(count, 0)));
    if (calculated != received) {
        qDebug("Checksum Error, Rec: 0x%02X, Cal: 0x%02X\n", received, calculated);
        return false;
    }
    return true;
}
