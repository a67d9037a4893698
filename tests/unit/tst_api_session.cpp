// One API connection without a socket, over a core whose sender is stopped:
// what each request queues (the very frames the page's typed send queues for
// the same values), what is refused and leaves the record and the rings alone,
// batches, identification with and without a token (and nothing but
// Identify before it), the rate limit, the bound on the answer kept while a
// batch runs, the events built from reports, and the examples of docs/api.md.

#include "ApiEvents.h"
#include "ApiProtocol.h"
#include "ApiRequests.h"
#include "ApiSession.h"
#include "ProjectDiff.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsSystem.h"
#include "TypedSends.h"

#include "ApiFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;
using namespace zq::api;
using namespace zq::api::test;

namespace {

// Gives each test a fresh core and one session on it, with every text the session sends kept in
// sent and every close code in closes. Members are initialised in declaration order, so core must
// stay first and session last: events, route and requests take the core, and session takes
// requests. The two lambdas capture this, so a Fixture must stay where it was built; a copy or a
// move would leave them writing into the old object's vectors.
struct Fixture {
    // An empty token and a default RateLimit serve most tests; identification,
    // onlyIdentifyBeforeIdentification and the rate test pass their own.
    explicit Fixture(const QString &token = {}, RateLimit rate = {})
        : core(MakeCoreWithRecord()), events(*core), route(*core),
          requests(*core, route, events, QStringLiteral("test")),
          session(
              requests, token, rate, [this](const QByteArray &t) { sent.append(t); },
              [this](CloseCode code, const QString &) { closes.append(int(code)); })
    {
        // Start sends the Hello at once, so sent holds exactly that one message before any
        // Receive; onlyIdentifyBeforeIdentification counts on this.
        session.Start();
    }
    void Identify()
    {
        // Identifies with api 1 and no authentication answer, which the identification rows show
        // succeeds only when the fixture has no token. A failed QVERIFY here returns from this
        // helper alone, so the calling test goes on.
        session.Receive(R"({"op":1,"d":{"api":1}})", 0);
        QVERIFY(session.Identified());
    }
    // Returns the last message the session sent in answer to text, or an empty object when it sent
    // none; that empty object is how tests see a closed session or an answer held back by the
    // output bound. Clearing first keeps an earlier answer from passing for this one. nowMs is the
    // time the rate limit is read at.
    QJsonObject Send(const QByteArray &text, qint64 nowMs = 0)
    {
        sent.clear();
        session.Receive(text, nowMs);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last()).object();
    }
    std::unique_ptr<Core> core;
    ApiEvents events;
    DirectRoute route;
    ApiRequests requests;
    ApiSession session;
    // Every text handed to the send callback, the Hello first, in the order sent.
    QVector<QByteArray> sent;
    QVector<int> closes;
};

// Wraps a request as op 6 with the id "r". data is pasted in verbatim, so it must already be JSON
// text, and type is not escaped: Request("Take", "{}") gives
// {"op":6,"d":{"id":"r","type":"Take","data":{}}}.
QByteArray Request(const QString &type, const QByteArray &data)
{
    return QStringLiteral(R"({"op":6,"d":{"id":"r","type":"%1","data":%2}})")
        .arg(type, QString::fromUtf8(data))
        .toUtf8();
}

// A missing key at any level gives an undefined QJsonValue and so 0, which is what an empty object
// from Send yields.
int Code(const QJsonObject &response)
{
    return response["d"]["status"]["code"].toInt();
}

using PageSend = std::function<void(Core &core)>;

} // namespace

// QTest::addColumn and QFETCH need both std::function types registered as metatypes before the
// data functions can carry them.
Q_DECLARE_METATYPE(PageSend)
Q_DECLARE_METATYPE(std::function<void(MachineData &)>)

class TestApiSession : public QObject
{
    Q_OBJECT

private slots:
    void requestQueuesThePagesFrames_data();
    void requestQueuesThePagesFrames();
    void refusedRequestLeavesRecordAndRingsAlone_data();
    void refusedRequestLeavesRecordAndRingsAlone();
    void cutTakeReturnsTheFadeTime();
    void groupRequestsReachEveryCheckedProcessor();
    void batchRunsInOrderAndHaltsOnFailure();
    void identification_data();
    void identification();
    void onlyIdentifyBeforeIdentification_data();
    void onlyIdentifyBeforeIdentification();
    void outputBoundStopsTheBatchWhereItsAnswerWould();
    void rateLimitRefusesBeyondTheBurstAndRecovers();
    void layerChangesAreWordedAsTheComparisonWordsThem_data();
    void layerChangesAreWordedAsTheComparisonWordsThem();
    void reportsBecomeEvents();
    void presetLoadedOnlyOnTheProcessorsReport();
    void docsExamplesHold();
};

