// Frame layouts checked byte for byte against bytes written out by hand, so
// that the codec and the simulator cannot share a mistake unseen.

#include "FrameCodec.h"
#include "LogCapture.h"

#include <QtTest>

#include <array>
#include <vector>

using namespace zq;

namespace {

// Turns the hand-written hex text into the raw bytes the codec must produce; adjacent string
// literals join into one string before parsing.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Copies n raw frame bytes into a QByteArray so that a whole frame can be compared as spaced hex,
// which shows every differing byte on failure.
QByteArray Bytes(const quint8 *p, int n)
{
    return QByteArray(reinterpret_cast<const char *>(p), n);
}

} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT

private slots:
    void shortFrame_data();
    void shortFrame();
    void longFrame_data();
    void longFrame();
    void usbFrame_data();
    void usbFrame();
    void usbFrameIgnoresOversizedLength();
    void calcCheckSumShortLengths_data();
    void calcCheckSumShortLengths();
    void checkSumLogsMismatch();
};

// Each row gives the whole 39-byte short frame: two header bytes, bytes 2 and 3, the opcode low
// byte first, 32 parameter bytes and a checksum.
void TestFrameCodec::shortFrame_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params"); // empty: null pointer
    QTest::addColumn<quint8>("byte2");
    QTest::addColumn<quint8>("byte3");
    QTest::addColumn<QByteArray>("expected");

    // The opcode is written low byte first, so 0x0601 appears as 01 06. Here the first parameter
    // byte happens to equal the opcode's high byte.
    QTest::newRow("0x0601, 06 and 31 x 0x55")
        << quint16(0x0601) << Hex("0655555555555555555555555555555555555555555555555555555555555555")
        << quint8(0x28) << quint8(0x38)
        << Hex("EDCB2838010606"
               "55555555555555555555555555555555555555555555555555555555555555"
               "70");
    // This row uses other values for bytes 2 and 3, so only BuildShortFrame is compared for it.
    QTest::newRow("all 32 parameters used, other bytes 2 and 3")
        << quint16(0x0650) << Hex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F")
        << quint8(0x00) << quint8(0x01)
        << Hex("EDCB00015006"
               "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
               "FF");
    // The checksum is the sum of bytes 0 to 37 modulo 256: ED+CB gives B8; 28+38+80+80 gives 160,
    // which wraps to 60; and 32 × 55 gives AA0, which wraps to A0. Adding 60 and A0 wraps to 00,
    // so B8 is left.
    QTest::newRow("no parameters: all 0x55")
        << quint16(0x8080) << QByteArray() << quint8(0x28) << quint8(0x38)
        << Hex("EDCB28388080"
               "5555555555555555555555555555555555555555555555555555555555555555"
               "B8");
}

void TestFrameCodec::shortFrame()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    QFETCH(quint8, byte2);
    QFETCH(quint8, byte3);
    QFETCH(QByteArray, expected);
    // Guards the table itself, so that a mistyped expected frame does not show up as a codec
    // mismatch.
    QCOMPARE(expected.size(), kShortFrameSize);
    QVERIFY(params.isEmpty() || params.size() == kParamSize);

    // With a null pointer the parameter area must come out as all 0x55, as the last row shows.
    const quint8 *p = params.isEmpty() ? nullptr : reinterpret_cast<const quint8 *>(params.constData());
    // Whatever the buffer held before must not leak into the frame.
    std::array<quint8, kShortFrameSize> frame;
    frame.fill(0xAA);
    BuildShortFrame(frame.data(), opcode, p, byte2, byte3);
    QCOMPARE(Bytes(frame.data(), kShortFrameSize).toHex(' '), expected.toHex(' '));

    // MakeShortFrame takes no bytes 2 and 3, so it is compared only on rows that use kByte2 and
    // kByte3.
    if (byte2 == kByte2 && byte3 == kByte3)
        QCOMPARE(MakeShortFrame(opcode, p).toHex(' '), expected.toHex(' '));
}

void TestFrameCodec::longFrame_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<quint8>("count");
    QTest::addColumn<quint8>("checksum");

    // The count is copied into byte 10 as given. The checksum column is the expected value of byte
    // 1358.
    QTest::newRow("no data: area all 0x55") << false << quint8(3) << quint8(0xAC);
    QTest::newRow("ramp data, 34 frames") << true << quint8(34) << quint8(0xEB);
}

void TestFrameCodec::longFrame()
{
    QFETCH(bool, withData);
    QFETCH(quint8, count);
    QFETCH(quint8, checksum);

    // A ramp over the whole data area; quint8(i) wraps, so the values run 0 to 255 and then start
    // again at 0.
    std::vector<quint8> data(kLongDataSize);
    for (int i = 0; i < kLongDataSize; ++i)
        data[std::size_t(i)] = quint8(i);

    // Filled with 0xAA so that any byte the builder leaves unwritten shows up as 0xAA instead of a
    // plausible value.
    std::vector<quint8> frame(kLongFrameSize, 0xAA);
    BuildLongFrame(frame.data(), 0x0402, withData ? data.data() : nullptr, count);

    // The 14-byte head: eight fixed header bytes, opcode 0x0402 low byte first, the count byte and
    // three 0x55 bytes. The data area begins at byte 14.
    QCOMPARE(Bytes(frame.data(), 14).toHex(' '),
             Hex("D1E2F304152637480204").append(char(count)).append(Hex("555555")).toHex(' '));
    // Checked byte by byte so that a failure names the first wrong offset instead of dumping the
    // whole data area.
    for (int i = 0; i < kLongDataSize; ++i) {
        const quint8 want = withData ? quint8(i) : quint8(0x55);
        if (frame[std::size_t(14 + i)] != want)
            QFAIL(qPrintable(
                QStringLiteral("data byte %1 is 0x%2").arg(i).arg(frame[std::size_t(14 + i)], 2, 16)));
    }
    QCOMPARE(frame[1358], checksum);
}

