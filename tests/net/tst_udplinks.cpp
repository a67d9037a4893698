#include "CoreBroadcastUdp.h"
#include "CoreNetWorkUDP.h"
#include "LogCapture.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

const QString kLinkAddress = QStringLiteral("127.0.0.1");
// How long a test listens to be sure that nothing arrives.
constexpr int kQuietMs = 300;
constexpr int kArrivalMs = 3000;

struct Datagram {
    QByteArray data;
    QString address;
};

class Collector : public QObject
{
    Q_OBJECT
public:
    QVector<Datagram> received;

public slots:
    void take(const QByteArray &data, const QString &address) { received.append({data, address}); }
};

// Binding, aiming, sending and closing work alike on both links; the tests
// that hold for both run against each through this.
class AnyLink
{
public:
    AnyLink(const QString &kind, Collector *collector)
    {
        if (kind == QLatin1String("unicast")) {
            unicast_ = std::make_unique<CoreNetWorkUDP>();
            QObject::connect(unicast_.get(), &CoreNetWorkUDP::sigReadData, collector, &Collector::take);
        } else {
            broadcast_ = std::make_unique<CoreBroadcastUdp>();
            QObject::connect(broadcast_.get(), &CoreBroadcastUdp::sigBroadcastReadData, collector,
                             &Collector::take);
        }
    }

    bool bind(const QString &address, quint16 port)
    {
        return unicast_ ? unicast_->BindLocal(address, port) : broadcast_->BindLocal(address, port);
    }
    bool setRemote(const QString &address, quint16 port)
    {
        return unicast_ ? unicast_->SetRemote(address, port) : broadcast_->SetRemote(address, port);
    }
    bool send(const QByteArray &data)
    {
        return unicast_ ? unicast_->SendData(data) : broadcast_->SendData(data);
    }
    void close() { unicast_ ? unicast_->Close() : broadcast_->Close(); }

private:
    std::unique_ptr<CoreNetWorkUDP> unicast_;
    std::unique_ptr<CoreBroadcastUdp> broadcast_;
};

quint16 freePort(const QString &address)
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(address), 0)) {
        return 0;
    }
    return probe.localPort();
}

// Fails while any socket, the links' included, holds the address and port.
bool portIsFree(const QString &address, quint16 port)
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(address), port, QUdpSocket::DontShareAddress);
}

std::optional<QNetworkDatagram> nextDatagram(QUdpSocket &socket, int timeoutMs)
{
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(timeoutMs)) {
        return std::nullopt;
    }
    return socket.receiveDatagram();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

// Broadcasts stay inside a namespace whose only interface is loopback.
bool onlyLoopbackHere()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        if ((networkInterface.flags() & QNetworkInterface::IsUp) &&
            !(networkInterface.flags() & QNetworkInterface::IsLoopBack)) {
            return false;
        }
    }
    return true;
}

// Linux reports an ICMP error to an unconnected UDP socket only when the
// socket asked for such reports (IP_RECVERR); Windows always reports it.
// Asking for them on the link's own socket lets the test put the link's
// receive thread through the error it meets in the field.
bool reportIcmpErrorsOnUdpSocketAt(quint16 port)
{
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok) {
            continue;
        }
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int type = 0;
        socklen_t typeLength = sizeof type;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port ||
            // The broadcast link holds the wildcard address, tied to its interface.
            (address.sin_addr.s_addr != htonl(INADDR_LOOPBACK) &&
             address.sin_addr.s_addr != htonl(INADDR_ANY)) ||
            getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_DGRAM) {
            continue;
        }
        const int on = 1;
        return setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
    }
    return false;
}

void addBothKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unicast") << QStringLiteral("unicast");
    QTest::newRow("broadcast") << QStringLiteral("broadcast");
}

} // namespace

class TestUdpLinks : public QObject
{
    Q_OBJECT

private slots:
    void failedBindLeavesLinkAsExpected_data();
    void failedBindLeavesLinkAsExpected();
    void takenPortIsSaidWithItsHolder_data();
    void takenPortIsSaidWithItsHolder();
    void bindingAgainReplacesTheBinding_data();
    void bindingAgainReplacesTheBinding();
    void receivedDatagramsAreCutToTheLinksBuffer_data();
    void receivedDatagramsAreCutToTheLinksBuffer();
    void sendWithoutSocketOrTargetSendsNothing_data();
    void sendWithoutSocketOrTargetSendsNothing();
    void failedSendIsReportedAndLinkStaysUsable_data();
    void failedSendIsReportedAndLinkStaysUsable();
    void sendGoesToTheLatestRemote_data();
    void sendGoesToTheLatestRemote();
    void broadcastLinkTurnsBackToBroadcastOnBind();
    void receptionSurvivesConnectionRefused_data();
    void receptionSurvivesConnectionRefused();
    void closeIsIdempotent_data();
    void closeIsIdempotent();
    void aimingAndSendingFromTwoThreads();
};