// Each row pairs an API request with the page-side call that should queue the very same frames.
// Numbers are one-based in the API and zero-based for the sends: layer 2 is Layer[1], slot 3 is
// preset 2, window 2 is M_OPDisplayCfg[1], and port 3 channel 2 become GId 2 and AId 1.
void TestApiSession::requestQueuesThePagesFrames_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<PageSend>("page");

    QTest::newRow("layer off") << Request("SetLayerEnabled", R"({"layer":2,"enabled":false})")
                               << PageSend([](Core &c) {
                                      // Starting from a copy of the record's layer means every
                                      // field the request does not touch goes out as the record
                                      // holds it, so only the changed field can make the frames
                                      // differ.
                                      LayerCfg l = c.Data().MosaicLayer.Layer[1];
                                      l.OnOff = 0;
                                      SendLayerSet(c, LAYERSET_ONOFF, 1, l);
                                  });
    QTest::newRow("layer geometry") << Request("SetLayerGeometry",
                                               R"({"layer":4,"x":1920,"y":0,"width":1920,"height":1080})")
                                    << PageSend([](Core &c) {
                                           LayerCfg l = c.Data().MosaicLayer.Layer[3];
                                           l.HS = 1920, l.VS = 0, l.HAct = 1920, l.VAct = 1080;
                                           SendLayerGeometry(c, 3, l);
                                       });
    QTest::newRow("layer input") << Request("SetLayerInput", R"({"layer":1,"port":3,"channel":2})")
                                 << PageSend([](Core &c) {
                                        LayerCfg l = c.Data().MosaicLayer.Layer[0];
                                        // Choosing a source also clears TileEnable in the expected
                                        // frame, so the request must send the layer untiled as
                                        // well.
                                        l.GId = 2, l.AId = 1, l.TileEnable = 0;
                                        SendLayerSet(c, LAYERSET_SOURCE, 0, l);
                                    });
    QTest::newRow("take") << Request("Take", "{}") << PageSend([](Core &c) { SendTake(c); });
    // A cut goes out as a fade time of 0 followed by the take; restoring the fade time comes later
    // and is checked in cutTakeReturnsTheFadeTime, after this row's frames are taken.
    QTest::newRow("cut take: fade 0, take") << Request("CutTake", "{}") << PageSend([](Core &c) {
        SendTakeTime(c, WORKMODE_MOSAIC, 0, kProcessor);
        SendTake(c);
    });
    QTest::newRow("fade out: the panel's raw fade bytes")
        << Request("FadeLayer", R"({"layer":2,"in":false})") << PageSend([](Core &c) {
               // The expected fade frame is built from raw bytes with the record's DurationTime
               // appended as the last byte, not through a typed send.
               QByteArray b = QByteArray::fromHex("0a550100");
               b.append(char(c.Data().MosaicLayer.DurationTime));
               SendLayerRawBytes(c, b);
           });
    QTest::newRow("freeze") << Request("SetFreeze", R"({"frozen":true})")
                            << PageSend([](Core &c) { SendFreeze(c); });
    // The record starts unfrozen, so asking it to run queues nothing, yet the request still
    // succeeds.
    QTest::newRow("already running: nothing")
        << Request("SetFreeze", R"({"frozen":false})") << PageSend([](Core &) {});
    QTest::newRow("preset load") << Request("LoadPreset", R"({"slot":3})")
                                 << PageSend([](Core &c) { SendPresetLoad(c, 2); });
    QTest::newRow("preset save") << Request("SavePreset", R"({"slot":20})")
                                 << PageSend([](Core &c) { SendPresetSave(c, 19); });
    // As the output panel's field: the mosaic size follows the width.
    QTest::newRow("output window") << Request("SetOutputWindow",
                                              R"({"window":2,"enabled":true,"width":1280})")
                                   << PageSend([](Core &c) {
                                          OutputWindowCfg w = c.Data().M_OutputData.M_OPDisplayCfg[1];
                                          w.OnOff = 1, w.HAct = 1280, w.MosaicHAct = 1280;
                                          SendOutputWindow(c, 1, w);
                                      });
    QTest::newRow("picture") << Request("SetLayerPicture", R"({"layer":2,"brightness":70,"saturation":0})")
                             << PageSend([](Core &c) {
                                    MachineData d = c.Data();
                                    d.MosaicLayer.Picture[1].Brightness = 70;
                                    d.MosaicLayer.Picture[1].Saturation = 0;
                                    SendLayerPicture(c, d, WORKMODE_MOSAIC, 1);
                                });
    QTest::newRow("test pattern off")
        << Request("TestPatternOff", "{}") << PageSend([](Core &c) { SendTestPattern(c, 0); });
    QTest::newRow("read back") << Request("ReadBack", "{}") << PageSend([](Core &c) { SendReadBack(c); });
}

