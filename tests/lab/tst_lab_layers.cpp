// The layer panel in the PC host of a lab, against two zq770-sim processes:
// each control's frame as the processor records it, the processor's report
// redrawing the panel, undo putting the processor's own state back in one
// step, and a group take reaching both processors as two broadcast frames
// 200 ms apart. The functions run in order and build on each other.

#include "Lab.h"

#include "ChromaKeyDlg.h"
#include "Core.h"
#include "EditPath.h"
#include "LayerSettingDlg.h"
#include "LayerZoomDlg.h"
#include "MiddleHandler.h"
#include "NeoSliderComb.h"
#include "TypedSends.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim1 = QStringLiteral("192.168.1.5");
const QString kSim2 = QStringLiteral("192.168.1.6");
constexpr int kReplyMs = 5000;

// Frames a simulator recorded with the given opcode, as "p0 p1 ..." in hex.
QStringList Recorded(const QString &path, quint16 opcode)
{
    QStringList out;
    const QString prefix = QString::asprintf("%04x ", opcode);
    for (const QString &line : ReadLines(path)) {
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    }
    return out;
}

QString Hex(std::initializer_list<int> bytes, int fill = 0x55)
{
    QStringList parts;
    for (int b : bytes)
        parts << QString::asprintf("%02x", b);
    while (parts.size() < zq::kParamSize)
        parts << QString::asprintf("%02x", fill);
    return parts.join(' ');
}

} // namespace

class TestLabLayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void switchingALayerOn();
    void movingIt();
    void changingItsInputAndUndoingThat();
    void chromaDragAndItsUndo();
    void zoomWidth();
    void backupGroupTakeSendsBothFrames200msApart();
    void groupCutTakePutsTheFadeTimeBackAfterTheTake();

private:
    QJsonObject Dump(QProcess *sim, const QString &path);
    QJsonObject DumpedMosaic(const char *kind, int layer);
    QString RecordOf(const QString &host) const { return dir.filePath(host + ".rec"); }
    QString DumpOf(const QString &host) const { return dir.filePath(host + ".json"); }
    // Frames of `opcode` sim1 recorded since the last call.
    QStringList NewFrames(quint16 opcode);
    // The same, once at least `count` have landed (or the wait ran out).
    QStringList WaitFrames(quint16 opcode, int count);

    QTemporaryDir dir;
    Lab lab;
    std::unique_ptr<zq::Core> core;
    std::unique_ptr<zq::EditPath> edits;
    std::unique_ptr<LayerSettingDlg> panel;
    QProcess *sim1 = nullptr;
    QProcess *sim2 = nullptr;
    QHash<quint16, int> seen;
};

QJsonObject TestLabLayers::Dump(QProcess *sim, const QString &path)
{
    QFile::remove(path);
    ::kill(pid_t(sim->processId()), SIGUSR2);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
            if (doc.isObject())
                return doc.object();
        }
        QTest::qWait(50);
    }
    return {};
}

QJsonObject TestLabLayers::DumpedMosaic(const char *kind, int layer)
{
    const QJsonObject all = Dump(sim1, DumpOf("sim1"));
    return all.value("MosaicLayer").toObject().value(kind).toArray().at(layer).toObject();
}

QStringList TestLabLayers::NewFrames(quint16 opcode)
{
    const QStringList all = Recorded(RecordOf("sim1"), opcode);
    const QStringList fresh = all.mid(seen.value(opcode));
    seen[opcode] = all.size();
    return fresh;
}

QStringList TestLabLayers::WaitFrames(quint16 opcode, int count)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kReplyMs &&
           Recorded(RecordOf("sim1"), opcode).size() - seen.value(opcode) < count)
        QTest::qWait(10);
    return NewFrames(opcode);
}

void TestLabLayers::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    sim1 = lab.Start("sim1", BuiltProgram("ZQ_SIM"),
                     {"--ip", kSim1, "--mac", "02:00:00:00:00:51", "--record", RecordOf("sim1"), "--dump",
                      DumpOf("sim1")});
    sim2 = lab.Start("sim2", BuiltProgram("ZQ_SIM"),
                     {"--ip", kSim2, "--mac", "02:00:00:00:00:52", "--record", RecordOf("sim2")});
    QTest::qWait(500);

    core = std::make_unique<zq::Core>();
    edits = std::make_unique<zq::EditPath>(*core);
    MiddleHandler &h = core->Handler();
    QVERIFY(h.BindBroadcast(kPc, zq::kBroadcastLocalPort));
    QVERIFY(h.AttachMachine(kSim1, kPc));
    QSignalSpy end(&h, &MiddleHandler::SigUIRefreshRequstCmdEnd);
    QVERIFY(zq::Sent(zq::SendInquire(*core)));
    QVERIFY(end.wait(15000));

    panel = std::make_unique<LayerSettingDlg>(*core, *edits);
    panel->resize(1340, 200);
    panel->show();
    emit h.SigUIRefreshAllCfg();
    NewFrames(0x0650);
    NewFrames(0x0651);
}

