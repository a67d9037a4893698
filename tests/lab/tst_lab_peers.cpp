// The processors as peers that are not trusted blindly, against zq770-sim
// processes in lab hosts: processor A at .50 and processor B at .51 (the
// current one), and a host that is no processor. A datagram from another
// host must not renumber a processor that is on line, and an acknowledgement
// counts only from the processor the frame went to.

#include "Lab.h"
#include "LogCapture.h"
#include "QueuedFrames.h"
#include "TestCore.h"

#include "FrameCodec.h"
#include "MiddleHandler.h"
#include "SendsLayers.h"
#include "SendsLink.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(BYTE *)

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kPrefixLength = QStringLiteral("/24");
constexpr quint16 kOpFreeze = 0x0601;
constexpr int kListingTimeoutMs = 10000;
constexpr int kSimStartTimeoutMs = 5000;
// A heartbeat period of the simulator (2 s) after a frame that may wait for
// one resend (3 s): A drops its first acknowledgement.
constexpr int kHeartbeatTimeoutMs = 10000;
// Long enough for an address check and its paced assignments to go out.
constexpr int kSettleMs = 1500;

struct SimHost {
    QString host;
    QString ip;
    QString mac; // as zq770-sim takes it
};

const SimHost kA{"sima", "192.168.1.50", "02:00:00:00:00:0a"};
const SimHost kB{"simb", "192.168.1.51", "02:00:00:00:00:0b"};
const QString kSpoofHost = QStringLiteral("spoof");

QByteArray Octets(const QString &address)
{
    const quint32 v = QHostAddress(address).toIPv4Address();
    QByteArray out(4, 0);
    for (int i = 0; i < 4; ++i)
        out[i] = char(v >> (24 - 8 * i));
    return out;
}

QByteArray MacBytes(const QString &mac)
{
    return QByteArray::fromHex(mac.toLatin1().replace(':', ""));
}

// The recorded frames with this opcode: the 32 parameter bytes of each.
int RecordedCount(const QString &path, quint16 opcode)
{
    const QString prefix = QString::asprintf("%04x ", opcode);
    int n = 0;
    for (const QString &line : ReadLines(path))
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

// The IPv4 addresses (ADDR/PREFIX) of a lab host's eth0.
QStringList HostAddresses(Lab &lab, const QString &host)
{
    QStringList out;
    const QString text = lab.Capture(host, {"ip", "-4", "-o", "addr", "show", "dev", "eth0"});
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.simplified().split(' ');
        const int at = words.indexOf("inet");
        if (at >= 0 && at + 1 < words.size())
            out.append(words[at + 1]);
    }
    return out;
}

// Sends `datagram` from lab host `host` to the PC's `port`, with nothing but
// the shell of that host: whoever is there can do the same. A host that has
// not resolved the PC's address yet loses the datagram that makes it ask (the
// shell is gone before the answer), so a first one to the discard port asks.
// The frame is written in one piece: printf alone writes up to each byte
// 0x0A and so would send a frame as several datagrams.
void SendFrom(Lab &lab, const QString &host, quint16 port, const QByteArray &datagram)
{
    QString escaped;
    for (const char c : datagram)
        escaped += QString::asprintf("\\x%02x", quint8(c));
    const QString script =
        QStringLiteral("printf x > /dev/udp/%1/9; "
                       "for i in $(seq 40); do ip neigh show %1 | grep -q lladdr && break; "
                       "sleep 0.05; done; "
                       "printf '%2' | dd bs=%4 count=1 iflag=fullblock status=none > /dev/udp/%1/%3")
            .arg(kPc, escaped)
            .arg(port)
            .arg(datagram.size());
    lab.Capture(host, {"bash", "-c", script});
}

} // namespace

class TestLabPeers : public QObject
{
    Q_OBJECT
public:
    explicit TestLabPeers(zq::Core &core) : core_(core) {}

private slots:
    void initTestCase();
    void acknowledgementFromAnotherProcessorReleasesNothing();
    void spoofedAnnouncementLeavesLiveProcessorsWhereTheyAre();

private:
    QString RecordOf(const SimHost &sim) const { return dir.filePath(sim.host + ".rec"); }
    bool Listed(const SimHost &sim) const;

    zq::Core &core_;
    Lab lab;
    QTemporaryDir dir;
    MiddleHandler *handler = nullptr;
    QStringList heardFrom;
};

bool TestLabPeers::Listed(const SimHost &sim) const
{
    const MachineEntry *e = handler->FindMachine(sim.ip);
    return e && QByteArray(reinterpret_cast<const char *>(e->MacAddr), 6) == MacBytes(sim.mac);
}

void TestLabPeers::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    qRegisterMetaType<BYTE *>("BYTE*");
    handler = &core_.Handler();
    connect(handler, &MiddleHandler::SigHpsEvent, this, [this](QString ip) { heardFrom << ip; });
    QVERIFY(handler->BindUnicast(kPc, zq::kProcessorPort));
    QVERIFY(handler->BindBroadcast(kPc, zq::kBroadcastLocalPort));

    // A drops its first acknowledgement: the frame it was for waits for the
    // resend, the window in which another processor's acknowledgement comes.
    lab.Start(kA.host, BuiltProgram("ZQ_SIM"),
              {"--ip", kA.ip, "--mac", kA.mac, "--record", RecordOf(kA), "--drop-acks", "1"});
    lab.Start(kB.host, BuiltProgram("ZQ_SIM"), {"--ip", kB.ip, "--mac", kB.mac, "--record", RecordOf(kB)});
    for (const SimHost *sim : {&kA, &kB})
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(RecordOf(*sim)), kSimStartTimeoutMs);
    QVERIFY(lab.WaitForUdpPort(kA.host, zq::kProcessorPort));
    QVERIFY(lab.WaitForUdpPort(kB.host, zq::kProcessorPort));

    core_.Context().SetDiscoveryLocalAddress(kPc);
    const QByteArray octets = Octets(kPc);
    zq::SendDiscovery(core_, reinterpret_cast<const quint8 *>(octets.constData()));
    QTRY_VERIFY_WITH_TIMEOUT(Listed(kA) && Listed(kB), kListingTimeoutMs);
}

