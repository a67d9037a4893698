// The API's server on loopback, over a core whose sender is stopped (reports
// are handed to the core as the link would): events reach every subscribed
// client in order, and hostile clients (a browser page, oversized and
// malformed messages, a flood, one that never reads, one that asks for more
// than may wait for it, one that leaves in the middle of a batch, one that
// never identifies or speaks before it does, a thousand that connect and
// never identify) are dealt with while the others are served on and nothing
// reaches the rings that a well-formed request would not queue.

#include "ApiClient.h"
#include "ApiEvents.h"
#include "ApiProtocol.h"
#include "ApiRequests.h"
#include "ApiServer.h"

#include "ApiFixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace zq;
using namespace zq::api;
using namespace zq::api::test;

namespace {

// Members are built in declaration order, and each of events, route, requests and server is built
// from the ones above it, so reordering these fields would hand an unbuilt core or requests object
// to the next constructor.
struct Served {
    explicit Served(ServerOptions options = {})
        : core(MakeCoreWithRecord()), events(*core), route(*core), requests(*core, route, events, "test"),
          server(requests, events, Loopback(options))
    {
        QString error;
        // Listen reports failure through its return value and error text, not by throwing, so each
        // test checks listening itself.
        listening = server.Listen(&error);
        if (!listening)
            qWarning("%s", qPrintable(error));
    }
    // Port 0 lets the system pick a free port, and Url() later reads the real one back from the
    // server. Leaving out a token turns on anyLocalProgramWithoutToken, because a loopback server
    // with neither a token nor that flag refuses to listen.
    static ServerOptions Loopback(ServerOptions o)
    {
        o.address = QHostAddress::LocalHost;
        o.port = 0;
        o.anyLocalProgramWithoutToken = o.token.isEmpty();
        return o;
    }
    // Built from the bound address, so it carries the port the system chose.
    QUrl Url() const { return QUrl(server.Address()); }

    std::unique_ptr<Core> core;
    ApiEvents events;
    DirectRoute route;
    ApiRequests requests;
    ApiServer server;
    bool listening = false;
};

// A client that records what it receives.
struct Client {
    // The slots are connected before Open so that the Hello-time events and the first responses
    // are recorded too; events is the subscription mask sent when identifying.
    Client(const QUrl &url, quint32 events = kEventAll, const QString &token = {})
    {
        QObject::connect(&api, &ApiClient::SigEvent, [this](const QString &type, const QJsonObject &data) {
            eventTypes << type;
            eventData << data;
        });
        QObject::connect(&api, &ApiClient::SigResponse, [this](const QJsonObject &d) { responses << d; });
        // closeCode stays -1 until the server closes the client, and the tests compare against -1
        // to show a client was never closed.
        QObject::connect(&api, &ApiClient::SigClosed,
                         [this](int code, const QString &) { closeCode = code; });
        api.Open(url, token, events);
    }
    bool WaitIdentified()
    {
        return QTest::qWaitFor([this] { return api.IsIdentified(); }, 5000);
    }
    ApiClient api;
    QStringList eventTypes;
    QVector<QJsonObject> eventData;
    QVector<QJsonObject> responses;
    int closeCode = -1;
};

// One masked WebSocket text (or binary) frame, as a client must send it.
QByteArray ClientFrame(const QByteArray &payload, bool binary = false)
{
    QByteArray f;
    // First byte: FIN set plus opcode, 0x81 for a text frame and 0x82 for a binary one.
    f.append(char(binary ? 0x82 : 0x81));
    const quint64 n = quint64(payload.size());
    // The mask bit 0x80 is always set. Lengths under 126 go in the same byte; shorter than 65536
    // takes 126 and two big-endian bytes; anything longer takes 127 and eight. A 300-byte payload,
    // for example, becomes 0x81 0xFE 0x01 0x2C.
    if (n < 126) {
        f.append(char(0x80 | n));
    } else if (n < 65536) {
        f.append(char(0x80 | 126));
        f.append(char(n >> 8));
        f.append(char(n & 0xFF));
    } else {
        f.append(char(0x80 | 127));
        for (int i = 7; i >= 0; --i)
            f.append(char((n >> (8 * i)) & 0xFF));
    }
    // Any four bytes serve as the mask; every payload byte is XORed with mask[i % 4].
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    f.append(mask, 4);
    for (int i = 0; i < payload.size(); ++i)
        f.append(char(payload[i] ^ mask[i % 4]));
    return f;
}

// A fixed upgrade request. No reader ever parses the server's answer to it, so the accept header
// is never checked.
constexpr char kHandshake[] =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

// A client on a bare TCP socket: the handshake, then frames written by hand
// and nothing ever read.
bool OpenRaw(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return false;
    // The handshake and the Identify frame are written back to back without waiting for the
    // upgrade reply. A true result means only that the bytes left, not that the client was
    // identified.
    socket.write(kHandshake);
    socket.write(ClientFrame(R"({"op":1,"d":{"api":1}})"));
    return socket.waitForBytesWritten(3000);
}

int Code(const QJsonObject &response)
{
    // Gives 0 when the response has no status or code.
    return response.value("status").toObject().value("code").toInt();
}

} // namespace

