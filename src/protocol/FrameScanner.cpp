/*
 * Scans received bytes for frames. It steps one byte at a time until a header matches, then
 * consumes the whole frame and passes it on only if its checksum matches. A frame with a bad
 * checksum is still skipped whole rather than rescanned byte by byte. A long frame's data area is
 * scanned for short frames with long headers turned off. USB frames carry their own payload length
 * in byte 6.
 */
#include "FrameScanner.h"

#include "FrameCodec.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace zq {

namespace {

bool IsShortHeader(const quint8 *p, int remaining)
{
    return remaining >= 2 && p[0] == kHeader0 && p[1] == kHeader1;
}

bool IsLongHeader(const quint8 *p, int remaining)
{
    return remaining >= int(sizeof kLongHeader) && std::memcmp(p, kLongHeader, sizeof kLongHeader) == 0;
}

// Scans short frames only (the data area of a long frame holds nothing else).
void ScanShortFrames(const quint8 *data, int size, const QString &source, const ShortFrameHandler &handler,
                     bool acceptLong)
{
    int offset = 0;
    while (offset < size) {
        const quint8 *p = data + offset;
        const int remaining = size - offset;
        if (IsShortHeader(p, remaining)) {
            // A short frame cut off by the end of the data stops the scan rather than searching
            // past it.
            if (remaining < kShortFrameSize)
                break;
            // The offset moves before the checksum test, so a corrupt frame is skipped as one
            // unit.
            offset += kShortFrameSize;
            if (CheckSum(p, kShortFrameSize - 1, p[kShortFrameSize - 1]))
                handler(p + 6, ReadLe16(p + 4), kParamSize, source);
            else
                qDebug("chech Sum Error\n");
        } else if (acceptLong && IsLongHeader(p, remaining)) {
            if (remaining < kLongFrameSize)
                break;
            offset += kLongFrameSize;
            if (CheckSum(p, kLongFrameSize - 1, p[kLongFrameSize - 1]))
                GetLongCommandParam(p, source, handler);
            else
                qDebug("chech Sum Error\n");
        } else {
            ++offset;
        }
    }
}

} // namespace

void ScanNetDatagram(const quint8 *data, int size, const QString &source, const ShortFrameHandler &handler)
{
    ScanShortFrames(data, size, source, handler, true);
}

void GetLongCommandParam(const quint8 *frame, const QString &source, const ShortFrameHandler &handler)
{
    if (ReadLe16(frame + 8) != op::LongBatch)
        return;
    const int count = frame[kLongCountOffset];
    qDebug("GetLongCommandParam B_Frac_Num:%d", count);
    // The count comes from the peer: never let it reach past the data area.
    const int bytes = std::min(count * kShortFrameSize, kLongDataSize);
    ScanShortFrames(frame + kLongDataOffset, bytes, source, handler, false);
}

void ScanUsbTransfer(const quint8 *data, int size, const UsbFrameHandler &handler)
{
    int offset = 0;
    while (offset < size) {
        const quint8 *p = data + offset;
        const int remaining = size - offset;
        if (!IsShortHeader(p, remaining)) {
            ++offset;
            continue;
        }
        // Byte 6 holds the payload length n. The frame is four header bytes, a two-byte opcode,
        // the length byte, n payload bytes and one checksum byte, n + 8 in all.
        if (remaining < 7)
            break;
        const int n = p[6];
        if (remaining < n + 8)
            break;
        offset += n + 8;
        // Example: n = 4 gives a 12-byte frame whose byte 11 must equal the sum of bytes 3 to 10.
        if (CheckSum(p + 3, n + 4, p[7 + n])) {
            const quint16 opcode = ReadLe16(p + 4);
            handler(opcode, QByteArray(reinterpret_cast<const char *>(p + 7), n));
        } else {
            qDebug("chech Sum Error\n");
        }
    }
}

} // namespace zq
