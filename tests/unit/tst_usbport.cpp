// The USB keyboard link over a stand-in for libusb: opening and its failures,
// what comes in (exact lengths, order, a full ring, closing with transfers
// still undelivered), what goes out, and closing. Only the last case touches
// the real library, which finds no keyboard on a machine without a USB bus.

#include "FakeUsbBackend.h"
#include "LogCapture.h"
#include "SyncUSBport.h"
#include "UsbHotplug.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using zq::kKeyboardProductId;
using zq::kKeyboardVendorId;

namespace {

// Long enough for a reader or dispatcher that should not exist to show
// itself: several transfer time-outs.
constexpr int kSettleMs = 60;

// A packet that says which one it is: its number in the first two bytes, the
// rest a pattern of that number.
QByteArray Packet(int number, int length = SyncUSBport::kTransferSize)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((number * 7 + i) & 0xFF);
    }
    if (length >= 2) {
        bytes[0] = static_cast<char>(number & 0xFF);
        bytes[1] = static_cast<char>(number >> 8);
    }
    return bytes;
}

QList<QByteArray> Packets(int count)
{
    QList<QByteArray> packets;
    for (int i = 0; i < count; ++i) {
        packets << Packet(i);
    }
    return packets;
}

// Holds the dispatcher inside its emission until opened, as a GUI thread that
// does not take deliveries would, so that the ring fills up.
class Gate
{
public:
    void Pass()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A link on a fake bus, with what reached the test thread through an
// automatic (so queued) connection, as it reaches MiddleHandler.
class Rig : public QObject
{
    Q_OBJECT
public:
    explicit Rig(FakeUsbBackend::Setup setup = {})
    {
        auto fake = std::make_unique<FakeUsbBackend>(std::move(setup));
        bus = fake.get();
        port = std::make_unique<SyncUSBport>(std::move(fake));
        connect(port.get(), &SyncUSBport::sigUsbReadData, this, &Rig::Take);
        connect(
            port.get(), &SyncUSBport::sigUsbReadData, port.get(),
            [this](const QByteArray &) {
                if (QThread::currentThread() == thread()) {
                    emittedOnTestThread = true;
                }
                ++emitted;
                if (onEmit) {
                    onEmit();
                }
            },
            Qt::DirectConnection);
    }

    // A test that fails while deliveries are held must not leave the
    // dispatcher stuck where closing the link would wait for it.
    ~Rig() override { gate.Open(); }

    // Holds every delivery in its emission until the gate opens.
    void HoldDeliveries()
    {
        onEmit = [this] { gate.Pass(); };
    }

    Gate gate;
    FakeUsbBackend *bus = nullptr;
    std::unique_ptr<SyncUSBport> port;
    QList<QByteArray> received;
    std::atomic<int> emitted{0};
    std::atomic<bool> emittedOnTestThread{false};
    // Runs on the dispatcher thread inside each emission; set before opening.
    std::function<void()> onEmit;

public slots:
    void Take(const QByteArray &data) { received << data; }
};

} // namespace

class TestUsbPort : public QObject
{
    Q_OBJECT

private slots:
    void openFailsCleanly();
    void openDetachesDriverAndClaimsInterfaceZero();
    void packetsKeepTheirLength();
    void orderHoldsAcrossTheWrap();
    void fullRingStopsReadingAndLosesNothing();
    void closeHandsOnWhatIsInTheRing();
    void closeIsHarmlessTwiceAndUnopened();
    void goneDeviceIsRetriedWithoutSpinning();
    void idleLinkUsesNoProcessorTime();
    void writeFrame_data();
    void writeFrame();
    void realLibraryWithoutKeyboard();
};