// The reference fixture never identifies: the page call goes straight to its core. Frames are
// compared first by their texts, then parameter bytes pair by pair; the spaced hex makes a
// mismatch readable in the log.
void TestApiSession::requestQueuesThePagesFrames()
{
    QFETCH(QByteArray, request);
    QFETCH(PageSend, page);

    Fixture reference;
    page(*reference.core);
    const QVector<QueuedFrame> expected = TakeQueuedFrames(*reference.core);

    Fixture f;
    f.Identify();
    const QJsonObject response = f.Send(request);
    // The status comment is printed on failure, so a refused row explains itself.
    QVERIFY2(Code(response) == int(Status::Success), response["d"]["status"]["comment"].toString().toUtf8());
    QCOMPARE(response["d"]["id"].toString(), QString("r"));
    const QVector<QueuedFrame> frames = TakeQueuedFrames(*f.core);
    QCOMPARE(FrameTexts(frames), FrameTexts(expected));
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(frames[i].params.toHex(' '), expected[i].params.toHex(' '));
}

// Columns: the request, the working mode written into the record before sending, whether a
// processor stays current, and the status expected. Each row must be refused with no frame queued
// and the mosaic layers untouched.
void TestApiSession::refusedRequestLeavesRecordAndRingsAlone_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("workingMode");
    QTest::addColumn<bool>("withProcessor");
    QTest::addColumn<int>("status");

    // The text breaks off inside the object, so it is not JSON at all.
    QTest::newRow("malformed") << QByteArray("{\"op\":6,\"d\":{\"id\":") << 0 << true
                               << int(Status::MalformedMessage);
    QTest::newRow("layer out of range") << Request("SetLayerEnabled", R"({"layer":0,"enabled":true})") << 0
                                        << true << int(Status::OutOfRange);
    QTest::newRow("geometry wrong type")
        << Request("SetLayerGeometry", R"({"layer":1,"x":"0","y":0,"width":8,"height":8})") << 0 << true
        << int(Status::WrongType);
    QTest::newRow("layer in the switcher") << Request("SetLayerEnabled", R"({"layer":1,"enabled":false})")
                                           << 2 << true << int(Status::WrongWorkingMode);
    QTest::newRow("empty preset") << Request("LoadPreset", R"({"slot":4})") << 0 << true
                                  << int(Status::NotFound);
    QTest::newRow("no processor") << Request("Take", "{}") << 0 << false << int(Status::NoProcessor);
    // Layer 4 passes in the mosaic rows above but is out of range once the record is in working
    // mode 4, the backup set.
    QTest::newRow("picture layer 4 in backup")
        << Request("SetLayerPicture", R"({"layer":4,"contrast":5})") << 4 << true << int(Status::OutOfRange);
    QTest::newRow("unknown processor") << Request("SetCurrentProcessor", R"({"address":"192.168.1.99"})") << 0
                                       << true << int(Status::NotFound);
    QTest::newRow("broken project") << Request("SendProject", R"({"project":"<PROJECTDATA><ALL"})") << 0
                                    << true << int(Status::InvalidProject);
}

void TestApiSession::refusedRequestLeavesRecordAndRingsAlone()
{
    QFETCH(QByteArray, request);
    QFETCH(int, workingMode);
    QFETCH(bool, withProcessor);

    // The fixture identifies before the record is edited, so the working mode and missing
    // processor apply only to the request under test.
    Fixture f;
    f.Identify();
    f.core->Data().SystemWork = workingMode;
    // Pointing the handler at an address no processor has leaves none current, which the
    // NoProcessor row needs.
    if (!withProcessor)
        f.core->Handler().SetCurrentMachine(QStringLiteral("0.0.0.0"));
    // The whole record is copied, but only MosaicLayer is compared below, byte for byte.
    const MachineData before = f.core->Data();
    const QJsonObject response = f.Send(request);
    QTEST(Code(response), "status");
    QVERIFY(!response["d"]["status"]["ok"].toBool());
    QVERIFY(!response["d"]["status"]["comment"].toString().isEmpty());
    // Taking the queued frames also empties them, so the GetApiInfo below starts from nothing
    // queued.
    QCOMPARE(FrameTexts(TakeQueuedFrames(*f.core)), QStringList());
    QVERIFY(memcmp(&before.MosaicLayer, &f.core->Data().MosaicLayer, sizeof before.MosaicLayer) == 0);
    QVERIFY(f.closes.isEmpty());
    // The connection serves on.
    QCOMPARE(Code(f.Send(Request("GetApiInfo", "{}"))), int(Status::Success));
}

