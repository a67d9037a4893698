// The USB control keyboard's key handling and plugging, driven as tables:
// key reports (or plug notifications) in; the lamp frames written to the
// keyboard, the frames queued for the processor and the requests to the pages
// out. No window, no USB bus, nothing sent: USB frames are captured through
// MiddleHandler's writer and ring frames read by polling the stopped sender's
// rings.

#include "FrameCodec.h"
#include "KeyLamps.h"
#include "KeyboardState.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "TestCore.h"
#include "UsbHotplug.h"
#include "UsbKeyHandler.h"

#include <QSignalSpy>
#include <QtTest>

#include <deque>
#include <initializer_list>

using namespace zq;

namespace {

// Builds a kKeyReportSize-byte key bitmap with bit k % 8 of byte k / 8 set for each key k. For
// example, key 10 sets bit 2 of byte 1 and key 75 sets bit 3 of byte 9. Keys must be below
// kKeyReportSize * 8 to stay in range.
QByteArray Report(std::initializer_list<int> keys)
{
    QByteArray bitmap(kKeyReportSize, '\0');
    for (int k : keys)
        bitmap[k / 8] = char(quint8(bitmap[k / 8]) | (1u << (k % 8)));
    return bitmap;
}

// One keyboard write as text. A lamp update (nine bitmap frames) reads as its
// non-empty bitmaps in the order written, e.g. "BD:5 B7:2 BA:2" ("" when all
// nine are empty); the all-off reset reads "reset"; any other frame reads as
// its opcode and first data byte, e.g. "0001:01".
class UsbCapture
{
public:
    void Take(const QByteArray &frame) { frames_.push_back(frame); }

    // Drains every captured frame into text, oldest first. A frame whose opcode is not the first
    // lamp opcode is read alone. A frame whose opcode is starts a lamp update of kLampBitmapCount
    // frames. If fewer frames than that remain, the queue is emptied and reported as "partial lamp
    // update".
    QStringList Writes()
    {
        QStringList out;
        while (!frames_.empty()) {
            if (Opcode(frames_.front()) != kLampOpcodeOrder[0]) {
                out << QStringLiteral("%1:%2")
                           .arg(Opcode(frames_.front()), 4, 16, QLatin1Char('0'))
                           .arg(quint8(frames_.front().at(6)), 2, 16, QLatin1Char('0'));
                frames_.pop_front();
                continue;
            }
            if (int(frames_.size()) < kLampBitmapCount) {
                out << QStringLiteral("partial lamp update");
                frames_.clear();
                break;
            }
            out << LampUpdate();
        }
        return out;
    }

private:
    // For example, byte 4 = 0x01 and byte 5 = 0x00 give 0x0001.
    static quint16 Opcode(const QByteArray &f) { return quint16(quint8(f.at(4)) | (quint8(f.at(5)) << 8)); }

    // Consumes kLampBitmapCount frames whose opcodes must follow kLampOpcodeOrder. Each bitmap,
    // taken from byte 6, lists its set keys below kKeyCount. The update reads "reset" only if both
    // off bitmaps are all ones and every other bitmap is all zero.
    QString LampUpdate()
    {
        QStringList parts;
        bool reset = true;
        for (int i = 0; i < kLampBitmapCount; ++i) {
            const QByteArray f = frames_.front();
            frames_.pop_front();
            const quint16 op = Opcode(f);
            if (op != kLampOpcodeOrder[std::size_t(i)])
                return QStringLiteral("lamp opcode out of order");
            const QByteArray bits = f.mid(6, kLampBitmapSize);
            const bool allOnes = bits == QByteArray(kLampBitmapSize, char(0xFF));
            const bool offBitmap = op == lampop::ColorAOff || op == lampop::ColorBOff;
            reset = reset && (offBitmap ? allOnes : bits.count('\0') == kLampBitmapSize);
            QStringList keys;
            for (int k = 0; k < kKeyCount; ++k) {
                if ((quint8(bits.at(k / 8)) >> (k % 8)) & 1u)
                    keys << QString::number(k);
            }
            if (!keys.isEmpty())
                parts << QStringLiteral("%1:%2").arg(op, 0, 16).toUpper().arg(keys.join(QLatin1Char(',')));
        }
        return reset ? QStringLiteral("reset") : parts.join(QLatin1Char(' '));
    }

