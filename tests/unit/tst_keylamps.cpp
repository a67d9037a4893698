// The keyboard lamps: which bitmap each lamp lands in, the order of the nine
// lamp frames, the changed flags, the all-off reset, and the USB checksum.

#include "QueuedFrames.h"
#include "TestCore.h"
#include "KeyLamps.h"
#include "MiddleHandler.h"

#include <QtTest>

#include <set>

using namespace zq;

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Key k is bit k % 8 of byte k / 8, low bit first, so key 13 is bit 5 of byte 1, the mask 0x20.
bool BitSet(const LampBitmap &m, int key)
{
    return (m.bits[std::size_t(key / 8)] >> (key % 8)) & 1;
}

// Counts every lit bit in the bitmap, so a test can prove that nothing but the expected key was
// set.
int BitsSet(const LampBitmap &m)
{
    int n = 0;
    for (int key = 0; key < kLampBitmapSize * 8; ++key)
        n += BitSet(m, key) ? 1 : 0;
    return n;
}

// Captures what MiddleHandler writes to the keyboard while it lives.
class UsbCapture
{
public:
    // Routes every frame MiddleHandler writes into frames and answers each write with succeed; the
    // destructor clears the writer again, so a later call finds no keyboard.
    explicit UsbCapture(bool succeed = true)
    {
        MiddleHandler::GetInstance()->SetUsbWriter([this, succeed](const QByteArray &frame) {
            frames.append(frame);
            return succeed;
        });
    }
    ~UsbCapture() { MiddleHandler::GetInstance()->SetUsbWriter(nullptr); }
    QList<QByteArray> frames;
};

// The opcode is little-endian in bytes 4 and 5, so the bytes BD 00 read as 0x00BD.
quint16 OpcodeOf(const QByteArray &frame)
{
    return quint16(quint8(frame[4]) | (quint8(frame[5]) << 8));
}

} // namespace

class TestKeyLamps : public QObject
{
    Q_OBJECT
public:
    explicit TestKeyLamps(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void init();
    void lampLandsInBitmaps_data();
    void lampLandsInBitmaps();
    void unchangedKeysKeepTheirLamps();
    void refreshWritesNineFramesInOrder();
    void resetSwitchesBothColoursOff();
    void failedWriteIsReported();
    void keyLookupIsBounded();
};

void TestKeyLamps::init()
{
    // Runs before each test on the shared core, so lamps and Changed flags left by one test never
    // reach the next.
    core_.KeyLamps().Keys().fill(KeyLamp{});
}

void TestKeyLamps::lampLandsInBitmaps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("colorA");
    QTest::addColumn<int>("colorB");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<quint16>>("opcodes");

    using L = QList<quint16>;
    // Per the rows: state 4 lights only 0x00BD and state 3 only 0x00BC; otherwise colour A levels
    // 0, 1 and 2 go to 0x00B7, 0x00B6 and 0x00B8, colour B levels to 0x00BA, 0x00B9 and 0x00BB,
    // and state 5 also adds 0x00C0.
    QTest::newRow("selected wins over colours") << 0 << 1 << 2 << 4 << L{0x00BD};
    QTest::newRow("state 3 wins over colours") << 7 << 2 << 0 << 3 << L{0x00BC};
    QTest::newRow("both off") << 8 << 0 << 0 << 0 << L{0x00B7, 0x00BA};
    QTest::newRow("A on, B highlighted") << 15 << 1 << 2 << 0 << L{0x00B6, 0x00BB};
    QTest::newRow("A highlighted, B on, last key") << 78 << 2 << 1 << 0 << L{0x00B8, 0x00B9};
    QTest::newRow("state 5 adds the blink bitmap") << 40 << 1 << 0 << 5 << L{0x00B6, 0x00BA, 0x00C0};
    QTest::newRow("any other state shows colours") << 41 << 0 << 1 << 1 << L{0x00B7, 0x00B9};
    QTest::newRow("unknown colour level sets nothing for it") << 42 << 3 << 0 << 0 << L{0x00BA};
}

void TestKeyLamps::lampLandsInBitmaps()
{
    QFETCH(int, key);
    QFETCH(int, colorA);
    QFETCH(int, colorB);
    QFETCH(int, state);
    QFETCH(QList<quint16>, opcodes);

    std::array<KeyLamp, kKeyCount> keys{};
    // Only this key is marked Changed, so any other lit bit would be an error.
    keys[std::size_t(key)] = KeyLamp{quint8(colorA), quint8(colorB), quint8(state), true};
    const LampBitmaps maps = BuildLampBitmaps(keys);

    // Each bitmap must hold this key's bit exactly when its opcode is listed, and no other bit.
    for (const LampBitmap &m : maps) {
        const bool wanted = opcodes.contains(m.opcode);
        QVERIFY2(BitSet(m, key) == wanted, QByteArray::number(m.opcode, 16).constData());
        QCOMPARE(BitsSet(m), wanted ? 1 : 0);
    }
    // Building the bitmaps clears the Changed flag of the keys it wrote.
    QVERIFY(!keys[std::size_t(key)].Changed);
}

