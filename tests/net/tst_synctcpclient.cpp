#include "LogCapture.h"
#include "SyncTcpClient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using State = SyncTcpClient::State;

// The board's address in these tests: any loopback address but the usual one,
// so that the address carried by the signal is known to come from the caller.
const QString kBoardAddress = QStringLiteral("127.0.0.5");
constexpr int kArrivalMs = 5000;

struct Chunk {
    QByteArray data;
    QString address;
};

class Collector : public QObject
{
    Q_OBJECT
public:
    QVector<Chunk> received;

    QByteArray joined() const
    {
        QByteArray all;
        for (const Chunk &chunk : received) {
            all += chunk.data;
        }
        return all;
    }

public slots:
    void take(const QByteArray &data, const QString &address) { received.append({data, address}); }
};

// The state changes as a receiver in the test's thread sees them: queued,
// in the order the link emitted them.
class StateLog : public QObject
{
    Q_OBJECT
public:
    explicit StateLog(SyncTcpClient &client)
    {
        connect(&client, &SyncTcpClient::sigStateChanged, this, &StateLog::take);
    }
    QVector<State> states;

public slots:
    void take(SyncTcpClient::State state) { states.append(state); }
};

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 13 + i / 251) & 0xFF);
    }
    return bytes;
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(kBoardAddress), 0);
    return probe.serverPort();
}

