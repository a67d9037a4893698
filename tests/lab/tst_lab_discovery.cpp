// Discovery as the destination browser drives it, against zq770-sim processes
// in lab hosts: processors outside the PC's subnet or on a taken address are
// given new addresses, take them on their interfaces and answer there; every
// listing pass ends with the empty listing.

#include "Lab.h"
#include "LogCapture.h"
#include "QueuedFrames.h"
#include "TestCore.h"

#include "CommandCatalogue.h"
#include "CoreBroadcastUdp.h"
#include "MiddleHandler.h"
#include "SendsLayers.h"
#include "SendsLink.h"
#include "UdpLinkCore.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

// The MAC pointer of SigMachineIPEvent, as the spy holds it.
Q_DECLARE_METATYPE(BYTE *)

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kPcPrefix = QStringLiteral("192.168.1.");
// Of every address in this lab.
const QString kPrefixLength = QStringLiteral("/24");
// Renumbered processors have taken their addresses and confirmed them by then.
constexpr int kListingTimeoutMs = 10000;
constexpr int kSimStartMs = 500;
constexpr int kSimStartTimeoutMs = 5000;
constexpr quint16 kOpFreeze = 0x0601;

struct SimHost {
    QString host;
    QString ip;
    QString mac; // as zq770-sim takes it: 02:00:00:00:00:15
};

// One SigMachineIPEvent, with the MAC copied while the pointer is valid.
struct Listing {
    QString ip;
    QString mac; // empty for the end of a listing pass
    QString ethIp;
    bool IsEnd() const { return ip.isEmpty() && mac.isEmpty() && ethIp.isEmpty(); }
};

QString MacText(const BYTE *mac)
{
    return QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

// The recorded frames with this opcode: the 32 parameter bytes of each.
QVector<QByteArray> Recorded(const QString &path, quint16 opcode)
{
    QVector<QByteArray> out;
    const QString prefix = QString::asprintf("%04x ", opcode);
    for (const QString &line : ReadLines(path)) {
        if (line.startsWith(prefix))
            out.append(QByteArray::fromHex(line.mid(prefix.size()).remove(' ').toLatin1()));
    }
    return out;
}

QByteArray Octets(const QString &address)
{
    const quint32 v = QHostAddress(address).toIPv4Address();
    QByteArray out(4, 0);
    for (int i = 0; i < 4; ++i)
        out[i] = char(v >> (24 - 8 * i));
    return out;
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

} // namespace

class TestLabDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit TestLabDiscovery(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void cleanup();

    void foreignProcessorIsRenumberedAndAnswersThere();
    void twoProcessorsOnOneAddressEndApart();
    void announcingProcessorIsListed_data();
    void announcingProcessorIsListed();
    void broadcastLinkRebindsWhileAStartedProgramRuns();

private:
    // Binds the broadcast link to the PC's address, as the destination
    // browser does before each search. Before any processor starts: a
    // program started while a link is bound holds on to its socket.
    void Listen();
    // Starts the processor; returns the file where it records what it receives.
    QString Start(const SimHost &sim, const QStringList &extra = {});
    QString RecordOf(const SimHost &sim) const { return dir.filePath(sim.host + ".rec"); }
    // Broadcasts the discovery request the destination browser sends.
    void RequestDiscovery();
    bool HasListing(const QString &mac) const;
    Listing ListingOf(const QString &mac) const;
    int EndCount() const;
    // The processor at `ip` acknowledges a command sent there and records it.
    void CheckAnswersAt(const QString &ip, const QString &record);

    Lab lab;
    QTemporaryDir dir;
    MiddleHandler *handler = nullptr;
    std::unique_ptr<QSignalSpy> spy;
    QVector<Listing> listings;
    QVector<QProcess *> running;
    QVector<SimHost> started;
};

void TestLabDiscovery::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    qRegisterMetaType<BYTE *>("BYTE*");
    // The handler of the core the test was handed, as the pages have it.
    handler = &core_.Handler();
    QVERIFY(handler->BindUnicast(kPc, zq::kProcessorPort));
    spy = std::make_unique<QSignalSpy>(handler, &MiddleHandler::SigMachineIPEvent);
    QVERIFY(spy->isValid());
    connect(handler, &MiddleHandler::SigMachineIPEvent, this, [this](QString ip, BYTE *mac, QString ethIp) {
        listings.append({ip, mac ? MacText(mac) : QString(), ethIp});
    });
}

