// Received bytes back into frames. Every input is scanned from a buffer of
// exactly its own size, so that the address-sanitizer build sees any read
// past the bytes received.

#include "FrameCodec.h"
#include "FrameScanner.h"
#include "LogCapture.h"

#include <QtTest>

#include <initializer_list>
#include <vector>

using namespace zq;

namespace {

using Bytes = std::vector<quint8>;

// The source passed to ScanNetDatagram; the dispatch check flags any other source that reaches the
// callback.
const QString kSource = QStringLiteral("10.0.0.9");
// The exact log line the scanner writes for each checksum failure; rows count how often it occurs.
const QString kChecksumLine = QStringLiteral("chech Sum Error\n");

// Parameters that can be told apart by tag alone: byte 0 holds the tag and the other 31 bytes hold
// kFill.
QByteArray Params(int tag)
{
    QByteArray p(kParamSize, char(kFill));
    p[0] = char(tag);
    return p;
}

Bytes Short(quint16 opcode, int tag)
{
    const QByteArray params = Params(tag);
    const QByteArray f = MakeShortFrame(opcode, reinterpret_cast<const quint8 *>(params.constData()));
    return Bytes(f.begin(), f.end());
}

Bytes BadChecksum(Bytes frame)
{
    // Adding 1 to the last byte, wrapping at 256, always changes it, so the stored checksum never
    // matches.
    frame.back() = quint8(frame.back() + 1);
    return frame;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Head(const Bytes &b, std::size_t n)
{
    // Returns the first n bytes, to cut a frame short; n must not exceed the size of b.
    return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n));
}

Bytes Long(quint16 opcode, int count, const Bytes &area)
{
    Bytes data(kLongDataSize, kFill);
    // The area is copied to the front of a data area filled with kFill, so it must fit in
    // kLongDataSize bytes. The count goes in as given, whatever number of frames the area holds.
    std::copy(area.begin(), area.end(), data.begin());
    Bytes frame(kLongFrameSize);
    BuildLongFrame(frame.data(), opcode, data.data(), quint8(count));
    return frame;
}

// A frame whose first 39 bytes fail the checksum while a good frame starts
// inside them: only a scanner that skips a bad frame whole passes it by.
Bytes BadFrameHidingGoodOne()
{
    // The header and eight zero bytes come first, then a good short frame at offset 10. The false
    // frame's bytes 0 to 38 end inside the good one.
    Bytes bad = Cat({{kHeader0, kHeader1, 0, 0, 0, 0, 0, 0, 0, 0}, Short(0x0604, 4)});
    // If the sum matches by chance, raising byte 2 from 0 to 1 changes the sum by one and breaks
    // the match, while byte 38 stays the same.
    if (SumBytes(bad.data(), 38) == bad[38])
        bad[2] = 1;
    return bad;
}

// A keyboard report: checksum of bytes 3 .. 6+n (or of 0 .. 6+n when asked,
// which the scanner must reject).
Bytes Usb(quint16 opcode, const Bytes &payload, quint8 byte2 = kByte2, bool sumFromByte0 = false)
{
    // Layout: two header bytes, byte 2, byte 3, the opcode low byte first, a length byte n, n
    // payload bytes and a checksum, 8 + n bytes in all.
    Bytes f{kHeader0, kHeader1, byte2, kByte3, quint8(opcode), quint8(opcode >> 8), quint8(payload.size())};
    f.insert(f.end(), payload.begin(), payload.end());
    // The normal sum starts at byte 3 and runs to the last payload byte.
    f.push_back(sumFromByte0 ? SumBytes(f.data(), f.size()) : SumBytes(f.data() + 3, f.size() - 3));
    return f;
}

Bytes Ramp(int n)
{
    Bytes b;
    for (int i = 1; i <= n; ++i)
        b.push_back(quint8(i));
    return b;
}

// What a dispatch looked like: "0601:1" for opcode 0x0601 whose parameters
// are those of tag 1; anything unexpected shows in the string.
QStringList ScanNet(const Bytes &datagram)
{
    // Each dispatch is rendered as opcode:tag, with suffixes for wrong parameters, a wrong length
    // or a wrong source, so that one list comparison checks all of them.
    QStringList seen;
    ScanNetDatagram(datagram.data(), int(datagram.size()), kSource,
                    [&](const quint8 *params, quint16 opcode, int length, const QString &source) {
                        // Reads a full kParamSize bytes from the pointer, so a dispatch pointing
                        // too close to the end of the buffer is caught by the sanitizer build.
                        const QByteArray got(reinterpret_cast<const char *>(params), kParamSize);
                        QString s = QString::asprintf("%04x:%d", opcode, quint8(got[0]));
                        if (got != Params(quint8(got[0])))
                            s += QStringLiteral(" params ") + QString::fromLatin1(got.toHex());
                        if (length != kParamSize)
                            s += QStringLiteral(" length %1").arg(length);
                        if (source != kSource)
                            s += QStringLiteral(" from ") + source;
                        seen << s;
                    });
    return seen;
}

} // namespace