    std::deque<QByteArray> frames_;
};

// The frames queued for the processor, as opcode and first parameter byte
// ("0700:55" take, "0601:06" freeze).
QStringList RingFrames()
{
    // Drains the handler's send rings. Each frame due now is read as its little-endian opcode
    // (bytes 4–5) and byte 6. It is then acknowledged with its opcode and the byte at
    // kShortFrameSize - 1. Polling stops at the first result other than Send.
    SendRings &rings = zq::CoreTestAccess::Rings(*MiddleHandler::GetInstance());
    QStringList out;
    SendRings::Outgoing next;
    while (rings.Poll(SendRings::Clock::now(), &next) == SendRings::PollResult::Send) {
        const auto *f = reinterpret_cast<const quint8 *>(next.frame.constData());
        const quint16 opcode = quint16(f[4] | (f[5] << 8));
        out << QStringLiteral("%1:%2")
                   .arg(opcode, 4, 16, QLatin1Char('0'))
                   .arg(f[6], 2, 16, QLatin1Char('0'));
        rings.Acknowledge(opcode, f[kShortFrameSize - 1]);
    }
    return out;
}

} // namespace

class TestUsbKeyHandler : public QObject
{
    Q_OBJECT
public:
    // The core is handed in at construction and is held by reference, so it must outlive the test
    // object.
    explicit TestUsbKeyHandler(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void init();
    void keyReports_data();
    void keyReports();
    void keyActsChangeNothingUnlessQueued_data();
    void keyActsChangeNothingUnlessQueued();
    void plugNotifications_data();
    void plugNotifications();

private:
    // Receives every frame the singleton handler's USB writer is given, across all tests; init
    // drains it before each row.
    UsbCapture usb_;
};

void TestUsbKeyHandler::initTestCase()
{
    MiddleHandler *handler = MiddleHandler::GetInstance();
    handler->SetUsbWriter([this](const QByteArray &frame) {
        usb_.Take(frame);
        return true;
    });
    MachineEntry processor;
    processor.IpAddr = QStringLiteral("127.0.0.1");
    processor.IsCurrent = 1;
    zq::CoreTestAccess::Machines(*handler).Append(processor);
}

// Clears every key lamp and both flags. It also drains captured writes and ring frames left by the
// previous row, so rows do not see each other's output.
void TestUsbKeyHandler::init()
{
    KeyLampTable &table = core_.KeyLamps();
    table.Keys().fill(KeyLamp());
    table.KeyboardLock = false;
    table.FreezeKey = false;
    usb_.Writes();
    RingFrames();
}

// Each row: the flags before, the reports in order, then everything that came
// out of them.
void TestUsbKeyHandler::keyReports_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<QList<QByteArray>>("reports");
    QTest::addColumn<QStringList>("usb");
    QTest::addColumn<QStringList>("ring");
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<int>("timedTakes");
    QTest::addColumn<bool>("lockedAfter");
    QTest::addColumn<bool>("frozenAfter");