void TestLabDiscovery::cleanup()
{
    for (QProcess *p : running) {
        p->terminate();
        p->waitForFinished(3000);
    }
    running.clear();
    // A renumbered host keeps its new address after its processor ended; the
    // next test's processors may be given that address again. Nothing tells
    // the PC's neighbour cache that an address moved, either.
    for (const SimHost &sim : qAsConst(started))
        lab.Netlab({"addr", sim.host, "0", sim.ip + kPrefixLength});
    started.clear();
    QProcess::execute("ip", {"neigh", "flush", "all"});
    listings.clear();
    if (spy)
        spy->clear();
}

QString TestLabDiscovery::Start(const SimHost &sim, const QStringList &extra)
{
    const QString record = RecordOf(sim);
    started.append(sim);
    running.append(lab.Start(sim.host, BuiltProgram("ZQ_SIM"),
                             QStringList{"--ip", sim.ip, "--mac", sim.mac, "--record", record} + extra));
    return record;
}

void TestLabDiscovery::Listen()
{
    QVERIFY(handler->BindBroadcast(kPc, zq::kBroadcastLocalPort));
}

void TestLabDiscovery::RequestDiscovery()
{
    QTest::qWait(kSimStartMs);
    // A simulator opens its record file right before it binds its socket.
    for (const SimHost &sim : qAsConst(started))
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(RecordOf(sim)), kSimStartTimeoutMs);
    core_.Context().SetDiscoveryLocalAddress(kPc);
    QByteArray octets = Octets(kPc);
    zq::SendDiscovery(core_, reinterpret_cast<const quint8 *>(octets.constData()));
}

bool TestLabDiscovery::HasListing(const QString &mac) const
{
    return std::any_of(listings.begin(), listings.end(), [&](const Listing &l) { return l.mac == mac; });
}

Listing TestLabDiscovery::ListingOf(const QString &mac) const
{
    for (const Listing &l : listings)
        if (l.mac == mac)
            return l;
    return {};
}

int TestLabDiscovery::EndCount() const
{
    return int(std::count_if(listings.begin(), listings.end(), [](const Listing &l) { return l.IsEnd(); }));
}

void TestLabDiscovery::CheckAnswersAt(const QString &ip, const QString &record)
{
    LogCapture log;
    const int before = Recorded(record, kOpFreeze).size();
    zq::SendFreeze(core_, ip);
    zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
    QTRY_VERIFY_WITH_TIMEOUT(rings.BusyShortSlots() == 0 && rings.IsReady(), 2000);
    QVERIFY2(!rings.IsFlushPending(), qPrintable(ip + " did not acknowledge"));
    QCOMPARE(log.count("Resend the command"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, kOpFreeze).size(), before + 1, 2000);
}

void TestLabDiscovery::foreignProcessorIsRenumberedAndAnswersThere()
{
    const SimHost sim{"sim1", "10.0.0.5", "02:00:00:00:00:15"};
    Listen();
    const QString record = Start(sim);
    RequestDiscovery();

    QTRY_VERIFY2_WITH_TIMEOUT(HasListing(sim.mac), "the processor was never listed", kListingTimeoutMs);
    const QString ip = ListingOf(sim.mac).ip;
    QVERIFY2(ip.startsWith(kPcPrefix) && ip != kPc, qPrintable(ip));
    QVERIFY(ListingOf(sim.mac).ethIp.isEmpty());

    // The pass that renumbered it ended before the processor confirmed; it is
    // listed once, at its new address, after that.
    QTest::qWait(1000);
    QCOMPARE(listings.size(), 2);
    QVERIFY(listings[0].IsEnd());
    QCOMPARE(listings[1].ip, ip);
    QCOMPARE(spy->size(), 2);
    QCOMPARE(spy->at(0).at(1).value<BYTE *>(), static_cast<BYTE *>(nullptr));

    const QVector<QByteArray> assigned = Recorded(record, zq::op::AssignAddress);
    QCOMPARE(assigned.size(), 1);
    const QByteArray &p = assigned.first();
    QCOMPARE(p.left(6).toHex(':'), sim.mac.toLatin1());
    QCOMPARE(p.mid(6, 4), Octets(ip));
    QCOMPARE(p.mid(10, 4), Octets("255.255.255.0"));
    QCOMPARE(quint8(p[14]), quint8(0x55)); // the processor, not only its board
    QCOMPARE(p.mid(15, 12), QByteArray(12, char(0x55)));
    QCOMPARE(p.mid(27, 4), Octets(kPcPrefix + "1"));

    QCOMPARE(HostAddresses(lab, sim.host), QStringList{ip + kPrefixLength});
    CheckAnswersAt(ip, record);
}

