// The automation API's parser and texts, without sockets: what a client's
// message becomes, which parameters are refused and why (numbers that no
// integer holds among them), the challenge answer, the batch answer written
// as it grows, the listen address and the token files.

#include "ApiProtocol.h"
#include "ApiServer.h"
#include "ApiToken.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace zq::api;

// QtTest runs each slot once per row of the slot of the same name with _data added.
class TestApiProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requestStatus_data();
    void requestStatus();
    void batchKeepsEachRequestsOwnStatus();
    void identifyReadsVersionAuthAndMask_data();
    void identifyReadsVersionAuthAndMask();
    void hugeNumbersAreRefusedEverywhere_data();
    void hugeNumbersAreRefusedEverywhere();
    void wholeNumbers_data();
    void wholeNumbers();
    void authenticationAnswerNeedsTheToken();
    void secretsCompare_data();
    void secretsCompare();
    void batchAnswerWrittenAsItGrows();
    void listenAddress_data();
    void listenAddress();
    void tokenFile_data();
    void tokenFile();
    void tokenFileIsMadePrivateAndNeverOverwritten();
};

// Each row pairs the raw text of a client message with the status ParseClientMessage must give;
// the rows with op 6 carry one request and those with op 8 a batch.
void TestApiProtocol::requestStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");

    // Builds a request with id "a"; data is spliced in as raw text, so it must already be JSON.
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
    // A known op that only the server sends is UnknownOp, not MalformedMessage.
    QTest::newRow("server's op") << QByteArray(R"({"op":7,"d":{}})") << int(Status::UnknownOp);
    QTest::newRow("no id") << QByteArray(R"({"op":6,"d":{"type":"Take"}})") << int(Status::MissingField);
    QTest::newRow("id as object") << QByteArray(R"({"op":6,"d":{"id":{},"type":"Take"}})")
                                  << int(Status::WrongType);
    QTest::newRow("fractional id") << QByteArray(R"({"op":6,"d":{"id":1.5,"type":"Take"}})")
                                   << int(Status::WrongType);
    // An id past the 64-bit range is WrongType, the same as a fractional id, not OutOfRange.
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
    // Slots 0 and 21 lie on either side of the accepted range and are OutOfRange, while a
    // fractional slot or 1e300 is WrongType.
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
    // An empty text parameter is out of range, like one that is too long, rather than missing.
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
    // Keys are compared after JSON escapes are read, so an escaped spelling of an existing key
    // still counts as that key twice.
    QTest::newRow("key written with an escape")
        << QByteArray(R"({"op":6,"d":{"id":"a","type":"Take","d\u0061ta":{},"data":{}}})")
        << int(Status::MalformedMessage);
    // Keys are checked for repeats within one object only; the same keys in two sibling objects
    // are accepted.
    QTest::newRow("same key in sibling objects")
        << QByteArray(R"({"op":8,"d":{"id":1,"requests":[{"type":"LoadPreset","data":{"slot":1}},
            {"type":"LoadPreset","data":{"slot":2}}]}})")
        << int(Status::Success);
    // Key names inside string values, including values with escaped quotes, are not taken for keys
    // by the repeat check.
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
    // The parser's comment is printed when the status differs, and every refusal must carry a
    // non-empty comment.
    QVERIFY2(int(m.problem.status) == status, qPrintable(m.problem.comment));
    if (status != int(Status::Success))
        QVERIFY(!m.problem.comment.isEmpty());
}

void TestApiProtocol::batchKeepsEachRequestsOwnStatus()
{
    // One bad entry does not refuse the batch: each entry keeps its own status, an entry that is
    // not an object (the 5) is MalformedMessage, and a refused entry's own id is still read.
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
    // The loop runs from 0 to kMaxBatchRequests inclusive, so it writes one entry more than
    // allowed, commas between them.
    for (int i = 0; i <= kMaxBatchRequests; ++i)
        tooLong += QByteArray(i ? "," : "") + R"({"type":"Take"})";
    tooLong += "]}}";
    QCOMPARE(ParseClientMessage(tooLong).problem.status, Status::BatchTooLong);
    // A batch without an id is refused as a whole.
    QCOMPARE(ParseClientMessage(R"({"op":8,"d":{"requests":[]}})").problem.status, Status::MissingField);
}