// A group's take and preset load: one frame per checked processor, built
// alike and queued beside the rings; an empty group sends nothing. No
// processor needs to be current.
void TestApiSession::groupRequestsReachEveryCheckedProcessor()
{
    // One request and the single-processor send whose one frame every checked group member should
    // receive.
    struct Case {
        const char *name;
        QByteArray request;
        PageSend single; // the same change for the current processor alone
    };
    const Case cases[] = {
        {"take", Request("GroupTake", R"({"group":3})"), [](Core &c) { SendTake(c); }},
        {"preset 5", Request("GroupLoadPreset", R"({"group":3,"slot":5})"),
         [](Core &c) { SendPresetLoad(c, 4); }},
    };
    for (const Case &c : cases) {
        Fixture reference;
        c.single(*reference.core);
        const QVector<QueuedFrame> expected = TakeQueuedFrames(*reference.core);
        // Each single send queues exactly one frame, so expected[0] is the frame to match.
        QCOMPARE(expected.size(), 1);

        Fixture f;
        f.Identify();
        f.core->Handler().SetCurrentMachine(QStringLiteral("0.0.0.0"));
        MachineList &machines = CoreTestAccess::Machines(*f.core);
        // Three processors are appended, told apart by the last MAC byte and their address; slot
        // 5, index 4, is marked valid in each record's working mode so GroupLoadPreset is not
        // refused as an empty preset.
        for (int n : {31, 32, 33}) {
            MachineEntry e;
            e.MacAddr[5] = quint8(n);
            e.IpAddr = QStringLiteral("192.168.1.%1").arg(n);
            e.Data.PresetValid[e.Data.SystemWork][4] = 1;
            machines.Append(e);
        }
        // Checking 33 before 31 and leaving 32 out shows the members are answered and sent in
        // checked order, not list order, and only the checked ones.
        for (int n : {33, 31})
            f.core->Groups().Check(3, quint8(n), true);

        const QJsonObject response = f.Send(c.request);
        QVERIFY2(Code(response) == int(Status::Success), c.name);
        QCOMPARE(response["d"]["data"]["members"].toArray().toVariantList(),
                 (QVariantList{"192.168.1.33", "192.168.1.31"}));
        SendRings &rings = CoreTestAccess::Rings(*f.core);
        // Polling the group ring now hands out the burst. Each frame carries the opcode
        // little-endian at byte 4 and kParamSize parameter bytes from byte 6, compared with the
        // single send's.
        const std::vector<SendRings::Outgoing> burst = rings.PollGroup(SendRings::Clock::now());
        QCOMPARE(int(burst.size()), 2);
        QCOMPARE(burst[0].address, QString("192.168.1.33"));
        QCOMPARE(burst[1].address, QString("192.168.1.31"));
        for (const SendRings::Outgoing &o : burst) {
            QCOMPARE(ReadLe16(reinterpret_cast<const quint8 *>(o.frame.constData()) + 4), expected[0].opcode);
            QCOMPARE(o.frame.mid(6, kParamSize).toHex(' '), expected[0].params.toHex(' '));
        }
        QCOMPARE(FrameTexts(TakeQueuedFrames(*f.core)), QStringList()); // nothing for anyone else

        // Group 1 has nothing checked, so it is NotFound and adds no frame: the ring still counts
        // the two from the first request.
        const QJsonObject empty = f.Send(Request("GroupTake", R"({"group":1})"));
        QVERIFY2(Code(empty) == int(Status::NotFound), c.name);
        QCOMPARE(rings.WaitingGroupFrames(), 2);
    }
}

void TestApiSession::cutTakeReturnsTheFadeTime()
{
    Fixture f;
    f.Identify();
    QCOMPARE(Code(f.Send(Request("CutTake", "{}"))), int(Status::Success));
    // Draining the fade-0 and take frames here lets the later restore be picked out on its own.
    TakeQueuedFrames(*f.core);
    // A second cut while the first one's fade time is still away is refused.
    QCOMPARE(Code(f.Send(Request("CutTake", "{}"))), int(Status::Busy));
    // The reference gives the frame that sets a fade time of 2 on the processor; the cut's delayed
    // restore must match it in text and parameters.
    Fixture reference;
    SendTakeTime(*reference.core, WORKMODE_MOSAIC, 2, kProcessor);
    const QVector<QueuedFrame> restore = TakeQueuedFrames(*reference.core);
    QVector<QueuedFrame> later;
    // QTRY_VERIFY runs the event loop and re-evaluates until frames show up or it times out; the
    // comma expression appends whatever each try takes, so frames drained on an earlier try are
    // not lost.
    QTRY_VERIFY((later += TakeQueuedFrames(*f.core), !later.isEmpty()));
    QCOMPARE(FrameTexts(later), FrameTexts(restore));
    QCOMPARE(later[0].params, restore[0].params);
    // Once the restore has gone out, the cut is no longer Busy.
    QCOMPARE(Code(f.Send(Request("CutTake", "{}"))), int(Status::Success));
}