void TestKeyLamps::unchangedKeysKeepTheirLamps()
{
    std::array<KeyLamp, kKeyCount> keys{};
    // Key 3 is selected but not Changed, so it must stay dark in every bitmap.
    keys[3] = KeyLamp{1, 0, 4, false};
    keys[20] = KeyLamp{0, 1, 0, true};
    LampBitmaps maps = BuildLampBitmaps(keys);
    int total = 0;
    for (const LampBitmap &m : maps) {
        QVERIFY(!BitSet(m, 3));
        total += BitsSet(m);
    }
    QCOMPARE(total, 2); // key 20: colour A off and colour B on

    // The flags were cleared: a second build finds nothing to write.
    maps = BuildLampBitmaps(keys);
    for (const LampBitmap &m : maps)
        QCOMPARE(BitsSet(m), 0);
}

void TestKeyLamps::refreshWritesNineFramesInOrder()
{
    KeyLamp *k = core_.KeyLamps().Key(13);
    *k = KeyLamp{0, 2, 0, true};
    UsbCapture usb;
    QVERIFY(RefreshKeyLamps(core_));

    // One frame goes out per bitmap, in the fixed order below.
    QCOMPARE(usb.frames.size(), kLampBitmapCount);
    const QList<quint16> order = {0x00BD, 0x00C0, 0x00B7, 0x00B6, 0x00BA, 0x00B9, 0x00B8, 0x00BB, 0x00BC};
    for (int i = 0; i < kLampBitmapCount; ++i) {
        const QByteArray &f = usb.frames[i];
        QCOMPARE(f.size(), kUsbFrameSize);
        QCOMPARE(f.left(4), Hex("EDCB2838"));
        QCOMPARE(OpcodeOf(f), order[i]);
        // The checksum is the 8-bit wrapping sum of bytes 3 to 37, the last header byte, the
        // opcode and the 32 bitmap bytes, and it is stored in byte 38.
        quint8 sum = 0;
        for (int b = 3; b <= 37; ++b)
            sum = quint8(sum + quint8(f[b]));
        QCOMPARE(quint8(f[38]), sum);
    }
    // Key 13 is bit 5 of byte 1, in the colour A off and colour B highlighted bitmaps only.
    const QByteArray key13 = Hex("0020") + QByteArray(30, 0);
    for (int i = 0; i < kLampBitmapCount; ++i) {
        const bool lit = order[i] == 0x00B7 || order[i] == 0x00BB;
        // Bytes 6 to 37 carry the bitmap; every bitmap without key 13 must be all zero.
        QCOMPARE(usb.frames[i].mid(6, 32), lit ? key13 : QByteArray(32, 0));
    }
    QVERIFY(!k->Changed);
}

void TestKeyLamps::resetSwitchesBothColoursOff()
{
    UsbCapture usb;
    QVERIFY(ResetKeyLamps(core_));
    QCOMPARE(usb.frames.size(), kLampBitmapCount);
    // All-zero frame: 0x38 + 0xBD = 0xF5. The 0x00B7 frame is all ones: 0x38 + 0xB7 + 32 * 0xFF
    // wraps to 0xCF.
    QCOMPARE(usb.frames[0], Hex("EDCB2838BD00") + QByteArray(32, 0) + Hex("F5"));
    QCOMPARE(usb.frames[2], Hex("EDCB2838B700") + QByteArray(32, char(0xFF)) + Hex("CF"));

    const LampBitmaps maps = ResetLampBitmaps();
    for (const LampBitmap &m : maps) {
        // Only the colour A off and colour B off bitmaps are full, which switches every key off.
        const bool allOnes = m.opcode == 0x00B7 || m.opcode == 0x00BA;
        QCOMPARE(BitsSet(m), allOnes ? kLampBitmapSize * 8 : 0);
    }
}

void TestKeyLamps::failedWriteIsReported()
{
    {
        UsbCapture usb(false);
        // A failing writer still receives all nine frames, but the refresh reports failure, and so
        // does the reset.
        QVERIFY(!RefreshKeyLamps(core_));
        QCOMPARE(usb.frames.size(), kLampBitmapCount);
        QVERIFY(!ResetKeyLamps(core_));
    }
    // No keyboard at all.
    QVERIFY(!RefreshKeyLamps(core_));
}

void TestKeyLamps::keyLookupIsBounded()
{
    KeyLampTable &t = core_.KeyLamps();
    // Key returns null outside 0 to kKeyCount - 1.
    QVERIFY(t.Key(0));
    QVERIFY(t.Key(kKeyCount - 1));
    QVERIFY(!t.Key(kKeyCount));
    QVERIFY(!t.Key(-1));
}

ZQ_CORE_TEST_GUILESS_MAIN(TestKeyLamps)
#include "tst_keylamps.moc"