// Starts a connect and lets the test's event loop run until it has ended;
// true when the link came up.
bool connectAndWait(SyncTcpClient &client, const QString &address, quint16 port)
{
    if (!client.ConnectServer(address, port)) {
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (client.GetState() == State::Connecting && timer.elapsed() < kArrivalMs) {
        QTest::qWait(5);
    }
    return client.GetState() == State::Connected;
}

// Watches the reader without pausing until it ends (or the time is up) and
// reads the state at once: a state read right after the reader was seen to
// end must already be the one that ended it.
State stateOnceTheReaderEnded(const SyncTcpClient &client)
{
    QElapsedTimer timer;
    timer.start();
    while (client.IsReaderAlive() && timer.elapsed() < kArrivalMs) {
    }
    return client.GetState();
}

// A listener on the board's address whose accept queue is full: the system
// neither accepts nor refuses a further connect to it, as with a board that
// is switched off, so the connect can only end at the client's deadline.
class SilentListener
{
public:
    ~SilentListener()
    {
        for (int fd : {filler_, listener_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    bool open()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        if (::inet_pton(AF_INET, kBoardAddress.toLatin1().constData(), &address.sin_addr) != 1) {
            return false;
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            return false;
        }
        port_ = ntohs(address.sin_port);
        // One connection that is never accepted fills the queue.
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (filler_ < 0) {
            return false;
        }
        ::connect(filler_, reinterpret_cast<sockaddr *>(&address), length);
        pollfd done{filler_, POLLOUT, 0};
        ::poll(&done, 1, kArrivalMs);
        return true;
    }

    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

// Reads from the board's side until `size` bytes came or the time is up.
QByteArray readAtBoard(QTcpSocket &socket, int size)
{
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (bytes.size() < size && timer.elapsed() < kArrivalMs) {
        if (socket.bytesAvailable() == 0) {
            socket.waitForReadyRead(100);
        }
        bytes += socket.readAll();
    }
    return bytes;
}

// The board end of the connection: a listening socket on a loopback address
// and the connection it accepted last.
class Board
{
public:
    bool listen() { return server_.listen(QHostAddress(kBoardAddress), 0); }
    quint16 port() const { return server_.serverPort(); }

    // Ends the connection with a reset instead of an orderly close, as a
    // board does that restarts.
    void reset()
    {
        const linger abort{1, 0};
        ::setsockopt(int(connection_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        connection_->abort();
    }

    QTcpSocket *accept()
    {
        if (!server_.hasPendingConnections() && !server_.waitForNewConnection(kArrivalMs)) {
            return nullptr;
        }
        connection_.reset(server_.nextPendingConnection());
        return connection_.get();
    }

    void hangUp()
    {
        connection_->disconnectFromHost();
        if (connection_->state() != QAbstractSocket::UnconnectedState) {
            connection_->waitForDisconnected(kArrivalMs);
        }
    }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> connection_;
};

} // namespace

class TestSyncTcpClient : public QObject
{
    Q_OBJECT

private slots:
    void sendBeforeConnectFails();
    void failedConnectLeavesNoLink_data();
    void failedConnectLeavesNoLink();
    void connectEndsInFailedWithoutBlockingTheCaller_data();
    void connectEndsInFailedWithoutBlockingTheCaller();
    void disconnectOrDestructionEndsAConnectAtOnce();
    void stateFollowsTheConnection();
    void bytesTravelBothWays();
    void longChunkArrivesInBufferSizedPieces();
    void peerClosingEndsTheReader();
    void connectionResetEndsInFailed();
    void receiverConnectedDirectlyMayUseTheLink_data();
    void receiverConnectedDirectlyMayUseTheLink();
    void reconnectAfterPeerClosedDeliversAgain();
    void disconnectStopsEverything();
};

void TestSyncTcpClient::sendBeforeConnectFails()
{
    SyncTcpClient client;
    QVERIFY(!client.SendData("too early"));
    QVERIFY(!client.IsRunning());
    QCOMPARE(client.GetState(), State::Idle);
}

void TestSyncTcpClient::failedConnectLeavesNoLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("connectedBefore");
    QTest::addColumn<bool>("logsException");

    QTest::newRow("nothing listens") << kBoardAddress << false << false;
    QTest::newRow("nothing listens, was connected") << kBoardAddress << true << false;
    QTest::newRow("not an address") << QStringLiteral("video-board") << false << true;
    QTest::newRow("octet out of range") << QStringLiteral("127.0.0.300") << false << true;
    QTest::newRow("empty") << QString() << false << true;
    QTest::newRow("not an address, was connected") << QStringLiteral("127.0.0") << true << true;
}

void TestSyncTcpClient::failedConnectLeavesNoLink()
{
    QFETCH(QString, address);
    QFETCH(bool, connectedBefore);
    QFETCH(bool, logsException);

    SyncTcpClient client;
    Board board;
    if (connectedBefore) {
        QVERIFY(board.listen());
        QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
        QVERIFY(board.accept());
    }

    LogCapture log;
    QVERIFY(!connectAndWait(client, address, closedPort()));
    if (logsException) {
        QVERIFY(log.contains(QStringLiteral("Exception: ")));
        // Text that is no address is refused before any connect starts.
        QVERIFY(!client.ConnectServer(address, closedPort()));
    }
    QCOMPARE(client.GetState(), State::Failed);
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("lost"));
}

void TestSyncTcpClient::connectEndsInFailedWithoutBlockingTheCaller_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("deadlineMs");

    // A refusal comes at once, long before the deadline.
    QTest::newRow("refused") << true << 20000;
    // Nothing comes: only the deadline ends the connect.
    QTest::newRow("never answers") << false << 1000;
}

void TestSyncTcpClient::connectEndsInFailedWithoutBlockingTheCaller()
{
    QFETCH(bool, answers);
    QFETCH(int, deadlineMs);

    SilentListener silent;
    QVERIFY(silent.open());
    const quint16 port = answers ? closedPort() : silent.port();

    SyncTcpClient client;
    StateLog log(client);
    LogCapture messages;

    // The caller's (GUI) thread keeps running its own timers meanwhile.
    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });

    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    tick.start(10);
    QVERIFY(client.ConnectServer(kBoardAddress, port, deadlineMs));
    if (!answers) {
        QCOMPARE(client.GetState(), State::Connecting);
    }
    QTRY_COMPARE_WITH_TIMEOUT(client.GetState(), State::Failed, deadlineMs + kArrivalMs);
    const qint64 failedAfter = clock.elapsed();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    tick.stop();

    if (answers) {
        QVERIFY2(failedAfter < 3000, qPrintable(QString::number(failedAfter)));
    } else {
        QVERIFY2(failedAfter >= deadlineMs, qPrintable(QString::number(failedAfter)));
        QVERIFY2(failedAfter < deadlineMs + 2000, qPrintable(QString::number(failedAfter)));
        QVERIFY2(longestGap < deadlineMs / 2, qPrintable(QString::number(longestGap)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.states, (QVector<State>{State::Connecting, State::Failed}), kArrivalMs);
    QVERIFY(messages.contains(QStringLiteral("Exception: connect: ")));
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("lost"));
}

void TestSyncTcpClient::disconnectOrDestructionEndsAConnectAtOnce()
{
    SilentListener silent;
    QVERIFY(silent.open());
    constexpr int kLongDeadlineMs = 20000;

    SyncTcpClient client;
    StateLog log(client);
    QVERIFY(client.ConnectServer(kBoardAddress, silent.port(), kLongDeadlineMs));
    client.Disconnect();
    QCOMPARE(client.GetState(), State::Closed);
    // The abandoned connect reports nothing afterwards.
    QTest::qWait(300);
    QCOMPARE(client.GetState(), State::Closed);
    QCOMPARE(log.states, (QVector<State>{State::Connecting, State::Closed}));

    QElapsedTimer clock;
    clock.start();
    {
        SyncTcpClient doomed;
        QVERIFY(doomed.ConnectServer(kBoardAddress, silent.port(), kLongDeadlineMs));
    }
    QVERIFY(clock.elapsed() < kLongDeadlineMs / 4);
}

void TestSyncTcpClient::stateFollowsTheConnection()
{
    SyncTcpClient client;
    StateLog log(client);
    Board board;
    QVERIFY(board.listen());

    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QVERIFY(client.IsConnected());
    QVERIFY(client.IsReaderAlive());
    QVERIFY(board.accept());
    client.Disconnect();
    QCOMPARE(client.GetState(), State::Closed);
    QVERIFY(!client.IsReaderAlive());

    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QVERIFY(board.accept());
    board.hangUp();
    QTRY_COMPARE_WITH_TIMEOUT(client.GetState(), State::Closed, kArrivalMs);

    QTRY_COMPARE_WITH_TIMEOUT(log.states,
                              (QVector<State>{State::Connecting, State::Connected, State::Closed,
                                              State::Connecting, State::Connected, State::Closed}),
                              kArrivalMs);
}

void TestSyncTcpClient::bytesTravelBothWays()
{
    Collector collector;
    SyncTcpClient client;
    connect(&client, &SyncTcpClient::sigRecvData, &collector, &Collector::take);
    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QVERIFY(client.IsRunning());
    QTcpSocket *connection = board.accept();
    QVERIFY(connection);

    // Upgrade pieces are written one after the other and must arrive whole and in order.
    const QByteArray firmware = pattern(3 * SyncTcpClient::kSendBufferSize + 100);
    for (int offset = 0; offset < firmware.size(); offset += SyncTcpClient::kSendBufferSize) {
        QVERIFY(client.SendData(firmware.mid(offset, SyncTcpClient::kSendBufferSize)));
    }
    QCOMPARE(readAtBoard(*connection, firmware.size()), firmware);

    connection->write("ack");
    QVERIFY(connection->waitForBytesWritten(kArrivalMs));
    QTRY_COMPARE_WITH_TIMEOUT(collector.joined(), QByteArray("ack"), kArrivalMs);
    QCOMPARE(collector.received.front().address, kBoardAddress);
}

void TestSyncTcpClient::longChunkArrivesInBufferSizedPieces()
{
    Collector collector;
    SyncTcpClient client;
    connect(&client, &SyncTcpClient::sigRecvData, &collector, &Collector::take);
    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QTcpSocket *connection = board.accept();
    QVERIFY(connection);

    const QByteArray chunk = pattern(20000);
    QCOMPARE(connection->write(chunk), qint64(chunk.size()));
    while (connection->bytesToWrite() > 0) {
        QVERIFY(connection->waitForBytesWritten(kArrivalMs));
    }

    QTRY_COMPARE_WITH_TIMEOUT(collector.joined().size(), chunk.size(), kArrivalMs);
    QCOMPARE(collector.joined(), chunk);
    QVERIFY(collector.received.size() >= 3);
    for (const Chunk &piece : qAsConst(collector.received)) {
        QVERIFY(!piece.data.isEmpty());
        QVERIFY(piece.data.size() <= int(SyncTcpClient::kReceiveBufferSize));
        QCOMPARE(piece.address, kBoardAddress);
    }
}

void TestSyncTcpClient::peerClosingEndsTheReader()
{
    SyncTcpClient client;
    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QVERIFY(board.accept());
    QVERIFY(client.IsRunning());

    board.hangUp();
    QCOMPARE(stateOnceTheReaderEnded(client), State::Closed);
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("into a closed connection"));
    QVERIFY(!client.SendData("and once more"));
}