void TestUdpLinks::failedBindLeavesLinkAsExpected_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("portTaken");
    QTest::addColumn<bool>("keepsOldBinding");

    for (const QString &kind : {QStringLiteral("unicast"), QStringLiteral("broadcast")}) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + " empty address") << kind << QString() << false << true;
        // A documentation address: nothing here owns it, and binding sends nothing.
        QTest::newRow(k + " address not local") << kind << QStringLiteral("192.0.2.10") << false << false;
        QTest::newRow(k + " not an address") << kind << QStringLiteral("127.0.0.x") << false << false;
        QTest::newRow(k + " port in use") << kind << kLinkAddress << true << false;
    }
}

void TestUdpLinks::failedBindLeavesLinkAsExpected()
{
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(bool, portTaken);
    QFETCH(bool, keepsOldBinding);

    Collector collector;
    AnyLink link(kind, &collector);
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.bind(kLinkAddress, port));

    QUdpSocket blocker;
    quint16 target = port;
    if (portTaken) {
        QVERIFY(blocker.bind(QHostAddress(kLinkAddress), 0, QUdpSocket::DontShareAddress));
        target = blocker.localPort();
    }

    LogCapture log;
    QVERIFY(!link.bind(address, target));
    QCOMPARE(log.contains(QStringLiteral("Exception: ")), !keepsOldBinding);

    if (keepsOldBinding) {
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        peer.writeDatagram("still here", QHostAddress(kLinkAddress), port);
        QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 1, kArrivalMs);
        QCOMPARE(collector.received.front().data, QByteArray("still here"));
    } else {
        QVERIFY(portIsFree(kLinkAddress, port));
    }
}

void TestUdpLinks::takenPortIsSaidWithItsHolder_data()
{
    addBothKinds();
}

// The processor port held by another program (a simulator started on the
// operator's PC) is a warning that names the port and, where the system says,
// the program; a debug line alone left the application silently deaf.
void TestUdpLinks::takenPortIsSaidWithItsHolder()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    QUdpSocket blocker;
    QVERIFY(blocker.bind(QHostAddress(kLinkAddress), 0, QUdpSocket::DontShareAddress));
    const quint16 port = blocker.localPort();
    const QString self = QStringLiteral("tst_udplinks (pid %1)").arg(QCoreApplication::applicationPid());
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("UDP port %1 on %2 is taken by %3: no processor can be "
                                                   "reached from this address until it is freed")
                                        .arg(port)
                                        .arg(kLinkAddress, self)));
    QVERIFY(!link.bind(kLinkAddress, port));

    // Freed, the same port binds without a word.
    blocker.close();
    QVERIFY(link.bind(kLinkAddress, port));
}

void TestUdpLinks::bindingAgainReplacesTheBinding_data()
{
    addBothKinds();
}

void TestUdpLinks::bindingAgainReplacesTheBinding()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    const quint16 port = freePort(kLinkAddress);
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));

    QVERIFY(link.bind(kLinkAddress, port));
    QVERIFY(link.bind(kLinkAddress, port));
    peer.writeDatagram("one", QHostAddress(kLinkAddress), port);
    QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 1, kArrivalMs);

    const QString otherAddress = QStringLiteral("127.0.0.4");
    QVERIFY(link.bind(otherAddress, port));
    // The broadcast link binds the wildcard address on its interface (see
    // BroadcastSocket.h), so only the unicast link frees the old address.
    if (kind == QLatin1String("unicast"))
        QVERIFY(portIsFree(kLinkAddress, port));
    peer.writeDatagram("two", QHostAddress(otherAddress), port);
    QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 2, kArrivalMs);
    QCOMPARE(collector.received.back().data, QByteArray("two"));

    QTest::qWait(kQuietMs);
    QCOMPARE(collector.received.size(), 2);
}

void TestUdpLinks::receivedDatagramsAreCutToTheLinksBuffer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("delivered");

    const QString unicast = QStringLiteral("unicast");
    const QString broadcast = QStringLiteral("broadcast");
    QTest::newRow("unicast 1") << unicast << 1 << 1;
    QTest::newRow("unicast longest frame") << unicast << 1359 << 1359;
    QTest::newRow("unicast whole buffer") << unicast << 8192 << 8192;
    QTest::newRow("unicast over buffer") << unicast << 9000 << 8192;
    QTest::newRow("broadcast 39") << broadcast << 39 << 39;
    QTest::newRow("broadcast whole buffer") << broadcast << 2048 << 2048;
    QTest::newRow("broadcast over buffer") << broadcast << 3000 << 2048;
}

