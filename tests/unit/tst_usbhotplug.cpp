// Hot-plug of the USB control keyboard: the ids read from Windows device
// paths, and the libusb watcher over a stand-in for the library (arrivals and
// departures reach the watcher's thread as signals; start and stop leave
// nothing running). The last case starts and stops the real library's watcher.

#include "FakeUsbBackend.h"
#include "LogCapture.h"
#include "UsbHotplug.h"
#include "UsbHotplugLibusb.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

using zq::kKeyboardProductId;
using zq::kKeyboardVendorId;
using HotplugEvent = zq::UsbBackend::HotplugEvent;

namespace {

// Time waited for any late signal or event-loop call to show up before a test checks that none
// came; the last test also waits it before stopping the real watcher.
constexpr int kSettleMs = 60;

// Builds a watcher that owns a FakeUsbBackend set up from setup. It keeps a raw pointer to that
// backend so tests can inject events and read its counters. Ownership moves into the watcher, so
// the pointer is valid only while watcher lives.
struct WatchRig {
    explicit WatchRig(FakeUsbBackend::Setup setup = {})
    {
        auto fake = std::make_unique<FakeUsbBackend>(std::move(setup));
        // Taken before the move below, because after std::move the unique_ptr is empty.
        bus = fake.get();
        watcher =
            std::make_unique<LibUsbHotplugWatcher>(std::move(fake), kKeyboardVendorId, kKeyboardProductId);
    }

    FakeUsbBackend *bus = nullptr;
    std::unique_ptr<LibUsbHotplugWatcher> watcher;
};

} // namespace

class TestUsbHotplug : public QObject
{
    Q_OBJECT

private slots:
    void idsFromDevicePath_data();
    void idsFromDevicePath();
    void arrivalsAndDeparturesOfTheKeyboard();
    void startFailsCleanly();
    void stopIsPromptAndHarmless();
    void realLibraryWatcher();
};

// Vendor and product markers match in any letter case. Each id is parsed on its own, so a bad
// vendor field still yields the product id. An id that is not four hex digits reads as 0.
void TestUsbHotplug::idsFromDevicePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");

    const QString usbClass = QStringLiteral("#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    QTest::newRow("upper case") << QStringLiteral("\\\\?\\USB#VID_080A&PID_96FF#5&2b3c&0&1") + usbClass
                                << 0x080A << 0x96FF;
    QTest::newRow("lower case") << QStringLiteral("\\\\?\\usb#vid_080a&pid_96ff#5&2b3c&0&1") + usbClass
                                << 0x080A << 0x96FF;
    QTest::newRow("mixed case") << QStringLiteral("\\\\?\\Usb#Vid_080a&pId_96Ff#6&1") << 0x080A << 0x96FF;
    QTest::newRow("interface of a composite device")
        << QStringLiteral(
               "\\\\?\\HID#VID_080A&PID_96FF&MI_00#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}")
        << 0x080A << 0x96FF;
    QTest::newRow("another device") << QStringLiteral("\\\\?\\USB#VID_046D&PID_C52B#5&1") << 0x046D << 0xC52B;
    QTest::newRow("no markers") << QStringLiteral(
                                       "\\\\?\\STORAGE#Volume#{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}")
                                << 0 << 0;
    // The path ends after two vendor digits and has no product marker, so both ids come out 0.
    QTest::newRow("digits cut short") << QStringLiteral("\\\\?\\USB#VID_08") << 0 << 0;
    // G is not a hex digit, so the vendor id is 0 while the well-formed product id still parses.
    QTest::newRow("not hexadecimal") << QStringLiteral("\\\\?\\USB#VID_08G0&PID_96FF#1") << 0 << 0x96FF;
    // 0x8A fills four characters but they are not four hex digits, so the vendor id is rejected
    // rather than read past the prefix.
    QTest::newRow("prefixed number is not four digits")
        << QStringLiteral("\\\\?\\USB#VID_0x8A&PID_96FF#1") << 0 << 0x96FF;
    QTest::newRow("empty") << QString() << 0 << 0;
}

void TestUsbHotplug::idsFromDevicePath()
{
    QFETCH(QString, path);
    QFETCH(int, vendorId);
    QFETCH(int, productId);

    const zq::UsbDeviceIds ids = zq::UsbIdsFromDevicePath(path);
    QCOMPARE(int(ids.vendorId), vendorId);
    QCOMPARE(int(ids.productId), productId);
}

// Four events are injected: another device's arrival, which must be filtered out, then arrival,
// departure and arrival of the keyboard. That leaves two arrivals and one departure carrying the
// ids as arguments. The direct-connected lambda checks that every arrival runs on the test
// object's thread.
void TestUsbHotplug::arrivalsAndDeparturesOfTheKeyboard()
{
    WatchRig rig;
    QSignalSpy arrived(rig.watcher.get(), &UsbHotplugWatcher::deviceArrived);
    QSignalSpy left(rig.watcher.get(), &UsbHotplugWatcher::deviceLeft);
    bool offThread = false;
    connect(
        rig.watcher.get(), &UsbHotplugWatcher::deviceArrived, this,
        [&offThread, this] { offThread = offThread || QThread::currentThread() != thread(); },
        Qt::DirectConnection);

    // Start must register the hot-plug callback with the keyboard's vendor and product ids.
    QVERIFY(rig.watcher->Start());
    QVERIFY(rig.bus->HotplugRegistered());
    QCOMPARE(rig.bus->HotplugIds().vendorId, kKeyboardVendorId);
    QCOMPARE(rig.bus->HotplugIds().productId, kKeyboardProductId);

    rig.bus->InjectHotplug(HotplugEvent::Arrived, 0x046D, 0xC52B);
    rig.bus->InjectHotplug(HotplugEvent::Arrived, kKeyboardVendorId, kKeyboardProductId);
    rig.bus->InjectHotplug(HotplugEvent::Left, kKeyboardVendorId, kKeyboardProductId);
    rig.bus->InjectHotplug(HotplugEvent::Arrived, kKeyboardVendorId, kKeyboardProductId);

    QTRY_COMPARE(arrived.size(), 2);
    QTRY_COMPARE(left.size(), 1);
    // Waiting past the TRY lets a late arrival for the other device still raise the count and fail
    // the next check.
    QTest::qWait(kSettleMs);
    QCOMPARE(arrived.size(), 2);
    QCOMPARE(arrived.at(0).at(0).value<quint16>(), kKeyboardVendorId);
    QCOMPARE(arrived.at(0).at(1).value<quint16>(), kKeyboardProductId);
    QCOMPARE(left.at(0).at(0).value<quint16>(), kKeyboardVendorId);
    QVERIFY(!offThread);
}

