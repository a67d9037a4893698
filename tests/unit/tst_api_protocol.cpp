// The automation API's parser and texts, without sockets: what a client's
// message becomes, which parameters are refused and why, the challenge
// answer, and the listen address.

#include "ApiProtocol.h"
#include "ApiServer.h"

#include <QJsonDocument>
#include <QtTest>

using namespace zq::api;

class TestApiProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requestStatus_data();
    void requestStatus();
    void batchKeepsEachRequestsOwnStatus();
    void identifyReadsVersionAuthAndMask_data();
    void identifyReadsVersionAuthAndMask();
    void authenticationAnswerNeedsTheToken();
    void listenAddress_data();
    void listenAddress();
};

void TestApiProtocol::requestStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");

    auto req = [](const char *type, const char *data) {
        return QByteArray(R"({"op":6,"d":{"id":"a","type":")") + type + R"(","data":)" + data + "}}";
    };
    QTest::newRow("well formed") << req("SetLayerEnabled", R"({"layer":2,"enabled":true})")
                                 << int(Status::Success);
    QTest::newRow("optional left out")
        << req("SetLayerInput", R"({"layer":1,"port":6})") << int(Status::Success);
    QTest::newRow("not JSON") << QByteArray("{\"op\":6,") << int(Status::MalformedMessage);
    QTest::newRow("array") << QByteArray("[1,2]") << int(Status::MalformedMessage);
    QTest::newRow("no d") << QByteArray(R"({"op":6})") << int(Status::MalformedMessage);
    QTest::newRow("op as text") << QByteArray(R"({"op":"6","d":{}})") << int(Status::MalformedMessage);
    QTest::newRow("server's op") << QByteArray(R"({"op":7,"d":{}})") << int(Status::UnknownOp);
    QTest::newRow("no id") << QByteArray(R"({"op":6,"d":{"type":"Take"}})") << int(Status::MissingField);
    QTest::newRow("id as object") << QByteArray(R"({"op":6,"d":{"id":{},"type":"Take"}})")
                                  << int(Status::WrongType);
    QTest::newRow("fractional id") << QByteArray(R"({"op":6,"d":{"id":1.5,"type":"Take"}})")
                                   << int(Status::WrongType);
    QTest::newRow("id beyond 64 bits")
        << QByteArray(R"({"op":6,"d":{"id":1e300,"type":"Take"}})") << int(Status::WrongType);
    QTest::newRow("batch id beyond 64 bits")
        << QByteArray(R"({"op":8,"d":{"id":-1e300,"requests":[]}})") << int(Status::WrongType);
    QTest::newRow("no type") << QByteArray(R"({"op":6,"d":{"id":"a"}})") << int(Status::MissingField);
    QTest::newRow("unknown request") << req("Explode", "{}") << int(Status::UnknownRequest);
    QTest::newRow("data as array") << req("Take", "[]") << int(Status::WrongType);
    QTest::newRow("missing parameter")
        << req("SetLayerEnabled", R"({"layer":2})") << int(Status::MissingField);
    QTest::newRow("bool as number") << req("SetLayerEnabled", R"({"layer":2,"enabled":1})")
                                    << int(Status::WrongType);
    QTest::newRow("number as text") << req("LoadPreset", R"({"slot":"3"})") << int(Status::WrongType);
    QTest::newRow("fraction") << req("LoadPreset", R"({"slot":2.5})") << int(Status::WrongType);
    QTest::newRow("slot 0") << req("LoadPreset", R"({"slot":0})") << int(Status::OutOfRange);
    QTest::newRow("slot 21") << req("LoadPreset", R"({"slot":21})") << int(Status::OutOfRange);
    QTest::newRow("slot 1e300") << req("LoadPreset", R"({"slot":1e300})") << int(Status::WrongType);
    QTest::newRow("layer 5") << req("SetLayerEnabled", R"({"layer":5,"enabled":true})")
                             << int(Status::OutOfRange);
    QTest::newRow("negative x") << req("SetLayerGeometry",
                                       R"({"layer":1,"x":-1,"y":0,"width":10,"height":10})")
                                << int(Status::OutOfRange);
    QTest::newRow("zero width") << req("SetLayerGeometry", R"({"layer":1,"x":0,"y":0,"width":0,"height":10})")
                                << int(Status::OutOfRange);
    QTest::newRow("extra field") << req("Take", R"({"force":true})") << int(Status::UnknownField);
    QTest::newRow("empty project") << req("SendProject", R"({"project":""})") << int(Status::OutOfRange);
    QTest::newRow("address too long")
        << req("SetCurrentProcessor", R"({"address":"192.168.100.100.1"})") << int(Status::OutOfRange);
    // A key twice in one object never reaches Qt's parser, which leaks the
    // first value when it is an object or array (LeakSanitizer, fuzz_api_request).
    QTest::newRow("key twice, objects") << QByteArray(R"({"op":6,"d":{"id":"a","type":"LoadPreset",
        "data":{"slot":1},"data":{"slot":2}}})")
                                        << int(Status::MalformedMessage);
    QTest::newRow("key twice, arrays")
        << QByteArray(R"({"op":6,"d":{"id":"a","type":"Take","x":[1],"x":[2]}})")
        << int(Status::MalformedMessage);
    QTest::newRow("key twice, text") << QByteArray(R"({"op":6,"d":{"id":"a","type":"Take","type":"Take"}})")
                                     << int(Status::MalformedMessage);
    QTest::newRow("key written with an escape")
        << QByteArray(R"({"op":6,"d":{"id":"a","type":"Take","d\u0061ta":{},"data":{}}})")
        << int(Status::MalformedMessage);
    QTest::newRow("same key in sibling objects")
        << QByteArray(R"({"op":8,"d":{"id":1,"requests":[{"type":"LoadPreset","data":{"slot":1}},
            {"type":"LoadPreset","data":{"slot":2}}]}})")
        << int(Status::Success);
    QTest::newRow("a key's name as a value")
        << QByteArray(R"({"op":6,"d":{"id":"type","type":"Take"}})") << int(Status::Success);
    QTest::newRow("escaped quote in a value")
        << QByteArray(R"({"op":6,"d":{"id":"a\",\"type","type":"Take"}})") << int(Status::Success);
}

