// Discovery over the machine list, run on capturing hooks: nothing is sent.
// Replies, announcements and confirmations are laid out byte by byte here;
// the address assignments the class asks to broadcast are checked byte for
// byte against frames written out by hand.

#include "CoreBroadcastUdp.h"
#include "Discovery.h"
#include "FrameCodec.h"
#include "LogCapture.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "UdpLinkCore.h"

#include <QtTest>

#include <QSet>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

using namespace zq;

namespace {

constexpr quint8 kUnused = 0x55;
const QString kPc = QStringLiteral("192.168.1.7");

using Mac = std::array<quint8, 6>;
const Mac kMacA = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
const Mac kMacB = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02};
const Mac kMacC = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x03};
const Mac kMacD = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x04};

Mac MacNumber(int i)
{
    return {0x00, 0x1A, 0x2B, 0x3C, 0x4E, quint8(i)};
}

void PutAddress(std::vector<quint8> &p, int at, const QString &address)
{
    const QStringList parts = address.split('.');
    QVERIFY(parts.size() == 4);
    for (int i = 0; i < 4; ++i)
        p.at(std::size_t(at + i)) = quint8(parts[i].toInt());
}

// A discovery reply (0x8080, 0x8081) or an assignment confirmation (0x8100)
// as a processor sends it, in exactly 32 heap bytes.
std::vector<quint8> Reply(quint8 kind, const Mac &mac, const QString &address,
                          const QString &boardAddress = QString())
{
    std::vector<quint8> p(kParamSize, kUnused);
    p[0] = 2;
    p[1] = 0x0E;
    p[2] = kind;
    std::copy(mac.begin(), mac.end(), p.begin() + 3);
    if (!address.isEmpty())
        PutAddress(p, 9, address);
    if (!boardAddress.isEmpty())
        PutAddress(p, 17, boardAddress);
    return p;
}

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

struct Listed {
    QString ip;
    QByteArray mac; // empty for a null MAC
    QString ethIp;
    bool operator==(const Listed &o) const { return ip == o.ip && mac == o.mac && ethIp == o.ethIp; }
};

QByteArray MacBytes(const Mac &mac)
{
    return QByteArray(reinterpret_cast<const char *>(mac.data()), 6);
}

const Listed kEndOfPass = {QString(), QByteArray(), QString()};

QString TextOf(const Listed &l)
{
    return QStringLiteral("(%1, %2, %3)").arg(l.ip, QString::fromLatin1(l.mac.toHex(':')), l.ethIp);
}

// Found by QCOMPARE through argument-dependent lookup.
char *toString(const Listed &l)
{
    return qstrdup(TextOf(l).toLatin1().constData());
}

char *toString(const std::vector<Listed> &list)
{
    QStringList texts;
    for (const Listed &l : list)
        texts << TextOf(l);
    return qstrdup(texts.join(QStringLiteral(", ")).toLatin1().constData());
}

// The machine list and a Discovery whose hooks record what it asks for.
struct Harness {
    MachineList machines;
    QString pc = kPc;
    QMap<QString, QString> netmasks;
    int netmaskLooks = 0;
    std::vector<QByteArray> assignments; // 0x8100 parameters
    QStringList pointedAt;            // where each 0x8080 request went; empty: the broadcast link's own aim
    std::vector<QByteArray> requests; // 0x8080 parameters
    qint64 now = 100000;
    bool searching = false; // a search's answer window is open
    QStringList conflicts;  // "knownAt mac claimedAt"
    std::vector<Listed> listed;
    QStringList fullSubnets; // "subnet unplaced"
    std::unique_ptr<Discovery> discovery;

    Harness()
    {
        Discovery::Hooks h;
        h.localAddress = [this] { return pc; };
        h.localNetmasks = [this] {
            ++netmaskLooks;
            return netmasks;
        };
        h.broadcastAssign = [this](const quint8 *p) {
            assignments.push_back(QByteArray(reinterpret_cast<const char *>(p), kParamSize));
        };
        h.sendDiscoveryRequest = [this](const QString &to, const quint8 *p) {
            pointedAt << to;
            requests.push_back(QByteArray(reinterpret_cast<const char *>(p), kParamSize));
        };
        h.nowMs = [this] { return now; };
        h.searching = [this] { return searching; };
        h.addressConflict = [this](const QString &knownAt, const quint8 *mac, const QString &claimedAt) {
            conflicts << QStringLiteral("%1 %2 %3")
                             .arg(knownAt,
                                  QString::fromLatin1(
                                      QByteArray(reinterpret_cast<const char *>(mac), 6).toHex(':')),
                                  claimedAt);
        };
        h.machineListed = [this](const QString &ip, quint8 *mac, const QString &ethIp) {
            listed.push_back(
                {ip, mac ? QByteArray(reinterpret_cast<const char *>(mac), 6) : QByteArray(), ethIp});
        };
        h.subnetFull = [this](const QString &subnet, int unplaced) {
            fullSubnets << QStringLiteral("%1 %2").arg(subnet).arg(unplaced);
        };
        discovery = std::make_unique<Discovery>(machines, std::move(h));
    }

    void frame(quint16 opcode, const std::vector<quint8> &p) { discovery->OnFrame(p.data(), opcode); }

    // Forget what the hooks saw so far.
    void clearSeen()
    {
        assignments.clear();
        pointedAt.clear();
        requests.clear();
        listed.clear();
        conflicts.clear();
    }

