// One door into the show: the automation API and the layer panel change a
// processor through the same operations, so that the same request on the same
// record sends the same frames, or is refused by both. Each row prepares a
// record, makes the change once through the panel and once through the API
// (each on a core of its own, sender stopped) and compares what was queued.

#include "ApiEvents.h"
#include "ApiRequests.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "LayerEdits.h"
#include "LayerSettingDlg.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kIp = QStringLiteral("192.168.1.20");

QStringList Frames(zq::Core &core)
{
    QStringList out;
    for (const zq::QueuedFrame &f : zq::TakeQueuedFrames(core))
        out << f.Text() + ':' + QString::fromLatin1(f.params.toHex(' '));
    return out;
}

void CloseBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            box->close();
    }
}

// The window's edit path, as the application hands it to the API.
class SharedRoute : public zq::api::ChangeRoute
{
public:
    explicit SharedRoute(zq::EditPath &edits) : edits_(edits) {}
    zq::EditPath &Edits() override { return edits_; }

private:
    zq::EditPath &edits_;
};

struct Scene {
    zq::Core core{zq::Core::Options{false}};
    zq::EditPath edits{core};
    std::unique_ptr<LayerSettingDlg> panel;
    SharedRoute route{edits};
    zq::api::ApiEvents events{core};
    zq::api::ApiRequests requests{core, route, events, QStringLiteral("test")};

    explicit Scene(const std::function<void(MachineData &)> &prepare)
    {
        MachineEntry e;
        e.IpAddr = kIp;
        e.Data = sim::BelievableMachineData();
        e.Data.SystemWork = WORKMODE_MOSAIC;
        prepare(e.Data);
        zq::CoreTestAccess::Machines(core).Append(e);
        core.Handler().SetCurrentMachine(kIp);
        panel = std::make_unique<LayerSettingDlg>(core, edits);
        panel->resize(1340, 200);
        panel->show();
        emit core.Handler().SigUIRefreshAllCfg();
        panel->On_SigClickLayerCell(0);
        zq::TakeQueuedFrames(core);
    }
    zq::api::RequestResult Api(const QString &type, const QJsonObject &data)
    {
        zq::api::RequestMessage m;
        m.type = type;
        m.data = data;
        return requests.Run(m);
    }
};

void TileOnLayer0(MachineData &d)
{
    d.MosaicLayer.Layer[0].TileEnable = 1;
    d.MosaicLayer.Layer[0].TId = 0;
    d.MosaicLayer.Layer[0].OnOff = 1;
}

} // namespace

class TestOneDoor : public QObject
{
    Q_OBJECT
private slots:
    void apiAndPanelSendTheSameOrRefuseAlike_data();
    void apiAndPanelSendTheSameOrRefuseAlike();
    void oneTakeAtATimeWhicheverDoor();
    void apiOutputWindowFollowsThePanelsRules();
};

using Prepare = std::function<void(MachineData &)>;
using PanelAct = std::function<void(LayerSettingDlg &)>;
Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(PanelAct)

void TestOneDoor::apiAndPanelSendTheSameOrRefuseAlike_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<PanelAct>("panelAct");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("refused");

    const Prepare plain = [](MachineData &) {};
    const Prepare layer2On = [](MachineData &d) {
        d.MosaicLayer.Layer[1].OnOff = 1;
        d.MosaicLayer.Layer[1].GId = 0;
        d.MosaicLayer.Layer[1].AId = 0;
    };
    const Prepare tileAndLayer3Off = [](MachineData &d) {
        TileOnLayer0(d);
        d.MosaicLayer.Layer[2].OnOff = 0;
    };
    const Prepare tileAndLayer3On = [](MachineData &d) {
        TileOnLayer0(d);
        d.MosaicLayer.Layer[2].OnOff = 1;
    };
    QTest::newRow("input: an area the panel refuses (channel 3)")
        << layer2On << PanelAct([](LayerSettingDlg &p) { p.On_SigLayerInputSrcChange(1, 0, 2); })
        << "SetLayerInput" << QJsonObject{{"layer", 2}, {"port", 1}, {"channel", 3}} << true;
    QTest::newRow("input: another port")
        << layer2On << PanelAct([](LayerSettingDlg &p) { p.On_SigLayerInputSrcChange(1, 2, 0); })
        << "SetLayerInput" << QJsonObject{{"layer", 2}, {"port", 3}, {"channel", 1}} << false;
    QTest::newRow("input: resources taken by layer 1's tile")
        << tileAndLayer3On << PanelAct([](LayerSettingDlg &p) { p.On_SigLayerInputSrcChange(2, 1, 0); })
        << "SetLayerInput" << QJsonObject{{"layer", 3}, {"port", 2}, {"channel", 1}} << true;
    QTest::newRow("on: resources taken by layer 1's tile")
        << tileAndLayer3Off << PanelAct([](LayerSettingDlg &p) {
               p.On_SigClickLayerCell(2);
               p.findChild<QPushButton *>(QStringLiteral("LayerOnOffBtn"))->click();
           })
        << "SetLayerEnabled" << QJsonObject{{"layer", 3}, {"enabled", true}} << true;
    QTest::newRow("off") << layer2On << PanelAct([](LayerSettingDlg &p) {
        p.On_SigClickLayerCell(1);
        p.findChild<QPushButton *>(QStringLiteral("LayerOnOffBtn"))->click();
    }) << "SetLayerEnabled"
                         << QJsonObject{{"layer", 2}, {"enabled", false}} << false;
    QTest::newRow("geometry")
        << plain << PanelAct([](LayerSettingDlg &p) { p.On_SigMouseMoveLayerCell(QRect(10, 20, 640, 360)); })
        << "SetLayerGeometry"
        << QJsonObject{{"layer", 1}, {"x", 10}, {"y", 20}, {"width", 640}, {"height", 360}} << false;
    const Prepare switcher = [](MachineData &d) { d.SystemWork = WORKMODE_SWITCH; };
    const PanelAct takeButton = [](LayerSettingDlg &p) {
        p.findChild<QPushButton *>(QStringLiteral("TakeBtn"))->click();
    };
    const PanelAct cutKey = [](LayerSettingDlg &p) { p.CutTake(); };
    QTest::newRow("take") << switcher << takeButton << "Take" << QJsonObject{} << false;
    QTest::newRow("cut take") << switcher << cutKey << "CutTake" << QJsonObject{} << false;
    QTest::newRow("fade out") << layer2On << PanelAct([](LayerSettingDlg &p) {
        p.On_SigClickLayerCell(1);
        p.findChild<QPushButton *>(QStringLiteral("FadeOutBtn"))->click();
    }) << "FadeLayer" << QJsonObject{{"layer", 2}, {"in", false}}
                              << false;
}