// Lets Bytes be used as a QTest data column.
Q_DECLARE_METATYPE(Bytes)

class TestFrameScanner : public QObject
{
    Q_OBJECT

private slots:
    void scanDatagram_data();
    void scanDatagram();
    void longFrameCountBoundedToDataArea_data();
    void longFrameCountBoundedToDataArea();
    void scanUsb_data();
    void scanUsb();
};

void TestFrameScanner::scanDatagram_data()
{
    QTest::addColumn<Bytes>("datagram");
    QTest::addColumn<QStringList>("dispatched");
    QTest::addColumn<int>("checksumErrors");

    // Five distinct frames for the long-frame rows; each tag is unique, so the dispatch order
    // shows in the result.
    const Bytes a = Short(0x0650, 10), b = Short(0x0651, 11), c = Short(0x0630, 12), d = Short(0x0611, 13),
                e = Short(0x0612, 14);
    const QStringList abc{"0650:10", "0651:11", "0630:12"};

    QTest::newRow("empty") << Bytes{} << QStringList{} << 0;
    QTest::newRow("two frames back to back")
        << Cat({Short(0x0601, 1), Short(0x0602, 2)}) << QStringList{"0601:1", "0602:2"} << 0;
    QTest::newRow("bad checksum between two frames")
        << Cat({Short(0x0601, 1), BadChecksum(Short(0x0603, 3)), Short(0x0602, 2)})
        << QStringList{"0601:1", "0602:2"} << 1;
    // Scanning resumes 39 bytes on and finds only 10 bytes left, so the good frame inside is not
    // reported, while one checksum error is.
    QTest::newRow("bad frame skipped whole") << BadFrameHidingGoodOne() << QStringList{} << 1;
    // Lone header bytes, a reversed pair and a trailing first header byte must all be passed over
    // without a checksum error.
    QTest::newRow("garbage around and between frames")
        << Cat({{0x00, kHeader0, 0x00, kHeader1, 0x55, kHeader0},
                Short(0x0601, 1),
                {kHeader0, kHeader0, 0x12, kHeader1},
                Short(0x0602, 2),
                {0x01, kHeader0}})
        << QStringList{"0601:1", "0602:2"} << 0;
    // An incomplete frame at the end is dropped silently, with no dispatch and no checksum error.
    QTest::newRow("truncated short frame at the end")
        << Cat({Short(0x0601, 1), Head(Short(0x0602, 2), 20)}) << QStringList{"0601:1"} << 0;
    QTest::newRow("short frame one byte short")
        << Cat({Short(0x0601, 1), Head(Short(0x0602, 2), 38)}) << QStringList{"0601:1"} << 0;
    QTest::newRow("header in the last two bytes")
        << Cat({Short(0x0601, 1), {kHeader0, kHeader1}}) << QStringList{"0601:1"} << 0;

    // The short frames a long frame carries are dispatched in order, before any frame that follows
    // the long frame in the datagram.
    QTest::newRow("long frame carrying three, then a short frame")
        << Cat({Long(op::LongBatch, 3, Cat({a, b, c})), Short(0x0605, 5)}) << abc + QStringList{"0605:5"} << 0;
    // Only the first count carried frames are dispatched, so d and e never appear.
    QTest::newRow("count smaller than the frames carried")
        << Long(op::LongBatch, 3, Cat({a, b, c, d, e})) << abc << 0;
    QTest::newRow("count 0") << Long(op::LongBatch, 0, Cat({a, b, c})) << QStringList{} << 0;
    QTest::newRow("bad frame inside a long frame")
        << Long(op::LongBatch, 3, Cat({a, BadChecksum(b), c})) << QStringList{"0650:10", "0630:12"} << 1;
    // With the outer checksum wrong, none of the carried frames is dispatched, and scanning goes
    // on after the long frame.
    QTest::newRow("long frame with bad checksum skipped whole")
        << Cat({BadChecksum(Long(op::LongBatch, 3, Cat({a, b, c}))), Short(0x0605, 5)})
        << QStringList{"0605:5"} << 1;
    // Only op::LongBatch is unpacked; another long opcode is passed over without an error and
    // without dispatching what it carries.
    QTest::newRow("long frame of another opcode ignored")
        << Cat({Long(0x0403, 3, Cat({a, b, c})), Short(0x0605, 5)}) << QStringList{"0605:5"} << 0;
    QTest::newRow("truncated long frame at the end")
        << Cat({Short(0x0601, 1), Head(Long(op::LongBatch, 3, Cat({a, b, c})), 600)}) << QStringList{"0601:1"}
        << 0;
    QTest::newRow("long frame one byte short")
        << Head(Long(op::LongBatch, 3, Cat({a, b, c})), kLongFrameSize - 1) << QStringList{} << 0;
}

void TestFrameScanner::scanDatagram()
{
    QFETCH(Bytes, datagram);
    QFETCH(QStringList, dispatched);
    QFETCH(int, checksumErrors);

    LogCapture log;
    QCOMPARE(ScanNet(datagram), dispatched);
    QCOMPARE(int(log.messages().count(kChecksumLine)), checksumErrors);
}