void TestUdpLinks::receivedDatagramsAreCutToTheLinksBuffer()
{
    QFETCH(QString, kind);
    QFETCH(int, sent);
    QFETCH(int, delivered);

    Collector collector;
    AnyLink link(kind, &collector);
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.bind(kLinkAddress, port));

    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    const QByteArray payload = pattern(sent);
    QCOMPARE(peer.writeDatagram(payload, QHostAddress(kLinkAddress), port), qint64(sent));
    peer.writeDatagram("next", QHostAddress(kLinkAddress), port);

    QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 2, kArrivalMs);
    QCOMPARE(collector.received[0].data, payload.left(delivered));
    QCOMPARE(collector.received[0].address, QStringLiteral("127.0.0.2"));
    QCOMPARE(collector.received[1].data, QByteArray("next"));
}

void TestUdpLinks::sendWithoutSocketOrTargetSendsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("aimed");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("closed");

    const QString unicast = QStringLiteral("unicast");
    const QString broadcast = QStringLiteral("broadcast");
    QTest::newRow("unicast never bound") << unicast << true << false << false;
    QTest::newRow("broadcast never bound") << broadcast << true << false << false;
    QTest::newRow("unicast closed") << unicast << true << true << true;
    QTest::newRow("broadcast closed") << broadcast << true << true << true;
    QTest::newRow("unicast never aimed") << unicast << false << true << false;
}

void TestUdpLinks::sendWithoutSocketOrTargetSendsNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, aimed);
    QFETCH(bool, bound);
    QFETCH(bool, closed);

    Collector collector;
    AnyLink link(kind, &collector);
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(kLinkAddress), 0));
    if (aimed) {
        QVERIFY(link.setRemote(kLinkAddress, peer.localPort()));
    }
    if (bound) {
        QVERIFY(link.bind(kLinkAddress, freePort(kLinkAddress)));
    }
    if (closed) {
        link.close();
    }

    LogCapture log;
    // Nothing went out, and the caller is told so.
    QVERIFY(!link.send("nobody hears this"));
    QVERIFY(!nextDatagram(peer, kQuietMs));
    QVERIFY(!log.contains(QStringLiteral("Exception: ")));
}

void TestUdpLinks::failedSendIsReportedAndLinkStaysUsable_data()
{
    addBothKinds();
}

void TestUdpLinks::failedSendIsReportedAndLinkStaysUsable()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(kLinkAddress), 0));
    QVERIFY(link.bind(kLinkAddress, freePort(kLinkAddress)));
    QVERIFY(link.setRemote(kLinkAddress, peer.localPort()));

    // Larger than any UDP datagram can be: the system refuses the send itself.
    LogCapture log;
    QVERIFY(!link.send(pattern(70000)));
    QVERIFY(log.contains(QStringLiteral("Exception: send_to: ")));
    QVERIFY(!nextDatagram(peer, kQuietMs));

    // A refused datagram says nothing about the socket: the next one goes.
    QVERIFY(link.send("after the refusal"));
    const auto got = nextDatagram(peer, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), QByteArray("after the refusal"));
}

void TestUdpLinks::sendGoesToTheLatestRemote_data()
{
    addBothKinds();
}

void TestUdpLinks::sendGoesToTheLatestRemote()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    QUdpSocket first;
    QUdpSocket second;
    QVERIFY(first.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    QVERIFY(second.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.bind(kLinkAddress, port));

    QVERIFY(link.setRemote(QStringLiteral("127.0.0.3"), first.localPort()));
    const QByteArray frame = pattern(1359);
    QVERIFY(link.send(frame));
    auto got = nextDatagram(first, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), frame);
    QCOMPARE(got->senderAddress(), QHostAddress(kLinkAddress));
    QCOMPARE(got->senderPort(), int(port));

    QVERIFY(link.setRemote(QStringLiteral("127.0.0.5"), second.localPort()));
    QVERIFY(link.send("second"));
    got = nextDatagram(second, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), QByteArray("second"));
    QVERIFY(!nextDatagram(first, kQuietMs));
}