void TestUsbPort::openFailsCleanly()
{
    struct Case {
        const char *name;
        std::function<void(FakeUsbBackend::Setup &)> fault;
        const char *logLine;
    };
    const std::vector<Case> cases = {
        {"no device on the bus", [](FakeUsbBackend::Setup &s) { s.devices.clear(); }, "find dev error"},
        {"only other devices",
         [](FakeUsbBackend::Setup &s) {
             s.devices = {{0x046D, 0xC52B}, {kKeyboardVendorId, 0x96FE}, {0x080B, kKeyboardProductId}};
         },
         "find dev error"},
        {"library does not start", [](FakeUsbBackend::Setup &s) { s.initResult = zq::kUsbErrorOther; },
         "init error:-99"},
        {"device list fails", [](FakeUsbBackend::Setup &s) { s.deviceListResult = zq::kUsbErrorIo; },
         "get device list error:-1"},
        {"descriptor unreadable", [](FakeUsbBackend::Setup &s) { s.descriptorResult = zq::kUsbErrorOther; },
         "get device descriptor error:-99"},
        {"open refused", [](FakeUsbBackend::Setup &s) { s.openResult = zq::kUsbErrorAccess; },
         "open device error:-3"},
        {"interface busy", [](FakeUsbBackend::Setup &s) { s.claimResult = zq::kUsbErrorBusy; },
         "claim interface error:-6"},
        {"no configuration", [](FakeUsbBackend::Setup &s) { s.configResult = zq::kUsbErrorNoDevice; },
         "get config descriptor error:-4"},
    };

    for (const Case &c : cases) {
        FakeUsbBackend::Setup setup;
        c.fault(setup);
        Rig rig(setup);
        LogCapture log;

        const bool opened = rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId);
        QTest::qWait(kSettleMs);

        QVERIFY2(!opened, c.name);
        QVERIFY2(log.contains(QString::fromLatin1(c.logLine)), c.name);
        QVERIFY2(!rig.port->IsOpen(), c.name);
        // No reader was started, and nothing of the attempt is left behind.
        QCOMPARE(rig.bus->ReadsIssued(), 0);
        QCOMPARE(rig.bus->ContextsAlive(), 0);
        QVERIFY2(!rig.bus->HandleOpen(), c.name);
        QCOMPARE(rig.bus->ClaimedInterface(), -1);
        QVERIFY2(!rig.port->WriteFrame(Packet(1, 39).constData(), 39), c.name);
        QVERIFY2(rig.bus->OutTransfers().empty(), c.name);
    }
}

void TestUsbPort::openDetachesDriverAndClaimsInterfaceZero()
{
    FakeUsbBackend::Setup setup;
    setup.devices = {{0x046D, 0xC52B}, {kKeyboardVendorId, kKeyboardProductId}};
    setup.kernelDriverActive = true;
    Rig rig(setup);
    LogCapture log;

    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    QVERIFY(rig.port->IsOpen());
    QVERIFY(rig.bus->DriverDetached());
    QVERIFY(log.contains(QStringLiteral("driver error")));
    QCOMPARE(rig.bus->ClaimedInterface(), 0);
    QTRY_VERIFY(rig.bus->ReadsIssued() > 0);
}

void TestUsbPort::packetsKeepTheirLength()
{
    Rig rig;
    const QList<QByteArray> sent = {Packet(0),     Packet(1, 1),  QByteArray(),
                                    Packet(3, 63), Packet(4, 10), Packet(5)};
    rig.bus->QueuePackets(sent);
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));

    QTRY_COMPARE(rig.received.size(), sent.size());
    QCOMPARE(rig.received, sent);
    QVERIFY(!rig.emittedOnTestThread);

    const FakeUsbBackend::InParameters read = rig.bus->LastRead();
    QCOMPARE(read.endpoint, SyncUSBport::kInEndpoint);
    QCOMPARE(read.length, SyncUSBport::kTransferSize);
    QCOMPARE(read.timeoutMs, SyncUSBport::kTransferTimeoutMs);
}

void TestUsbPort::orderHoldsAcrossTheWrap()
{
    // More than two rounds of the ring, queued before the first read so that
    // the reader runs ahead of the dispatcher.
    const int count = 2 * SyncUSBport::kRingSlots + 57;
    Rig rig;
    rig.bus->QueuePackets(Packets(count));
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));

    QTRY_COMPARE(rig.received.size(), count);
    QCOMPARE(rig.received, Packets(count));
}