class TestApiServer : public QObject
{
    Q_OBJECT

private slots:
    void twoClientsSeeTheSameEventsInOrder();
    void subscriptionMaskFiltersEvents();
    void browserOriginsAreRefusedUnlessAllowed_data();
    void browserOriginsAreRefusedUnlessAllowed();
    void otherAddressesNeedAToken();
    void wrongTokenIsClosed();
    void oversizedMessageClosesOnlyThatClient();
    void clientThatNeverReadsIsDroppedAtTheBound();
    void floodIsAnsweredInFullWithoutHarmingOthers();
    void clientLeavingMidBatchHarmsNoOne();
    void clientThatNeverIdentifiesIsClosed();
    void servesOnlyWithATokenOrWhenToldNotTo_data();
    void servesOnlyWithATokenOrWhenToldNotTo();
    void onlyIdentifyBeforeIdentification_data();
    void onlyIdentifyBeforeIdentification();
    void batchStopsAtTheOutputBound();
    void connectionsAreCapped();
    void thousandConnectionsThatNeverIdentify();
};

void TestApiServer::twoClientsSeeTheSameEventsInOrder()
{
    Served s;
    QVERIFY(s.listening);
    Client a(s.Url());
    Client b(s.Url());
    QVERIFY(a.WaitIdentified());
    QVERIFY(b.WaitIdentified());
    // Each report of layer index 1 moves its Hpos to the next value. The expected texts show the
    // record starting at 100.
    for (quint32 x : {200u, 300u, 400u}) {
        Report(*s.core, op::LayerReport, LayerReport(1, x));
        // Letting the loop run after each report keeps the three changes from being compared
        // together, so each one yields its own RecordChanged.
        QCoreApplication::processEvents(); // one comparison per report
    }
    // Four events: ProcessorOnLine on identifying, then one RecordChanged per report.
    QTRY_COMPARE(a.eventTypes.size(), 4);
    QTRY_COMPARE(b.eventTypes.size(), 4);
    QCOMPARE(a.eventTypes,
             (QStringList{"ProcessorOnLine", "RecordChanged", "RecordChanged", "RecordChanged"}));
    QCOMPARE(b.eventTypes, a.eventTypes);
    QStringList changes;
    // Starts at 1 to skip ProcessorOnLine, whose data is not compared.
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(b.eventData[i], a.eventData[i]);
        changes << a.eventData[i].value("changes").toArray().first().toString();
    }
    QCOMPARE(changes, (QStringList{"Layer 2 Hpos 100 \u2192 200", "Layer 2 Hpos 200 \u2192 300",
                                   "Layer 2 Hpos 300 \u2192 400"}));
}