    // A frame came from `address` just now: whoever is listed there is on line.
    void heard(const QString &address) { machines.Heard(address, now); }

    MachineEntry *entry(int i) { return machines.At(i); }

    QStringList addresses() const
    {
        QStringList out;
        for (int i = 0; i < machines.GetMachineCount(); ++i)
            out << machines.At(i)->IpAddr;
        return out;
    }
};

// The 0x8100 parameters for a processor alone: MAC, address, netmask, byte 14
// 0x55, no board, gateway.
QByteArray Assignment(const Mac &mac, const char *addressHex, const char *maskHex, const char *gatewayHex)
{
    return MacBytes(mac) + Hex(addressHex) + Hex(maskHex) + Hex("55") + Hex("555555555555555555555555") +
           Hex(gatewayHex) + Hex("55");
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void lastNumberHelpers_data();
    void lastNumberHelpers();
    void successor_data();
    void successor();

    void foreignProcessorIsRenumberedIntoOurSubnet_data();
    void foreignProcessorIsRenumberedIntoOurSubnet();
    void confirmationListsItOnce_data();
    void confirmationListsItOnce();
    void confirmationThatDoesNotMatchChangesNothing_data();
    void confirmationThatDoesNotMatchChangesNothing();
    void sharedAddressesEndDistinct_data();
    void sharedAddressesEndDistinct();
    void everyPassEndsWithTheEndMarker();
    void listedOnceUntilItsAddressChanges();
    void framesThatAreNoReplyAddNothing_data();
    void framesThatAreNoReplyAddNothing();
    void processorWithBoard();
    void boardOnBroadcastAddressIsNotAdded();
    void foreignProcessorAndBoardAssignedTogether();
    void foreignBoardAloneAssignedWithByte14FF();
    void announcementIsAnsweredAndChecked();
    void announcementForcesANewReport();
    void noPcAddressAddsNothing();
    void announcementsAgainstProcessorsOnLine_data();
    void announcementsAgainstProcessorsOnLine();
    void heldAnnouncementIsTheOperatorsToDecide();
    void discoveryReplyDoesNotMoveAProcessorOnLine();
    void machineListIsBounded();
    void announcementLeavesTheBroadcastLinkAimed_data();
    void announcementLeavesTheBroadcastLinkAimed();
    void manyDevicesInOneSubnet_data();
    void manyDevicesInOneSubnet();
};

void TestDiscovery::lastNumberHelpers_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("renumberTo");
    QTest::addColumn<QString>("renumbered");

    QTest::newRow("100 to 20") << "192.168.1.100" << 100 << 20 << "192.168.1.20";
    QTest::newRow("7 to 254") << "10.0.0.7" << 7 << 254 << "10.0.0.254";
    QTest::newRow("whole text after the point") << "192.168.1.x7" << -1 << 20 << "192.168.1.20";
    QTest::newRow("empty last number") << "192.168.1." << -1 << 21 << "192.168.1.21";
}

void TestDiscovery::lastNumberHelpers()
{
    QFETCH(QString, address);
    QFETCH(int, last);
    QFETCH(int, renumberTo);
    QFETCH(QString, renumbered);
    QCOMPARE(Discovery::LastNumber(address), last);
    QCOMPARE(Discovery::WithLastNumber(address, renumberTo), renumbered);
}

void TestDiscovery::successor_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("next");
    QTest::newRow("0") << 0 << 20;
    QTest::newRow("254") << 254 << 20;
    QTest::newRow("253") << 253 << 254;
    QTest::newRow("not a number") << -1 << 20;
    QTest::newRow("7") << 7 << 8;
    QTest::newRow("19") << 19 << 20;
}

void TestDiscovery::successor()
{
    QFETCH(int, n);
    QFETCH(int, next);
    QCOMPARE(Discovery::Successor(n), next);
}

void TestDiscovery::foreignProcessorIsRenumberedIntoOurSubnet_data()
{
    QTest::addColumn<QString>("netmask"); // what the PC's interface list says for the new address
    QTest::addColumn<QByteArray>("assignment");

    QTest::newRow("no interface entry: 255.255.255.0")
        << QString() << Assignment(kMacA, "C0A80108", "FFFFFF00", "C0A80101");
    QTest::newRow("interface entry's netmask")
        << QStringLiteral("255.255.0.0") << Assignment(kMacA, "C0A80108", "FFFF0000", "C0A80101");
}

void TestDiscovery::foreignProcessorIsRenumberedIntoOurSubnet()
{
    QFETCH(QString, netmask);
    QFETCH(QByteArray, assignment);

    Harness h;
    if (!netmask.isEmpty())
        h.netmasks.insert(QStringLiteral("192.168.1.8"), netmask);
    h.frame(op::Discover, Reply(0, kMacA, "10.0.0.5"));
    QCOMPARE(h.machines.GetMachineCount(), 1);
    QVERIFY(h.assignments.empty());

    h.discovery->AddressCheck();
    const MachineEntry &e = *h.entry(0);
    QVERIFY(e.IpAddr.startsWith(QLatin1String("192.168.1.")));
    QVERIFY(e.IpAddr != kPc);
    QCOMPARE(e.IpAddr, QStringLiteral("192.168.1.8"));
    QCOMPARE(int(e.IpChanged), 1);

    QCOMPARE(int(h.assignments.size()), 1);
    QCOMPARE(h.assignments[0].toHex(), assignment.toHex());
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass}); // not listed before it confirms
}