void TestUsbPort::fullRingStopsReadingAndLosesNothing()
{
    const int count = SyncUSBport::kRingSlots + 60;
    Rig rig;
    rig.HoldDeliveries();
    rig.bus->QueuePackets(Packets(count));
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));

    // The first transfer is held in its emission; the reader fills every
    // slot and must then stop issuing transfers, not overwrite or drop.
    QTRY_COMPARE(rig.bus->PacketsTaken(), SyncUSBport::kRingSlots);
    QTest::qWait(5 * kSettleMs);
    QCOMPARE(rig.bus->PacketsTaken(), SyncUSBport::kRingSlots);
    QCOMPARE(rig.bus->ReadsIssued(), SyncUSBport::kRingSlots);
    QCOMPARE(rig.bus->PacketsWaiting(), count - SyncUSBport::kRingSlots);
    QCOMPARE(rig.emitted.load(), 1);

    rig.gate.Open();
    QTRY_COMPARE(rig.received.size(), count);
    QCOMPARE(rig.received, Packets(count));
    QCOMPARE(rig.bus->MaxOutstandingReads(), 1);
}

void TestUsbPort::closeHandsOnWhatIsInTheRing()
{
    // Transfers already read when the link closes are delivered then, not
    // kept for a later open where they would arrive as stale key presses.
    const int count = 50;
    Rig rig;
    rig.HoldDeliveries();
    rig.bus->QueuePackets(Packets(count));
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    QTRY_COMPARE(rig.bus->PacketsTaken(), count);

    std::thread closer([&rig] { rig.port->CloseDevice(); });
    // Let the close stop the reader and tell the dispatcher to stop while the
    // dispatcher is still held in its first emission.
    QThread::msleep(5 * kSettleMs);
    rig.gate.Open();
    closer.join();

    QCOMPARE(rig.emitted.load(), count);
    QTRY_COMPARE(rig.received.size(), count);
    QCOMPARE(rig.received, Packets(count));
    QCOMPARE(rig.bus->TransfersOnClosedHandle(), 0);

    rig.received.clear();
    rig.onEmit = nullptr;
    rig.bus->QueuePackets({Packet(900)});
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    QTRY_COMPARE(rig.received.size(), 1);
    QCOMPARE(rig.received.first(), Packet(900));
}

void TestUsbPort::closeIsHarmlessTwiceAndUnopened()
{
    Rig never;
    never.port->CloseDevice();
    never.port->CloseDevice();
    QCOMPARE(never.bus->InitCalls(), 0);
    QCOMPARE(never.bus->ReleaseCalls(), 0);
    QCOMPARE(never.bus->HandleCloses(), 0);

    Rig rig;
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    QTRY_VERIFY(rig.bus->ReadsIssued() > 0);
    rig.port->CloseDevice();
    rig.port->CloseDevice();

    QVERIFY(!rig.port->IsOpen());
    QCOMPARE(rig.bus->ReleaseCalls(), 1);
    QCOMPARE(rig.bus->HandleCloses(), 1);
    QCOMPARE(rig.bus->ContextsAlive(), 0);
    // Both threads were gone before the handle was.
    const int reads = rig.bus->ReadsIssued();
    QTest::qWait(kSettleMs);
    QCOMPARE(rig.bus->ReadsIssued(), reads);
    QCOMPARE(rig.bus->TransfersOnClosedHandle(), 0);
    QVERIFY(!rig.port->WriteFrame(Packet(1, 39).constData(), 39));
    QVERIFY(rig.bus->OutTransfers().empty());

    // Reopening works after all that, and so does destruction while open.
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    rig.bus->QueuePackets({Packet(7)});
    QTRY_COMPARE(rig.received.size(), 1);
}