    // An empty list, for rows where nothing is written or queued.
    const QStringList none;
    // The combination writes its lamp, then the keys of the report ask for
    // the usual update (key 10 and 73 are refresh keys), which finds nothing
    // changed.
    QTest::newRow("lock") << false << false << QList<QByteArray>{Report({10, 75})}
                          << QStringList{"B6:10 BA:10", ""} << none << QList<int>{} << 0 << true << false;
    // Key 10 with 75 toggles the lock, so the locked start ends unlocked with the lamp moved from
    // B6 to B7.
    QTest::newRow("unlock") << true << false << QList<QByteArray>{Report({10, 75})}
                            << QStringList{"B7:10 BA:10", ""} << none << QList<int>{} << 0 << false << false;
    // While locked, every report other than the unlock combination writes nothing and queues
    // nothing.
    QTest::newRow("locked: other reports do nothing")
        << true << false << QList<QByteArray>{Report({5}), Report({77, 78}), Report({73, 75}), Report({10})}
        << none << none << QList<int>{} << 0 << true << false;
    // The unlock is acted on first, and the same report's key 3 is then handled, lighting BD:3.
    QTest::newRow("unlocking report also takes its other keys")
        << true << false << QList<QByteArray>{Report({10, 75, 3})} << QStringList{"B7:10 BA:10", "BD:3"}
        << none << QList<int>{} << 0 << false << false;
    // Each 73 + 75 toggles freeze: the lamp goes to B6, then to B7, and 0601:06 is queued both
    // times. After two toggles FreezeKey is false again.
    QTest::newRow("freeze on, then off")
        << false << false << QList<QByteArray>{Report({73, 75}), Report({73, 75})}
        << QStringList{"B6:73 BA:73", "", "B7:73 BA:73", ""} << QStringList{"0601:06", "0601:06"}
        << QList<int>{} << 0 << false << false;
    // With 10, 73 and 75 together, only the lock is handled: no freeze lamp and no freeze frame.
    QTest::newRow("lock wins over freeze in one report")
        << false << false << QList<QByteArray>{Report({10, 73, 75})} << QStringList{"B6:10 BA:10", ""} << none
        << QList<int>{} << 0 << true << false;
    // Keys 77 and 78 together queue 0700:55 and write nothing to the keyboard.
    QTest::newRow("take") << false << false << QList<QByteArray>{Report({77, 78})} << none
                          << QStringList{"0700:55"} << QList<int>{} << 0 << false << false;
    // Key 74 with 75 stops the take; only an update with nothing lit is written.
    QTest::newRow("take vetoed by 74 + 75") << false << false << QList<QByteArray>{Report({74, 75, 77, 78})}
                                            << QStringList{""} << none << QList<int>{} << 0 << false << false;
    // Key 74 alone does not stop the take; it writes an empty update and the take is still queued.
    QTest::newRow("take with 74 alone")
        << false << false << QList<QByteArray>{Report({74, 77, 78})} << QStringList{""}
        << QStringList{"0700:55"} << QList<int>{} << 0 << false << false;
    QTest::newRow("one take key is no take") << false << false << QList<QByteArray>{Report({77})} << none
                                             << none << QList<int>{} << 0 << false << false;
    // The newer source key takes BD and the one before it is written to B7 and BA.
    QTest::newRow("key 5 after key 2")
        << false << false << QList<QByteArray>{Report({2}), Report({5})}
        << QStringList{"BD:2", "BD:5 B7:2 BA:2"} << none << QList<int>{} << 0 << false << false;
    // With keys 3 and 7 in one report, 7 stays in BD and 3 goes to B7 and BA.
    QTest::newRow("two source keys at once: the higher stays")
        << false << false << QList<QByteArray>{Report({3, 7})} << QStringList{"BD:7 B7:3 BA:3"} << none
        << QList<int>{} << 0 << false << false;
    // Keys 13 and 32 emit SigPresetKey with buttons 1 and 20. Key 13's update shows only itself in
    // BD. Key 32 then moves 13 into B7 and BA, while the earlier source key 2 is not listed.
    QTest::newRow("preset keys, their own group")
        << false << false << QList<QByteArray>{Report({2}), Report({13}), Report({32})}
        << QStringList{"BD:2", "BD:13", "BD:32 B7:13 BA:13"} << none << QList<int>{1, 20} << 0 << false
        << false;
    // Keys 11 and 12 each write an update with every bitmap empty.
    QTest::newRow("keys 11 and 12 only refresh")
        << false << false << QList<QByteArray>{Report({11}), Report({12})} << QStringList{"", ""} << none
        << QList<int>{} << 0 << false << false;
    // Key 76 emits SigTimedTake once and writes no lamp frame.
    QTest::newRow("key 76: timed take, no lamps") << false << false << QList<QByteArray>{Report({76})} << none
                                                  << none << QList<int>{} << 1 << false << false;
    // Key 40 alone, and 75 + 78 without a partner, have no action: nothing is written or queued.
    QTest::newRow("keys without a meaning") << false << false << QList<QByteArray>{Report({40, 75, 78})}
                                            << none << none << QList<int>{} << 0 << false << false;
    // The empty report does nothing. The one-byte report 0x10 has bit 4 of byte 0 set, so key 4
    // lights BD.
    QTest::newRow("short and empty reports")
        << false << false << QList<QByteArray>{QByteArray(), QByteArray(1, char(0x10))} << QStringList{"BD:4"}
        << none << QList<int>{} << 0 << false << false;
}