void TestApiSession::batchRunsInOrderAndHaltsOnFailure()
{
    Fixture f;
    f.Identify();
    // With haltOnFailure, request 2 fails because slot 9 holds no preset, so request 3 is answered
    // NotRun under its own id instead of running.
    const QJsonObject r = f.Send(R"({"op":8,"d":{"id":"b","haltOnFailure":true,"requests":[
        {"id":1,"type":"SetLayerEnabled","data":{"layer":1,"enabled":true}},
        {"id":2,"type":"LoadPreset","data":{"slot":9}},
        {"id":3,"type":"Take"}]}})");
    QCOMPARE(r["op"].toInt(), int(Op::RequestBatchResponse));
    QCOMPARE(r["d"]["id"].toString(), QString("b"));
    const QJsonArray results = r["d"]["results"].toArray();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results[0]["status"]["code"].toInt(), int(Status::Success));
    QCOMPARE(results[1]["status"]["code"].toInt(), int(Status::NotFound));
    QCOMPARE(results[2]["status"]["code"].toInt(), int(Status::NotRun));
    QCOMPARE(results[2]["id"].toInt(), 3);
    // Only the first request's frame went out.
    QCOMPARE(FrameTexts(TakeQueuedFrames(*f.core)), QStringList{"0650@" + kProcessor});

    // Without haltOnFailure every request runs: the failed load does not stop the take, and the
    // unknown type Freeze gets UnknownRequest in its place. These requests carry no ids.
    const QJsonObject all = f.Send(R"({"op":8,"d":{"id":"c","requests":[
        {"type":"LoadPreset","data":{"slot":9}},{"type":"Take"},{"type":"Freeze"}]}})");
    const QJsonArray each = all["d"]["results"].toArray();
    QCOMPARE(each[0]["status"]["code"].toInt(), int(Status::NotFound));
    QCOMPARE(each[1]["status"]["code"].toInt(), int(Status::Success));
    QCOMPARE(each[2]["status"]["code"].toInt(), int(Status::UnknownRequest));
    QCOMPARE(FrameTexts(TakeQueuedFrames(*f.core)), QStringList{"0700@" + kProcessor});
}

void TestApiSession::identification_data()
{
    QTest::addColumn<QString>("token");
    // "-" sends an Identify with no authentication field at all, unlike mangle 3, which sends an
    // empty string.
    QTest::addColumn<QString>("answerWith"); // the token the client answers with; "-": none
    QTest::addColumn<int>("mangle");         // 0: the answer as made; 1: cut short; 2: one more; 3: ""
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<int>("closeCode"); // 0: stays open

    const int failed = int(CloseCode::AuthenticationFailed);
    QTest::newRow("no token needed") << ""
                                     << "-" << 0 << 1 << true << 0;
    QTest::newRow("right token") << "s3cret"
                                 << "s3cret" << 0 << 1 << true << 0;
    QTest::newRow("wrong token") << "s3cret"
                                 << "s3creT" << 0 << 1 << false << failed;
    // A prefix of the token is refused, so the whole token has to match, not just its start.
    QTest::newRow("the token's beginning") << "s3cret-s3cret-s3cret"
                                           << "s3cret" << 0 << 1 << false << failed;
    QTest::newRow("no answer") << "s3cret"
                               << "-" << 0 << 1 << false << failed;
    QTest::newRow("answer cut short") << "s3cret"
                                      << "s3cret" << 1 << 1 << false << failed;
    QTest::newRow("answer one longer") << "s3cret"
                                       << "s3cret" << 2 << 1 << false << failed;
    QTest::newRow("empty answer") << "s3cret"
                                  << "s3cret" << 3 << 1 << false << failed;
    QTest::newRow("another version") << ""
                                     << "-" << 0 << 2 << false << int(CloseCode::UnsupportedApiVersion);
}

void TestApiSession::identification()
{
    QFETCH(QString, token);
    QFETCH(QString, answerWith);
    QFETCH(int, mangle);
    QFETCH(int, api);
    QFETCH(bool, identified);
    QFETCH(int, closeCode);

    Fixture f(token);
    // The Hello is the first text sent; it carries an authentication object only when a token is
    // set, and the token itself never appears in it.
    const QJsonObject hello = QJsonDocument::fromJson(f.sent.first()).object();
    QCOMPARE(hello["d"]["api"].toInt(), kApiVersion);
    QCOMPARE(hello["d"]["authentication"].isObject(), !token.isEmpty());
    QVERIFY(!f.sent.first().contains(token.toUtf8()) || token.isEmpty());

    QJsonObject d{{"api", api}};
    if (answerWith != "-") {
        // The right answer is derived from the token with the Hello's salt and challenge; mangling
        // then drops its last character, appends one, or empties it.
        QString answer = AuthenticationAnswer(answerWith, hello["d"]["authentication"]["salt"].toString(),
                                              hello["d"]["authentication"]["challenge"].toString());
        if (mangle == 1)
            answer.chop(1);
        else if (mangle == 2)
            answer += 'A';
        else if (mangle == 3)
            answer.clear();
        d["authentication"] = answer;
    }
    f.Send(QJsonDocument(QJsonObject{{"op", 1}, {"d", d}}).toJson());
    QCOMPARE(f.session.Identified(), identified);
    // closes.value(0) gives 0 when nothing closed, matching the rows' 0 for a connection that
    // stays open.
    QCOMPARE(f.closes.value(0), closeCode);
    if (identified)
        QCOMPARE(Code(f.Send(Request("Take", "{}"))), int(Status::Success));
    else
        QVERIFY(f.Send(Request("Take", "{}")).isEmpty()); // a closed session says nothing more
    // An identified session queues the take's one frame; a closed one queues none.
    QCOMPARE(TakeQueuedFrames(*f.core).size(), identified ? 1 : 0);
}

