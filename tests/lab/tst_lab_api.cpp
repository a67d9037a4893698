// The automation API served by zq770ctl serve, against zq770-sim in a lab:
// each request reaches the simulator as the very frame the page sends for
// it; events follow the simulator's reports, in order and alike for two
// clients; a silent simulator goes off line; tokens and listen addresses are
// enforced; zq770ctl watch prints the events.

#include "Lab.h"

#include "ApiClient.h"
#include "ApiProtocol.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include "QueuedFrames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

using namespace zq;
using namespace zq::api;

namespace {

// kSim is both the simulator's own address and the --ip every serve is started with, so requests
// and page sends target the same processor. kPc is the PC host's lab address, used only where a
// server must listen off loopback.
const QString kSim = QStringLiteral("192.168.1.5");
const QString kPc = QStringLiteral("192.168.1.7");
// StartDefaultServer requires serve's first output line to name exactly this address, so the
// default port here and in that check must stay in step.
const QUrl kLocal(QStringLiteral("ws://127.0.0.1:4477"));
// One bound for every wait in this file: identification, responses, record growth and events.
constexpr int kWaitMs = 10000;

using PageSend = std::function<void(Core &core)>;

// The sim's record lines ("opcode p0 … p31") of the frames a page's typed send queues.
QStringList PageLines(const PageSend &send)
{
    // With the sender not started, the typed send only queues its frames, and TakeQueuedFrames
    // hands them back without anything reaching the network.
    Core::Options options;
    options.startSender = false;
    Core core(options);
    // The sends need a current machine. Making kSim current gives them the same destination the
    // served processor has.
    MachineEntry e;
    e.IpAddr = kSim;
    e.IsCurrent = 1;
    CoreTestAccess::Machines(core).Append(e);
    send(core);
    QStringList lines;
    // Each frame becomes the opcode as four hex digits, a space, then the parameters in hex
    // separated by spaces. For example, opcode 0x0601 with parameters 06 00 … gives "0601 06 00
    // …", the form the simulator's record uses.
    for (const QueuedFrame &f : TakeQueuedFrames(core))
        lines << QString::asprintf("%04x ", f.opcode) + QString::fromLatin1(f.params.toHex(' '));
    return lines;
}

// Collects everything the ApiClient reports so tests can poll it with QTest waits. The signals are
// connected before Open, so an event, response or close that arrives straight after connecting is
// not lost.
struct Client {
    // mask chooses the event kinds the client subscribes to. An empty token suits the tokenless
    // loopback server.
    explicit Client(const QUrl &url, const QString &token = {}, quint32 mask = kEventAll)
    {
        QObject::connect(&api, &ApiClient::SigEvent, [this](const QString &type, const QJsonObject &data) {
            events << QPair<QString, QJsonObject>(type, data);
        });
        QObject::connect(&api, &ApiClient::SigResponse, [this](const QJsonObject &d) { responses << d; });
        // closeCode stays -1 until the server closes the connection.
        QObject::connect(&api, &ApiClient::SigClosed,
                         [this](int code, const QString &) { closeCode = code; });
        api.Open(url, token, mask);
    }
    bool WaitIdentified()
    {
        return QTest::qWaitFor([this] { return api.IsIdentified(); }, kWaitMs);
    }
    // Sends a request and waits for its response.
    QJsonObject Ask(const QString &type, const QJsonObject &data = {})
    {
        // Request returns the id it put on the request. The response is picked out of all the
        // responses this client holds by its "id" field.
        const QString id = api.Request(type, data);
        QJsonObject found;
        const bool answered = QTest::qWaitFor(
            [&] {
                // Every poll rescans the whole list. If two responses share the id, the last one
                // wins.
                for (const QJsonObject &r : responses)
                    if (r.value("id").toString() == id)
                        found = r;
                return !found.isEmpty();
            },
            kWaitMs);
        // On timeout the result is an empty object, for which Ok() is false, so the caller's check
        // fails rather than waiting forever.
        return answered ? found : QJsonObject();
    }
    // Flattens the "changes" arrays of every RecordChanged event for the area, in arrival order. A
    // sequence spread over several events can then be compared as one list.
    QStringList Changes(const QString &area) const
    {
        QStringList out;
        for (const auto &e : events)
            if (e.first == "RecordChanged" && e.second.value("area").toString() == area)
                for (const QJsonValue &c : e.second.value("changes").toArray())
                    out << c.toString();
        return out;
    }
    // The members are public: tests read the collected lists and clear events directly.
    ApiClient api;
    QVector<QPair<QString, QJsonObject>> events;
    QVector<QJsonObject> responses;
    int closeCode = -1;
};

// A missing "status", or an "ok" that is not true, gives false.
bool Ok(const QJsonObject &response)
{
    return response.value("status").toObject().value("ok").toBool();
}

} // namespace