// Runs each row's reports through a fresh UsbKeyHandler whose link always opens and whose close
// does nothing. It then compares keyboard writes, ring frames, preset buttons, timed takes and
// both flags.
void TestUsbKeyHandler::keyReports()
{
    QFETCH(bool, locked);
    QFETCH(bool, frozen);
    QFETCH(QList<QByteArray>, reports);
    QFETCH(QStringList, usb);
    QFETCH(QStringList, ring);
    QFETCH(QList<int>, presets);
    QFETCH(int, timedTakes);
    QFETCH(bool, lockedAfter);
    QFETCH(bool, frozenAfter);

    core_.KeyLamps().KeyboardLock = locked;
    core_.KeyLamps().FreezeKey = frozen;
    UsbKeyHandler handler(core_,
                          UsbKeyHandler::Link{[](quint16, quint16) { return true; }, [] {}});
    QSignalSpy presetSpy(&handler, &UsbKeyHandler::SigPresetKey);
    QSignalSpy takeSpy(&handler, &UsbKeyHandler::SigTimedTake);

    for (const QByteArray &report : reports)
        handler.HandleKeyReport(report);

    QCOMPARE(usb_.Writes(), usb);
    QCOMPARE(RingFrames(), ring);
    QList<int> presetButtons;
    for (const QList<QVariant> &args : presetSpy)
        presetButtons << args.at(0).toInt();
    QCOMPARE(presetButtons, presets);
    QCOMPARE(takeSpy.size(), timedTakes);
    QCOMPARE(core_.KeyLamps().KeyboardLock, lockedAfter);
    QCOMPARE(core_.KeyLamps().FreezeKey, frozenAfter);
}

// The freeze and take keys as acts: told by their name, and with no
// processor to send to, the freeze key's state and lamp stay as they were.
void TestUsbKeyHandler::keyActsChangeNothingUnlessQueued_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("processor");
    QTest::addColumn<QString>("act");
    QTest::addColumn<QStringList>("usb");
    QTest::addColumn<QStringList>("ring");
    QTest::addColumn<bool>("frozenAfter");
    // With a processor the freeze is sent, so its lamp lights and FreezeKey becomes true.
    QTest::newRow("freeze sent") << Report({73, 75}) << true << "Freeze: sent"
                                 << QStringList{"B6:73 BA:73", ""} << QStringList{"0601:06"} << true;
    // Without one the send fails: only an empty update is written and FreezeKey stays false.
    QTest::newRow("freeze not sent") << Report({73, 75}) << false << "Freeze: not sent" << QStringList{""}
                                     << QStringList() << false;
    // The take writes nothing to the keyboard, sent or not.
    QTest::newRow("take sent") << Report({77, 78}) << true << "Take: sent" << QStringList()
                               << QStringList{"0700:55"} << false;
    QTest::newRow("take not sent") << Report({77, 78}) << false << "Take: not sent" << QStringList()
                                   << QStringList() << false;
}