void TestLabLayers::cleanupTestCase()
{
    panel.reset();
    edits.reset();
    core.reset();
}

void TestLabLayers::switchingALayerOn()
{
    QCOMPARE(core->Data().MosaicLayer.Layer[3].OnOff, quint8(0)); // as the processor reported it
    panel->On_SigClickLayerCell(3);
    auto *onOff = panel->findChild<QPushButton *>("LayerOnOffBtn");
    QSignalSpy report(&core->Handler(), &MiddleHandler::SigUIRefreshLayerData);
    onOff->click();
    onOff->setChecked(false); // only the processor's report may show it on again
    QVERIFY(report.wait(kReplyMs));
    QTRY_VERIFY_WITH_TIMEOUT(onOff->isChecked(), kReplyMs);
    QCOMPARE(WaitFrames(0x0650, 1), (QStringList{Hex({0x00, 0x55, 0x03, 0x01})}));
    QCOMPARE(DumpedMosaic("Layer", 3).value("OnOff").toInt(), 1);
}

void TestLabLayers::movingIt()
{
    auto *hpos = panel->findChild<QLineEdit *>("lineEdit");
    panel->On_SigMouseMoveLayerCell(QRect(100, 1180, 800, 600));
    hpos->clear();
    QTRY_COMPARE_WITH_TIMEOUT(hpos->text(), QString("100"), kReplyMs);
    QCOMPARE(WaitFrames(0x0650, 1),
             (QStringList{Hex({0x03, 0x55, 0x03, 0x55, 0x64, 0, 0,    0,    0x9c, 0x04,
                               0,    0,    0x20, 0x03, 0,    0, 0x58, 0x02, 0,    0})}));
    const QJsonObject l = DumpedMosaic("Layer", 3);
    QCOMPARE(l.value("HS").toInt(), 100);
    QCOMPARE(l.value("VAct").toInt(), 600);
}

void TestLabLayers::changingItsInputAndUndoingThat()
{
    const int before = DumpedMosaic("Layer", 3).value("GId").toInt();
    QCOMPARE(before, 3);
    QComboBox *selector = panel->InputSelector();
    // The canvas reports the input the operator chose.
    connect(panel.get(), &LayerSettingDlg::sigChangeInputSrcEvent, this,
            [this](int idx, int id, int area, bool, const QString &, bool sendCmd) {
                if (sendCmd)
                    panel->On_SigLayerInputSrcChange(idx, id, area);
            });
    selector->setCurrentIndex(selector->findData(1));
    QCOMPARE(WaitFrames(0x0650, 1).value(0).left(20),
             Hex({0x01, 0x55, 0x03, 0x00, 0x00, 0x01, 0x00}).left(20));
    QTRY_COMPARE_WITH_TIMEOUT(DumpedMosaic("Layer", 3).value("GId").toInt(), 1, kReplyMs);

    const int steps = edits->Stack().count();
    edits->Stack().undo();
    QCOMPARE(edits->Stack().index(), steps - 1);
    QTRY_COMPARE_WITH_TIMEOUT(DumpedMosaic("Layer", 3).value("GId").toInt(), before, kReplyMs);
    // The report of the undone change puts the selector back.
    QTRY_COMPARE_WITH_TIMEOUT(selector->currentData().toInt(), before, kReplyMs);
}

void TestLabLayers::chromaDragAndItsUndo()
{
    panel->findChild<QPushButton *>("ColorKeyerBtn")->click();
    ChromaKeyDlg *dlg = panel->ChromaDlg();
    QVERIFY(dlg->isVisible());
    const QJsonObject before = DumpedMosaic("Chroma", 3);
    QSlider *rmax = dlg->Slider(1)->Slider();
    emit rmax->sliderPressed();
    for (int v : {60, 90, 120})
        rmax->setValue(v);
    emit rmax->sliderReleased();
    // One frame for the whole drag.
    const QStringList frames = WaitFrames(0x0651, 1);
    QCOMPARE(frames.size(), 1);
    QVERIFY2(frames[0].startsWith("00 00 03 03"), qPrintable(frames[0]));
    QCOMPARE(frames[0].mid(15, 2), QString("78")); // MaxR 120
    QTRY_COMPARE_WITH_TIMEOUT(DumpedMosaic("Chroma", 3).value("MaxR").toInt(), 120, kReplyMs);

    edits->Stack().undo();
    QTRY_COMPARE_WITH_TIMEOUT(DumpedMosaic("Chroma", 3), before, kReplyMs);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Slider(1)->SliderValue(), before.value("MaxR").toInt(), kReplyMs);
    QCOMPARE(WaitFrames(0x0651, 1).size(), 1);
    dlg->close();
}

