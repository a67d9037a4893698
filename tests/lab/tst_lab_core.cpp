// The protocol core in the PC host of a lab, talking to real zq770-sim
// processes in their own hosts.

#include "Lab.h"
#include "LogCapture.h"
#include "QueuedFrames.h"
#include "TestCore.h"

#include "CoreBroadcastUdp.h"
#include "FrameCodec.h"
#include "MiddleHandler.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The PC host's lab address, to which the handler's unicast socket is bound.
const QString kPc = QStringLiteral("192.168.1.7");
// Every command in these tests uses this opcode, and recorded frames are filtered by it.
constexpr quint16 kOpFreeze = 0x0601;

QString Hex(quint16 v)
{
    // Four lowercase hex digits, so 0x0601 gives "0601", the start of a record line.
    return QString::asprintf("%04x", v);
}

// Frames the simulator recorded with the given opcode, in order.
QStringList Recorded(const QString &path, quint16 opcode)
{
    QStringList out;
    const QString prefix = Hex(opcode);
    // The match ignores case, so the record may write hex digits in either case.
    for (const QString &line : ReadLines(path))
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            out.append(line);
    return out;
}

} // namespace

class TestLabCore : public QObject
{
    Q_OBJECT
public:
    explicit TestLabCore(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase()
    {
        if (!lab.IsUp())
            QSKIP("not inside a lab");
        QVERIFY(dir.isValid());
        // The handler is a process-wide instance, bound once on the processor port so that
        // acknowledgements reach it in every test below.
        handler = MiddleHandler::GetInstance();
        QVERIFY(handler->BindUnicast(kPc, zq::kProcessorPort));
    }

    void commandsAreSentInOrderAndAcknowledged()
    {
        const QString record = dir.filePath("sim1.rec");
        lab.Start("sim1", BuiltProgram("ZQ_SIM"), {"--ip", "192.168.1.5", "--record", record});
        QVERIFY(lab.WaitForUdpPort("sim1", zq::kProcessorPort));

        quint8 params[zq::kParamSize];
        std::fill(std::begin(params), std::end(params), zq::kFill);
        for (int i = 0; i < 10; ++i) {
            // Parameter 1 carries the sequence number 0 to 9, so the recorded order can be checked
            // against the push order.
            params[0] = 6;
            params[1] = quint8(i);
            handler->PushCommand(kOpFreeze, params, "192.168.1.5");
        }
        zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
        // No busy short slots means every pushed command was acknowledged and released within 10
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(rings.BusyShortSlots(), 0, 10000);
        QVERIFY(rings.IsReady());

        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, kOpFreeze).size(), 10, 5000);
        const QStringList frames = Recorded(record, kOpFreeze);
        // Field 0 of a record line is the opcode, field 1 parameter 0, and field 2 parameter 1.
        // For example, "0601 06 03 …" parses to 3, which must equal the frame's position.
        for (int i = 0; i < 10; ++i)
            QVERIFY2(frames[i].split(' ').value(2).toInt(nullptr, 16) == i, qPrintable(frames[i]));
    }

    void silentProcessorGetsThreeResendsThenTheRingsAreFlushed()
    {
        const QString record = dir.filePath("sim2.rec");
        // --drop-all-acks makes sim2 receive frames without ever acknowledging them.
        lab.Start("sim2", BuiltProgram("ZQ_SIM"),
                  {"--ip", "192.168.1.6", "--drop-all-acks", "--record", record});
        QVERIFY(lab.WaitForUdpPort("sim2", zq::kProcessorPort));

        LogCapture log;
        quint8 params[zq::kParamSize];
        std::fill(std::begin(params), std::end(params), zq::kFill);
        params[0] = 6;
        // Two commands are pushed: the first goes out and is never acknowledged, and the second
        // waits behind it.
        handler->PushCommand(kOpFreeze, params, "192.168.1.6");
        handler->PushCommand(kOpFreeze, params, "192.168.1.6");

        zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
        QTRY_VERIFY_WITH_TIMEOUT(rings.IsFlushPending(), 20000);
        // The log must show exactly three resends and one time-out before the flush.
        QCOMPARE(log.count("Resend the command"), 3);
        QCOMPARE(log.count("The Network is TimeOut"), 1);
        QCOMPARE(rings.BusyShortSlots(), 0);
        // The first frame went out four times; the second was flushed unsent.
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, kOpFreeze).size(), 4, 3000);

        // After the flush the next command goes at once, here to a processor
        // that answers.
        handler->PushCommand(kOpFreeze, params, "192.168.1.5");
        QTRY_COMPARE_WITH_TIMEOUT(rings.BusyShortSlots(), 0, 2000);
        QVERIFY(rings.IsReady());
    }

    void broadcastDiscoveryReachesAProcessorOutsideTheSubnet()
    {
        // sim3 sits outside the PC's subnet and is told not to change its address, so its reply
        // arrives from 10.0.0.5.
        lab.Start("sim3", BuiltProgram("ZQ_SIM"),
                  {"--ip", "10.0.0.5", "--mac", "02:00:00:00:00:35", "--no-readdress"});
        QVERIFY(lab.WaitForUdpPort("sim3", zq::kProcessorPort));

        // The link emits on its receive thread; a receiver living on this
        // thread gets each datagram through a queued connection.
        QObject receiver;
        QByteArray reply;
        connect((&zq::CoreTestAccess::Broadcast(*handler)), &CoreBroadcastUdp::sigBroadcastReadData,
                &receiver, [&reply](const QByteArray &data, const QString &from) {
                    if (from == "10.0.0.5" && data.size() >= zq::kShortFrameSize && quint8(data[6]) == 2)
                        reply = data;
                });
        // The broadcast socket is bound only after the receiver is connected, so no reply can come
        // before anyone listens.
        QVERIFY(handler->BindBroadcast(kPc, zq::kBroadcastLocalPort));
        quint8 params[zq::kParamSize];
        std::fill(std::begin(params), std::end(params), zq::kFill);
        const quint8 request[] = {0xFF, 192, 168, 1, 7};
        std::copy(std::begin(request), std::end(request), params);
        handler->SendDiscovery(0x8080, params);

        QTRY_VERIFY_WITH_TIMEOUT(!reply.isEmpty(), 5000);
        const auto *p = reinterpret_cast<const quint8 *>(reply.constData());
        // The reply echoes the request's opcode little-endian at bytes 4–5, carries the MAC given
        // at start at bytes 9–14, and the simulator's IPv4 address at bytes 15–18.
        QCOMPARE(zq::ReadLe16(p + 4), quint16(0x8080));
        QCOMPARE(p[6 + 1], quint8(0x0E));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p + 6 + 3), 6).toHex(),
                 QByteArray("020000000035"));
        QCOMPARE(QString("%1.%2.%3.%4").arg(p[15]).arg(p[16]).arg(p[17]).arg(p[18]), QString("10.0.0.5"));
    }

private:
    Lab lab;
    QTemporaryDir dir;
    MiddleHandler *handler = nullptr;
};

ZQ_CORE_TEST_GUILESS_MAIN_SENDING(TestLabCore)
#include "tst_lab_core.moc"