// Copies the machine list and empties it for rows without a processor. One report then runs
// through an actor that records each act's name and whether its send succeeded.
void TestUsbKeyHandler::keyActsChangeNothingUnlessQueued()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, processor);
    QFETCH(QString, act);
    QFETCH(QStringList, usb);
    QFETCH(QStringList, ring);
    QFETCH(bool, frozenAfter);

    MachineList &machines = zq::CoreTestAccess::Machines(*MiddleHandler::GetInstance());
    QVector<MachineEntry> kept;
    for (int i = 0; i < machines.GetMachineCount(); ++i)
        kept << *machines.At(i);
    if (!processor)
        machines.Clear();
    UsbKeyHandler handler(core_,
                          UsbKeyHandler::Link{[](quint16, quint16) { return true; }, [] {}});
    QStringList acts;
    // sent() runs only after a successful send, which is what keeps the freeze lamp and flag
    // unchanged in the not-sent row.
    handler.SetActor([&acts](const QString &text, const std::function<SendResult()> &send,
                             const std::function<void()> &sent) {
        const SendResult result = send();
        acts << text + (Sent(result) ? ": sent" : ": not sent");
        if (Sent(result) && sent)
            sent();
        return result;
    });
    handler.HandleKeyReport(report);
    // Restored before any check, because a failing QCOMPARE returns from the test and later rows
    // need the processor.
    for (const MachineEntry &e : kept) {
        if (!processor)
            machines.Append(e);
    }

    QCOMPARE(acts, QStringList{act});
    QCOMPARE(usb_.Writes(), usb);
    QCOMPARE(RingFrames(), ring);
    QCOMPARE(core_.KeyLamps().FreezeKey, frozenAfter);
}

// Events: "+" the keyboard arrives, "-" it leaves, "x" it arrives but will not
// open, "o" another device arrives, "O" another device leaves.
void TestUsbKeyHandler::plugNotifications_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("readBacks");
    QTest::addColumn<int>("opens");
    QTest::addColumn<int>("closes");
    QTest::addColumn<QStringList>("usb");
    QTest::addColumn<bool>("openAfter");
    QTest::addColumn<QList<bool>>("openSignals");
    QTest::addColumn<int>("arrivalsPerPlug");

    // Each successful open writes 0001:01 followed by an all-off lamp reset.
    const QStringList greet{"0001:01", "reset"};
    // One arrival per plug (Linux): every plug of the keyboard reads back.
    QTest::newRow("linux: each plug reads back")
        << "+-+" << 2 << 2 << 1 << greet + greet << true << QList<bool>{true, false, true} << 1;
    // x calls open and fails: no write and no open signal. The + that follows opens and reads
    // back.
    QTest::newRow("linux: a failed open does not")
        << "x+" << 1 << 2 << 0 << greet << true << QList<bool>{true} << 1;
    // Another vendor's arrival does not call open, so opens counts only the +.
    QTest::newRow("linux: other devices are ignored")
        << "o+" << 1 << 1 << 0 << greet << true << QList<bool>{true} << 1;
    // Two arrivals per plug (Windows): the flag rule.
    QTest::newRow("first arrival only reopens")
        << "+" << 0 << 1 << 0 << greet << true << QList<bool>{true} << 2;
    // With two arrivals per plug, the second arrival in a row requests the read-back.
    QTest::newRow("second arrival in a row reads back")
        << "++" << 1 << 2 << 0 << greet + greet << true << QList<bool>{true, true} << 2;
    // The read-back clears the flag, so the third arrival only reopens.
    QTest::newRow("the read-back re-arms the flag")
        << "+++" << 1 << 3 << 0 << greet + greet + greet << true << QList<bool>{true, true, true} << 2;
    // Four arrivals in a row read back on the second and the fourth.
    QTest::newRow("four in a row read back twice") << "++++" << 2 << 4 << 0 << greet + greet + greet + greet
                                                   << true << QList<bool>{true, true, true, true} << 2;
    // An unplug clears the flag, so a single + after - only reopens.
    QTest::newRow("after an unplug a single arrival does not")
        << "+-+" << 0 << 2 << 1 << greet + greet << true << QList<bool>{true, false, true} << 2;
    // The failed x does not count as an arrival, so the + after it is a first arrival and reads
    // nothing back.
    QTest::newRow("failed open leaves the flag set")
        << "x+" << 0 << 2 << 0 << greet << true << QList<bool>{true} << 2;
    // The failed x keeps the count from the first +, so the last + reads back.
    QTest::newRow("failed open leaves the flag clear")
        << "+x+" << 1 << 3 << 0 << greet + greet << true << QList<bool>{true, true} << 2;
    // A lone failed open writes nothing, signals nothing and leaves the keyboard closed.
    QTest::newRow("a failed open sends nothing")
        << "x" << 0 << 1 << 0 << QStringList() << false << QList<bool>{} << 2;
    // Arrivals and departures with other ids neither open nor close.
    QTest::newRow("other devices are ignored")
        << "o+oO" << 0 << 1 << 0 << greet << true << QList<bool>{true} << 2;
    // Leaving closes the link once and signals SigKeyboardOpen(false).
    QTest::newRow("removal closes") << "+-" << 0 << 1 << 1 << greet << false << QList<bool>{true, false} << 2;
}