void TestOneDoor::apiAndPanelSendTheSameOrRefuseAlike()
{
    QFETCH(Prepare, prepare);
    QFETCH(PanelAct, panelAct);
    QFETCH(QString, type);
    QFETCH(QJsonObject, data);
    QFETCH(bool, refused);

    Scene byPanel(prepare);
    panelAct(*byPanel.panel);
    CloseBoxes();
    const QStringList panelFrames = Frames(byPanel.core);
    const MachineData panelRecord = byPanel.core.Data();

    Scene byApi(prepare);
    const zq::api::RequestResult answer = byApi.Api(type, data);
    const QStringList apiFrames = Frames(byApi.core);

    QCOMPARE(apiFrames, panelFrames);
    QCOMPARE(answer.status.Ok(), !refused);
    QCOMPARE(panelFrames.isEmpty(), refused);
    // A refused request leaves the record as it was, through either door.
    for (int i = 0; i < kMosaicLayerCount; ++i) {
        const LayerCfg &a = panelRecord.MosaicLayer.Layer[i];
        const LayerCfg &b = byApi.core.Data().MosaicLayer.Layer[i];
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&b), sizeof b),
                 QByteArray(reinterpret_cast<const char *>(&a), sizeof a));
    }
}

void TestOneDoor::oneTakeAtATimeWhicheverDoor()
{
    Scene s([](MachineData &d) { d.SystemWork = WORKMODE_SWITCH; });
    s.panel->CutTake();
    QVERIFY(s.panel->TakePending());
    // The API's cut take inside the panel's follow-up window is refused, not
    // sent with a fade time of 0 the panel is about to put back.
    QCOMPARE(int(s.Api(QStringLiteral("CutTake"), {}).status.status), int(zq::api::Status::Busy));
    QTRY_VERIFY(!s.panel->TakePending());
    Frames(s.core);
    QVERIFY(s.Api(QStringLiteral("CutTake"), {}).status.Ok());
    QVERIFY(s.panel->TakePending());
    s.panel->CutTake();
    QTRY_VERIFY(!s.panel->TakePending());
}

void TestOneDoor::apiOutputWindowFollowsThePanelsRules()
{
    Scene s([](MachineData &d) {
        d.M_OutputData.OutputMode = 0;
        d.M_OutputData.ResoCfg.HAct = 1920;
        d.M_OutputData.ResoCfg.VAct = 1080;
    });
    // Output mode 0 uses windows 1-4: window 5 belongs to the other mode.
    const zq::api::RequestResult other =
        s.Api(QStringLiteral("SetOutputWindow"), QJsonObject{{"window", 5}, {"x", 10}});
    QCOMPARE(int(other.status.status), int(zq::api::Status::Refused));
    QVERIFY(Frames(s.core).isEmpty());
    // A width beyond the resolution is cut, and the mosaic size follows.
    const zq::api::RequestResult cut =
        s.Api(QStringLiteral("SetOutputWindow"), QJsonObject{{"window", 1}, {"width", 4000}});
    QVERIFY(cut.status.Ok());
    QCOMPARE(cut.data.value(QStringLiteral("cut")).toBool(), true);
    const OutputWindowCfg &w = s.core.Data().M_OutputData.M_OPDisplayCfg[0];
    QCOMPARE(int(w.HAct), 1920);
    QCOMPARE(int(w.MosaicHAct), 1920);
    QCOMPARE(Frames(s.core).size(), 1);
    // The step is the page's, with its guard: undone, it sends the old window.
    QVERIFY(s.edits.Undo());
    QCOMPARE(Frames(s.core).size(), 1);
}

QTEST_MAIN(TestOneDoor)
#include "tst_onedoor.moc"
