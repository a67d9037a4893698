#pragma once

// Turns received bytes back into frames. No state: each call scans one
// datagram or one USB transfer. A header too close to the end of the data ends
// the scan; nothing is ever read past the bytes received.

#include <QByteArray>
#include <QString>

#include <functional>

namespace zq {

// Receives each good short frame: its 32 parameter bytes, the opcode, the
// parameter length (32) and the source address.
using ShortFrameHandler =
    std::function<void(const quint8 *params, quint16 opcode, int length, const QString &source)>;

// Scans one datagram: short frames, and long 0x0402 frames unpacked into the
// short frames they carry.
void ScanNetDatagram(const quint8 *data, int size, const QString &source, const ShortFrameHandler &handler);

// Unpacks the short frames a long frame (1359 bytes, checksum already checked)
// carries; any opcode but 0x0402 is ignored.
void GetLongCommandParam(const quint8 *frame, const QString &source, const ShortFrameHandler &handler);

// Receives the opcode and payload of each good frame from the USB keyboard.
using UsbFrameHandler = std::function<void(quint16 opcode, const QByteArray &payload)>;

void ScanUsbTransfer(const quint8 *data, int size, const UsbFrameHandler &handler);

} // namespace zq