// Before it has identified, a client is read for its Identify and nothing
// else: any other message closes the connection unanswered (NotIdentified),
// an Identify that cannot be read closes it as malformed (MalformedIdentify,
// not AuthenticationFailed: it is not the token that is wrong, on a server
// with a token or without).
void TestApiSession::onlyIdentifyBeforeIdentification_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("closeCode");

    const int notIdentified = int(CloseCode::NotIdentified);
    const int malformed = int(CloseCode::MalformedIdentify);
    const QString token = "s3cret-s3cret-s3cret";
    QTest::newRow("request") << QString() << Request("Take", "{}") << notIdentified;
    QTest::newRow("request, server with a token") << token << Request("Take", "{}") << notIdentified;
    QTest::newRow("read-only request") << QString() << Request("GetState", "{}") << notIdentified;
    QTest::newRow("batch") << QString() << QByteArray(R"({"op":8,"d":{"id":1,"requests":[{"type":"Take"}]}})")
                           << notIdentified;
    // A slot that would be a bad value once identified still closes as NotIdentified here, not
    // with a malformed answer.
    QTest::newRow("malformed request")
        << QString() << Request("LoadPreset", R"({"slot":1e300})") << notIdentified;
    QTest::newRow("not JSON") << QString() << QByteArray("{\"op\":1,") << notIdentified;
    QTest::newRow("array") << QString() << QByteArray("[1]") << notIdentified;
    QTest::newRow("server's op") << QString() << QByteArray(R"({"op":2,"d":{"api":1}})") << notIdentified;
    QTest::newRow("hello") << token << QByteArray(R"({"op":0,"d":{}})") << notIdentified;
    QTest::newRow("Identify without d") << QString() << QByteArray(R"({"op":1})") << malformed;
    QTest::newRow("version as text") << QString() << QByteArray(R"({"op":1,"d":{"api":"1"}})") << malformed;
    // Identify rows from here on close as MalformedIdentify whether or not the server has a token.
    QTest::newRow("version 1e300") << token << QByteArray(R"({"op":1,"d":{"api":1e300}})") << malformed;
    QTest::newRow("answer as number, no token asked")
        << QString() << QByteArray(R"({"op":1,"d":{"api":1,"authentication":5}})") << malformed;
    QTest::newRow("answer as number")
        << token << QByteArray(R"({"op":1,"d":{"api":1,"authentication":5}})") << malformed;
    // An answer 300 characters long closes as malformed rather than failing the token comparison.
    QTest::newRow("answer too long") << token
                                     << QByteArray(R"({"op":1,"d":{"api":1,"authentication":")") +
                                            QByteArray(300, 'a') + "\"}}"
                                     << malformed;
}

void TestApiSession::onlyIdentifyBeforeIdentification()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, text);
    QFETCH(int, closeCode);

    Fixture f(token);
    QCOMPARE(f.sent.size(), 1); // Hello
    // Receive is called directly rather than through Send, so sent keeps the Hello for the counts
    // below.
    f.session.Receive(text, 0);
    QCOMPARE(f.closes, QVector<int>{closeCode});
    QCOMPARE(f.sent.size(), 1); // nothing answered
    QVERIFY(!f.session.Identified());
    // Closed: a right Identify that follows is not read either.
    f.session.Receive(R"({"op":1,"d":{"api":1}})", 0);
    f.session.Receive(Request("Take", "{}"), 0);
    QVERIFY(!f.session.Identified());
    QCOMPARE(f.sent.size(), 1);
    QCOMPARE(f.closes.size(), 1);
    QCOMPARE(TakeQueuedFrames(*f.core).size(), 0);
}