void TestApiServer::subscriptionMaskFiltersEvents()
{
    Served s;
    // One client subscribes only to layer record changes and the other only to preset ones, so
    // each of the two reports should reach exactly one of them.
    Client layers(s.Url(), EventRecordLayers);
    Client presets(s.Url(), EventPresets | EventRecordPresets);
    QVERIFY(layers.WaitIdentified());
    QVERIFY(presets.WaitIdentified());
    Report(*s.core, op::LayerReport, LayerReport(0, 10));
    Params flags{1, 0};
    flags[2 + 2] = 1; // preset 3 still in use
    flags[2 + 5] = 1; // preset 6 now too
    Report(*s.core, op::PresetFlags, flags);
    QTRY_VERIFY(!layers.eventTypes.isEmpty() && !presets.eventTypes.isEmpty());
    // Gives any event that should have been filtered out time to arrive before the exact lists are
    // compared.
    QTest::qWait(50);
    QCOMPARE(layers.eventTypes, QStringList{"RecordChanged"});
    QCOMPARE(layers.eventData[0].value("area").toString(), QString("layers"));
    QCOMPARE(presets.eventTypes, QStringList{"RecordChanged"});
    QCOMPARE(presets.eventData[0].value("area").toString(), QString("presets"));
    // Only preset 6 changed, because preset 3 was already in use; the count therefore stays at 1.
    QCOMPARE(presets.eventData[0].value("count").toInt(), 1);
    QCOMPARE(presets.eventData[0].value("changes").toArray().first().toString(),
             QString("Mosaic preset 6 in use 0 \u2192 1"));
}

void TestApiServer::browserOriginsAreRefusedUnlessAllowed_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("served");
    QTest::newRow("a program: no origin") << QString() << true;
    QTest::newRow("allowed page") << "http://panel.local" << true;
    QTest::newRow("any other page") << "http://evil.example" << false;
}

void TestApiServer::browserOriginsAreRefusedUnlessAllowed()
{
    QFETCH(QString, origin);
    QFETCH(bool, served);
    ServerOptions o;
    o.allowedOrigins = QStringList{"http://panel.local"};
    Served s(o);
    // The constructor argument sets the Origin header the socket sends with its handshake.
    QWebSocket socket(origin);
    QSignalSpy hello(&socket, &QWebSocket::textMessageReceived);
    socket.open(s.Url());
    if (served) {
        // The Hello is the first text message a served client receives.
        QTRY_COMPARE(hello.size(), 1);
    } else {
        // A refusal gives nothing to wait for, so the test waits a fixed time and then checks that
        // no Hello came and the socket is not connected.
        QTest::qWait(300);
        QCOMPARE(hello.size(), 0);
        QVERIFY(socket.state() != QAbstractSocket::ConnectedState);
    }
}

void TestApiServer::otherAddressesNeedAToken()
{
    // The parts are built by hand because Served::Loopback would overwrite the address. Since
    // Listen refuses before binding, the test does not need the machine to own that address.
    auto core = MakeCoreWithRecord();
    ApiEvents events(*core);
    DirectRoute route(*core);
    ApiRequests requests(*core, route, events, "test");
    ServerOptions o;
    // Refused before anything is bound: no socket is opened on this address.
    o.address = QHostAddress(QStringLiteral("192.168.1.7"));
    ApiServer server(requests, events, o);
    QString error;
    QVERIFY(!server.Listen(&error));
    QVERIFY2(error.contains("needs a token"), qPrintable(error));
    QVERIFY(!server.IsListening());
}

void TestApiServer::wrongTokenIsClosed()
{
    ServerOptions o;
    o.token = "right-right-right-right";
    Served s(o);
    Client wrong(s.Url(), kEventAll, "wrong-wrong-wrong-wrong");
    // A client that sends no token is closed the same way as one that sends a wrong token.
    Client none(s.Url());
    Client right(s.Url(), kEventAll, "right-right-right-right");
    QVERIFY(right.WaitIdentified());
    QTRY_COMPARE(wrong.closeCode, int(CloseCode::AuthenticationFailed));
    QTRY_COMPARE(none.closeCode, int(CloseCode::AuthenticationFailed));
    QVERIFY(!wrong.api.IsIdentified());
    // QTRY because closed clients leave the count only after their sockets finish closing; only
    // the right client remains.
    QTRY_COMPARE(s.server.ClientCount(), 1);
}