void TestSyncTcpClient::connectionResetEndsInFailed()
{
    SyncTcpClient client;
    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QVERIFY(board.accept());

    LogCapture log;
    board.reset();
    QCOMPARE(stateOnceTheReaderEnded(client), State::Failed);
    QTRY_COMPARE_WITH_TIMEOUT(client.GetState(), State::Failed, kArrivalMs);
    QVERIFY(!client.IsReaderAlive());
    QVERIFY(log.contains(QStringLiteral("Exception: receive: ")));
    QVERIFY(!client.SendData("into a reset connection"));
}

void TestSyncTcpClient::receiverConnectedDirectlyMayUseTheLink_data()
{
    QTest::addColumn<bool>("hangsUp");
    QTest::newRow("answers") << false;
    QTest::newRow("hangs up") << true;
}

void TestSyncTcpClient::receiverConnectedDirectlyMayUseTheLink()
{
    // Called on the link's own thread: neither may wait for that thread.
    QFETCH(bool, hangsUp);

    SyncTcpClient client;
    connect(
        &client, &SyncTcpClient::sigRecvData, &client,
        [&client, hangsUp](const QByteArray &data) {
            if (hangsUp) {
                client.Disconnect();
            } else {
                client.SendData("echo " + data);
            }
        },
        Qt::DirectConnection);
    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QTcpSocket *connection = board.accept();
    QVERIFY(connection);

    connection->write("ping");
    QVERIFY(connection->waitForBytesWritten(kArrivalMs));
    if (hangsUp) {
        QTRY_COMPARE_WITH_TIMEOUT(client.GetState(), State::Closed, kArrivalMs);
        if (connection->state() != QAbstractSocket::UnconnectedState) {
            QVERIFY(connection->waitForDisconnected(kArrivalMs));
        }
    } else {
        QCOMPARE(readAtBoard(*connection, 9), QByteArray("echo ping"));
        QCOMPARE(client.GetState(), State::Connected);
        QVERIFY(client.SendData("from the caller"));
        QCOMPARE(readAtBoard(*connection, 15), QByteArray("from the caller"));
    }
}