void TestApiProtocol::identifyReadsVersionAuthAndMask_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<quint32>("events");

    // The api, auth and events columns are checked only for rows that succeed; a missing mask
    // gives kEventAll.
    QTest::newRow("plain") << QByteArray(R"({"op":1,"d":{"api":1}})") << int(Status::Success) << 1
                           << QString() << kEventAll;
    QTest::newRow("with auth and mask")
        << QByteArray(R"({"op":1,"d":{"api":1,"authentication":"abc","events":1024}})")
        << int(Status::Success) << 1 << "abc" << quint32(EventRecordLayers);
    // A mask with all 32 bits set comes back as kEventAll, so bits outside the known events are
    // dropped rather than refused.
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
    QTest::newRow("version 1444444444444444") << QByteArray(R"({"op":1,"d":{"api":1444444444444444}})")
                                              << int(Status::OutOfRange) << 0 << QString() << kEventAll;
    // An Identify is known by its op even when the rest is wrong.
    QTest::newRow("no d") << QByteArray(R"({"op":1})") << int(Status::MalformedMessage) << 0 << QString()
                          << kEventAll;
    QTest::newRow("d as array") << QByteArray(R"({"op":1,"d":[]})") << int(Status::MalformedMessage) << 0
                                << QString() << kEventAll;
    QTest::newRow("version as text") << QByteArray(R"({"op":1,"d":{"api":"1"}})") << int(Status::WrongType)
                                     << 0 << QString() << kEventAll;
    // A version past the int range is OutOfRange, while a mask past 32 bits is WrongType, and so
    // is 1e300 for either.
    QTest::newRow("version beyond int") << QByteArray(R"({"op":1,"d":{"api":4294967297}})")
                                        << int(Status::OutOfRange) << 0 << QString() << kEventAll;
    QTest::newRow("version 1e300") << QByteArray(R"({"op":1,"d":{"api":1e300}})") << int(Status::WrongType)
                                   << 0 << QString() << kEventAll;
    QTest::newRow("mask 1e300") << QByteArray(R"({"op":1,"d":{"api":1,"events":1e300}})")
                                << int(Status::WrongType) << 1 << QString() << kEventAll;
    QTest::newRow("mask beyond 32 bits") << QByteArray(R"({"op":1,"d":{"api":1,"events":4294967296}})")
                                         << int(Status::WrongType) << 1 << QString() << kEventAll;
}

void TestApiProtocol::identifyReadsVersionAuthAndMask()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    const ClientMessage m = ParseClientMessage(text);
    // Every row, refused or not, must still be read as an Identify.
    QCOMPARE(m.op, Op::Identify);
    QCOMPARE(int(m.problem.status), status);
    if (status != int(Status::Success))
        return;
    QTEST(m.api, "api");
    QTEST(m.authentication, "auth");
    QTEST(m.events, "events");
}

// Numbers no integer type holds, in every place a client's number is read:
// each whole-number parameter of every request (the others given in range),
// request and batch ids, and Identify's version and mask. Each is refused,
// and refused before it is converted: a conversion of any of them is
// undefined (UBSan's float-cast-overflow stops the test there).
void TestApiProtocol::hugeNumbersAreRefusedEverywhere_data()
{
    // For each whole-number parameter of each catalogued request, one row per number: that
    // parameter gets the number, every other required parameter gets a value at its minimum (p.min
    // for numbers, true for flags, p.min characters of '1' for text), and optional ones are left
    // out, so only the target can cause the refusal.
    QTest::addColumn<QByteArray>("text");

    const char *const hostile[] = {"1e300",
                                   "-1e300",
                                   "1.7976931348623157e308",
                                   "9.3e18",
                                   "-9.3e18",
                                   "9223372036854775807",
                                   "-9223372036854775809",
                                   "18446744073709551616",
                                   "9007199254740993",
                                   "4294967297",
                                   "2147483648",
                                   "-2147483649",
                                   "1e-300"};
    for (const RequestSpec &spec : RequestCatalogue()) {
        for (const Param &target : spec.params) {
            if (target.kind != Param::Int)
                continue;
            for (const char *number : hostile) {
                QByteArray data = "{";
                for (const Param &p : spec.params) {
                    if (&p != &target && !p.required)
                        continue;
                    if (data.size() > 1)
                        data += ',';
                    data += '"' + QByteArray(p.name) + R"(":)";
                    if (&p == &target)
                        data += number;
                    else if (p.kind == Param::Int)
                        data += QByteArray::number(p.min);
                    else if (p.kind == Param::Bool)
                        data += "true";
                    else
                        data += '"' + QByteArray(int(p.min), '1') + '"';
                }
                data += '}';
                // Rows are named as the request type, the parameter's name and the number, so a
                // failure names the reader that took it.
                QTest::addRow("%s.%s = %s", spec.type, target.name, number)
                    << QByteArray(R"({"op":6,"d":{"id":1,"type":")") + spec.type + R"(","data":)" + data +
                           "}}";
            }
        }
    }
    // Ids, the version and the mask are checked against a shorter list of numbers.
    for (const char *number : {"1e300", "-1e300", "9.3e18", "18446744073709551616"}) {
        QTest::addRow("request id %s", number)
            << QByteArray(R"({"op":6,"d":{"type":"Take","id":)") + number + "}}";
        QTest::addRow("batch id %s", number)
            << QByteArray(R"({"op":8,"d":{"requests":[],"id":)") + number + "}}";
        QTest::addRow("version %s", number) << QByteArray(R"({"op":1,"d":{"api":)") + number + "}}";
        QTest::addRow("mask %s", number) << QByteArray(R"({"op":1,"d":{"api":1,"events":)") + number + "}}";
    }
}