void TestApiServer::oversizedMessageClosesOnlyThatClient()
{
    ServerOptions o;
    o.maxMessageBytes = 4096;
    Served s(o);
    Client big(s.Url());
    Client other(s.Url());
    QVERIFY(big.WaitIdentified());
    QVERIFY(other.WaitIdentified());
    // The 8192 characters of padding alone pass the 4096-byte limit.
    big.api.SendRaw(QStringLiteral(R"({"op":6,"d":{"id":"x","type":"Take","data":{"pad":"%1"}}})")
                        .arg(QString(8192, QLatin1Char('a'))));
    QTRY_COMPARE(big.closeCode, int(QWebSocketProtocol::CloseCodeTooMuchData));
    // The other client's take, sent after the close, must still be answered with Success.
    other.api.Request("Take");
    QTRY_COMPARE(other.responses.size(), 1);
    QCOMPARE(other.responses[0].value("status").toObject().value("code").toInt(), int(Status::Success));
    // Only the well-formed take reached the rings.
    QCOMPARE(FrameTexts(TakeQueuedFrames(*s.core)), QStringList{"0700@" + kProcessor});
}

void TestApiServer::clientThatNeverReadsIsDroppedAtTheBound()
{
    ServerOptions o;
    o.maxPendingOutputBytes = 256 * 1024;
    Served s(o);
    Client reader(s.Url());
    QVERIFY(reader.WaitIdentified());
    QTcpSocket mute;
    mute.setReadBufferSize(1); // the bytes stay in the kernel: the window closes
    // The mute client never reads, so every answer the server writes to it stays pending on the
    // server's side.
    QVERIFY(OpenRaw(mute, s.server.Port()));
    QTRY_COMPARE(s.server.ClientCount(), 2);

    // Each GetState answer is the whole record; the mute client asks on and on.
    const QByteArray ask = ClientFrame(R"({"op":6,"d":{"id":1,"type":"GetState"}})");
    QElapsedTimer clock;
    clock.start();
    // Keeps writing in bursts of 50 until the server drops the mute client or 20 s pass. A timeout
    // leaves the count at 2 and fails the comparison below.
    while (s.server.ClientCount() == 2 && clock.elapsed() < 20000) {
        for (int i = 0; i < 50; ++i)
            mute.write(ask);
        mute.flush();
        QTest::qWait(5);
    }
    QCOMPARE(s.server.ClientCount(), 1);
    // The reader is served on.
    reader.api.Request("GetApiInfo");
    QTRY_COMPARE(reader.responses.size(), 1);
}

void TestApiServer::floodIsAnsweredInFullWithoutHarmingOthers()
{
    Served s;
    // A mask of 0 subscribes to no events, so responses are the only traffic this client gets.
    Client flood(s.Url(), 0);
    Client other(s.Url());
    QVERIFY(flood.WaitIdentified());
    QVERIFY(other.WaitIdentified());
    constexpr int kRequests = 3000;
    for (int i = 0; i < kRequests; ++i)
        flood.api.Request("SetLayerEnabled", {{"layer", 1 + i % 4}, {"enabled", i % 2 == 0}});
    // Malformed ones mixed in are answered and send nothing.
    for (int i = 0; i < 100; ++i)
        flood.api.SendRaw("{\"op\":6,\"d\":{\"id\":1,\"type\":\"SetLayerEnabled\",\"data\":{\"layer\":9}}");
    other.api.Request("GetApiInfo");
    // Each of the 3100 messages gets exactly one response.
    QTRY_COMPARE_WITH_TIMEOUT(flood.responses.size(), kRequests + 100, 20000);
    QTRY_COMPARE(other.responses.size(), 1);
    int ok = 0;
    for (const QJsonObject &r : flood.responses)
        ok += r.value("status").toObject().value("code").toInt() == int(Status::Success);
    // The rings hold 100 frames or so; the rest were answered NotSent, none lost.
    int queued = 0;
    for (const QueuedFrame &f : TakeQueuedFrames(*s.core))
        queued += f.opcode == op::LayerSet;
    // Each Success must match exactly one LayerSet frame on the rings.
    QCOMPARE(queued, ok);
    QVERIFY(ok > 0);
}