void TestDiscovery::confirmationListsItOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("kind 0") << 0;
    QTest::newRow("kind 1") << 1;
    // A processor with a video board confirms in the same reply layout.
    QTest::newRow("kind 2") << 2;
}

void TestDiscovery::confirmationListsItOnce()
{
    QFETCH(int, kind);
    Harness h;
    h.frame(op::Discover, Reply(0, kMacA, "10.0.0.5"));
    h.discovery->AddressCheck();
    const QString given = h.entry(0)->IpAddr;
    h.clearSeen();

    h.frame(op::AssignAddress, Reply(quint8(kind), kMacA, given));
    QCOMPARE(int(h.entry(0)->IpChanged), 0);
    QCOMPARE(h.listed, std::vector<Listed>({{given, MacBytes(kMacA), QString()}}));

    h.frame(op::AssignAddress, Reply(quint8(kind), kMacA, given));
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>({{given, MacBytes(kMacA), QString()}, kEndOfPass}));
    QVERIFY(h.assignments.empty());
}

void TestDiscovery::confirmationThatDoesNotMatchChangesNothing_data()
{
    QTest::addColumn<QByteArray>("confirmation");

    auto bytes = [](const std::vector<quint8> &p) {
        return QByteArray(reinterpret_cast<const char *>(p.data()), int(p.size()));
    };
    QTest::newRow("old address still") << bytes(Reply(0, kMacA, "10.0.0.5"));
    QTest::newRow("another address") << bytes(Reply(0, kMacA, "192.168.1.9"));
    QTest::newRow("another MAC") << bytes(Reply(0, kMacB, "192.168.1.8"));
    QTest::newRow("kind 3") << bytes(Reply(3, kMacA, "192.168.1.8"));
    std::vector<quint8> noReply = Reply(0, kMacA, "192.168.1.8");
    noReply[1] = 0x0D;
    QTest::newRow("not a reply") << bytes(noReply);
}

void TestDiscovery::confirmationThatDoesNotMatchChangesNothing()
{
    QFETCH(QByteArray, confirmation);
    Harness h;
    h.frame(op::Discover, Reply(0, kMacA, "10.0.0.5"));
    h.discovery->AddressCheck();
    QCOMPARE(h.entry(0)->IpAddr, QStringLiteral("192.168.1.8"));
    h.clearSeen();

    const std::vector<quint8> p(confirmation.begin(), confirmation.end());
    h.frame(op::AssignAddress, p);
    QCOMPARE(int(h.entry(0)->IpChanged), 1);
    QVERIFY(h.listed.empty());

    // Still pending: the next pass assigns again and lists nothing.
    h.discovery->AddressCheck();
    QCOMPARE(int(h.assignments.size()), 1);
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass});
}

// Processors reply with the addresses in `replies` (in list order; one
// outside 192.168.1.x is foreign); after the address check every address is
// distinct, none is the PC's, and those that had to move were assigned.
void TestDiscovery::sharedAddressesEndDistinct_data()
{
    QTest::addColumn<QString>("pc");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("two on one address: the earlier moves")
        << kPc << QStringList{"192.168.1.30", "192.168.1.30"} << QStringList{"192.168.1.31", "192.168.1.30"};
    QTest::newRow("three on one address")
        << kPc << QStringList{"192.168.1.30", "192.168.1.30", "192.168.1.30"}
        << QStringList{"192.168.1.31", "192.168.1.32", "192.168.1.30"};
    QTest::newRow("four on one address")
        << kPc << QStringList{"192.168.1.40", "192.168.1.40", "192.168.1.40", "192.168.1.40"}
        << QStringList{"192.168.1.41", "192.168.1.42", "192.168.1.43", "192.168.1.40"};
    QTest::newRow("next number taken by another entry")
        << kPc << QStringList{"192.168.1.30", "192.168.1.30", "192.168.1.31"}
        << QStringList{"192.168.1.32", "192.168.1.30", "192.168.1.31"};
    QTest::newRow("next numbers taken, out of order")
        << kPc << QStringList{"192.168.1.33", "192.168.1.30", "192.168.1.31", "192.168.1.30", "192.168.1.32"}
        << QStringList{"192.168.1.33", "192.168.1.34", "192.168.1.31", "192.168.1.30", "192.168.1.32"};
    QTest::newRow("next number is the PC's")
        << kPc << QStringList{"192.168.1.6", "192.168.1.6"} << QStringList{"192.168.1.8", "192.168.1.6"};
    QTest::newRow("254 wraps to 20") << kPc << QStringList{"192.168.1.254", "192.168.1.254"}
                                     << QStringList{"192.168.1.20", "192.168.1.254"};
    QTest::newRow("two foreign processors")
        << kPc << QStringList{"10.0.0.5", "10.0.0.5"} << QStringList{"192.168.1.9", "192.168.1.8"};
    QTest::newRow("foreign one numbered after the last entry")
        << kPc << QStringList{"10.0.0.5", "192.168.1.50"} << QStringList{"192.168.1.51", "192.168.1.50"};
    QTest::newRow("foreign one, its number taken")
        << kPc << QStringList{"10.0.0.5", "192.168.1.21", "192.168.1.20"}
        << QStringList{"192.168.1.22", "192.168.1.21", "192.168.1.20"};
    QTest::newRow("foreign one would get the PC's number")
        << QStringLiteral("192.168.1.21") << QStringList{"10.0.0.5", "192.168.1.20"}
        << QStringList{"192.168.1.22", "192.168.1.20"};
    QTest::newRow("on the PC's own address")
        << kPc << QStringList{"192.168.1.7", "192.168.1.30"} << QStringList{"192.168.1.31", "192.168.1.30"};
}