// The bound on what may wait for the client holds while a batch is answered:
// the request whose result would pass it closes the connection, no request
// after it runs, and nothing of the answer is sent. A single answer that
// would pass it is not sent either.
void TestApiSession::outputBoundStopsTheBatchWhereItsAnswerWould()
{
    Fixture f;
    f.Identify();
    const QJsonObject state = f.Send(Request("GetState", "{}"));
    QCOMPARE(Code(state), int(Status::Success));
    const qint64 stateBytes = f.sent.last().size();
    // GetState's answer must be large for the bounds below, given in whole state answers, to tell
    // one answer from the next.
    QVERIFY(stateBytes > 1000);

    qint64 waiting = 0;
    const QByteArray batch = R"({"op":8,"d":{"id":"b","requests":[
        {"type":"GetState"},{"type":"Take"},{"type":"GetState"},{"type":"GetState"},
        {"type":"LoadPreset","data":{"slot":3}},{"type":"Take"}]}})";
    // Well within the bound when nothing waits: answered in full.
    f.session.SetOutputBound(stateBytes * 5, [&waiting] { return waiting; });
    const QJsonObject full = f.Send(batch);
    // All six results come back, and three frames are queued: two takes and the load of slot 3.
    QCOMPARE(full["d"]["results"].toArray().size(), 6);
    QCOMPARE(TakeQueuedFrames(*f.core).size(), 3);
    QVERIFY(f.closes.isEmpty());

    // Two answers' worth: the third GetState would pass it.
    f.session.SetOutputBound(stateBytes * 5 / 2, [&waiting] { return waiting; });
    f.sent.clear();
    f.session.Receive(batch, 0);
    QCOMPARE(f.closes, QVector<int>{int(CloseCode::OutputOverflow)});
    QVERIFY(f.sent.isEmpty());
    QCOMPARE(FrameTexts(TakeQueuedFrames(*f.core)), QStringList{"0700@" + kProcessor}); // the first take only

    // What already waits counts: one answer too many on its own.
    Fixture single;
    single.Identify();
    // The bound admits what waits plus the new answer up to the bound itself: with two answers
    // waiting and a bound of three, the third fits, and one byte more waiting closes the
    // connection. This relies on repeated GetState answers having equal size, the same state under
    // the same id.
    single.session.SetOutputBound(stateBytes * 3, [&waiting] { return waiting; });
    waiting = stateBytes * 2;
    QCOMPARE(Code(single.Send(Request("GetState", "{}"))), int(Status::Success));
    waiting = stateBytes * 2 + 1;
    QVERIFY(single.Send(Request("GetState", "{}")).isEmpty());
    QCOMPARE(single.closes, QVector<int>{int(CloseCode::OutputOverflow)});
}

void TestApiSession::rateLimitRefusesBeyondTheBurstAndRecovers()
{
    // As the counts below show, 50 requests pass at one instant and the allowance refills at 1000
    // a second. Refused requests are answered RateLimited while the connection stays open.
    Fixture f({}, RateLimit{1000, 50});
    f.Identify();
    int ok = 0;
    int limited = 0;
    for (int i = 0; i < 80; ++i) {
        // All 80 arrive at 10 ms, so nothing refills between them: 50 succeed and 30 are refused.
        const int code = Code(f.Send(Request("GetApiInfo", "{}"), 10));
        ok += code == int(Status::Success);
        limited += code == int(Status::RateLimited);
    }
    QCOMPARE(ok, 50);
    QCOMPARE(limited, 30);
    // 20 ms later, 20 more are allowed at 1000 a second.
    ok = 0;
    for (int i = 0; i < 30; ++i)
        ok += Code(f.Send(Request("GetApiInfo", "{}"), 30)) == int(Status::Success);
    // The other 10 of the 30 are refused, and still nothing closes.
    QCOMPARE(ok, 20);
    QVERIFY(f.closes.isEmpty());
}

using RecordEdit = std::function<void(MachineData &)>;

// Each row edits a copy of the record across mosaic, switch and backup layers; the last edits
// nothing, where both sides must agree on no lines.
void TestApiSession::layerChangesAreWordedAsTheComparisonWordsThem_data()
{
    QTest::addColumn<RecordEdit>("edit");
    QTest::newRow("mosaic position") << RecordEdit([](MachineData &d) { d.MosaicLayer.Layer[1].HS = 1920; });
    QTest::newRow("mosaic on, input, channel") << RecordEdit([](MachineData &d) {
        d.MosaicLayer.Layer[3].OnOff = 1;
        d.MosaicLayer.Layer[3].GId = 4;
        d.MosaicLayer.Layer[3].AId = 2;
    });
    QTest::newRow("switch group 2 layer 3 size") << RecordEdit([](MachineData &d) {
        d.SwitchLayer.Layer[1][2].HAct = 800;
        d.SwitchLayer.Layer[1][2].VAct = 600;
    });
    QTest::newRow("backup alpha, rotation, tile, main") << RecordEdit([](MachineData &d) {
        d.BackupLayer.Layer[1].Alpha = 7;
        d.BackupLayer.Layer[1].Rotation = 3;
        d.BackupLayer.Layer[1].TileEnable = 1;
        d.BackupLayer.Layer[1].TId = 1;
        d.BackupLayer.Layer[1].BMain = 1;
        d.BackupLayer.Layer[0].LogoOnOff = 1;
        d.BackupLayer.Layer[0].VS = 9;
    });
    QTest::newRow("nothing") << RecordEdit([](MachineData &) {});
}

void TestApiSession::layerChangesAreWordedAsTheComparisonWordsThem()
{
    QFETCH(RecordEdit, edit);
    auto core = MakeCoreWithRecord();
    const MachineData before = core->Data();
    MachineData after = before;
    edit(after);
    const ProjectDiff diff = CompareProjects(before, after, DiffScope::Carried, 100);
    // LayerRecordChanges must produce exactly the lines the project comparison lists for the layer
    // area, with the same wording.
    QCOMPARE(LayerRecordChanges(before, after), diff.Of(DiffArea::Layers).first);
}