// Each failure point must make Start return false and log a line carrying the error code. It must
// also start no event handling and leave no library context alive. The three failure points are:
// no hot-plug capability, init failing, and registration refused.
void TestUsbHotplug::startFailsCleanly()
{
    struct Case {
        const char *name;
        FakeUsbBackend::Setup setup;
        const char *logLine;
    };
    FakeUsbBackend::Setup noHotplug;
    noHotplug.hotplug = false;
    FakeUsbBackend::Setup noLibrary;
    noLibrary.initResult = zq::kUsbErrorOther;
    FakeUsbBackend::Setup refused;
    refused.registerResult = zq::kUsbErrorNotSupported;
    const std::vector<Case> cases = {
        {"no hot-plug capability", noHotplug, "usb hotplug not supported"},
        {"library does not start", noLibrary, "init error:-99"},
        {"registration refused", refused, "hotplug register error:-12"},
    };

    for (const Case &c : cases) {
        WatchRig rig(c.setup);
        // Created inside the loop so each case checks only the log lines of its own rig.
        LogCapture log;
        QVERIFY2(!rig.watcher->Start(), c.name);
        QVERIFY2(log.contains(QString::fromLatin1(c.logLine)), c.name);
        QVERIFY2(!rig.watcher->IsRunning(), c.name);
        QTest::qWait(kSettleMs);
        QCOMPARE(rig.bus->HandleEventsCalls(), 0);
        QCOMPARE(rig.bus->ContextsAlive(), 0);
    }
}

// Stop before Start must not touch the library, and a second Start must not init again. Stop must
// wake the event thread, deregister and free the context. Once stopped, an injected event is
// neither handled nor signalled, and the watcher can be started again.
void TestUsbHotplug::stopIsPromptAndHarmless()
{
    WatchRig rig;
    rig.watcher->Stop();
    QCOMPARE(rig.bus->InitCalls(), 0);

    QVERIFY(rig.watcher->Start());
    QVERIFY(rig.watcher->Start());
    QCOMPARE(rig.bus->InitCalls(), 1);
    QTRY_VERIFY(rig.bus->HandleEventsCalls() > 0);

    // The event thread is woken, not left to sleep out its wait.
    QElapsedTimer timer;
    timer.start();
    rig.watcher->Stop();
    // The bound is half the event wait, so a Stop that slept out a whole wait fails here.
    QVERIFY2(timer.elapsed() < LibUsbHotplugWatcher::kEventWaitMs / 2,
             qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!rig.watcher->IsRunning());
    QVERIFY(!rig.bus->HotplugRegistered());
    QCOMPARE(rig.bus->ContextsAlive(), 0);

    const int calls = rig.bus->HandleEventsCalls();
    QSignalSpy arrived(rig.watcher.get(), &UsbHotplugWatcher::deviceArrived);
    rig.bus->InjectHotplug(HotplugEvent::Arrived, kKeyboardVendorId, kKeyboardProductId);
    QTest::qWait(kSettleMs);
    QCOMPARE(rig.bus->HandleEventsCalls(), calls);
    QCOMPARE(arrived.size(), 0);
    // A second Stop on a stopped watcher must be harmless.
    rig.watcher->Stop();

    // Started again after a stop, it reports again.
    QVERIFY(rig.watcher->Start());
    // The spy counted no arrival while stopped; this one is reported only after the restart.
    QTRY_COMPARE(arrived.size(), 1);
}

// Uses the backend chosen by the factory rather than the fake. It is skipped where Start fails;
// otherwise Stop must return within half the event wait and a second Stop must be harmless.
void TestUsbHotplug::realLibraryWatcher()
{
    std::unique_ptr<UsbHotplugWatcher> watcher =
        UsbHotplugWatcher::Create(kKeyboardVendorId, kKeyboardProductId);
    // Checked before Start, so the ids are already held from creation.
    QCOMPARE(watcher->VendorId(), kKeyboardVendorId);
    if (!watcher->Start()) {
        QSKIP("libusb reports no hot-plug support here");
    }
    QTest::qWait(kSettleMs);
    QElapsedTimer timer;
    timer.start();
    watcher->Stop();
    QVERIFY2(timer.elapsed() < LibUsbHotplugWatcher::kEventWaitMs / 2,
             qPrintable(QString::number(timer.elapsed())));
    watcher->Stop();
}

QTEST_GUILESS_MAIN(TestUsbHotplug)
#include "tst_usbhotplug.moc"
