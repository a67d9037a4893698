// The output panel's edits without a widget: a window change, its undo and
// redo, the group it must belong to, drags and arrangements as steps, the
// guard that refuses a replay after the modes or the resolution changed, and
// the output mode as an act.

#include "EditsFixture.h"
#include "OutputEdits.h"
#include "OutputRules.h"

#include <QtTest>

#include <functional>

using namespace zq;

namespace {

// The two bytes of an output window frame after the record's id and on/off:
// HS, little-endian.
int HsOf(const QueuedFrame &f)
{
    // HS is read low byte first: 300 arrives as 0x2C, 0x01, and 0x2C | (0x01 << 8) = 300. Each
    // byte is cast to quint8 before the shift, so it stays in 0..255.
    return quint8(f.params[2]) | (quint8(f.params[3]) << 8);
}

OutputWindowCfg &Window(EditsFixture &f, int rec)
{
    // Returns a reference into the fixture's record, so writes here change the data the edits act
    // on.
    return f.Data().M_OutputData.M_OPDisplayCfg[rec];
}

void SetUpFourOutputs(EditsFixture &f)
{
    // Four-output mode at 1920 x 1080. Each record gets its own index as Id and a 1920 x 1080
    // window.
    f.Data().M_OutputData.OutputMode = OUTPUTMODE_FOUR;
    f.Data().M_OutputData.ResoCfg.HAct = 1920;
    f.Data().M_OutputData.ResoCfg.VAct = 1080;
    for (int rec = 0; rec < kOutputWindowCount; ++rec) {
        Window(f, rec).Id = quint8(rec);
        Window(f, rec).HAct = 1920;
        Window(f, rec).VAct = 1080;
    }
}

} // namespace

class TestOutputEdits : public QObject
{
    Q_OBJECT
private slots:
    void aWindowChangeUndoAndRedo_data();
    void aWindowChangeUndoAndRedo();
    void aRecordOutsideTheGroupIsNotChanged_data();
    void aRecordOutsideTheGroupIsNotChanged();
    void eachDragIsAStepOfItsOwn();
    void anArrangementIsOneStep();
    void aReplayIsRefusedWhenTheOutputsChanged_data();
    void aReplayIsRefusedWhenTheOutputsChanged();
    void outputWideSettings();
    void theOutputModeIsAnAct();
};

void TestOutputEdits::aWindowChangeUndoAndRedo_data()
{
    QTest::addColumn<int>("rec");
    QTest::addColumn<bool>("drag");
    QTest::newRow("output 1, a typed field") << 0 << false;
    QTest::newRow("output 4, a typed field") << 3 << false;
    QTest::newRow("output 2, a drag") << 1 << true;
}

void TestOutputEdits::aWindowChangeUndoAndRedo()
{
    QFETCH(int, rec);
    QFETCH(bool, drag);
    EditsFixture f;
    SetUpFourOutputs(f);
    // Before the change HS is 10 and OnOff is 0; after it, 300 and 1, so the undo below can check
    // both fields come back.
    Window(f, rec).HS = 10;
    OutputWindowCfg after = Window(f, rec);
    after.HS = 300;
    after.OnOff = 1;
    QVERIFY(drag ? DragOutputWindow(f.edits, "Move", rec, after)
                 : ChangeOutputWindow(f.edits, "Move", rec, after));
    QCOMPARE(Window(f, rec).HS, quint16(300));
    QVector<QueuedFrame> frames = f.Frames();
    // One output window frame (0632) goes to the processor: byte 0 is the record, byte 1 is OnOff,
    // then HS.
    QCOMPARE(FrameTexts(frames), QStringList{"0632@" + EditsFixture::kProcessor});
    QCOMPARE(int(quint8(frames[0].params[0])), rec);
    QCOMPARE(int(quint8(frames[0].params[1])), 1);
    QCOMPARE(HsOf(frames[0]), 300);

    // The undo restores HS 10 and OnOff 0, and sends one frame carrying those old values.
    QVERIFY(f.Undo());
    QCOMPARE(Window(f, rec).HS, quint16(10));
    QCOMPARE(Window(f, rec).OnOff, quint8(0));
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(HsOf(frames[0]), 10);
    QCOMPARE(int(quint8(frames[0].params[1])), 0);
    QVERIFY(f.Redo());
    // value(0) gives an empty frame when nothing was sent, so the check fails without reading past
    // the end.
    QCOMPARE(HsOf(f.Frames().value(0)), 300);
}