void TestUsbPort::goneDeviceIsRetriedWithoutSpinning()
{
    Rig rig;
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    rig.bus->FailReadsWith(zq::kUsbErrorNoDevice);
    const int before = rig.bus->ReadsIssued();
    QTest::qWait(300);
    const int failedReads = rig.bus->ReadsIssued() - before;
    // About one attempt per transfer time-out; a spinning reader makes
    // hundreds of thousands.
    QVERIFY2(failedReads > 0, "the link stopped trying");
    QVERIFY2(failedReads < 300 / int(SyncUSBport::kTransferTimeoutMs) * 2,
             qPrintable(QString::number(failedReads)));

    // The device coming back is picked up by the same link.
    rig.bus->FailReadsWith(zq::kUsbSuccess);
    rig.bus->QueuePackets({Packet(3)});
    QTRY_COMPARE(rig.received.size(), 1);
}

void TestUsbPort::idleLinkUsesNoProcessorTime()
{
    // Both threads of an open link with nothing arriving: a dispatcher that
    // polls its slot would burn a whole core for the time measured.
    const int idleMs = 500;
    Rig rig;
    QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    QTRY_VERIFY(rig.bus->ReadsIssued() > 0);

    const std::clock_t before = std::clock();
    QThread::msleep(idleMs);
    const double usedMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    QVERIFY2(usedMs < idleMs / 10, qPrintable(QStringLiteral("%1 ms of processor time").arg(usedMs)));
}

void TestUsbPort::writeFrame_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("busResult");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("transferred");

    QTest::newRow("39-byte frame") << 39 << true << zq::kUsbSuccess << true << true;
    QTest::newRow("frame filling the transfer") << 64 << true << zq::kUsbSuccess << true << true;
    QTest::newRow("device does not take it") << 39 << true << zq::kUsbErrorTimeout << false << true;
    QTest::newRow("device gone") << 39 << true << zq::kUsbErrorNoDevice << false << true;
    QTest::newRow("closed link") << 39 << false << zq::kUsbSuccess << false << false;
    QTest::newRow("longer than a transfer") << 65 << true << zq::kUsbSuccess << false << false;
    QTest::newRow("negative length") << -1 << true << zq::kUsbSuccess << false << false;
}

void TestUsbPort::writeFrame()
{
    QFETCH(int, length);
    QFETCH(bool, open);
    QFETCH(int, busResult);
    QFETCH(bool, written);
    QFETCH(bool, transferred);

    Rig rig;
    rig.bus->SetOutResult(busResult);
    if (open) {
        QVERIFY(rig.port->OpenDevice(kKeyboardVendorId, kKeyboardProductId));
    }
    const QByteArray frame = Packet(0x0101, std::max(length, 0) + 1);

    QCOMPARE(rig.port->WriteFrame(frame.constData(), length), written);

    const std::vector<FakeUsbBackend::OutTransfer> out = rig.bus->OutTransfers();
    QCOMPARE(out.size(), transferred ? std::size_t(1) : std::size_t(0));
    if (transferred) {
        QCOMPARE(out[0].endpoint, SyncUSBport::kOutEndpoint);
        QCOMPARE(out[0].timeoutMs, SyncUSBport::kTransferTimeoutMs);
        const QByteArray expected =
            frame.left(length) + QByteArray(SyncUSBport::kTransferSize - length, char(SyncUSBport::kPadByte));
        QCOMPARE(out[0].bytes.toHex(' '), expected.toHex(' '));
    }
}

void TestUsbPort::realLibraryWithoutKeyboard()
{
    SyncUSBport port;
    LogCapture log;
    if (port.OpenDevice(kKeyboardVendorId, kKeyboardProductId)) {
        QSKIP("a USB control keyboard is attached to this machine");
    }
    QVERIFY(log.contains(QStringLiteral("find dev error")) || log.contains(QStringLiteral("init error")));
    QVERIFY(!port.IsOpen());
    QVERIFY(!port.WriteFrame(Packet(1, 39).constData(), 39));
    port.CloseDevice();
}

QTEST_GUILESS_MAIN(TestUsbPort)
#include "tst_usbport.moc"