void TestApiProtocol::requestStatus()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    const ClientMessage m = ParseClientMessage(text);
    QVERIFY2(int(m.problem.status) == status, qPrintable(m.problem.comment));
    if (status != int(Status::Success))
        QVERIFY(!m.problem.comment.isEmpty());
}

void TestApiProtocol::batchKeepsEachRequestsOwnStatus()
{
    const ClientMessage m = ParseClientMessage(
        R"({"op":8,"d":{"id":7,"haltOnFailure":true,"requests":[
            {"type":"Take"},{"type":"LoadPreset","data":{"slot":99}},{"id":"x","type":"Nope"},5]}})");
    QVERIFY(m.problem.Ok());
    QCOMPARE(m.batchId, QJsonValue(7));
    QVERIFY(m.haltOnFailure);
    QCOMPARE(m.requests.size(), 4);
    const Status expected[] = {Status::Success, Status::OutOfRange, Status::UnknownRequest,
                               Status::MalformedMessage};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m.requests[i].problem.status, expected[i]);
    QCOMPARE(m.requests[2].id, QJsonValue("x"));

    QByteArray tooLong = R"({"op":8,"d":{"id":1,"requests":[)";
    for (int i = 0; i <= kMaxBatchRequests; ++i)
        tooLong += QByteArray(i ? "," : "") + R"({"type":"Take"})";
    tooLong += "]}}";
    QCOMPARE(ParseClientMessage(tooLong).problem.status, Status::BatchTooLong);
    QCOMPARE(ParseClientMessage(R"({"op":8,"d":{"requests":[]}})").problem.status, Status::MissingField);
}