void TestApiServer::clientLeavingMidBatchHarmsNoOne()
{
    Served s;
    Client other(s.Url());
    QVERIFY(other.WaitIdentified());
    // Aborting after 0, 3, 6, 9 and 12 ms cuts the connection at different points of the
    // 100-request batch.
    for (int round = 0; round < 5; ++round) {
        QTcpSocket leaver;
        QVERIFY(OpenRaw(leaver, s.server.Port()));
        QByteArray batch = R"({"op":8,"d":{"id":"b","requests":[)";
        for (int i = 0; i < 100; ++i)
            batch += QByteArray(i ? "," : "") + R"({"type":"GetState"})";
        batch += "]}}";
        leaver.write(ClientFrame(batch));
        leaver.waitForBytesWritten(1000);
        QTest::qWait(round * 3);
        leaver.abort();
    }
    other.api.Request("GetApiInfo");
    QTRY_COMPARE(other.responses.size(), 1);
    // Only the other client may remain once every leaver has been cleaned up.
    QTRY_COMPARE(s.server.ClientCount(), 1);
}

void TestApiServer::clientThatNeverIdentifiesIsClosed()
{
    ServerOptions o;
    o.identifyTimeoutMs = 200;
    Served s(o);
    // A plain QWebSocket completes the handshake but never sends Identify, so only the timeout can
    // end it.
    QWebSocket idle;
    QSignalSpy closed(&idle, &QWebSocket::disconnected);
    idle.open(s.Url());
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(int(idle.closeCode()), int(CloseCode::NotIdentifiedInTime));
    QTRY_COMPARE(s.server.ClientCount(), 0);
}

void TestApiServer::servesOnlyWithATokenOrWhenToldNotTo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("anyLocalProgram");
    // error.contains("") is true for any text, so for serving rows the last check always passes.
    QTest::addColumn<QString>("refusal"); // empty: serves

    QTest::newRow("loopback, token") << "127.0.0.1"
                                     << "0123456789abcdef" << false << "";
    QTest::newRow("loopback, no token: refused") << "127.0.0.1"
                                                 << "" << false << "needs a token";
    QTest::newRow("loopback, no token, as told") << "127.0.0.1"
                                                 << "" << true << "";
    QTest::newRow("IPv6 loopback, no token, as told") << "::1"
                                                      << "" << true << "";
    QTest::newRow("15 characters") << "127.0.0.1"
                                   << "0123456789abcde" << false << "at least 16";
    // A token that is given is held to the length rule even when running without a token is
    // allowed.
    QTest::newRow("one character, told no token is fine") << "127.0.0.1"
                                                          << "x" << true << "at least 16";
    // The flag only covers loopback; any other address still needs a token.
    QTest::newRow("lab address, no token, told") << "192.168.1.7"
                                                 << "" << true << "needs a token";
}

void TestApiServer::servesOnlyWithATokenOrWhenToldNotTo()
{
    QFETCH(QString, address);
    QFETCH(QString, token);
    QFETCH(bool, anyLocalProgram);
    QFETCH(QString, refusal);
    auto core = MakeCoreWithRecord();
    ApiEvents events(*core);
    DirectRoute route(*core);
    ApiRequests requests(*core, route, events, "test");
    ServerOptions o;
    o.address = QHostAddress(address);
    o.port = 0;
    o.token = token;
    o.anyLocalProgramWithoutToken = anyLocalProgram;
    ApiServer server(requests, events, o);
    QString error;
    const bool listening = server.Listen(&error);
    // A serving row that fails with "cannot listen" means the host lacks that loopback address,
    // e.g. ::1 with IPv6 off.
    if (refusal.isEmpty() && !listening && error.contains("cannot listen"))
        QSKIP("no such loopback address here");
    QCOMPARE(listening, refusal.isEmpty());
    QCOMPARE(server.IsListening(), listening);
    QVERIFY2(error.contains(refusal), qPrintable(error));
}

using Speak = std::function<void(QWebSocket &)>;
// Registering the std::function type lets it be a QTest data column.
Q_DECLARE_METATYPE(Speak)