// The frame has no length byte: data follows the opcode directly, and the rest of the 32-byte area
// is 0x55.
void TestFrameCodec::usbFrame_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<quint8>("sumFromByte0");

    // The last column is what a checksum over the whole frame would give: it
    // must differ, or the row could not tell the two rules apart.
    QTest::newRow("three data bytes") << quint16(0x0031) << Hex("010203")
                                      << Hex("EDCB28383100010203"
                                             "5555555555555555555555555555555555555555555555555555555555"
                                             "10")
                                      << quint8(0xF0);
    // The checksum covers bytes 3 to 37 only. In the first row 38+31+00+01+02+03 gives 6F and 29 ×
    // 55 gives 9A1, which wraps to A1; 6F + A1 wraps to 10. Adding ED+CB+28 from bytes 0 to 2
    // would give F0.
    QTest::newRow("32 data bytes") << quint16(0x00A1)
                                   << Hex("A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF")
                                   << Hex("EDCB2838A100"
                                          "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
                                          "C9")
                                   << quint8(0xA9);
    QTest::newRow("no data") << quint16(0x0005) << QByteArray()
                             << Hex("EDCB28380500"
                                    "5555555555555555555555555555555555555555555555555555555555555555"
                                    "DD")
                             << quint8(0xBD);
}

void TestFrameCodec::usbFrame()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(quint8, sumFromByte0);
    QCOMPARE(expected.size(), kUsbFrameSize);
    // A codec that summed from byte 0 would produce the last column, and this check ensures that
    // it cannot match the expected byte.
    QVERIFY(quint8(expected.back()) != sumFromByte0);

    std::array<quint8, kUsbFrameSize> frame;
    frame.fill(0xAA);
    // Empty data is passed as a null pointer with length 0.
    BuildUsbFrame(frame.data(), opcode,
                  data.isEmpty() ? nullptr : reinterpret_cast<const quint8 *>(data.constData()), data.size());
    QCOMPARE(Bytes(frame.data(), kUsbFrameSize).toHex(' '), expected.toHex(' '));
}

// The data is 64 bytes of 0x01 with length 64. Only 32 may be copied, so byte 37 holds data and
// byte 38 holds the sum of bytes 3 to 37.
void TestFrameCodec::usbFrameIgnoresOversizedLength()
{
    // A caller's length above 32 must not spill into the checksum byte.
    std::array<quint8, 64> data;
    data.fill(0x01);
    std::array<quint8, kUsbFrameSize> frame;
    BuildUsbFrame(frame.data(), 0x0031, data.data(), int(data.size()));
    quint8 sum = 0;
    for (int i = 3; i < 38; ++i)
        sum = quint8(sum + frame[std::size_t(i)]);
    QCOMPARE(frame[37], quint8(0x01));
    QCOMPARE(frame[38], sum);
}

void TestFrameCodec::calcCheckSumShortLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("length 0 writes nothing") << 0 << Hex("AABB") << Hex("AABB");
    // With length 1 there are no bytes to sum, so byte 0 receives the empty sum, 0.
    QTest::newRow("length 1 stores 0") << 1 << Hex("AABB") << Hex("00BB");
    QTest::newRow("length 2 copies byte 0") << 2 << Hex("AABBCC") << Hex("AAAACC");
    // FF + 02 + 03 gives 104, which is stored modulo 256 as 04 in the last byte, over EE.
    QTest::newRow("sum wraps modulo 256") << 4 << Hex("FF0203EE") << Hex("FF020304");
}

// CalcCheckSum works in place: it writes the sum of the first length-1 bytes into byte length-1,
// so the row's before buffer is compared after the call.
void TestFrameCodec::calcCheckSumShortLengths()
{
    QFETCH(int, length);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    CalcCheckSum(reinterpret_cast<quint8 *>(before.data()), length);
    QCOMPARE(before.toHex(' '), after.toHex(' '));
}

void TestFrameCodec::checkSumLogsMismatch()
{
    // These are the same bytes as the first shortFrame row, whose checksum 0x70 matches the sum of
    // bytes 0 to 37.
    const QByteArray frame = Hex("EDCB2838010606"
                                 "55555555555555555555555555555555555555555555555555555555555555"
                                 "70");
    const auto *p = reinterpret_cast<const quint8 *>(frame.constData());

    LogCapture log;
    QVERIFY(CheckSum(p, 38, 0x70));
    QVERIFY(log.messages().isEmpty());

    QVERIFY(!CheckSum(p, 38, 0x12));
    // A mismatch logs exactly one line, giving the received value first and then the calculated
    // one.
    QCOMPARE(log.messages(), QStringList{QStringLiteral("Checksum Error, Rec: 0x12, Cal: 0x70\n")});
}

// Runs without a GUI application object. The moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