Q_DECLARE_METATYPE(PageSend)

class TestLabApi : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase first, then the test slots in the order they are declared here.
    // Tests that follow rely on state left by earlier ones: the token file, the restored default
    // server and the still-talking simulator.
    void initTestCase();
    void cleanupTestCase();
    void requestReachesTheSimulatorAsThePagesFrame_data();
    void requestReachesTheSimulatorAsThePagesFrame();
    void twoClientsSeeTheReportsInOrder();
    void presetLoadedAfterTheSimulatorsReport();
    void watchPrintsEvents();
    void tokenOnALabAddress();
    void otherAddressWithoutTokenRefusesToStart();
    void tokenlessServeIsForLoopbackAlone_data();
    void tokenlessServeIsForLoopbackAlone();
    void silentSimulatorGoesOffLine();

private:
    // Starts "zq770ctl serve --ip kSim" plus args, and keeps ownership in served so StopServers
    // can end it.
    QProcess *Serve(const QStringList &args);
    // The loopback server of every other test: one serve at a time drives the processor.
    bool StartDefaultServer();
    void StopServers();
    QStringList NewRecordLines();

    Lab lab;
    QTemporaryDir dir;
    // record is the file in which the simulator writes one line per received frame. recordSeen
    // counts the lines NewRecordLines has already handed out.
    QString record;
    int recordSeen = 0;
    QProcess *sim = nullptr;
    std::vector<std::unique_ptr<QProcess>> served;
};

QProcess *TestLabApi::Serve(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    // Keeping stderr apart means readLine sees only stdout, where the "serving …" banner is
    // expected.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(BuiltProgram("ZQ_CTL"), QStringList{"serve", "--ip", kSim} + args);
    p->waitForStarted();
    served.push_back(std::move(p));
    return served.back().get();
}

bool TestLabApi::StartDefaultServer()
{
    // A loopback server without a token starts only when this flag is given;
    // tokenlessServeIsForLoopbackAlone covers the refusals.
    QProcess *server = Serve({"--allow-any-local-program-without-token"});
    // Success needs the banner within kWaitMs and then one client to be identified, which shows
    // the server accepts and answers connections.
    if (!server->waitForReadyRead(kWaitMs) || !server->readLine().startsWith("serving ws://127.0.0.1:4477"))
        return false;
    Client c(kLocal);
    return c.WaitIdentified();
}

void TestLabApi::StopServers()
{
    // Each server gets 3 s to end after terminate; after that it is killed.
    for (auto &p : served) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
    }
    served.clear();
}

QStringList TestLabApi::NewRecordLines()
{
    const QStringList all = ReadLines(record);
    const QStringList fresh = all.mid(recordSeen);
    recordSeen = all.size();
    return fresh;
}

void TestLabApi::initTestCase()
{
    // Outside a lab host there is neither simulator nor network, so the whole case is skipped.
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    record = dir.filePath("sim.record");
    sim = lab.Start("sim1", BuiltProgram("ZQ_SIM"),
                    {"--ip", kSim, "--mac", "02:00:00:00:00:15", "--record", record});
    // The server is started only once the simulator is listening.
    QVERIFY(lab.WaitForUdpPort("sim1", 61214));
    QVERIFY(StartDefaultServer());
    // The read-back of the start has ended before the first test.
    QTRY_VERIFY_WITH_TIMEOUT(!ReadLines(record).isEmpty(), kWaitMs);
    // The extra pause lets the remaining frames of the start's read-back land. Without it, they
    // could show up among the first test's expected lines.
    QTest::qWait(1500);
    recordSeen = ReadLines(record).size();
}