void TestDiscovery::sharedAddressesEndDistinct()
{
    QFETCH(QString, pc);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, after);

    Harness h;
    h.pc = pc;
    for (int i = 0; i < replies.size(); ++i)
        h.frame(op::Discover, Reply(0, MacNumber(i), replies[i]));
    QCOMPARE(h.machines.GetMachineCount(), replies.size());
    h.discovery->AddressCheck();

    const QStringList got = h.addresses();
    QCOMPARE(got, after);
    QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
    QVERIFY(!got.contains(pc));

    // Every entry that moved is assigned its new address and not listed; the
    // others are listed.
    QStringList assigned, listed;
    for (const QByteArray &a : h.assignments)
        assigned << QStringLiteral("%1.%2.%3.%4")
                        .arg(quint8(a[6]))
                        .arg(quint8(a[7]))
                        .arg(quint8(a[8]))
                        .arg(quint8(a[9]));
    for (const Listed &l : h.listed)
        if (!l.ip.isEmpty())
            listed << l.ip;
    for (int i = 0; i < got.size(); ++i) {
        const bool moved = got[i] != replies[i];
        QCOMPARE(int(h.entry(i)->IpChanged), moved ? 1 : 0);
        QCOMPARE(assigned.contains(got[i]), moved);
        QCOMPARE(listed.contains(got[i]), !moved);
    }
    QCOMPARE(h.listed.back(), kEndOfPass);
}

void TestDiscovery::everyPassEndsWithTheEndMarker()
{
    Harness h;
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass});

    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    h.frame(op::Discover, Reply(0, kMacB, "10.0.0.5"));
    h.clearSeen();
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), QString()}, kEndOfPass}));

    h.clearSeen();
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass});
}

void TestDiscovery::listedOnceUntilItsAddressChanges()
{
    Harness h;
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    h.discovery->AddressCheck();
    QCOMPARE(h.listed.front(), (Listed{"192.168.1.30", MacBytes(kMacA), QString()}));
    QCOMPARE(int(h.entry(0)->Notified), 1);

    // The next search finds it again on the same address: not listed again.
    h.clearSeen();
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    h.discovery->AddressCheck();
    QCOMPARE(h.machines.GetMachineCount(), 1);
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass});

    // It was given another address by other means: listed again, still once.
    h.clearSeen();
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.40"));
    h.discovery->AddressCheck();
    QCOMPARE(h.machines.GetMachineCount(), 1);
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.40", MacBytes(kMacA), QString()}, kEndOfPass}));
    QVERIFY(h.assignments.empty());
}

void TestDiscovery::framesThatAreNoReplyAddNothing_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params");

    auto bytes = [](std::vector<quint8> p) {
        return QByteArray(reinterpret_cast<const char *>(p.data()), 32);
    };
    std::vector<quint8> own = Reply(0, kMacA, "192.168.1.30");
    own[0] = 0xFF;
    QTest::newRow("our own request") << op::Discover << bytes(own);
    std::vector<quint8> request(kParamSize, kUnused);
    request[0] = 0xFF;
    request[1] = 192;
    request[2] = 168;
    request[3] = 1;
    request[4] = 7;
    QTest::newRow("our own request as sent") << op::Discover << bytes(request);
    std::vector<quint8> bad = Reply(0, kMacA, "192.168.1.30");
    bad[1] = 0x0F;
    QTest::newRow("byte 1 not 0x0E") << op::Discover << bytes(bad);
    bad = Reply(0, kMacA, "192.168.1.30");
    bad[0] = 3;
    QTest::newRow("byte 0 not 2") << op::Announce << bytes(bad);
    QTest::newRow("processor address starting with 0") << op::Discover << bytes(Reply(0, kMacA, "0.0.0.0"));
    QTest::newRow("another opcode") << quint16(0x0602) << bytes(Reply(0, kMacA, "192.168.1.30"));
}

void TestDiscovery::framesThatAreNoReplyAddNothing()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    Harness h;
    h.frame(opcode, std::vector<quint8>(params.begin(), params.end()));
    QCOMPARE(h.machines.GetMachineCount(), 0);
    QVERIFY(h.requests.empty());
    QVERIFY(h.pointedAt.isEmpty());
    QVERIFY(h.listed.empty());
}

void TestDiscovery::processorWithBoard()
{
    Harness h;
    h.frame(op::Discover, Reply(2, kMacA, "192.168.1.30", "192.168.1.31"));
    QCOMPARE(h.machines.GetMachineCount(), 2);
    QCOMPARE(int(h.entry(0)->IsEthBoard), 1);
    QCOMPARE(h.entry(0)->IpAddr, QStringLiteral("192.168.1.31"));
    QCOMPARE(int(h.entry(1)->IsEthBoard), 0);
    QCOMPARE(h.entry(1)->IpAddr, QStringLiteral("192.168.1.30"));
    QVERIFY(std::memcmp(h.entry(0)->MacAddr, kMacA.data(), 6) == 0);

    h.discovery->AddressCheck();
    QVERIFY(h.assignments.empty());
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), "192.168.1.31"}, kEndOfPass}));

    // A later search that finds the board elsewhere moves the one board entry.
    h.clearSeen();
    h.frame(op::Discover, Reply(2, kMacA, "192.168.1.30", "192.168.1.32"));
    QCOMPARE(h.machines.GetMachineCount(), 2);
    QCOMPARE(h.entry(0)->IpAddr, QStringLiteral("192.168.1.32"));
}