void TestApiProtocol::hugeNumbersAreRefusedEverywhere()
{
    QFETCH(QByteArray, text);
    // Qt must parse the text first, so the refusal that follows comes from the number and not from
    // broken JSON.
    QVERIFY2(!QJsonDocument::fromJson(text).isNull(), text.constData());
    const ClientMessage m = ParseClientMessage(text);
    QVERIFY2(!m.problem.Ok(), text.constData());
    // Either status is accepted, since the rows above show some readers calling an overflow
    // WrongType and others OutOfRange.
    QVERIFY2(m.problem.status == Status::WrongType || m.problem.status == Status::OutOfRange,
             qPrintable(m.problem.comment));
}

// ReadWholeNumber is called with the limits -5 and kMaxWholeNumber: non-numbers, fractions,
// infinities, NaN and magnitudes past kMaxWholeNumber are NotWhole, whole numbers outside the
// limits are OutOfRange, and -0.0 reads as 0.
void TestApiProtocol::wholeNumbers_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("check");
    QTest::addColumn<qint64>("number");

    const qint64 big = qint64(kMaxWholeNumber);
    QTest::newRow("in range") << QJsonValue(7) << int(NumberCheck::Ok) << qint64(7);
    QTest::newRow("lowest") << QJsonValue(-5) << int(NumberCheck::Ok) << qint64(-5);
    QTest::newRow("-0") << QJsonValue(-0.0) << int(NumberCheck::Ok) << qint64(0);
    QTest::newRow("2^53") << QJsonValue(kMaxWholeNumber) << int(NumberCheck::Ok) << big;
    QTest::newRow("-2^53") << QJsonValue(-kMaxWholeNumber) << int(NumberCheck::OutOfRange) << qint64(0);
    // Twice kMaxWholeNumber is NotWhole, not OutOfRange, although it is also above the upper
    // limit.
    QTest::newRow("above 2^53") << QJsonValue(kMaxWholeNumber * 2) << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("fraction") << QJsonValue(2.5) << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("1e300") << QJsonValue(1e300) << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("-1e300") << QJsonValue(-1e300) << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity())
                              << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << int(NumberCheck::NotWhole)
                         << qint64(0);
    QTest::newRow("text") << QJsonValue("7") << int(NumberCheck::NotWhole) << qint64(0);
    QTest::newRow("too small") << QJsonValue(-6) << int(NumberCheck::OutOfRange) << qint64(0);
}

void TestApiProtocol::wholeNumbers()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, check);
    // Refused rows expect 0, the starting value, so a refused value must never be stored.
    qint64 number = 0;
    QCOMPARE(int(ReadWholeNumber(value, -5, qint64(kMaxWholeNumber), &number)), check);
    QTEST(number, "number");
}

void TestApiProtocol::authenticationAnswerNeedsTheToken()
{
    // The answer depends on each of token, salt and challenge: a change of case in the token or of
    // one character in the others changes it, and the fixed text pins the whole computation.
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
    // Two calls give different text.
    QVERIFY(RandomText() != RandomText());
}