// Over the socket: a client that speaks before it identifies is closed with
// the code that says why, answered nothing, and its request never runs.
void TestApiServer::onlyIdentifyBeforeIdentification_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<Speak>("speak");
    QTest::addColumn<int>("closeCode");

    // The captured pointer is to a string literal, which outlives every row.
    auto text = [](const char *t) { return Speak([t](QWebSocket &w) { w.sendTextMessage(t); }); };
    const QString token = "0123456789abcdef";
    const int notIdentified = int(CloseCode::NotIdentified);
    const int malformed = int(CloseCode::MalformedIdentify);
    QTest::newRow("a take first") << QString() << text(R"({"op":6,"d":{"id":1,"type":"Take"}})")
                                  << notIdentified;
    QTest::newRow("a take first, token asked")
        << token << text(R"({"op":6,"d":{"id":1,"type":"Take"}})") << notIdentified;
    QTest::newRow("binary first") << QString() << Speak([](QWebSocket &w) { w.sendBinaryMessage("\x01"); })
                                  << notIdentified;
    QTest::newRow("garbage first") << QString() << text("\x7f{") << notIdentified;
    // Only these two rows send an Identify, one with a malformed field; they expect
    // MalformedIdentify, while every other first message gets NotIdentified.
    QTest::newRow("malformed Identify") << QString() << text(R"({"op":1,"d":{"api":"one"}})") << malformed;
    QTest::newRow("malformed Identify, token asked")
        << token << text(R"({"op":1,"d":{"api":1,"authentication":[]}})") << malformed;
}

void TestApiServer::onlyIdentifyBeforeIdentification()
{
    QFETCH(QString, token);
    QFETCH(Speak, speak);
    QFETCH(int, closeCode);
    ServerOptions o;
    o.token = token;
    Served s(o);
    QVERIFY(s.listening);
    QWebSocket socket;
    QSignalSpy texts(&socket, &QWebSocket::textMessageReceived);
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    socket.open(s.Url());
    // The server speaks first; waiting for the Hello puts speak after it.
    QTRY_COMPARE(texts.size(), 1); // Hello
    speak(socket);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(int(socket.closeCode()), closeCode);
    // Still only the Hello: the client was closed with nothing answered.
    QCOMPARE(texts.size(), 1);
    // The request never ran, so nothing was queued.
    QCOMPARE(TakeQueuedFrames(*s.core).size(), 0);
    QTRY_COMPARE(s.server.ClientCount(), 0);
}

// A batch whose answer would pass what may wait for the client is stopped
// where it would: the take at its end never runs (it used to run, and the
// client was dropped only once the whole answer had been built).
void TestApiServer::batchStopsAtTheOutputBound()
{
    ServerOptions o;
    o.maxPendingOutputBytes = 64 * 1024;
    Served s(o);
    // No events are subscribed, so only the batch answer could count toward the 64 KiB bound.
    Client c(s.Url(), 0);
    QVERIFY(c.WaitIdentified());
    QByteArray batch = R"({"op":8,"d":{"id":"b","requests":[)";
    // With the Take last, the batch holds kMaxBatchRequests entries, and the GetState answers pass
    // the bound before the Take is reached.
    for (int i = 0; i < kMaxBatchRequests - 1; ++i)
        batch += R"({"type":"GetState"},)";
    batch += R"({"type":"Take"}]}})";
    c.api.SendRaw(QString::fromUtf8(batch));
    QTRY_COMPARE(c.closeCode, int(CloseCode::OutputOverflow));
    // Nothing of the batch answer was delivered before the close.
    QVERIFY(c.responses.isEmpty());
    QCOMPARE(TakeQueuedFrames(*s.core).size(), 0);
    QTRY_COMPARE(s.server.ClientCount(), 0);
}