void TestDiscovery::boardOnBroadcastAddressIsNotAdded()
{
    Harness h;
    h.frame(op::Discover, Reply(2, kMacA, "192.168.1.30", "255.255.255.255"));
    QCOMPARE(h.machines.GetMachineCount(), 1);
    QCOMPARE(int(h.entry(0)->IsEthBoard), 0);
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), QString()}, kEndOfPass}));
}

void TestDiscovery::foreignProcessorAndBoardAssignedTogether()
{
    Harness h;
    h.frame(op::Discover, Reply(2, kMacA, "10.0.0.5", "10.0.0.6"));
    h.discovery->AddressCheck();
    const QString board = h.entry(0)->IpAddr, processor = h.entry(1)->IpAddr;
    QCOMPARE(board, QStringLiteral("192.168.1.9"));
    QCOMPARE(processor, QStringLiteral("192.168.1.8"));

    // One assignment carries both: processor 6-13 and 27-30, board 15-26.
    QCOMPARE(int(h.assignments.size()), 1);
    const QByteArray want = MacBytes(kMacA) + Hex("C0A80108") + Hex("FFFFFF00") + Hex("55") +
                            Hex("C0A80109") + Hex("FFFFFF00") + Hex("C0A80101") + Hex("C0A80101") + Hex("55");
    QCOMPARE(h.assignments[0].toHex(), want.toHex());
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass});

    // The processor's confirmation covers both addresses.
    h.clearSeen();
    h.frame(op::AssignAddress, Reply(2, kMacA, processor, board));
    QCOMPARE(int(h.entry(0)->IpChanged), 0);
    QCOMPARE(int(h.entry(1)->IpChanged), 0);
    QCOMPARE(h.listed, std::vector<Listed>({{processor, MacBytes(kMacA), board}}));
}

void TestDiscovery::foreignBoardAloneAssignedWithByte14FF()
{
    Harness h;
    h.frame(op::Discover, Reply(2, kMacA, "192.168.1.30", "10.0.0.6"));
    h.discovery->AddressCheck();
    QCOMPARE(h.entry(0)->IpAddr, QStringLiteral("192.168.1.31"));
    QCOMPARE(int(h.entry(1)->IpChanged), 0);

    QCOMPARE(int(h.assignments.size()), 1);
    const QByteArray want = MacBytes(kMacA) + Hex("C0A8011E") + Hex("FFFFFF00") + Hex("FF") +
                            Hex("C0A8011F") + Hex("FFFFFF00") + Hex("C0A80101") + Hex("C0A80101") + Hex("55");
    QCOMPARE(h.assignments[0].toHex(), want.toHex());
    QCOMPARE(h.listed, std::vector<Listed>{kEndOfPass}); // waits for its board

    h.clearSeen();
    h.frame(op::AssignAddress, Reply(2, kMacA, "192.168.1.30", "192.168.1.31"));
    QCOMPARE(int(h.entry(0)->IpChanged), 0);
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), "192.168.1.31"}}));
}

void TestDiscovery::announcementIsAnsweredAndChecked()
{
    Harness h;
    h.frame(op::Announce, Reply(0, kMacA, "192.168.1.30"));

    QCOMPARE(h.pointedAt, QStringList{"192.168.1.30"});
    QCOMPARE(int(h.requests.size()), 1);
    QCOMPARE(h.requests[0].toHex(), (Hex("FFC0A80107") + QByteArray(27, char(kUnused))).toHex());
    // The address check ran at once: listed, and the announcement consumed.
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), QString()}, kEndOfPass}));
    QCOMPARE(int(h.entry(0)->Announced), 0);

    // A foreign processor that announces itself is renumbered in the same
    // step. A datagram to its foreign address would not reach it: the answer
    // goes where the search aimed the broadcast link, and the link stays so.
    h.clearSeen();
    h.frame(op::Announce, Reply(0, kMacB, "10.0.0.5"));
    QCOMPARE(h.pointedAt, QStringList{QString()});
    QCOMPARE(int(h.assignments.size()), 1);
    QCOMPARE(h.entry(1)->IpAddr, QStringLiteral("192.168.1.8"));
}

void TestDiscovery::announcementForcesANewReport()
{
    Harness h;
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    h.frame(op::Discover, Reply(0, kMacC, "192.168.1.31"));
    h.discovery->AddressCheck();
    h.clearSeen();

    // A processor that restarted announces itself on the address it had.
    h.frame(op::Announce, Reply(0, kMacA, "192.168.1.30"));
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.30", MacBytes(kMacA), QString()}, kEndOfPass}));
    QCOMPARE(int(h.entry(0)->Announced), 0);
    QCOMPARE(h.machines.GetMachineCount(), 2);

    // An ordinary reply on the same address does not list it again.
    h.clearSeen();
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    h.frame(op::Discover, Reply(0, kMacD, "192.168.1.32"));
    h.discovery->AddressCheck();
    QCOMPARE(h.listed, std::vector<Listed>({{"192.168.1.32", MacBytes(kMacD), QString()}, kEndOfPass}));
}