void TestApiProtocol::secretsCompare_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("same");

    // SameSecret must compare whole byte arrays: a difference in the first or last byte, any
    // difference of length, a trailing zero byte included, and empty against non-empty all count
    // as different.
    const QByteArray answer = AuthenticationAnswer("a-token-of-enough-length", "salt", "challenge").toUtf8();
    QTest::newRow("same") << answer << answer << true;
    QTest::newRow("last byte") << answer << answer.left(answer.size() - 1) + 'x' << false;
    QTest::newRow("first byte") << answer << 'x' + answer.mid(1) << false;
    QTest::newRow("cut short") << answer << answer.left(answer.size() - 1) << false;
    QTest::newRow("one more") << answer << answer + 'x' << false;
    QTest::newRow("a trailing zero") << answer << answer + '\0' << false;
    QTest::newRow("empty") << answer << QByteArray() << false;
    // Two empty arrays are the same.
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
}

void TestApiProtocol::secretsCompare()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    // Both argument orders, so the result does not depend on which side is longer.
    QTEST(SameSecret(a, b), "same");
    QTEST(SameSecret(b, a), "same");
}

// The answer written result by result is the document's own text, and its
// size is known before each result is added.
void TestApiProtocol::batchAnswerWrittenAsItGrows()
{
    // The ids cover text with a quote that must be escaped, an integer, and -2^53 held as a
    // double, which must still be written as a whole number.
    for (const QJsonValue &id : {QJsonValue("b\"1"), QJsonValue(7), QJsonValue(-9007199254740992.0)}) {
        QVector<QJsonObject> results;
        BatchResponseWriter writer(id);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject r{{"type", "Take"}, {"id", i}, {"status", QJsonObject{{"ok", true}}}};
            const QByteArray piece = BatchResponseWriter::Piece(r);
            // Before each Add the new size is known: the current size, one comma for every result
            // after the first, and the piece.
            const qint64 expected = writer.Size() + (i > 0 ? 1 : 0) + piece.size();
            writer.Add(piece);
            QCOMPARE(writer.Size(), expected);
            results.append(r);
        }
        const qint64 size = writer.Size();
        const QByteArray text = writer.Finish();
        // Finish must give exactly the size last reported.
        QCOMPARE(qint64(text.size()), size);
        const QJsonDocument want(QJsonObject{
            {"op", int(Op::RequestBatchResponse)},
            {"d", QJsonObject{{"id", id}, {"results", QJsonArray{results[0], results[1], results[2]}}}}});
        // The text must match Qt's compact output of the same document byte for byte, and
        // BatchResponseMessage must build the same text in one go.
        QCOMPARE(text, want.toJson(QJsonDocument::Compact));
        QCOMPARE(BatchResponseMessage(id, results), text);
    }
    // With no results the array is empty; Qt writes an object's keys in sorted order, so "d" comes
    // before "op".
    QCOMPARE(BatchResponseMessage(1, {}), QByteArray(R"({"d":{"id":1,"results":[]},"op":9})"));
}

// The text is an address with an optional port, an IPv6 address in brackets; without a port
// kDefaultPort is taken, and an empty or zero port, a port over 65535, a host name or an unclosed
// bracket is refused.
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

// A token file is a private regular file of the user's, holding a token of
// kMinTokenLength characters or more; anything else is refused with a reason
// that names the fault, and nothing blocks (a pipe with no writer).
using MakeFile = std::function<bool(const QString &path)>;
// Registers the callable so that it can be a QtTest data column.
Q_DECLARE_METATYPE(MakeFile)

namespace {

// True only when the open, the whole write and the permission change all succeed; && stops at the
// first failure.
bool Write(const QString &path, const QByteArray &text, QFile::Permissions permissions)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.setPermissions(permissions);
}

// Read and write for the owner alone.
constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