void TestOutputEdits::aRecordOutsideTheGroupIsNotChanged_data()
{
    QTest::addColumn<int>("workMode");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<int>("rec");
    // The switcher and the two-output mode edit records 4 and 5 only.
    QTest::newRow("switcher, record 1") << int(WORKMODE_SWITCH) << int(OUTPUTMODE_FOUR) << 0;
    QTest::newRow("two outputs, record 4") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_TWO) << 3;
    QTest::newRow("four outputs, record 5") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << 4;
    // No record at all (-1) is refused like a record outside the group.
    QTest::newRow("no record") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << -1;
}

void TestOutputEdits::aRecordOutsideTheGroupIsNotChanged()
{
    QFETCH(int, workMode);
    QFETCH(int, outputMode);
    QFETCH(int, rec);
    EditsFixture f(workMode);
    SetUpFourOutputs(f);
    f.Data().M_OutputData.OutputMode = outputMode;
    OutputWindowCfg after;
    after.HS = 50;
    // The typed path and the drag path both refuse: nothing is sent, no step is added and the
    // record keeps HS 0.
    QVERIFY(!ChangeOutputWindow(f.edits, "Move", rec, after));
    QVERIFY(!DragOutputWindow(f.edits, "Move", rec, after));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Steps(), 0);
    if (rec >= 0)
        QCOMPARE(Window(f, rec).HS, quint16(0));
}

void TestOutputEdits::eachDragIsAStepOfItsOwn()
{
    // The canvas reports a drag once, at the release: two drags of one
    // output are two steps, undone one at a time.
    EditsFixture f;
    SetUpFourOutputs(f);
    OutputWindowCfg w = Window(f, 0);
    for (quint16 hs : {100, 200}) {
        w.HS = hs;
        QVERIFY(DragOutputWindow(f.edits, "Move", 0, w));
    }
    QCOMPARE(f.Steps(), 2);
    // Discards the frames of the drags, so that later checks see only new ones.
    f.Sent();
    // Each undo takes back one drag: 200 becomes 100, then 100 becomes 0.
    QVERIFY(f.Undo());
    QCOMPARE(Window(f, 0).HS, quint16(100));
    QVERIFY(f.Undo());
    QCOMPARE(Window(f, 0).HS, quint16(0));
}

void TestOutputEdits::anArrangementIsOneStep()
{
    EditsFixture f;
    SetUpFourOutputs(f);
    QVector<OutputWindowCfg> after{Window(f, 1), Window(f, 2)};
    after[0].MosaicHS = 1920;
    after[1].MosaicVS = 1080;
    // Two records change in one step and send two frames; its undo sends both again.
    QVERIFY(ChangeOutputWindows(f.edits, "Arrange", {1, 2}, after));
    QCOMPARE(f.Steps(), 1);
    QCOMPARE(Window(f, 1).MosaicHS, 1920u);
    QCOMPARE(Window(f, 2).MosaicVS, 1080u);
    const QString to = "0632@" + EditsFixture::kProcessor;
    QCOMPARE(f.SentTo(), (QStringList{to, to}));

    QVERIFY(f.Undo());
    QCOMPARE(Window(f, 1).MosaicHS, 0u);
    QCOMPARE(Window(f, 2).MosaicVS, 0u);
    QCOMPARE(f.SentTo(), (QStringList{to, to}));

    // Nothing to arrange, or values that do not match the records: no step.
    QVERIFY(!ChangeOutputWindows(f.edits, "Arrange", {}, {}));
    QVERIFY(!ChangeOutputWindows(f.edits, "Arrange", {1, 2}, {after[0]}));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Steps(), 1);

    // Not queued: the records stay.
    f.FillRing();
    QVERIFY(!ChangeOutputWindows(f.edits, "Arrange", {1, 2}, after));
    QCOMPARE(Window(f, 1).MosaicHS, 0u);
    QCOMPARE(f.notSent.count(), 1);
}

void TestOutputEdits::aReplayIsRefusedWhenTheOutputsChanged_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("working mode") << 0;
    QTest::newRow("output mode") << 1;
    // The window is 1920 wide, and 1280 is too narrow for it.
    QTest::newRow("a resolution the window no longer fits") << 2;
}

void TestOutputEdits::aReplayIsRefusedWhenTheOutputsChanged()
{
    QFETCH(int, what);
    EditsFixture f;
    SetUpFourOutputs(f);
    OutputWindowCfg after = Window(f, 0);
    after.HS = 64;
    QVERIFY(ChangeOutputWindow(f.edits, "Move", 0, after));
    f.Sent();
    MachineData &d = f.Data();
    switch (what) {
    case 0:
        d.SystemWork = WORKMODE_BACKUP;
        break;
    case 1:
        d.M_OutputData.OutputMode = OUTPUTMODE_TWO;
        break;
    default:
        d.M_OutputData.ResoCfg.HAct = 1280;
        break;
    }
    // Once the outputs differ from when the step was made, undo is refused: refused fires once,
    // nothing is sent and HS stays 64.
    QVERIFY(!f.Undo());
    QCOMPARE(f.refused.count(), 1);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(Window(f, 0).HS, quint16(64));
}