void TestDiscovery::noPcAddressAddsNothing()
{
    Harness h;
    h.pc = QString();
    h.frame(op::Discover, Reply(0, kMacA, "192.168.1.30"));
    QCOMPARE(h.machines.GetMachineCount(), 0);
}

namespace {

const QString kA = QStringLiteral("192.168.1.50");
const QString kB = QStringLiteral("192.168.1.51");

// Processor A at .50 and B at .51 found by a search, B the current one.
void ListAandB(Harness &h)
{
    h.frame(op::Discover, Reply(0, kMacA, kA));
    h.frame(op::Discover, Reply(0, kMacB, kB));
    h.discovery->AddressCheck();
    h.machines.SetCurrentMachine(kB);
    h.clearSeen();
}

QString MacColons(const Mac &mac)
{
    return QString::fromLatin1(MacBytes(mac).toHex(':'));
}

} // namespace

// An announcement is anyone's datagram. One that would move a processor
// heard from at its address, or put one on the address of another that is
// heard from, changes nothing and is reported; any other is applied as a
// processor's own announcement always was.
void TestDiscovery::announcementsAgainstProcessorsOnLine_data()
{
    QTest::addColumn<QStringList>("onLine"); // addresses heard from
    QTest::addColumn<int>("heardAgoMs");
    QTest::addColumn<QByteArray>("mac");
    QTest::addColumn<QString>("claimed");
    QTest::addColumn<QString>("conflict"); // "knownAt mac claimed", empty for none
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("assignments");
    QTest::addColumn<QStringList>("answeredAt"); // empty text: the broadcast link's own aim

    const QStringList both{kA, kB};
    const QString a = MacColons(kMacA), c = MacColons(kMacC);
    QTest::newRow("A's MAC at B's address, both on line")
        << both << 0 << MacBytes(kMacA) << kB << QStringLiteral("%1 %2 %3").arg(kA, a, kB) << both << 0
        << QStringList();
    QTest::newRow("A's MAC at B's address, only B on line")
        << QStringList{kB} << 0 << MacBytes(kMacA) << kB << QStringLiteral(" %1 %2").arg(a, kB) << both << 0
        << QStringList();
    QTest::newRow("A on line, announced at a free address")
        << QStringList{kA} << 0 << MacBytes(kMacA) << "192.168.1.60"
        << QStringLiteral("%1 %2 192.168.1.60").arg(kA, a) << both << 0 << QStringList();
    QTest::newRow("A on line, announced outside the subnet")
        << QStringList{kA} << 0 << MacBytes(kMacA) << "10.0.0.9"
        << QStringLiteral("%1 %2 10.0.0.9").arg(kA, a) << both << 0 << QStringList();
    QTest::newRow("a new processor at B's address while B is on line")
        << both << 0 << MacBytes(kMacC) << kB << QStringLiteral(" %1 %2").arg(c, kB) << both << 0
        << QStringList();
    QTest::newRow("A on line announces the address it has")
        << both << 0 << MacBytes(kMacA) << kA << QString() << both << 0 << QStringList{kA};
    QTest::newRow("silent A moves to a free address")
        << QStringList() << 0 << MacBytes(kMacA) << "192.168.1.60" << QString()
        << QStringList{"192.168.1.60", kB} << 0 << QStringList{"192.168.1.60"};
    QTest::newRow("A heard too long ago moves")
        << both << int(Discovery::kOnLineMs) + 1 << MacBytes(kMacA) << "192.168.1.60" << QString()
        << QStringList{"192.168.1.60", kB} << 0 << QStringList{"192.168.1.60"};
    QTest::newRow("both silent: A's MAC at B's address, renumbered as before")
        << QStringList() << 0 << MacBytes(kMacA) << kB << QString() << QStringList{"192.168.1.52", kB} << 1
        << QStringList{kB};
    QTest::newRow("a new processor at a free address")
        << both << 0 << MacBytes(kMacC) << "192.168.1.60" << QString() << QStringList{kA, kB, "192.168.1.60"}
        << 0 << QStringList{"192.168.1.60"};
    QTest::newRow("a new processor outside the subnet is renumbered")
        << both << 0 << MacBytes(kMacC) << "10.0.0.5" << QString() << QStringList{kA, kB, "192.168.1.8"} << 1
        << QStringList{QString()};
}

void TestDiscovery::announcementsAgainstProcessorsOnLine()
{
    QFETCH(QStringList, onLine);
    QFETCH(int, heardAgoMs);
    QFETCH(QByteArray, mac);
    QFETCH(QString, claimed);
    QFETCH(QString, conflict);
    QFETCH(QStringList, after);
    QFETCH(int, assignments);
    QFETCH(QStringList, answeredAt);

    Harness h;
    ListAandB(h);
    for (const QString &address : onLine)
        h.heard(address);
    h.now += heardAgoMs;

    Mac m;
    std::copy(mac.begin(), mac.end(), m.begin());
    h.frame(op::Announce, Reply(0, m, claimed));

    QCOMPARE(h.conflicts, conflict.isEmpty() ? QStringList() : QStringList{conflict});
    QCOMPARE(h.addresses(), after);
    QCOMPARE(int(h.assignments.size()), assignments);
    QCOMPARE(h.pointedAt, answeredAt);
    QCOMPARE(h.machines.GetCurrentIp(), kB);
    if (!conflict.isEmpty()) {
        QVERIFY(h.listed.empty());
        QCOMPARE(h.discovery->HeldClaims(), 1);
    }
}