void TestLabApi::cleanupTestCase()
{
    StopServers();
}

void TestLabApi::requestReachesTheSimulatorAsThePagesFrame_data()
{
    // Each row gives an API request and the page send that must produce the very same frames.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<PageSend>("page");

    // The API numbers layers and preset slots from 1, the typed sends from 0: layer 3 becomes
    // index 2 and slot 5 becomes 4. x, y, width and height fill HS, VS, HAct and VAct, so x 960
    // gives HS 960.
    QTest::newRow("layer geometry")
        << "SetLayerGeometry"
        << QJsonObject{{"layer", 3}, {"x", 960}, {"y", 540}, {"width", 960}, {"height", 540}}
        << PageSend([](Core &c) {
               LayerCfg l{};
               l.HS = 960, l.VS = 540, l.HAct = 960, l.VAct = 540;
               SendLayerGeometry(c, 2, l);
           });
    QTest::newRow("layer off") << "SetLayerEnabled" << QJsonObject{{"layer", 3}, {"enabled", false}}
                               << PageSend([](Core &c) { SendLayerSet(c, LAYERSET_ONOFF, 2, LayerCfg{}); });
    QTest::newRow("layer input") << "SetLayerInput" << QJsonObject{{"layer", 1}, {"port", 2}}
                                 << PageSend([](Core &c) {
                                        LayerCfg l{};
                                        // Port 2 from the request becomes GId 1; layer 1 becomes
                                        // index 0.
                                        l.GId = 1;
                                        SendLayerSet(c, LAYERSET_SOURCE, 0, l);
                                    });
    QTest::newRow("preset save") << "SavePreset" << QJsonObject{{"slot", 5}}
                                 << PageSend([](Core &c) { SendPresetSave(c, 4); });
    QTest::newRow("take") << "Take" << QJsonObject{} << PageSend([](Core &c) { SendTake(c); });
}

void TestLabApi::requestReachesTheSimulatorAsThePagesFrame()
{
    QFETCH(QString, type);
    QFETCH(QJsonObject, data);
    QFETCH(PageSend, page);
    Client c(kLocal);
    QVERIFY(c.WaitIdentified());
    // Drops whatever is already recorded, so only this request's frames are compared.
    NewRecordLines();
    const QJsonObject r = c.Ask(type, data);
    QVERIFY2(Ok(r), QJsonDocument(r).toJson().constData());
    // The expected lines come from an offline Core and never touch the simulator.
    const QStringList expected = PageLines(page);
    // Waits until exactly as many new lines as expected frames have arrived, then compares them in
    // order.
    QTRY_COMPARE_WITH_TIMEOUT(ReadLines(record).size(), recordSeen + expected.size(), kWaitMs);
    QCOMPARE(NewRecordLines(), expected);
}