void TestLabLayers::zoomWidth()
{
    panel->findChild<QPushButton *>("ZoomSetBtn")->click();
    LayerZoomDlg *dlg = panel->ZoomDlg();
    QSignalSpy report(&core->Handler(), &MiddleHandler::SigUIRefreshLayerZoomData);
    dlg->Field(2)->setText("100");
    emit dlg->Field(2)->editingFinished();
    dlg->Field(2)->clear();
    QVERIFY(report.wait(kReplyMs));
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Field(2)->text(), QString("256"), kReplyMs);
    const QStringList frames = WaitFrames(0x0651, 1);
    QCOMPARE(frames.size(), 1);
    QVERIFY2(frames[0].startsWith("00 00 03 02"), qPrintable(frames[0]));
    QCOMPARE(DumpedMosaic("Zoom", 3).value("HAct").toInt(), 256);
    dlg->close();
}

void TestLabLayers::backupGroupTakeSendsBothFrames200msApart()
{
    // The processor goes to the backup mode; its report redraws the panel.
    MachineData &d = core->Data();
    d.SystemWork = WORKMODE_BACKUP;
    d.AutoBackup = 0;
    QVERIFY(zq::Sent(zq::SendAllConfig(*core, d)));
    auto *take = panel->findChild<QPushButton *>("TakeBtn");
    QTRY_VERIFY_WITH_TIMEOUT(take->isEnabled(), kReplyMs);
    QTRY_VERIFY_WITH_TIMEOUT(!core->Handler().HasPendingFrames(), kReplyMs);

    zq::DestinationGroups &groups = core->Groups();
    groups.Check(3, 5, true);
    groups.Check(3, 6, true);
    groups.SetCurrentGroup(3);
    take->click();

    // Each processor's record, watched as the frames land.
    QElapsedTimer clock;
    clock.start();
    qint64 first = -1, second = -1;
    while (clock.elapsed() < 3000 && second < 0) {
        if (first < 0 && !Recorded(RecordOf("sim1"), 0x0580).isEmpty())
            first = clock.elapsed();
        if (first >= 0 && !Recorded(RecordOf("sim1"), 0x0581).isEmpty())
            second = clock.elapsed();
        QTest::qWait(2);
    }
    QVERIFY2(first >= 0 && second >= 0, "no multi-take frames");
    const qint64 gap = second - first;
    QVERIFY2(gap >= 180 && gap < 450, qPrintable(QString("gap %1 ms").arg(gap)));
    const QString carried = Hex({5, 6}, 0xFF);
    for (const QString host : {"sim1", "sim2"}) {
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(RecordOf(host), 0x0581), QStringList{carried}, kReplyMs);
        QCOMPARE(Recorded(RecordOf(host), 0x0580), QStringList{carried});
    }
    QCOMPARE(Recorded(RecordOf("sim1"), 0x0700), QStringList()); // no ordinary take
}

void TestLabLayers::groupCutTakePutsTheFadeTimeBackAfterTheTake()
{
    // Still the backup mode, group 3 (processors 5 and 6) current, automatic backup off.
    core->Data().BackupLayer.DurationTime = 2;
    NewFrames(0x0580);
    NewFrames(0x0581);
    NewFrames(0x0700);
    const int sim2Takes = Recorded(RecordOf("sim2"), 0x0580).size();
    QElapsedTimer clock;
    clock.start();
    panel->CutTake();
    // A take while the pair and the fade time are on their way is not sent.
    panel->findChild<QPushButton *>("TakeBtn")->click();

    qint64 second = -1, restored = -1;
    const int seenTakeTimes = seen.value(0x0700);
    while (clock.elapsed() < 3000 && restored < 0) {
        if (second < 0 && Recorded(RecordOf("sim1"), 0x0581).size() > seen.value(0x0581))
            second = clock.elapsed();
        if (Recorded(RecordOf("sim1"), 0x0700).size() >= seenTakeTimes + 2)
            restored = clock.elapsed();
        QTest::qWait(2);
    }
    QVERIFY2(second >= 0 && restored >= 0, "no second take frame or no fade time put back");
    const qint64 gap = restored - second;
    QVERIFY2(gap >= 180 && gap < 450, qPrintable(QString("gap %1 ms").arg(gap)));
    QTest::qWait(300);
    // Fade time 0 to the processor of the click, the pair to the group, then
    // the fade time of the click's record back.
    const QStringList takeTimes = NewFrames(0x0700);
    QCOMPARE(takeTimes.size(), 2);
    QCOMPARE(takeTimes[0].left(23), Hex({0x00, 0x11, 0x22, 0x33, 0x02, 0x01, WORKMODE_BACKUP, 0}).left(23));
    QCOMPARE(takeTimes[1].left(23), Hex({0x00, 0x11, 0x22, 0x33, 0x02, 0x01, WORKMODE_BACKUP, 2}).left(23));
    QCOMPARE(NewFrames(0x0580).size(), 1);
    QCOMPARE(NewFrames(0x0581).size(), 1);
    QCOMPARE(Recorded(RecordOf("sim2"), 0x0580).size(), sim2Takes + 1);
    QVERIFY(!panel->TakePending());
}

QTEST_MAIN(TestLabLayers)
#include "tst_lab_layers.moc"