void TestDiscovery::heldAnnouncementIsTheOperatorsToDecide()
{
    Harness h;
    ListAandB(h);
    h.heard(kA);
    h.heard(kB);
    const std::vector<quint8> spoof = Reply(0, kMacA, kB);

    // Said again and again, it is reported once.
    h.frame(op::Announce, spoof);
    h.frame(op::Announce, spoof);
    QCOMPARE(h.conflicts.size(), 1);
    QVERIFY(h.assignments.empty());

    // Dismissed, the same announcement is not reported again; another one is.
    QVERIFY(h.discovery->DismissClaim(kMacA.data()));
    QCOMPARE(h.discovery->HeldClaims(), 0);
    h.clearSeen();
    h.frame(op::Announce, spoof);
    QVERIFY(h.conflicts.isEmpty());
    QCOMPARE(h.addresses(), (QStringList{kA, kB}));
    h.frame(op::Announce, Reply(0, kMacA, "192.168.1.60"));
    QCOMPARE(h.conflicts.size(), 1);

    // Accepted, it is applied as a processor's own announcement: A joins B's
    // address and the address check moves the earlier of the two.
    QVERIFY(h.discovery->DismissClaim(kMacA.data()));
    h.frame(op::Announce, spoof);
    h.clearSeen();
    QVERIFY(!h.discovery->AcceptClaim(kMacC.data()));
    QVERIFY(h.discovery->AcceptClaim(kMacA.data()));
    QCOMPARE(h.addresses(), (QStringList{"192.168.1.52", kB}));
    QCOMPARE(int(h.assignments.size()), 1);
    QCOMPARE(h.pointedAt, QStringList{kB});
    QVERIFY(!h.discovery->AcceptClaim(kMacA.data()));
}

void TestDiscovery::discoveryReplyDoesNotMoveAProcessorOnLine()
{
    Harness h;
    ListAandB(h);
    h.heard(kA);
    h.frame(op::Discover, Reply(0, kMacA, kB));
    QCOMPARE(h.conflicts, QStringList{QStringLiteral("%1 %2 %3").arg(kA, MacColons(kMacA), kB)});
    QCOMPARE(h.addresses(), (QStringList{kA, kB}));

    // Within a search's answer window a reply is one asked for: a processor
    // moved on its panel answers from its new address before it is missed at
    // the old one.
    Harness moved;
    ListAandB(moved);
    moved.heard(kA);
    moved.searching = true;
    moved.frame(op::Discover, Reply(0, kMacA, "192.168.1.60"));
    QVERIFY(moved.conflicts.isEmpty());
    QCOMPARE(moved.addresses(), (QStringList{"192.168.1.60", kB}));

    // Two processors that answer a search on one address are still told
    // apart, even when the first one was heard from there meanwhile.
    Harness search;
    search.frame(op::Discover, Reply(0, kMacA, kA));
    search.heard(kA);
    search.frame(op::Discover, Reply(0, kMacB, kA));
    search.discovery->AddressCheck();
    QVERIFY(search.conflicts.isEmpty());
    QCOMPARE(search.addresses(), (QStringList{"192.168.1.51", kA}));
    QCOMPARE(int(search.assignments.size()), 1);
}

// A flood of made-up processors fills the list to its bound and no further;
// the drop is logged once, and the processors already listed still work.
void TestDiscovery::machineListIsBounded()
{
    Harness h;
    LogCapture log;
    const int flood = MachineList::kMaxEntries + 40;
    for (int i = 0; i < flood; ++i)
        h.frame(op::Discover, Reply(0, Mac{0x02, 0xEE, 0, 0, quint8(i >> 8), quint8(i)},
                                    QStringLiteral("10.1.%1.%2").arg(i / 200).arg(1 + i % 200)));
    QCOMPARE(h.machines.GetMachineCount(), MachineList::kMaxEntries);
    QCOMPARE(h.machines.Dropped(), 40);
    QCOMPARE(log.count(QStringLiteral("Machine list full")), 1);

    h.machines.Clear();
    QCOMPARE(h.machines.Dropped(), 0);
    h.frame(op::Discover, Reply(0, kMacA, kA));
    h.discovery->AddressCheck();
    QCOMPARE(h.addresses(), QStringList{kA});
}

void TestDiscovery::announcementLeavesTheBroadcastLinkAimed_data()
{
    QTest::addColumn<QString>("announced");
    QTest::newRow("outside any subnet of ours") << "10.0.0.5";
    QTest::newRow("a public address") << "8.8.8.8";
}