void TestLabDiscovery::twoProcessorsOnOneAddressEndApart()
{
    const SimHost a{"sim2", "192.168.1.50", "02:00:00:00:00:2a"};
    const SimHost b{"sim3", "192.168.1.50", "02:00:00:00:00:3b"};
    Listen();
    const std::map<QString, QString> records{{a.mac, Start(a)}, {b.mac, Start(b)}};
    RequestDiscovery();

    QTRY_VERIFY2_WITH_TIMEOUT(HasListing(a.mac) && HasListing(b.mac), "not both listed", kListingTimeoutMs);
    QTest::qWait(1000);
    const Listing la = ListingOf(a.mac);
    const Listing lb = ListingOf(b.mac);
    QVERIFY2(la.ip != lb.ip, qPrintable(la.ip));

    // One stays and is listed in the pass; the other moves and is listed once
    // it has confirmed, after the end of the pass.
    QCOMPARE(listings.size(), 3);
    QVERIFY(!listings[0].IsEnd());
    QCOMPARE(listings[0].ip, a.ip);
    QVERIFY(listings[1].IsEnd());
    const QString moved = listings[2].mac;
    QVERIFY(listings[2].ip.startsWith(kPcPrefix) && listings[2].ip != a.ip && listings[2].ip != kPc);

    const QVector<QByteArray> assigned = Recorded(records.at(moved), zq::op::AssignAddress);
    QCOMPARE(assigned.size(), 1);
    QCOMPARE(assigned.first().left(6).toHex(':'), moved.toLatin1());
    QCOMPARE(assigned.first().mid(6, 4), Octets(listings[2].ip));

    for (const SimHost *sim : {&a, &b}) {
        const QString ip = ListingOf(sim->mac).ip;
        QCOMPARE(HostAddresses(lab, sim->host), QStringList{ip + kPrefixLength});
        CheckAnswersAt(ip, records.at(sim->mac));
    }
}

void TestLabDiscovery::announcingProcessorIsListed_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mac");

    QTest::newRow("in the PC's subnet") << "sim4"
                                        << "192.168.1.60"
                                        << "02:00:00:00:00:4c";
    QTest::newRow("outside it") << "sim5"
                                << "10.0.0.6"
                                << "02:00:00:00:00:5d";
}

void TestLabDiscovery::announcingProcessorIsListed()
{
    QFETCH(QString, host);
    QFETCH(QString, ip);
    QFETCH(QString, mac);

    // No discovery request: the processor makes itself known.
    Listen();
    const QString record = Start({host, ip, mac}, {"--announce"});

    QTRY_VERIFY2_WITH_TIMEOUT(HasListing(mac), "the announcing processor was never listed",
                              kListingTimeoutMs);
    const QString listed = ListingOf(mac).ip;
    QVERIFY2(listed.startsWith(kPcPrefix) && listed != kPc, qPrintable(listed));
    if (ip.startsWith(kPcPrefix))
        QCOMPARE(listed, ip);
    QTRY_VERIFY_WITH_TIMEOUT(EndCount() >= 1, 2000);

    // The PC answered the announcement with a discovery request aimed at it,
    // carrying the PC's own address.
    const QVector<QByteArray> requests = Recorded(record, zq::op::Discover);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(quint8(requests.first()[0]), quint8(0xFF));
    QCOMPARE(requests.first().mid(1, 4), Octets(kPc));

    QTRY_COMPARE_WITH_TIMEOUT(HostAddresses(lab, host), QStringList{listed + kPrefixLength}, 3000);
    CheckAnswersAt(listed, record);

    // The broadcast link stays aimed where the search aimed it: the next
    // assignments and requests reach every processor, not the one that spoke.
    QCOMPARE(zq::CoreTestAccess::Broadcast(*handler).RemoteAddress(),
             QString::fromLatin1(zq::UdpLinkCore::kBroadcastAddress));
}

// The destination browser binds the broadcast link once per local address
// and search; a program started meanwhile (here a processor) must not keep
// the port of the socket it closes.
void TestLabDiscovery::broadcastLinkRebindsWhileAStartedProgramRuns()
{
    Listen();
    Start({"sim1", "10.0.0.5", "02:00:00:00:00:15"}, {"--no-readdress"});
    QTest::qWait(kSimStartMs);
    QVERIFY2(handler->BindBroadcast(kPc, zq::kBroadcastLocalPort),
             "the started program inherited the broadcast socket and keeps its port");
}

ZQ_CORE_TEST_GUILESS_MAIN_SENDING(TestLabDiscovery)
#include "tst_lab_discovery.moc"