// The link's open counts every call and succeeds only for the keyboard's ids when the current
// event is not x; close only counts. Events are replayed in order before the counts, writes, final
// open state and open signals are compared. No plug event may queue a ring frame.
void TestUsbKeyHandler::plugNotifications()
{
    QFETCH(QString, events);
    QFETCH(int, readBacks);
    QFETCH(int, opens);
    QFETCH(int, closes);
    QFETCH(QStringList, usb);
    QFETCH(bool, openAfter);
    QFETCH(QList<bool>, openSignals);
    QFETCH(int, arrivalsPerPlug);

    int openCount = 0;
    int closeCount = 0;
    bool nextOpenFails = false;
    UsbKeyHandler handler(core_,
                          UsbKeyHandler::Link{[&](quint16 vendorId, quint16 productId) {
                                                  ++openCount;
                                                  return vendorId == kKeyboardVendorId &&
                                                         productId == kKeyboardProductId && !nextOpenFails;
                                              },
                                              [&] { ++closeCount; }});
    handler.SetArrivalsPerPlug(arrivalsPerPlug);
    QSignalSpy readBackSpy(&handler, &UsbKeyHandler::SigReadBackRequested);
    QSignalSpy openSpy(&handler, &UsbKeyHandler::SigKeyboardOpen);

    for (const QChar e : events) {
        // Set before each event so that only an x arrival fails to open.
        nextOpenFails = e == QLatin1Char('x');
        switch (e.toLatin1()) {
        case '+':
        case 'x':
            handler.OnDeviceArrived(kKeyboardVendorId, kKeyboardProductId);
            break;
        case '-':
            handler.OnDeviceLeft(kKeyboardVendorId, kKeyboardProductId);
            break;
        case 'o':
            handler.OnDeviceArrived(0x1234, kKeyboardProductId);
            break;
        case 'O':
            // O has the keyboard's vendor but another product id, so both ids must match for a
            // departure to close.
            handler.OnDeviceLeft(kKeyboardVendorId, 0x5678);
            break;
        }
    }

    QCOMPARE(readBackSpy.size(), readBacks);
    QCOMPARE(openCount, opens);
    QCOMPARE(closeCount, closes);
    QCOMPARE(usb_.Writes(), usb);
    QCOMPARE(handler.IsOpen(), openAfter);
    QList<bool> signalled;
    for (const QList<QVariant> &args : openSpy)
        signalled << args.at(0).toBool();
    QCOMPARE(signalled, openSignals);
    QVERIFY(RingFrames().isEmpty());
}

ZQ_CORE_TEST_GUILESS_MAIN(TestUsbKeyHandler)
#include "tst_usbkeyhandler.moc"