// Whatever address an announcement carries, the broadcast link stays aimed
// where the search aimed it: the address assignments and the next search's
// request must not go to a host the announcement named.
void TestDiscovery::announcementLeavesTheBroadcastLinkAimed()
{
    QFETCH(QString, announced);
    const std::unique_ptr<Core> core = MakeTestCore();
    MiddleHandler &handler = core->Handler();
    CoreBroadcastUdp &link = CoreTestAccess::Broadcast(handler);
    const QString aimedAt = link.RemoteAddress();
    QCOMPARE(aimedAt, QString::fromLatin1(UdpLinkCore::kBroadcastAddress));

    const std::vector<quint8> p = Reply(0, kMacA, announced);
    handler.DispatchReply(p.data(), op::Announce, kParamSize, QStringLiteral("192.168.1.99"));
    QCOMPARE(link.RemoteAddress(), aimedAt);
    QCOMPARE(link.RemotePort(), kProcessorPort);
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"

void TestDiscovery::manyDevicesInOneSubnet_data()
{
    QTest::addColumn<QString>("pc");
    QTest::addColumn<int>("inSubnet"); // answering from .30 on, one each
    QTest::addColumn<int>("foreign");  // answering from 10.0.x.y
    QTest::addColumn<int>("unplaced");

    // From the PC at .7 the numbers 8-254 are reachable; from .100 the
    // search wraps from 254 to 20 and never reaches 8-19.
    QTest::newRow("200 foreign") << kPc << 0 << 200 << 0;
    QTest::newRow("200 foreign, PC in the middle") << QStringLiteral("192.168.1.100") << 0 << 200 << 0;
    QTest::newRow("100 at home, 100 foreign") << kPc << 100 << 100 << 0;
    QTest::newRow("exactly full") << kPc << 0 << 247 << 0;
    QTest::newRow("one too many") << kPc << 0 << 248 << 1;
    QTest::newRow("full from the middle") << QStringLiteral("192.168.1.100") << 0 << 250 << 16;
    QTest::newRow("150 at home, 150 foreign") << kPc << 150 << 150 << 53;
}

// Each device found gets an address of its own in the PC's subnet, or, when
// none is left, no address, no listing, and one word about the full subnet.
void TestDiscovery::manyDevicesInOneSubnet()
{
    QFETCH(QString, pc);
    QFETCH(int, inSubnet);
    QFETCH(int, foreign);
    QFETCH(int, unplaced);

    Harness h;
    h.pc = pc;
    const int total = inSubnet + foreign;
    for (int i = 0; i < total; ++i) {
        const QString from = i < inSubnet ? Discovery::WithLastNumber(pc, 30 + i)
                                          : QStringLiteral("10.0.%1.%2").arg(i / 200).arg(1 + i % 200);
        h.frame(op::Discover, Reply(0, Mac{0x00, 0x1A, 0x2B, 0x3C, quint8(i / 256), quint8(i % 256)}, from));
    }
    QCOMPARE(h.machines.GetMachineCount(), total);
    h.discovery->AddressCheck();
    // The PC's interfaces are read once for the whole pass, not once per
    // device: each read is a round trip to the kernel.
    QCOMPARE(h.netmaskLooks, foreign > 0 ? 1 : 0);

    const QString subnet = Discovery::WithLastNumber(pc, 0);
    QSet<QString> addresses;
    int placed = 0;
    for (int i = 0; i < total; ++i) {
        const QString a = h.entry(i)->IpAddr;
        if (a == pc)
            continue; // not placed
        ++placed;
        QVERIFY2(a.startsWith(pc.left(pc.lastIndexOf('.') + 1)), qPrintable(a));
        const int n = Discovery::LastNumber(a);
        QVERIFY2(n >= 2 && n <= 254, qPrintable(a));
        addresses.insert(a);
    }
    QCOMPARE(placed, total - unplaced);
    QCOMPARE(addresses.size(), placed);
    // The ones at home that had room keep their addresses.
    for (int i = 0; i < inSubnet && i + 30 <= 254 && unplaced == 0; ++i)
        QCOMPARE(h.entry(i)->IpAddr, Discovery::WithLastNumber(pc, 30 + i));

    // Every moved device is assigned its address; nobody is assigned or listed at the PC's.
    QSet<QString> assigned;
    for (const QByteArray &a : h.assignments)
        assigned.insert(QStringLiteral("%1.%2.%3.%4")
                            .arg(quint8(a[6]))
                            .arg(quint8(a[7]))
                            .arg(quint8(a[8]))
                            .arg(quint8(a[9])));
    QCOMPARE(int(h.assignments.size()), assigned.size());
    QVERIFY(!assigned.contains(pc));
    for (const Listed &l : h.listed)
        QVERIFY(l.ip != pc);
    int moved = 0;
    for (int i = 0; i < total; ++i)
        moved += h.entry(i)->IpChanged ? 1 : 0;
    QCOMPARE(int(h.assignments.size()), moved);
    QCOMPARE(h.fullSubnets,
             unplaced ? QStringList{QStringLiteral("%1 %2").arg(subnet).arg(unplaced)} : QStringList());

    // Each placed one confirms and is listed once at its own address.
    h.clearSeen();
    for (int i = 0; i < total; ++i) {
        MachineEntry *e = h.entry(i);
        if (!e->IpChanged)
            continue;
        Mac mac;
        std::copy(std::begin(e->MacAddr), std::end(e->MacAddr), mac.begin());
        h.frame(op::AssignAddress, Reply(0, mac, e->IpAddr));
    }
    h.discovery->AddressCheck();
    QSet<QString> listed;
    for (const Listed &l : h.listed)
        if (!l.ip.isEmpty())
            listed.insert(l.ip);
    QCOMPARE(int(h.listed.size()), moved + 1);
    QVERIFY(addresses.contains(listed));
}