void TestApiProtocol::tokenFile_data()
{
    QTest::addColumn<MakeFile>("make");
    QTest::addColumn<QString>("token");   // what is read; empty: refused
    QTest::addColumn<QString>("refusal"); // a part of the reason

    // Each row's callable builds the thing at the given path; an empty token column means a
    // refusal is expected.
    const QByteArray good = "0123456789abcdefXYZ";
    QTest::newRow("private, long enough")
        << MakeFile([=](const QString &p) { return Write(p, good + "\n", kPrivate); }) << QString(good)
        << QString();
    // Spaces and line ends around the token are dropped, and exactly 16 characters are accepted
    // while 15 are refused.
    QTest::newRow("16 characters") << MakeFile([](const QString &p) {
        return Write(p, "  0123456789abcdef\r\n", kPrivate);
    }) << "0123456789abcdef" << QString();
    QTest::newRow("15 characters") << MakeFile([](const QString &p) {
        return Write(p, "0123456789abcde\n", kPrivate);
    }) << QString() << "at least 16 characters";
    QTest::newRow("one character") << MakeFile([](const QString &p) { return Write(p, "x", kPrivate); })
                                   << QString() << "at least 16";
    // A file of only white space is refused.
    QTest::newRow("empty") << MakeFile([](const QString &p) { return Write(p, " \n", kPrivate); })
                           << QString() << "holds no token";
    // One byte over kMaxTokenFileBytes is refused.
    QTest::newRow("too big") << MakeFile([](const QString &p) {
        return Write(p, QByteArray(int(kMaxTokenFileBytes) + 1, 'a'), kPrivate);
    }) << QString() << "too big";
    // Makes nothing, so the path does not exist.
    QTest::newRow("no such file") << MakeFile([](const QString &) { return true; }) << QString()
                                  << "cannot read";
#ifndef Q_OS_WIN
    // Read access for the group and write access for others are both refused, with the same words.
    QTest::newRow("group may read") << MakeFile([=](const QString &p) {
        return Write(p, good, kPrivate | QFile::ReadGroup);
    }) << QString() << "may be read by others";
    QTest::newRow("others may write")
        << MakeFile([=](const QString &p) { return Write(p, good, kPrivate | QFile::WriteOther); })
        << QString() << "may be read by others";
    QTest::newRow("a directory") << MakeFile([](const QString &p) {
        return QDir().mkdir(p) && QFile::setPermissions(p, kPrivate | QFile::ExeOwner);
    }) << QString() << "not a regular file";
    // Mode 0600 makes the pipe private, so only its type can cause the refusal.
    QTest::newRow("a pipe with no writer")
        << MakeFile([](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; })
        << QString() << "not a regular file";
    // A link to a device is refused, while the next row's link to a private regular file is
    // accepted, so links are followed and the target is judged.
    QTest::newRow("a device") << MakeFile([](const QString &p) {
        return QFile::link(QStringLiteral("/dev/zero"), p);
    }) << QString() << "not a regular file";
    QTest::newRow("a link to a private file") << MakeFile([=](const QString &p) {
        return Write(p + ".real", good, kPrivate) && QFile::link(p + ".real", p);
    }) << QString(good) << QString();
    // Either way the file read belongs to another user; the expected reason names ownership
    // although /etc/passwd may also be read by others.
    QTest::newRow("another user's") << MakeFile([=](const QString &p) {
        if (!Write(p, good, kPrivate))
            return false;
        // Only root may give a file away; anyone else finds root's in /etc.
        if (::geteuid() == 0)
            return ::chown(QFile::encodeName(p).constData(), 65534, 65534) == 0;
        QFile::remove(p);
        return QFile::link(QStringLiteral("/etc/passwd"), p);
    }) << QString() << "belongs to another user";
#endif
}

void TestApiProtocol::tokenFile()
{
    QFETCH(MakeFile, make);
    QFETCH(QString, token);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath("token");
    QVERIFY(make(path));
    // A sentinel: a refusal must leave the output untouched.
    QString read = "unchanged";
    QString error;
    const bool ok = ReadTokenFile(path, &read, &error);
    QCOMPARE(ok, !token.isEmpty());
    if (ok) {
        QCOMPARE(read, token);
        return;
    }
    QCOMPARE(read, QString("unchanged"));
    QVERIFY2(error.contains(refusal), qPrintable(error));
    // The reason must name the file's path as well as the fault.
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestApiProtocol::tokenFileIsMadePrivateAndNeverOverwritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("made");
    QString made;
    QString error;
    // The file does not exist yet, so it is created and a new token is written to it.
    QVERIFY2(ReadOrCreateTokenFile(path, &made, &error), qPrintable(error));
    QVERIFY(made.size() >= kMinTokenLength);
    // The User bits, which QFile::permissions reports for the current user, are masked off,
    // leaving exactly the owner's read and write.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), kPrivate);
    QString again;
    // A second call reads the file that is there instead of making a new token.
    QVERIFY(ReadOrCreateTokenFile(path, &again, &error));
    QCOMPARE(again, made);
    QVERIFY(NewToken() != made);
    // A file that is there is never replaced, not even a bad one.
    QVERIFY(!CreateTokenFile(path, &again, &error));
    // Made readable by others, the file is refused by ReadOrCreateTokenFile rather than replaced,
    // and its content stays the first token.
    QFile::setPermissions(path, kPrivate | QFile::ReadOther);
    QVERIFY(!ReadOrCreateTokenFile(path, &again, &error));
    QVERIFY2(error.contains("may be read by others"), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().trimmed(), made.toLatin1());
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestApiProtocol)
#include "tst_api_protocol.moc"