void TestSyncTcpClient::reconnectAfterPeerClosedDeliversAgain()
{
    Collector collector;
    SyncTcpClient client;
    connect(&client, &SyncTcpClient::sigRecvData, &collector, &Collector::take);
    Board board;
    QVERIFY(board.listen());

    for (int attempt = 0; attempt < 3; ++attempt) {
        collector.received.clear();
        QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
        QVERIFY(client.IsRunning());
        QTcpSocket *connection = board.accept();
        QVERIFY(connection);

        const QByteArray greeting = "attempt " + QByteArray::number(attempt);
        connection->write(greeting);
        QVERIFY(connection->waitForBytesWritten(kArrivalMs));
        QTRY_COMPARE_WITH_TIMEOUT(collector.joined(), greeting, kArrivalMs);

        QVERIFY(client.SendData("start"));
        QCOMPARE(readAtBoard(*connection, 5), QByteArray("start"));

        board.hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(!client.IsRunning(), kArrivalMs);
    }
}

void TestSyncTcpClient::disconnectStopsEverything()
{
    SyncTcpClient client;
    client.Disconnect();

    QCOMPARE(client.GetState(), State::Idle);

    Board board;
    QVERIFY(board.listen());
    QVERIFY(connectAndWait(client, kBoardAddress, board.port()));
    QTcpSocket *connection = board.accept();
    QVERIFY(connection);

    client.Disconnect();
    client.Disconnect();
    QCOMPARE(client.GetState(), State::Closed);
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("after disconnect"));
    // The board sees the connection end.
    if (connection->state() != QAbstractSocket::UnconnectedState) {
        QVERIFY(connection->waitForDisconnected(kArrivalMs));
    }
}

QTEST_GUILESS_MAIN(TestSyncTcpClient)
#include "tst_synctcpclient.moc"