void TestApiProtocol::identifyReadsVersionAuthAndMask_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<quint32>("events");

    QTest::newRow("plain") << QByteArray(R"({"op":1,"d":{"api":1}})") << int(Status::Success) << 1
                           << QString() << kEventAll;
    QTest::newRow("with auth and mask")
        << QByteArray(R"({"op":1,"d":{"api":1,"authentication":"abc","events":1024}})")
        << int(Status::Success) << 1 << "abc" << quint32(EventRecordLayers);
    QTest::newRow("unknown bits dropped") << QByteArray(R"({"op":1,"d":{"api":1,"events":4294967295}})")
                                          << int(Status::Success) << 1 << QString() << kEventAll;
    QTest::newRow("no version") << QByteArray(R"({"op":1,"d":{}})") << int(Status::MissingField) << 0
                                << QString() << kEventAll;
    QTest::newRow("negative mask") << QByteArray(R"({"op":1,"d":{"api":1,"events":-1}})")
                                   << int(Status::WrongType) << 1 << QString() << kEventAll;
    QTest::newRow("auth as number") << QByteArray(R"({"op":1,"d":{"api":1,"authentication":5}})")
                                    << int(Status::WrongType) << 1 << QString() << kEventAll;
    // Numbers no integer holds are refused without a cast (undefined behaviour,
    // found by fuzz_api_request under UBSan).
    QTest::newRow("version beyond int") << QByteArray(R"({"op":1,"d":{"api":1444444444444444}})")
                                        << int(Status::WrongType) << 0 << QString() << kEventAll;
    QTest::newRow("mask beyond 64 bits") << QByteArray(R"({"op":1,"d":{"api":1,"events":1e300}})")
                                         << int(Status::WrongType) << 1 << QString() << kEventAll;
}

void TestApiProtocol::identifyReadsVersionAuthAndMask()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    const ClientMessage m = ParseClientMessage(text);
    QCOMPARE(m.op, Op::Identify);
    QCOMPARE(int(m.problem.status), status);
    if (status != int(Status::Success))
        return;
    QTEST(m.api, "api");
    QTEST(m.authentication, "auth");
    QTEST(m.events, "events");
}

void TestApiProtocol::authenticationAnswerNeedsTheToken()
{
    const QString answer = AuthenticationAnswer("secret", "salt", "challenge");
    // The Companion module's tests pin its answer to the same text.
    QCOMPARE(answer, QString("39cfhx7et2iyoMZvoQ6o3OPLNSKgtMmy48GQ7jnvsdE="));
    QVERIFY(answer != AuthenticationAnswer("Secret", "salt", "challenge"));
    QVERIFY(answer != AuthenticationAnswer("secret", "salt", "challengf"));
    QVERIFY(answer != AuthenticationAnswer("secret", "salu", "challenge"));
    QVERIFY(!answer.contains("secret"));
    // The hello carries challenge and salt, never anything of the token.
    const QByteArray hello = HelloMessage("x", "c1", "s1");
    QCOMPARE(QJsonDocument::fromJson(hello)["d"]["authentication"]["challenge"].toString(), QString("c1"));
    QVERIFY(RandomText() != RandomText());
}

void TestApiProtocol::listenAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");

    QTest::newRow("address and port") << "10.0.0.7:5000" << true << "10.0.0.7" << 5000;
    QTest::newRow("address only") << "127.0.0.1" << true << "127.0.0.1" << int(kDefaultPort);
    QTest::newRow("IPv6") << "[::1]:4000" << true << "::1" << 4000;
    QTest::newRow("empty port") << "127.0.0.1:" << false << "" << 0;
    QTest::newRow("port 0") << "127.0.0.1:0" << false << "" << 0;
    QTest::newRow("port too big") << "127.0.0.1:70000" << false << "" << 0;
    QTest::newRow("host name") << "localhost:4000" << false << "" << 0;
    QTest::newRow("unclosed bracket") << "[::1:4000" << false << "" << 0;
}

void TestApiProtocol::listenAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QHostAddress address;
    quint16 port = 0;
    QCOMPARE(ParseListenAddress(text, &address, &port), ok);
    if (!ok)
        return;
    QTEST(address.toString(), "address");
    QTEST(int(port), "port");
}

QTEST_GUILESS_MAIN(TestApiProtocol)
#include "tst_api_protocol.moc"
