#include "LogCapture.h"
#include "SyncTcpClient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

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
    void bytesTravelBothWays();
    void longChunkArrivesInBufferSizedPieces();
    void peerClosingEndsTheReader();
    void reconnectAfterPeerClosedDeliversAgain();
    void disconnectStopsEverything();
};

void TestSyncTcpClient::sendBeforeConnectFails()
{
    SyncTcpClient client;
    QVERIFY(!client.SendData("too early"));
    QVERIFY(!client.IsRunning());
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
        QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
        QVERIFY(board.accept());
    }

    LogCapture log;
    QVERIFY(!client.ConnectServer(address, closedPort()));
    if (logsException) {
        QVERIFY(log.contains(QStringLiteral("Exception: ")));
    }
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("lost"));
}

void TestSyncTcpClient::bytesTravelBothWays()
{
    Collector collector;
    SyncTcpClient client;
    connect(&client, &SyncTcpClient::sigRecvData, &collector, &Collector::take);
    Board board;
    QVERIFY(board.listen());
    QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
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
    QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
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
    QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
    QVERIFY(board.accept());
    QVERIFY(client.IsRunning());

    board.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!client.IsRunning(), kArrivalMs);
    QVERIFY(!client.SendData("into a closed connection"));
    QVERIFY(!client.SendData("and once more"));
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
        QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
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

    Board board;
    QVERIFY(board.listen());
    QVERIFY(client.ConnectServer(kBoardAddress, board.port()));
    QTcpSocket *connection = board.accept();
    QVERIFY(connection);

    client.Disconnect();
    client.Disconnect();
    QVERIFY(!client.IsRunning());
    QVERIFY(!client.SendData("after disconnect"));
    // The board sees the connection end.
    if (connection->state() != QAbstractSocket::UnconnectedState) {
        QVERIFY(connection->waitForDisconnected(kArrivalMs));
    }
}

QTEST_GUILESS_MAIN(TestSyncTcpClient)
#include "tst_synctcpclient.moc"