void TestApiSession::reportsBecomeEvents()
{
    Fixture f;
    QVector<QPair<QString, QJsonObject>> seen;
    // The fixture never identifies: events come from the core's reports alone.
    connect(&f.events, &ApiEvents::SigEvent, this,
            [&seen](quint32, const QString &type, const QJsonObject &data) {
                seen.append({type, data});
            });

    // Layer 2 of the mosaic set, moved from x 100 to 1920.
    const Params p = LayerReport(1, 1920);
    Report(*f.core, op::LayerReport, p);
    // Waits with the event loop running; the first report from the processor brings
    // ProcessorOnLine ahead of RecordChanged.
    QTRY_VERIFY(seen.size() >= 2);
    QCOMPARE(seen[0].first, QString("ProcessorOnLine"));
    QCOMPARE(seen[1].first, QString("RecordChanged"));
    QCOMPARE(seen[1].second["area"].toString(), QString("layers"));
    QCOMPARE(seen[1].second["count"].toInt(), 1);
    // The line names the layer one-based, the field, the old value, an arrow and the new value.
    QCOMPARE(seen[1].second["changes"].toArray().first().toString(), QString("Layer 2 Hpos 100 \u2192 1920"));

    // The same report again changes nothing: no event.
    seen.clear();
    Report(*f.core, op::LayerReport, p);
    // With no event expected there is nothing for QTRY to wait on, so qWait gives any stray event
    // time to arrive before counting.
    QTest::qWait(20);
    QCOMPARE(seen.size(), 0);
}

void TestApiSession::presetLoadedOnlyOnTheProcessorsReport()
{
    Fixture f;
    f.Identify();
    QStringList types;
    connect(&f.events, &ApiEvents::SigEvent, this,
            [&types](quint32, const QString &type, const QJsonObject &) { types << type; });
    QCOMPARE(Code(f.Send(Request("LoadPreset", R"({"slot":3})"))), int(Status::Success));
    // Queuing the load does not set the live preset; it stays -1 until the processor reports the
    // result.
    QCOMPARE(f.events.LivePreset(kProcessor), -1);

    Report(*f.core, op::PresetResult, Params{1, 1, 2});
    QVERIFY(types.contains("PresetLoaded"));
    // The report's index 2 becomes the live preset, and the processor list shows it one-based as
    // slot 3.
    QCOMPARE(f.events.LivePreset(kProcessor), 2);
    const QJsonObject list = f.Send(Request("GetProcessorList", "{}"));
    QCOMPARE(list["d"]["data"]["processors"][0]["preset"].toInt(), 3);
}

// Every "→" line of docs/api.md's examples, sent in order on one connection
// over the scene of ApiFixture.h, gets the "←" lines that follow it.
void TestApiSession::docsExamplesHold()
{
    // The path is joined at compile time from ZQ_SOURCE_DIR and the literal after it.
    QFile doc(QStringLiteral(ZQ_SOURCE_DIR "/docs/api.md"));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    Fixture f;
    f.Identify();
    int checked = 0;
    QByteArray pendingRequest;
    QVector<QByteArray> answers;
    // Sends the pending request, drains its frames so they do not pile up across examples, and
    // compares each sent text with the matching answer line as parsed JSON, so key order and
    // spacing in the doc do not matter.
    auto flush = [&] {
        if (pendingRequest.isEmpty())
            return;
        f.sent.clear();
        f.session.Receive(pendingRequest, 0);
        TakeQueuedFrames(*f.core);
        // The count must match first: one answer line too many or too few fails here.
        QCOMPARE(f.sent.size(), answers.size());
        for (int i = 0; i < answers.size(); ++i) {
            const QJsonDocument got = QJsonDocument::fromJson(f.sent[i]);
            const QJsonDocument want = QJsonDocument::fromJson(answers[i]);
            // An answer line that is not valid JSON fails on its own, printed as it stands.
            QVERIFY2(!want.isNull(), answers[i].constData());
            QVERIFY2(got == want,
                     (pendingRequest + "\n got: " + f.sent[i] + "\nwant: " + answers[i]).constData());
            ++checked;
        }
        pendingRequest.clear();
        answers.clear();
    };
    for (const QByteArray &raw : doc.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // mid(2) drops the arrow and the space after it; the arrow is one UTF-16 unit.
        if (line.startsWith(QStringLiteral("→ "))) {
            flush();
            pendingRequest = line.mid(2).toUtf8();
        } else if (line.startsWith(QStringLiteral("← "))) {
            answers.append(line.mid(2).toUtf8());
        }
        // QCOMPARE and QVERIFY2 inside flush return only from the lambda, so the loop checks for a
        // failure itself and stops at the first example that does not hold.
        if (QTest::currentTestFailed())
            return;
    }
    // The last request has no later request line to send it, so it is flushed here.
    flush();
    // At least 10 answers must have been compared, so a doc whose lines stop starting with the
    // arrows cannot pass by checking nothing.
    QVERIFY2(checked >= 10, qPrintable(QString::number(checked)));
}

// The tests run under a QCoreApplication, whose event loop QTRY_VERIFY and qWait drive; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestApiSession)
#include "tst_api_session.moc"