void TestUdpLinks::broadcastLinkTurnsBackToBroadcastOnBind()
{
    if (!onlyLoopbackHere()) {
        QSKIP("broadcasts only inside a namespace with loopback alone (unshare --net)");
    }
    Collector collector;
    CoreBroadcastUdp link;
    // Both listeners share the port: a datagram for 127.0.0.1 goes to the one
    // bound to it, a broadcast only to the one bound to any address.
    QUdpSocket single;
    QVERIFY(single.bind(QHostAddress(kLinkAddress), 0, QUdpSocket::ShareAddress));
    const quint16 remotePort = single.localPort();
    QUdpSocket anyAddress;
    QVERIFY(anyAddress.bind(QHostAddress::AnyIPv4, remotePort, QUdpSocket::ShareAddress));

    QVERIFY(link.SetRemote(QStringLiteral("255.255.255.255"), remotePort));
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.BindLocal(kLinkAddress, port));
    QCOMPARE(link.LocalAddress(), kLinkAddress);

    QVERIFY(link.SetRemote(kLinkAddress, remotePort));
    QVERIFY(link.SendData("to one"));
    QVERIFY(link.SendData("to one again"));
    auto got = nextDatagram(single, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), QByteArray("to one"));
    got = nextDatagram(single, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), QByteArray("to one again"));
    QVERIFY(!nextDatagram(anyAddress, kQuietMs));

    QVERIFY(link.BindLocal(kLinkAddress, port));
    QVERIFY(link.SendData("to all"));
    got = nextDatagram(anyAddress, kArrivalMs);
    QVERIFY(got);
    QCOMPARE(got->data(), QByteArray("to all"));
    QCOMPARE(got->destinationAddress(), QHostAddress(QHostAddress::Broadcast));
    QVERIFY(!nextDatagram(single, kQuietMs));
}

void TestUdpLinks::receptionSurvivesConnectionRefused_data()
{
    addBothKinds();
}

void TestUdpLinks::receptionSurvivesConnectionRefused()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.bind(kLinkAddress, port));
    QVERIFY(reportIcmpErrorsOnUdpSocketAt(port));

    LogCapture log;
    const quint16 closedPort = freePort(kLinkAddress);
    QVERIFY(link.setRemote(kLinkAddress, closedPort));
    QVERIFY(link.send("nobody listens"));
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Exception: ")), kArrivalMs);

    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    peer.writeDatagram("after the error", QHostAddress(kLinkAddress), port);
    QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 1, kArrivalMs);
    QCOMPARE(collector.received.front().data, QByteArray("after the error"));
}

void TestUdpLinks::closeIsIdempotent_data()
{
    addBothKinds();
}

void TestUdpLinks::closeIsIdempotent()
{
    QFETCH(QString, kind);
    Collector collector;
    AnyLink link(kind, &collector);
    link.close();

    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.bind(kLinkAddress, port));
    link.close();
    link.close();
    QVERIFY(portIsFree(kLinkAddress, port));
    QVERIFY(!link.send("after close"));

    QVERIFY(link.bind(kLinkAddress, port));
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    peer.writeDatagram("bound again", QHostAddress(kLinkAddress), port);
    QTRY_COMPARE_WITH_TIMEOUT(collector.received.size(), 1, kArrivalMs);
}

// The sender thread aims the unicast link before each frame while the GUI
// thread aims and binds it; run under the thread sanitizer this shows
// whether the link guards what both threads touch.
void TestUdpLinks::aimingAndSendingFromTwoThreads()
{
    CoreNetWorkUDP link;
    QUdpSocket senderPeer;
    QUdpSocket guiPeer;
    QVERIFY(senderPeer.bind(QHostAddress(kLinkAddress), 0));
    QVERIFY(guiPeer.bind(QHostAddress(kLinkAddress), 0));
    const quint16 senderPeerPort = senderPeer.localPort();
    const quint16 guiPeerPort = guiPeer.localPort();
    const quint16 port = freePort(kLinkAddress);
    QVERIFY(link.BindLocal(kLinkAddress, port));

    // The rebinds leave the link without a socket for most of the loop, so
    // a send may find none and say so; only the aiming must always work.
    std::atomic<bool> aimsOk{true};
    std::atomic<bool> senderDone{false};
    std::thread sender([&] {
        for (int i = 0; i < 500; ++i) {
            if (!link.SetRemote(kLinkAddress, senderPeerPort)) {
                aimsOk = false;
            }
            (void)link.SendData("frame");
        }
        senderDone = true;
    });
    bool bindsOk = true;
    for (int i = 0; !senderDone; ++i) {
        link.SetRemote(kLinkAddress, guiPeerPort);
        if (i % 20 == 0) {
            bindsOk = link.BindLocal(kLinkAddress, port) && bindsOk;
        }
        (void)link.RemoteAddress();
        (void)link.RemotePort();
    }
    sender.join();

    QVERIFY(bindsOk);
    QVERIFY(aimsOk);
    QVERIFY(link.SetRemote(kLinkAddress, senderPeerPort));
    QVERIFY(link.SendData("last"));
    QVERIFY(nextDatagram(senderPeer, kArrivalMs));
}

QTEST_GUILESS_MAIN(TestUdpLinks)
#include "tst_udplinks.moc"