void TestOutputEdits::outputWideSettings()
{
    EditsFixture f;
    SetUpFourOutputs(f);
    MachineData &d = f.Data();
    const QString to = EditsFixture::kProcessor;

    HdmiCfgRecord hdmi = d.M_OutputData.HdmiCfg;
    hdmi.RgbRange = 1;
    QVERIFY(ChangeHdmi(f.edits, "HDMI", hdmi));
    QCOMPARE(d.M_OutputData.HdmiCfg.RgbRange, 1);
    // HDMI settings go out as 0634, and both resolution changes below go out as 0630.
    QCOMPARE(f.SentTo(), QStringList{"0634@" + to});

    d.M_OutputData.ResoCfg.ResoId = layout::kDefaultResolutionMode0;
    QVERIFY(ChangeResolutionPreset(f.edits, "Resolution", 12));
    QCOMPARE(d.M_OutputData.ResoCfg.ResoId, 12);
    QCOMPARE(f.SentTo(), QStringList{"0630@" + to});

    ResolutionCfg custom = d.M_OutputData.ResoCfg;
    custom.ResoId = kCustomResolutionId;
    custom.HAct = 1280;
    // A custom resolution uses kCustomResolutionId with HAct 1280 and the Simple flag; it is a
    // third step.
    QVERIFY(ChangeCustomResolution(f.edits, "Custom", custom, ResolutionFlag::Simple));
    QCOMPARE(d.M_OutputData.ResoCfg.HAct, quint16(1280));
    QCOMPARE(f.SentTo(), QStringList{"0630@" + to});
    QCOMPARE(f.Steps(), 3);

    // Undone in turn, each setting is back and sent again.
    QVERIFY(f.Undo());
    // Undoing the custom step restores the whole resolution from before it: HAct 1920 and ResoId
    // 12.
    QCOMPARE(d.M_OutputData.ResoCfg.HAct, quint16(1920));
    QCOMPARE(d.M_OutputData.ResoCfg.ResoId, 12);
    QVERIFY(f.Undo());
    QCOMPARE(d.M_OutputData.ResoCfg.ResoId, layout::kDefaultResolutionMode0);
    QVERIFY(f.Undo());
    QCOMPARE(d.M_OutputData.HdmiCfg.RgbRange, 0);
    // Undo runs newest first, so the frames are 0630, 0630, then 0634.
    QCOMPARE(f.SentTo(), (QStringList{"0630@" + to, "0630@" + to, "0634@" + to}));

    // A resolution step made in one output mode is not replayed in another.
    QVERIFY(f.Redo());
    f.Sent();
    d.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    QVERIFY(!f.Redo());
    QVERIFY(f.Sent().isEmpty());
}

void TestOutputEdits::theOutputModeIsAnAct()
{
    EditsFixture f;
    SetUpFourOutputs(f);
    OutputWindowCfg w = Window(f, 0);
    w.HS = 8;
    QVERIFY(ChangeOutputWindow(f.edits, "Move", 0, w));
    f.Sent();

    // The act switches the mode, resets ResoId to the second mode's default and sends one 0630. It
    // adds no step and leaves the earlier step on the stack.
    QVERIFY(Sent(ActOutputMode(f.edits, "Output Mode", OUTPUTMODE_TWO)));
    QCOMPARE(f.Data().M_OutputData.OutputMode, int(OUTPUTMODE_TWO));
    QCOMPARE(f.Data().M_OutputData.ResoCfg.ResoId, layout::kDefaultResolutionMode1);
    QCOMPARE(f.SentTo(), QStringList{"0630@" + EditsFixture::kProcessor});
    QCOMPARE(f.Steps(), 1); // not a step, and the step before stays
    QCOMPARE(f.acted.count(), 1);

    f.FillRing();
    // When the frame cannot be queued, the act changes neither the mode nor the resolution, and
    // notSent fires once.
    QVERIFY(!Sent(ActOutputMode(f.edits, "Output Mode", OUTPUTMODE_FOUR)));
    QCOMPARE(f.Data().M_OutputData.OutputMode, int(OUTPUTMODE_TWO));
    QCOMPARE(f.Data().M_OutputData.ResoCfg.ResoId, layout::kDefaultResolutionMode1);
    QCOMPARE(f.notSent.count(), 1);
}

QTEST_GUILESS_MAIN(TestOutputEdits)
#include "tst_outputedits.moc"
