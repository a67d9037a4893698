// The automation API inside the application: a change asked over the API is
// one step of the edit path (undone with the frames of the old value, refused
// on undo in another working mode), an act is no step and a project sent
// clears the history, as the same clicks do; the status bar's switch is off
// until turned on, shows the address, and is remembered; it serves with the
// user's token (made at the first switch-on, private, copied by its button)
// and without one only when the operator's setting says so, and says so.

#include "ApiClient.h"
#include "ApiHost.h"
#include "ApiSwitch.h"
#include "ApiToken.h"
#include "EditPath.h"
#include "ProgramDirectory.h"
#include "ProjectFile.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include "ApiFixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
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
        o.anyLocalProgramWithoutToken = true;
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

QSettings AppSettings()
{
    return QSettings(QStringLiteral("LED-ZQ770"), QStringLiteral("zq770"));
}

// How a client fares: the close code, or 0 once identified.
int Connect(const QString &address, const QString &token)
{
    ApiClient client;
    int result = -1;
    QObject::connect(&client, &ApiClient::SigIdentified, [&result] { result = 0; });
    QObject::connect(&client, &ApiClient::SigClosed, [&result](int code, const QString &) { result = code; });
    client.Open(QUrl(address), token, 0);
    return QTest::qWaitFor([&result] { return result >= 0; }, 5000) ? result : -1;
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
    void initTestCase();
    void changeIsOneUndoStep();
    void undoInAnotherWorkingModeIsRefused();
    void actsKeepOrClearTheHistoryAsClicksDo();
    void switchIsOffUntilTurnedOnAndRemembered();
    void switchServesWithTheUsersToken_data();
    void switchServesWithTheUsersToken();

private:
    QTemporaryDir settingsHome_;
};

// The switch's settings are the user's: kept apart from the real ones.
void TestApiHost::initTestCase()
{
    QVERIFY(settingsHome_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsHome_.path()));
    QVERIFY(AppSettings().fileName().startsWith(settingsHome_.path()));
}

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
    QTemporaryDir config;
    SetProgramDirectory(config.path());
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
    SetProgramDirectory({});
}

void TestApiHost::switchServesWithTheUsersToken_data()
{
    QTest::addColumn<bool>("anyLocalProgram"); // the operator's setting
    QTest::addColumn<QByteArray>("file");      // the token file there before; empty: none
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("token"); // the token asked for: "made", the file's; empty: none
    QTest::addColumn<QString>("label"); // a part of the text beside the switch

    const int owner = int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("first switch-on makes it") << false << QByteArray() << owner << "made"
                                              << "ws://127.0.0.1:";
    QTest::newRow("the file's") << false << QByteArray("kept-token-0123456789\n") << owner
                                << "kept-token-0123456789"
                                << "ws://127.0.0.1:";
    QTest::newRow("a file others may read")
        << false << QByteArray("kept-token-0123456789") << int(owner | QFile::ReadOther) << ""
        << "may be read by others";
    QTest::newRow("a short token") << false << QByteArray("short") << owner << ""
                                   << "at least 16 characters";
    QTest::newRow("none, as the operator set")
        << true << QByteArray() << owner << ""
        << "no token: any program or user of this PC may drive the processors";
}

void TestApiHost::switchServesWithTheUsersToken()
{
    QFETCH(bool, anyLocalProgram);
    QFETCH(QByteArray, file);
    QFETCH(int, permissions);
    QFETCH(QString, token);
    QFETCH(QString, label);

    QTemporaryDir config;
    SetProgramDirectory(config.path());
    const QString path = UserTokenPath();
    QVERIFY(path.startsWith(config.path()));
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        QVERIFY(f.setPermissions(QFile::Permissions(permissions)));
    }
    AppSettings().clear();
    AppSettings().setValue(ApiSwitch::kPortKey, 0);
    AppSettings().setValue(ApiSwitch::kAnyLocalProgramKey, anyLocalProgram);
    auto core = MakeCoreWithRecord();
    EditPath edits(*core);
    ApiHost host(*core, edits);
    ApiSwitch sw(host);
    QVERIFY(!sw.CopyTokenButton()->isVisibleTo(&sw));
    sw.Button()->click();
    QVERIFY2(sw.AddressText().contains(label), qPrintable(sw.AddressText()));
    const bool serving = !token.isEmpty() || anyLocalProgram;
    QCOMPARE(host.IsServing(), serving);
    QCOMPARE(sw.Button()->isChecked(), serving);
    QCOMPARE(sw.CopyTokenButton()->isVisibleTo(&sw), !token.isEmpty());
    if (!serving) {
        QVERIFY(sw.AddressText().contains(path));
        QFile left(path); // left as it was
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), file);
    } else if (token.isEmpty()) {
        // No token file is made for a server that asks for none.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(Connect(host.Address(), {}), 0);
    } else {
        QString kept;
        QString error;
        QVERIFY2(ReadTokenFile(path, &kept, &error), qPrintable(error)); // private, the user's, long enough
        if (token != "made")
            QCOMPARE(kept, token);
        QVERIFY(!sw.AddressText().contains(kept));
        sw.CopyTokenButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), kept);

        QCOMPARE(Connect(host.Address(), {}), int(CloseCode::AuthenticationFailed));
        QCOMPARE(Connect(host.Address(), kept.left(kept.size() - 1)), int(CloseCode::AuthenticationFailed));
        QCOMPARE(Connect(host.Address(), kept), 0);

        // Off and on again: the same token.
        sw.Button()->click();
        QVERIFY(!sw.CopyTokenButton()->isVisibleTo(&sw));
        sw.Button()->click();
        QVERIFY(host.IsServing());
        QCOMPARE(Connect(host.Address(), kept), 0);
    }
    SetProgramDirectory({});
}

QTEST_MAIN(TestApiHost)
#include "tst_apihost.moc"