// A's frame waits for its acknowledgement (A dropped it); B, at its own
// address, acknowledges a frame with the same opcode and checksum. A's frame
// is not released: it is resent, and A's acknowledgement of that releases it.
void TestLabPeers::acknowledgementFromAnotherProcessorReleasesNothing()
{
    LogCapture log;
    zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
    QVERIFY(zq::Sent(zq::SendFreeze(core_, kA.ip)));
    QTRY_COMPARE_WITH_TIMEOUT(RecordedCount(RecordOf(kA), kOpFreeze), 1, 2000);
    QVERIFY(!rings.IsReady());

    // The acknowledgement of the frame as it went out: its checksum byte and opcode.
    const QStringList recorded = ReadLines(RecordOf(kA));
    QByteArray params = QByteArray::fromHex(recorded.last().mid(5).remove(' ').toLatin1());
    QCOMPARE(params.size(), int(zq::kParamSize));
    const QByteArray sent =
        zq::MakeShortFrame(kOpFreeze, reinterpret_cast<const quint8 *>(params.constData()));
    quint8 ack[zq::kParamSize];
    std::fill(std::begin(ack), std::end(ack), zq::kFill);
    ack[0] = quint8(sent[zq::kShortFrameSize - 1]);
    ack[1] = quint8(kOpFreeze & 0xFF);
    ack[2] = quint8(kOpFreeze >> 8);
    SendFrom(lab, kB.host, zq::kProcessorPort, zq::MakeShortFrame(zq::op::Ack, ack));
    QTest::qWait(500);
    QVERIFY2(!rings.IsReady(), "B's acknowledgement released the frame sent to A");
    QCOMPARE(rings.BusyShortSlots(), 1);

    // Resent after the reply time-out; A acknowledges this time.
    QTRY_COMPARE_WITH_TIMEOUT(RecordedCount(RecordOf(kA), kOpFreeze), 2, 6000);
    QTRY_VERIFY_WITH_TIMEOUT(rings.IsReady() && rings.BusyShortSlots() == 0, 2000);
    QCOMPARE(log.count(QStringLiteral("Resend the command")), 1);
}

// The quoted lab report: one announcement from a host that is no processor,
// carrying A's MAC and B's address, while both are on line and B is current.
// Nothing is renumbered, no assignment goes out, and the operator is told.
void TestLabPeers::spoofedAnnouncementLeavesLiveProcessorsWhereTheyAre()
{
    // Both hear from the PC, so both send heartbeats (A already does when
    // the test before ran).
    QVERIFY(handler->AttachMachine(kB.ip, kPc));
    QVERIFY(zq::Sent(zq::SendHostIp(core_, kA.ip)));
    QVERIFY(zq::Sent(zq::SendHostIp(core_, kB.ip)));
    heardFrom.clear();
    QTRY_VERIFY_WITH_TIMEOUT(heardFrom.contains(kA.ip) && heardFrom.contains(kB.ip), kHeartbeatTimeoutMs);

    QSignalSpy conflicts(handler, &MiddleHandler::SigAddressConflict);
    quint8 p[zq::kParamSize];
    std::fill(std::begin(p), std::end(p), zq::kFill);
    p[0] = 2;
    p[1] = 0x0E;
    p[2] = 0;
    const QByteArray mac = MacBytes(kA.mac);
    std::copy(mac.begin(), mac.end(), p + 3);
    const QByteArray b = Octets(kB.ip);
    std::copy(b.begin(), b.end(), p + 9);
    const QByteArray spoof = zq::MakeShortFrame(zq::op::Announce, p);
    for (int i = 0; i < 3; ++i)
        SendFrom(lab, kSpoofHost, zq::kBroadcastLocalPort, spoof);
    QTest::qWait(kSettleMs);

    for (const SimHost *sim : {&kA, &kB}) {
        QCOMPARE(RecordedCount(RecordOf(*sim), zq::op::AssignAddress), 0);
        QCOMPARE(HostAddresses(lab, sim->host), QStringList{sim->ip + kPrefixLength});
        QVERIFY(Listed(*sim));
    }
    QCOMPARE(conflicts.size(), 1);
    QCOMPARE(conflicts.at(0).at(0).toString(), kA.ip);
    QCOMPARE(conflicts.at(0).at(1).toString(), QStringLiteral("02-00-00-00-00-0A"));
    QCOMPARE(conflicts.at(0).at(2).toString(), kB.ip);
    QCOMPARE(handler->GetCurrentIp(), kB.ip);

    // B still answers where it was.
    QVERIFY(zq::Sent(zq::SendFreeze(core_, kB.ip)));
    zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
    QTRY_VERIFY_WITH_TIMEOUT(rings.IsReady() && rings.BusyShortSlots() == 0, 2000);
    QCOMPARE(RecordedCount(RecordOf(kB), kOpFreeze), 1);
}

ZQ_CORE_TEST_GUILESS_MAIN_SENDING(TestLabPeers)
#include "tst_lab_peers.moc"