void TestLabApi::twoClientsSeeTheReportsInOrder()
{
    // Both clients subscribe only to layer record changes.
    Client a(kLocal, {}, EventRecordLayers);
    Client b(kLocal, {}, EventRecordLayers);
    QVERIFY(a.WaitIdentified());
    QVERIFY(b.WaitIdentified());
    // Puts layer 4 at x 0 first and waits for its change event, so the three moves below start
    // from a known position with empty event lists.
    QVERIFY(
        Ok(a.Ask("SetLayerGeometry", {{"layer", 4}, {"x", 0}, {"y", 0}, {"width", 800}, {"height", 600}})));
    QTRY_VERIFY_WITH_TIMEOUT(!a.Changes("layers").isEmpty(), kWaitMs);
    a.events.clear();
    b.events.clear();
    // Client b sends the three moves, each awaited in turn. Client a sent none of them and must
    // still see the same three "Hpos old → new" changes, 0→100, 100→200 and 200→300, in the same
    // order as b.
    for (int x : {100, 200, 300})
        QVERIFY(Ok(
            b.Ask("SetLayerGeometry", {{"layer", 4}, {"x", x}, {"y", 0}, {"width", 800}, {"height", 600}})));
    const QStringList expected{"Layer 4 Hpos 0 \u2192 100", "Layer 4 Hpos 100 \u2192 200",
                               "Layer 4 Hpos 200 \u2192 300"};
    QTRY_COMPARE_WITH_TIMEOUT(a.Changes("layers"), expected, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(b.Changes("layers"), expected, kWaitMs);
}

void TestLabApi::presetLoadedAfterTheSimulatorsReport()
{
    // Subscribes only to preset events.
    Client c(kLocal, {}, EventPresets);
    QVERIFY(c.WaitIdentified());
    // Saving slot 7 first gives the load something to load. The record baseline is taken after the
    // save, so only the load's frames are compared.
    QVERIFY(Ok(c.Ask("SavePreset", {{"slot", 7}})));
    NewRecordLines();
    const QJsonObject r = c.Ask("LoadPreset", {{"slot", 7}});
    QVERIFY2(Ok(r), QJsonDocument(r).toJson().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!c.events.isEmpty(), kWaitMs);
    // The first preset event this client received must be PresetLoaded for slot 7.
    QCOMPARE(c.events[0].first, QString("PresetLoaded"));
    QCOMPARE(c.events[0].second.value("slot").toInt(), 7);
    // The event came after the frame reached the simulator.
    QCOMPARE(NewRecordLines(), PageLines([](Core &core) { SendPresetLoad(core, 6); }));
    // Slot 7 in the API is index 6 in the page send above, and the processor list reports 7 again.
    const QJsonObject list = c.Ask("GetProcessorList");
    QCOMPARE(list["data"]["processors"][0]["preset"].toInt(), 7);
}

void TestLabApi::watchPrintsEvents()
{
    QProcess watch;
    // The event mask limits the watcher to layer record changes, so the first line it prints
    // should come from the geometry request below.
    watch.start(BuiltProgram("ZQ_CTL"), {"watch", "--events", QString::number(EventRecordLayers)});
    QVERIFY(watch.waitForStarted());
    Client c(kLocal);
    QVERIFY(c.WaitIdentified());
    QTest::qWait(500); // the watcher identifies
    QVERIFY(
        Ok(c.Ask("SetLayerGeometry", {{"layer", 2}, {"x", 64}, {"y", 0}, {"width", 640}, {"height", 480}})));
    QTRY_VERIFY_WITH_TIMEOUT(watch.canReadLine(), kWaitMs);
    // Each event is printed as one JSON object per line.
    const QJsonObject line = QJsonDocument::fromJson(watch.readLine()).object();
    QCOMPARE(line.value("event").toString(), QString("RecordChanged"));
    QCOMPARE(line.value("area").toString(), QString("layers"));
    QCOMPARE(line.value("address").toString(), kSim);
    watch.terminate();
    watch.waitForFinished(3000);
}

void TestLabApi::tokenOnALabAddress()
{
    // Written with owner-only permissions; the block closes the file before serve reads it.
    const QString tokenFile = dir.filePath("token");
    {
        QFile f(tokenFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("lab-token-0123456789\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // A server on the lab address, in place of the loopback one.
    StopServers();
    // StopServers ran first because one serve at a time drives the processor. This one listens on
    // the lab address with the token file.
    QProcess *server = Serve({"--listen", kPc + ":4478", "--token-file", tokenFile});
    // The first output is taken as the sign that the server is up.
    QVERIFY(server->waitForReadyRead(kWaitMs));
    const QUrl url("ws://" + kPc + ":4478");
    // The wrong token differs from the right one only in its last character. Only the right client
    // may be identified; the other two must be closed with AuthenticationFailed.
    Client wrong(url, "lab-token-012345678X");
    Client none(url);
    Client right(url, "lab-token-0123456789");
    QVERIFY(right.WaitIdentified());
    QTRY_COMPARE_WITH_TIMEOUT(wrong.closeCode, int(CloseCode::AuthenticationFailed), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(none.closeCode, int(CloseCode::AuthenticationFailed), kWaitMs);
    QVERIFY(Ok(right.Ask("GetProcessorList")));

    // A token file others may read is refused.
    QFile::setPermissions(tokenFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // With the file now readable by others, a second serve on another port must exit with 1 at
    // once and give the reason on stderr.
    QProcess open;
    open.start(BuiltProgram("ZQ_CTL"),
               {"serve", "--ip", kSim, "--listen", kPc + ":4479", "--token-file", tokenFile});
    QVERIFY(open.waitForFinished(kWaitMs));
    QCOMPARE(open.exitCode(), 1);
    QVERIFY(QString::fromUtf8(open.readAllStandardError()).contains("may be read by others"));
    // Ends the lab-address server and restores the loopback one that later tests connect to.
    StopServers();
    QVERIFY(StartDefaultServer());
}

void TestLabApi::otherAddressWithoutTokenRefusesToStart()
{
    QProcess p;
    // A listen address off loopback with neither a token file nor the tokenless flag must exit
    // with 1.
    p.start(BuiltProgram("ZQ_CTL"), {"serve", "--ip", kSim, "--listen", kPc + ":4480"});
    QVERIFY(p.waitForFinished(kWaitMs));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("needs a token"));
    // ss -Hltn in the PC host lists TCP sockets listening on port 4480. Empty output shows the
    // refusal came before anything was bound.
    QVERIFY(lab.Capture("pc", {"ss", "-Hltn", "sport", "=", ":4480"}).trimmed().isEmpty());
}

// Serving without a token is asked for in so many words, and only on
// loopback; refused before anything is bound.
void TestLabApi::tokenlessServeIsForLoopbackAlone_data()
{
    // Each row gives the extra serve arguments and the text the refusal must contain.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("refusal");
    const QString tokenless = "--allow-any-local-program-without-token";
    QTest::newRow("on the lab address")
        << QStringList{tokenless, "--listen", kPc + ":4481"} << "loopback only";
    // The token file was written by tokenOnALabAddress, which is declared, and so runs, earlier.
    QTest::newRow("with a token file too")
        << QStringList{tokenless, "--listen", "127.0.0.1:4481", "--token-file", dir.filePath("token")}
        << "exclude each other";
}

void TestLabApi::tokenlessServeIsForLoopbackAlone()
{
    QFETCH(QStringList, args);
    QFETCH(QString, refusal);
    QProcess p;
    p.start(BuiltProgram("ZQ_CTL"), QStringList{"serve", "--ip", kSim} + args);
    QVERIFY(p.waitForFinished(kWaitMs));
    QCOMPARE(p.exitCode(), 1);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(error.contains(refusal), qPrintable(error));
    // As above, nothing may be listening on the row's port 4481.
    QVERIFY(lab.Capture("pc", {"ss", "-Hltn", "sport", "=", ":4481"}).trimmed().isEmpty());
}

// Last: the simulator stays silent from here on.
void TestLabApi::silentSimulatorGoesOffLine()
{
    // Subscribes only to processor events.
    Client c(kLocal, {}, EventProcessors);
    QVERIFY(c.WaitIdentified());
    const QJsonObject before = c.Ask("GetProcessorList");
    QVERIFY(before["data"]["processors"][0]["onLine"].toBool());
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(sim->processId()), SIGUSR1);
    QTRY_VERIFY_WITH_TIMEOUT(!c.events.isEmpty(), 15000);
    QCOMPARE(c.events[0].first, QString("ProcessorOffLine"));
    QCOMPARE(c.events[0].second.value("reason").toString(), QString("silent"));
    // The off-line event must not come sooner than 4 s after the silence began; the elapsed time
    // is printed on failure.
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    const QJsonObject after = c.Ask("GetProcessorList");
    QVERIFY(!after["data"]["processors"][0]["onLine"].toBool());
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestLabApi)
#include "tst_lab_api.moc"