// So many served at once, so many of them waiting to identify; one more is
// told why it goes (TooManyConnections) and gets no Hello. A connection that
// leaves frees its place.
void TestApiServer::connectionsAreCapped()
{
    ServerOptions o;
    o.maxConnections = 5;
    o.maxUnidentified = 2;
    Served s(o);
    // Two that never identify fill the places of the unidentified.
    std::vector<std::unique_ptr<QWebSocket>> idle;
    std::vector<std::unique_ptr<QSignalSpy>> hellos;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<QWebSocket>());
        hellos.push_back(std::make_unique<QSignalSpy>(idle.back().get(), &QWebSocket::textMessageReceived));
        idle.back()->open(s.Url());
        // Waiting for each Hello makes sure the first two are counted as unidentified before the
        // third connects.
        if (i < 2)
            QTRY_COMPARE(hellos.back()->size(), 1);
    }
    QTRY_COMPARE(idle[2]->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(int(idle[2]->closeCode()), int(CloseCode::TooManyConnections));
    QCOMPARE(hellos[2]->size(), 0);
    // An ApiClient that would identify is still refused, because it too starts out unidentified
    // and both places are taken.
    Client blocked(s.Url());
    QTRY_COMPARE(blocked.closeCode, int(CloseCode::TooManyConnections));
    QCOMPARE(s.server.UnidentifiedCount(), 2);

    // Once they go, clients identify up to the cap of all connections.
    idle.clear();
    QTRY_COMPARE(s.server.ClientCount(), 0);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<Client>(s.Url()));
        QVERIFY(clients.back()->WaitIdentified());
    }
    // The five identified clients fill maxConnections, so a sixth is refused.
    Client sixth(s.Url());
    QTRY_COMPARE(sixth.closeCode, int(CloseCode::TooManyConnections));
    // Closing one frees a place for a new client without disturbing the four that stay.
    clients.back()->api.Close();
    clients.pop_back();
    QTRY_COMPARE(s.server.ClientCount(), 4);
    Client again(s.Url());
    QVERIFY(again.WaitIdentified());
    for (auto &c : clients)
        QCOMPARE(c->closeCode, -1);
    // Four kept clients plus again make five.
    QTRY_COMPARE(s.server.ConnectionCount(), 5);
}

// A thousand connections that never identify, half of them not even
// finishing the WebSocket handshake: the server keeps to its caps all along,
// cuts or closes the rest at once, serves an identified client on throughout,
// and takes new clients once they have gone.
void TestApiServer::thousandConnectionsThatNeverIdentify()
{
    constexpr int kFlood = 1000;
    ServerOptions o;
    Served s(o);
    Client good(s.Url());
    QVERIFY(good.WaitIdentified());
    int mostClients = 0;
    int mostUnidentified = 0;
    int mostConnections = 0;
    // Keeps the peak of each count. It is sampled on every client-count change, every 50 connects
    // and on each poll of the wait below.
    auto sample = [&] {
        mostClients = std::max(mostClients, s.server.ClientCount());
        mostUnidentified = std::max(mostUnidentified, s.server.UnidentifiedCount());
        mostConnections = std::max(mostConnections, s.server.ConnectionCount());
    };
    QObject::connect(&s.server, &ApiServer::SigClientCountChanged, sample);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    int ended = 0;
    for (int i = 0; i < kFlood; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [&ended] { ++ended; });
        QTcpSocket *raw = socket.get();
        // Even sockets send the upgrade request once connected; odd ones stay bare TCP and never
        // finish the handshake.
        if (i % 2 == 0)
            QObject::connect(raw, &QTcpSocket::connected, [raw] { raw->write(kHandshake); });
        raw->connectToHost(QHostAddress::LocalHost, s.server.Port());
        flood.push_back(std::move(socket));
        if (i % 50 == 0) {
            QCoreApplication::processEvents();
            sample();
        }
    }
    // All but the few the caps let wait are ended by the server, at once.
    const int mayWait = o.maxConnections + o.maxUnidentified;
    QVERIFY(QTest::qWaitFor(
        [&] {
            sample();
            return ended >= kFlood - mayWait;
        },
        10000));
    const qint64 floodMs = clock.elapsed();
    // The identified client must still be answered after the flood.
    good.api.Request("GetApiInfo");
    QTRY_COMPARE(good.responses.size(), 1);
    QCOMPARE(Code(good.responses[0]), int(Status::Success));
    QVERIFY2(mostClients <= o.maxConnections, qPrintable(QString::number(mostClients)));
    QVERIFY2(mostUnidentified <= o.maxUnidentified, qPrintable(QString::number(mostUnidentified)));
    QVERIFY2(mostConnections <= mayWait, qPrintable(QString::number(mostConnections)));
    qInfo("%d connections ended in %lld ms; at most %d served, %d unidentified, %d open", ended, floodMs,
          mostClients, mostUnidentified, mostConnections);

    // Destroying the remaining sockets should leave only good connected.
    flood.clear();
    QTRY_COMPARE(s.server.ConnectionCount(), 1);
    QCOMPARE(s.server.ClientCount(), 1);
    Client late(s.Url());
    // A new client identifies once the flood has gone, and good was never closed.
    QVERIFY(late.WaitIdentified());
    QCOMPARE(good.closeCode, -1);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestApiServer)
#include "tst_api_server.moc"