void TestFrameScanner::longFrameCountBoundedToDataArea_data()
{
    QTest::addColumn<int>("count");
    // 34 frames of 39 bytes fill 1326 bytes of the data area, while 35 and 255 exceed it.
    QTest::newRow("34, all that fit") << 34;
    QTest::newRow("35") << 35;
    QTest::newRow("255") << 255;
}

void TestFrameScanner::longFrameCountBoundedToDataArea()
{
    QFETCH(int, count);

    // The data area full of good frames, and a header in the 18 bytes left
    // over that a scan trusting the count would read past the frame from.
    Bytes area;
    QStringList expected;
    // Tags 0 to 33 make each carried frame distinct.
    for (int i = 0; i < kMaxFramesPerLong; ++i) {
        area = Cat({area, Short(0x0650, i)});
        expected << QString::asprintf("0650:%d", i);
    }
    area = Cat({area, {kHeader0, kHeader1}});
    const Bytes frame = Long(op::LongBatch, count, area);

    LogCapture log;
    QCOMPARE(ScanNet(frame), expected);
    // The count is logged as it was received, even when it is above the limit.
    QVERIFY(log.messages().contains(QStringLiteral("GetLongCommandParam B_Frac_Num:%1").arg(count)));

    // A direct call to GetLongCommandParam must also stop at kMaxFramesPerLong and pass the source
    // through.
    int direct = 0;
    GetLongCommandParam(frame.data(), kSource, [&](const quint8 *, quint16, int, const QString &source) {
        QCOMPARE(source, kSource);
        ++direct;
    });
    QCOMPARE(direct, kMaxFramesPerLong);
}

void TestFrameScanner::scanUsb_data()
{
    QTest::addColumn<Bytes>("transfer");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("checksumErrors");

    const Bytes key = Usb(op::UsbKeyReport, Ramp(10));
    // The expected string assumes that op::UsbKeyReport renders as 00ac and that the payload is 01
    // to 0a.
    const QString keySeen = QStringLiteral("00ac:0102030405060708090a");

    QTest::newRow("key report, n = 10") << key << QStringList{keySeen} << 0;
    // Zero padding after a report yields no frame and no checksum error.
    QTest::newRow("padded to a 64-byte transfer")
        << Cat({key, Bytes(64 - key.size(), 0)}) << QStringList{keySeen} << 0;
    QTest::newRow("two reports, n = 10 and n = 0")
        << Cat({key, Usb(0x00AD, {})}) << QStringList{keySeen, "00ad:"} << 0;
    // A byte 2 of 0 still passes, since the checksum leaves out bytes 0 to 2.
    QTest::newRow("bytes 0-2 are not summed")
        << Usb(op::UsbKeyReport, Ramp(10), 0x00) << QStringList{keySeen} << 0;
    // A report summed from byte 0 is rejected and logged, and the good report after it is still
    // found.
    QTest::newRow("checksum from byte 0 is rejected")
        << Cat({Usb(op::UsbKeyReport, Ramp(10), kByte2, true), key}) << QStringList{keySeen} << 1;
    // The outer report's payload is a complete inner report; skipping the bad outer report whole
    // keeps the inner one from being dispatched.
    QTest::newRow("bad report skipped whole")
        << BadChecksum(Usb(op::UsbKeyReport, Usb(op::UsbKeyReport, Ramp(4)))) << QStringList{} << 1;
    QTest::newRow("garbage before a report")
        << Cat({{0x00, kHeader0, 0x11}, key}) << QStringList{keySeen} << 0;
    // Six bytes stop before the length byte, 12 stop inside the 10-byte payload, and the last cut
    // leaves off only the checksum. None of these dispatches or logs.
    QTest::newRow("header without length byte") << Head(key, 6) << QStringList{} << 0;
    QTest::newRow("payload cut short") << Head(key, 12) << QStringList{} << 0;
    QTest::newRow("checksum byte missing") << Head(key, key.size() - 1) << QStringList{} << 0;
    // A length of 0xFF in a 64-byte transfer cannot fit, so nothing is dispatched and nothing is
    // logged.
    QTest::newRow("length beyond the transfer")
        << Cat({{kHeader0, kHeader1, kByte2, kByte3, 0xAC, 0x00, 0xFF}, Bytes(57, 0x55)}) << QStringList{}
        << 0;
}

void TestFrameScanner::scanUsb()
{
    QFETCH(Bytes, transfer);
    QFETCH(QStringList, frames);
    QFETCH(int, checksumErrors);

    LogCapture log;
    QStringList seen;
    ScanUsbTransfer(transfer.data(), int(transfer.size()), [&](quint16 opcode, const QByteArray &payload) {
        // The payload is rendered as hex after the opcode, so an empty payload shows as "00ad:".
        seen << QString::asprintf("%04x:", opcode) + QString::fromLatin1(payload.toHex());
    });
    QCOMPARE(seen, frames);
    QCOMPARE(int(log.messages().count(kChecksumLine)), checksumErrors);
}

QTEST_GUILESS_MAIN(TestFrameScanner)
#include "tst_framescanner.moc"
