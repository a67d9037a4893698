// The automation API inside the application: a change asked over the API is
// one step of the edit path (undone with the frames of the old value, refused
// on undo in another working mode), an act is no step and a project sent
// clears the history, as the same clicks do; the status bar's switch is off
// until turned on, shows the address, and is remembered.

#include "ApiClient.h"
#include "ApiHost.h"
#include "ApiSwitch.h"
#include "EditPath.h"
#include "ProjectFile.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include "ApiFixture.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace zq;
using namespace zq::api;
using namespace zq::api::test;

namespace {

struct Scene {
    Scene() : core(MakeCoreWithRecord()), edits(*core), host(*core, edits)
    {
        ServerOptions o;
        o.port = 0;
        QString error;
        serving = host.Start(o, &error);
        QObject::connect(&client, &ApiClient::SigResponse, [this](const QJsonObject &d) { responses << d; });
        client.Open(QUrl(host.Address()), {}, 0);
    }
    // Sends a request and waits for its answer.
    QJsonObject Ask(const QString &type, const QJsonObject &data = {})
    {
        if (!QTest::qWaitFor([this] { return client.IsIdentified(); }, 5000))
            return {};
        const int before = responses.size();
        client.Request(type, data);
        if (!QTest::qWaitFor([&] { return responses.size() > before; }, 5000))
            return {};
        return responses.last();
    }
    std::unique_ptr<Core> core;
    EditPath edits;
    ApiHost host;
    ApiClient client;
    QVector<QJsonObject> responses;
    bool serving = false;
};

bool Ok(const QJsonObject &r)
{
    return r.value("status").toObject().value("ok").toBool();
}

QStringList Frames(Core &core)
{
    QStringList out;
    for (const QueuedFrame &f : TakeQueuedFrames(core))
        out << f.Text() + " " + QString::fromLatin1(f.params.toHex());
    return out;
}

} // namespace

class TestApiHost : public QObject
{
    Q_OBJECT

private slots:
    void changeIsOneUndoStep();
    void undoInAnotherWorkingModeIsRefused();
    void actsKeepOrClearTheHistoryAsClicksDo();
    void switchIsOffUntilTurnedOnAndRemembered();
};

void TestApiHost::changeIsOneUndoStep()
{
    Scene s;
    QVERIFY(s.serving);
    QSignalSpy acted(&s.edits, &EditPath::SigActed);
    QVERIFY(Ok(
        s.Ask("SetLayerGeometry", {{"layer", 2}, {"x", 1920}, {"y", 50}, {"width", 640}, {"height", 360}})));
    QCOMPARE(s.edits.Stack().count(), 1);
    QCOMPARE(s.core->Data().MosaicLayer.Layer[1].HS, 1920u);
    TakeQueuedFrames(*s.core);

    // Ctrl+Z sends the frame of the old place, as after a drag.
    QVERIFY(s.edits.Undo());
    QCOMPARE(s.core->Data().MosaicLayer.Layer[1].HS, 100u);
    auto reference = MakeCoreWithRecord();
    SendLayerGeometry(*reference, 1, reference->Data().MosaicLayer.Layer[1]);
    QCOMPARE(Frames(*s.core), Frames(*reference));
    QVERIFY(s.edits.Redo());
    QCOMPARE(s.core->Data().MosaicLayer.Layer[1].HS, 1920u);
    QCOMPARE(acted.size(), 0);
}

void TestApiHost::undoInAnotherWorkingModeIsRefused()
{
    Scene s;
    QVERIFY(Ok(s.Ask("SetLayerEnabled", {{"layer", 1}, {"enabled", true}})));
    TakeQueuedFrames(*s.core);
    s.core->Data().SystemWork = WORKMODE_SWITCH;
    QSignalSpy refused(&s.edits, &EditPath::SigRefused);
    QVERIFY(!s.edits.Undo());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(TakeQueuedFrames(*s.core).size(), 0);
}

void TestApiHost::actsKeepOrClearTheHistoryAsClicksDo()
{
    Scene s;
    QSignalSpy acted(&s.edits, &EditPath::SigActed);
    QVERIFY(Ok(s.Ask("SetLayerEnabled", {{"layer", 1}, {"enabled", true}})));
    QVERIFY(Ok(s.Ask("Take")));
    QCOMPARE(acted.size(), 1);
    QCOMPARE(acted[0][0].toString(), QString("Take"));
    QCOMPARE(s.edits.Stack().count(), 1);

    // A dry run sends nothing and keeps the history; the project sent clears it.
    QByteArray project;
    {
        QBuffer buffer(&project);
        buffer.open(QIODevice::WriteOnly);
        MachineData d = s.core->Data();
        d.MosaicLayer.Layer[3].HS = 480;
        QVERIFY(SaveProject(&buffer, d));
    }
    TakeQueuedFrames(*s.core);
    const QJsonObject dry = s.Ask("SendProject", {{"project", QString::fromUtf8(project)}, {"dryRun", true}});
    QVERIFY(Ok(dry));
    QCOMPARE(dry["data"]["count"].toInt(), 1);
    QCOMPARE(TakeQueuedFrames(*s.core).size(), 0);
    QCOMPARE(s.edits.Stack().count(), 1);
    QVERIFY(Ok(s.Ask("SendProject", {{"project", QString::fromUtf8(project)}})));
    QCOMPARE(s.edits.Stack().count(), 0);
    QCOMPARE(s.core->Data().MosaicLayer.Layer[3].HS, 480u);
    QVERIFY(TakeQueuedFrames(*s.core).size() > 0);
}

void TestApiHost::switchIsOffUntilTurnedOnAndRemembered()
{
    QSettings(QStringLiteral("LED-ZQ770"), QStringLiteral("zq770")).clear();
    QSettings(QStringLiteral("LED-ZQ770"), QStringLiteral("zq770")).setValue(ApiSwitch::kPortKey, 0);
    auto core = MakeCoreWithRecord();
    EditPath edits(*core);
    {
        ApiHost host(*core, edits);
        ApiSwitch sw(host);
        QVERIFY(!host.IsServing());
        QCOMPARE(sw.AddressText(), QString("Off"));
        sw.Button()->click();
        QVERIFY(host.IsServing());
        QVERIFY2(sw.AddressText().startsWith("ws://127.0.0.1:"), qPrintable(sw.AddressText()));
        QVERIFY(sw.AddressText().contains(host.Address()));
    }
    {
        ApiHost host(*core, edits);
        ApiSwitch sw(host);
        QVERIFY(host.IsServing()); // left on: on again at the next start
        sw.Button()->click();
        QVERIFY(!host.IsServing());
        QCOMPARE(sw.AddressText(), QString("Off"));
    }
    ApiHost host(*core, edits);
    ApiSwitch sw(host);
    QVERIFY(!host.IsServing());
}

QTEST_MAIN(TestApiHost)
#include "tst_apihost.moc"
