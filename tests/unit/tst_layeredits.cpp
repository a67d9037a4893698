// The layer panel's edits without a widget: what a change, its undo and its
// redo queue and write, how a slider pull merges into one step (and two
// gestures never do), what is refused or not sent, and the acts: take, cut
// take, fades and freeze.

#include "EditsFixture.h"
#include "LayerEdits.h"

#include <QtTest>

#include <functional>

using namespace zq;
using zq::layers::LayerOf;

namespace {

// One change of the panel, made on a fixture, and the value it writes.
struct ChangeCase {
    // Names the data row; mode is the work mode the fixture starts in.
    const char *name;
    int mode;
    std::function<void(MachineData &)> setUp;
    // Makes the change and reports whether it was queued.
    std::function<bool(EditPath &)> change;
    std::function<int(const MachineData &)> value;
    int before, after;
    int bytes; // parameter bytes compared
    // Frames as "opcode:first bytes in hex", as the fixture's Sent gives them.
    QStringList doFrames, undoFrames;
};

const std::vector<ChangeCase> &ChangeCases()
{
    // Built once and kept, so the data functions and the tests find each case at the same index.
    static const std::vector<ChangeCase> cases{
        {"alpha of layer 2",
         WORKMODE_MOSAIC,
         [](MachineData &d) { d.MosaicLayer.Layer[1].Alpha = 64; },
         [](EditPath &e) { return ChangeLayerAlpha(e, "Alpha", 1, 30, {}); },
         [](const MachineData &d) { return int(d.MosaicLayer.Layer[1].Alpha); },
         64,
         30,
         4,
         {"0650:04 55 01 1e"},
         {"0650:04 55 01 40"}},
        {"alpha beyond opaque is opaque",
         WORKMODE_MOSAIC,
         [](MachineData &d) { d.MosaicLayer.Layer[0].Alpha = 10; },
         [](EditPath &e) { return ChangeLayerAlpha(e, "Alpha", 0, 500, {}); },
         [](const MachineData &d) { return int(d.MosaicLayer.Layer[0].Alpha); },
         10,
         64,
         4,
         {"0650:04 55 00 40"},
         {"0650:04 55 00 0a"}},
        {"fade time of the mosaic",
         WORKMODE_MOSAIC,
         [](MachineData &d) { d.MosaicLayer.DurationTime = 1; },
         [](EditPath &e) { return ChangeFadeDuration(e, "Duration", 3); },
         [](const MachineData &d) { return int(d.MosaicLayer.DurationTime); },
         1,
         3,
         8,
         {"0700:00 11 22 33 02 01 00 03"},
         {"0700:00 11 22 33 02 01 00 01"}},
        {"fade time of the backup set, beyond 3 is 3",
         WORKMODE_BACKUP,
         [](MachineData &d) { d.BackupLayer.DurationTime = 0; },
         [](EditPath &e) { return ChangeFadeDuration(e, "Duration", 9); },
         [](const MachineData &d) { return int(d.BackupLayer.DurationTime); },
         0,
         3,
         8,
         {"0700:00 11 22 33 02 01 04 03"},
         {"0700:00 11 22 33 02 01 04 00"}},
        {"automatic backup",
         WORKMODE_BACKUP,
         [](MachineData &d) { d.AutoBackup = 0; },
         [](EditPath &e) { return ChangeAutoBackup(e, "Auto Backup", true); },
         [](const MachineData &d) { return int(d.AutoBackup); },
         0,
         1,
         2,
         {"0601:07 01"},
         {"0601:07 00"}},
        {"keyer byte RMAX of layer 2",
         WORKMODE_MOSAIC,
         [](MachineData &d) { d.MosaicLayer.Chroma[1].MaxR = 5; },
         [](EditPath &e) { return ChangeChromaByte(e, "Chroma", 1, 1, 200); },
         [](const MachineData &d) { return int(d.MosaicLayer.Chroma[1].MaxR); },
         5,
         200,
         4,
         {"0651:00 00 01 03"},
         {"0651:00 00 01 03"}},
        {"keyer switched on",
         WORKMODE_MOSAIC,
         [](MachineData &d) { d.MosaicLayer.Chroma[0].OnOff = 0; },
         [](EditPath &e) {
             // Starts from the current keyer so only OnOff differs; the fifth byte of the frame
             // carries it.
             ChromaCfg on = e.GetCore().Data().MosaicLayer.Chroma[0];
             on.OnOff = 1;
             return ChangeChroma(e, "Chroma", 0, on);
         },
         [](const MachineData &d) { return int(d.MosaicLayer.Chroma[0].OnOff); },
         0,
         1,
         5,
         {"0651:00 00 00 03 01"},
         {"0651:00 00 00 03 00"}},
        {"zoom window kept within its range",
         WORKMODE_MOSAIC,
         [](MachineData &d) {
             ZoomCfg &z = d.MosaicLayer.Zoom[0];
             z.HRang = 1920;
             z.VRang = 1080;
             z.HS = 0;
             z.HAct = 1920;
         },
         [](EditPath &e) {
             // Moving the start to 100 with a width of 1920 in a 1920 range must still end at
             // 1920, so the change is queued with its window kept inside the range.
             ZoomCfg wider = e.GetCore().Data().MosaicLayer.Zoom[0];
             wider.HS = 100;
             return ChangeZoom(e, "Zoom", 0, wider);
         },
         [](const MachineData &d) { return int(d.MosaicLayer.Zoom[0].HS + d.MosaicLayer.Zoom[0].HAct); },
         1920,
         1920,
         4,
         {"0651:00 00 00 02"},
         {"0651:00 00 00 02"}},
    };
    return cases;
}

} // namespace

class TestLayerEdits : public QObject
{
    Q_OBJECT
private slots:
    void zoomMatchedToAnInputWithoutSignalIsRefused();
    void aChangeUndoAndRedoSendTheirFrames_data();
    void aChangeUndoAndRedoSendTheirFrames();
    void aChangeNotQueuedIsTakenBack_data();
    void aChangeNotQueuedIsTakenBack();
    void oneGestureIsOneStep_data();
    void oneGestureIsOneStep();
    void aLayerStepIsNotReplayedInAnotherMode();
    void layerEditsAnnounceAndRecordFollowers();
    void anEditThatChangesNothingIsSentWithoutAStep();
    void aReplayTheResourceRulesRefuseSendsNothing();
    void layersFollowTheOutputsAsAnAct();
    void takesAndCutTakes();
    void aGroupTakeKeepsTheMembersOfTheClick();
    void fadesWriteAlphaOnlyWhenQueued();
    void freezeAndGroupChoiceAreNoFrameSteps();
};

void TestLayerEdits::aChangeUndoAndRedoSendTheirFrames_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ChangeCases().size(); ++i)
        QTest::newRow(ChangeCases()[i].name) << int(i);
}

void TestLayerEdits::aChangeUndoAndRedoSendTheirFrames()
{
    QFETCH(int, row);
    // The row holds only an index into the shared cases.
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f(c.mode);
    c.setUp(f.Data());
    QCOMPARE(c.value(f.Data()), c.before);

    QVERIFY(c.change(f.edits));
    QCOMPARE(c.value(f.Data()), c.after);
    // The change writes the data and queues its frame as one step; undo and redo then write and
    // send the old and new value in turn.
    QCOMPARE(f.Sent(c.bytes), c.doFrames);
    QCOMPARE(f.Steps(), 1);

    QVERIFY(f.Undo());
    QCOMPARE(c.value(f.Data()), c.before);
    QCOMPARE(f.Sent(c.bytes), c.undoFrames);
    QVERIFY(f.Redo());
    QCOMPARE(c.value(f.Data()), c.after);
    QCOMPARE(f.Sent(c.bytes), c.doFrames);
    // No change in the round was refused as unsent.
    QCOMPARE(f.notSent.count(), 0);
}

void TestLayerEdits::aChangeNotQueuedIsTakenBack_data()
{
    // The same cases, now with no room to queue.
    aChangeUndoAndRedoSendTheirFrames_data();
}

void TestLayerEdits::aChangeNotQueuedIsTakenBack()
{
    QFETCH(int, row);
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f(c.mode);
    c.setUp(f.Data());
    // With the ring full nothing can be queued, so the change is taken back, leaves no step and is
    // reported once.
    f.FillRing();
    QVERIFY(!c.change(f.edits));
    QCOMPARE(c.value(f.Data()), c.before);
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.notSent.count(), 1);
}

void TestLayerEdits::oneGestureIsOneStep_data()
{
    // Two pulls of a slider, each of three moves: how many steps they leave
    // when the gesture is not closed between them.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("steps");
    // 0, 1: alpha of layer 1, 2; 2, 3: keyer bytes 0, 1 of layer 1; 4: keyer
    // byte 0 of layer 2; 5: fade time.
    QTest::newRow("alpha of one layer") << 0 << 0 << 1;
    QTest::newRow("alpha of two layers") << 0 << 1 << 2;
    QTest::newRow("one keyer byte") << 2 << 2 << 1;
    QTest::newRow("two keyer bytes") << 2 << 3 << 2;
    QTest::newRow("one byte of two layers' keyers") << 2 << 4 << 2;
    QTest::newRow("alpha, then fade time") << 0 << 5 << 2;
}

void TestLayerEdits::oneGestureIsOneStep()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, steps);
    EditsFixture f;
    f.Data().MosaicLayer.Layer[0].Alpha = 64;
    const MachineData start = f.Data();
    // Maps a row's number to the edit it pulls; for the fade time the values 11, 12 and 13 become
    // 3, 0 and 1.
    auto pull = [&f](int which, int value) {
        switch (which) {
        case 0:
        case 1:
            return ChangeLayerAlpha(f.edits, "Alpha", which, value, {});
        case 2:
        case 3:
            return ChangeChromaByte(f.edits, "Chroma", 0, which - 2, value);
        case 4:
            return ChangeChromaByte(f.edits, "Chroma", 1, 0, value);
        default:
            return ChangeFadeDuration(f.edits, "Duration", value % 4);
        }
    };
    // Both pulls run without a closed gesture between them: moves of one target merge into one
    // step, and a new target opens another.
    for (int which : {first, second}) {
        for (int v : {11, 12, 13})
            QVERIFY(pull(which, v));
    }
    // Closes the open step before counting.
    f.edits.EndGesture();
    QCOMPARE(f.Steps(), steps);
    // Drains the frames of the pulls, so the count below holds only frames of the undos.
    f.Sent();

    // Undone, every value is back where it started.
    while (f.Undo()) {
    }
    const MachineData &now = f.Data();
    QCOMPARE(now.MosaicLayer.Layer[0].Alpha, start.MosaicLayer.Layer[0].Alpha);
    QCOMPARE(now.MosaicLayer.Layer[1].Alpha, start.MosaicLayer.Layer[1].Alpha);
    QCOMPARE(now.MosaicLayer.Chroma[0].MinR, start.MosaicLayer.Chroma[0].MinR);
    QCOMPARE(now.MosaicLayer.Chroma[0].MaxR, start.MosaicLayer.Chroma[0].MaxR);
    QCOMPARE(now.MosaicLayer.Chroma[1].MinR, start.MosaicLayer.Chroma[1].MinR);
    QCOMPARE(now.MosaicLayer.DurationTime, start.MosaicLayer.DurationTime);
    // Each undone step sends one frame.
    QCOMPARE(f.Sent().size(), steps);
}

void TestLayerEdits::aLayerStepIsNotReplayedInAnotherMode()
{
    EditsFixture f;
    f.Data().MosaicLayer.Layer[1].Alpha = 64;
    QVERIFY(ChangeLayerAlpha(f.edits, "Alpha", 1, 30, {}));
    f.Sent();
    f.Data().SystemWork = WORKMODE_SWITCH;
    // The step was recorded in the mosaic mode; in another mode its undo is refused, nothing is
    // sent, the value stays 30, and the step is kept.
    QVERIFY(!f.Undo());
    QCOMPARE(f.refused.count(), 1);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Data().MosaicLayer.Layer[1].Alpha, quint8(30));
    // Back in its mode, it is undone.
    f.Data().SystemWork = WORKMODE_MOSAIC;
    QVERIFY(f.Undo());
    QCOMPARE(f.Sent(), QStringList{"0650:04 55 01 40"});
}

void TestLayerEdits::layerEditsAnnounceAndRecordFollowers()
{
    // The backup set: the main layer moves with a frame, its partner follows
    // in the record only, and both are announced on every replay.
    EditsFixture f(WORKMODE_BACKUP);
    LayerCfg main = f.Data().BackupLayer.Layer[0];
    LayerCfg partner = f.Data().BackupLayer.Layer[1];
    main.HS = 100;
    partner.HS = 100;
    QVector<QPair<int, unsigned>> told;
    const LayerAnnouncer announce = [&told](int idx, unsigned what) { told << qMakePair(idx, what); };
    // The main layer sends its geometry; the partner sends no set and has its geometry written to
    // the record only, through the last field.
    const QVector<LayerEdit> set{LayerEdit{0, main, {LAYERSET_GEOMETRY}, AnnouncePos},
                                 LayerEdit{1, partner, {}, AnnouncePos | AnnounceLogo, {LAYERSET_GEOMETRY}}};
    QVERIFY(ApplyLayerEdits(f.edits, "Move", set, announce));
    // Geometry frames start with 03, then 55 and the layer index.
    QCOMPARE(f.Sent(3), QStringList{"0650:03 55 00"});
    QCOMPARE(f.Data().BackupLayer.Layer[1].HS, 100u);
    const QVector<QPair<int, unsigned>> both{qMakePair(0, unsigned(AnnouncePos)),
                                             qMakePair(1, unsigned(AnnouncePos | AnnounceLogo))};
    QCOMPARE(told, both);

    told.clear();
    QVERIFY(f.Undo());
    // Undo restores both layers, the one that sent a frame and the one only recorded, and
    // announces both again.
    QCOMPARE(f.Data().BackupLayer.Layer[0].HS, 0u);
    QCOMPARE(f.Data().BackupLayer.Layer[1].HS, 0u);
    QCOMPARE(told, both);
    QCOMPARE(f.Sent(3), QStringList{"0650:03 55 00"});

    // A layer outside the mode's set: nothing is written or sent.
    QVERIFY(
        !ApplyLayerEdits(f.edits, "Move", {LayerEdit{3, main, {LAYERSET_GEOMETRY}, AnnouncePos}}, announce));
    QVERIFY(f.Sent().isEmpty());
}

void TestLayerEdits::anEditThatChangesNothingIsSentWithoutAStep()
{
    EditsFixture f;
    const LayerCfg same = f.Data().MosaicLayer.Layer[2];
    // Writing a config identical to the current one still sends its frame, but counts as an act
    // and records no step.
    QVERIFY(ApplyLayerEdits(f.edits, "Move", {LayerEdit{2, same, {LAYERSET_GEOMETRY}, AnnouncePos}}, {}));
    QCOMPARE(f.Sent(3), QStringList{"0650:03 55 02"});
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.acted.count(), 1);
}

void TestLayerEdits::aReplayTheResourceRulesRefuseSendsNothing()
{
    // Layer 3 is switched off; then layer 1 shows a tile of four sources,
    // next to which layer 3 may not start: its undo is refused.
    EditsFixture f;
    MachineData &d = f.Data();
    d.MosaicLayer.Layer[0].OnOff = 1;
    d.MosaicLayer.Layer[2].OnOff = 1;
    LayerCfg off = d.MosaicLayer.Layer[2];
    off.OnOff = 0;
    QVERIFY(ApplyLayerEdits(f.edits, "Off", {LayerEdit{2, off, {LAYERSET_ONOFF}, AnnounceOnOff}}, {}));
    QCOMPARE(f.Sent(), QStringList{"0650:00 55 02 00"});

    d.InputTile[0].Enable = 4;
    for (int k = 0; k < 4; ++k)
        d.InputTile[0].SrcA[k] = quint8(k);
    // Points layer 1 at tile 0, whose four sources make the resource rules refuse layer 3 turning
    // on.
    layers::SetLayerInput(d.MosaicLayer.Layer[0], layers::kTileInputBase, 0);
    QVERIFY(!f.Undo());
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.refused.count(), 1);
    // The refused undo leaves layer 3 off.
    QCOMPARE(d.MosaicLayer.Layer[2].OnOff, quint8(0));

    // Without the tile, the undo goes through.
    d.InputTile[0].Enable = 0;
    layers::SetLayerInput(d.MosaicLayer.Layer[0], 0, 0);
    QVERIFY(f.Undo());
    QCOMPARE(f.Sent(), QStringList{"0650:00 55 02 01"});
}

void TestLayerEdits::layersFollowTheOutputsAsAnAct()
{
    EditsFixture f;
    LayerCfg first = f.Data().MosaicLayer.Layer[0];
    first.HS = 8;
    first.OnOff = 1;
    int announced = 0;
    const QVector<LayerEdit> set{LayerEdit{0, first, {LAYERSET_GEOMETRY}, AnnouncePos, {LAYERSET_ONOFF}}};
    // An act sends its frame and writes the record but records no step; OnOff is written through
    // the last field, without a frame.
    QVERIFY(
        Sent(ActLayersFollowOutputs(f.edits, "Layers", set, [&announced](int, unsigned) { ++announced; })));
    QCOMPARE(f.Sent(3), QStringList{"0650:03 55 00"});
    QCOMPARE(f.Data().MosaicLayer.Layer[0].HS, 8u);
    QCOMPARE(f.Data().MosaicLayer.Layer[0].OnOff, quint8(1)); // written without a frame of its own
    QCOMPARE(announced, 1);
    QCOMPARE(f.Steps(), 0);

    // Not queued: the record stays.
    first.HS = 16;
    // With the ring full, the act is not sent and the record keeps HS 8.
    f.FillRing();
    QVERIFY(!Sent(ActLayersFollowOutputs(f.edits, "Layers",
                                         {LayerEdit{0, first, {LAYERSET_GEOMETRY}, AnnouncePos}}, {})));
    QCOMPARE(f.Data().MosaicLayer.Layer[0].HS, 8u);
    QCOMPARE(f.notSent.count(), 1);
}

void TestLayerEdits::takesAndCutTakes()
{
    EditsFixture f(WORKMODE_BACKUP);
    f.Data().BackupLayer.DurationTime = 3;
    int sent = 0;
    const auto count = [&sent] { ++sent; };

    // The take: one frame.
    QVERIFY(Sent(ActTake(f.edits, "Take", TakeOrderNow(f.core, false), count)));
    QCOMPARE(f.Sent(1), QStringList{"0700:55"});

    // The cut: fade time 0, then the take; the time comes back to the
    // processor of the click even when another one is current by then.
    const TakeOrder cut = TakeOrderNow(f.core, true);
    QVERIFY(Sent(ActTake(f.edits, "Cut Take", cut, count)));
    // The cut sends fade time 0 for the backup set (04 00), then the take; both call onSent.
    QCOMPARE(f.Sent(8), (QStringList{"0700:00 11 22 33 02 01 04 00", "0700:55 55 55 55 55 55 55 55"}));
    QCOMPARE(sent, 2);
    const QString other = QStringLiteral("192.168.1.30");
    f.AddProcessor(other);
    // Another processor becomes current and the mode changes before the time is restored.
    CoreTestAccess::Machines(f.core).SetCurrentMachine(other);
    f.Data().SystemWork = WORKMODE_MOSAIC;
    QVERIFY(Sent(ActRestoreTakeTime(f.edits, cut)));
    const QVector<QueuedFrame> restore = TakeQueuedFrames(f.core);
    // The restore still goes to the processor of the click, with the backup mode and time 3 held
    // in the order.
    QCOMPARE(FrameTexts(restore), QStringList{"0700@" + EditsFixture::kProcessor});
    QCOMPARE(quint8(restore[0].params[6]), quint8(WORKMODE_BACKUP));
    QCOMPARE(quint8(restore[0].params[7]), quint8(3));
    QCOMPARE(f.Steps(), 0); // takes are acts

    // A take while the frames of one before are on their way is not sent.
    QVERIFY(!Sent(RefuseTake(f.edits, "Take")));
    QCOMPARE(f.notSent.count(), 1);
    QVERIFY(f.Sent().isEmpty());

    // Nothing can be queued: onSent is not called.
    f.FillRing();
    // With no room to queue, onSent is not called and the count stays 2.
    QVERIFY(!Sent(ActTake(f.edits, "Cut Take", TakeOrderNow(f.core, true), count)));
    QCOMPARE(sent, 2);
    QCOMPARE(f.notSent.count(), 2);
}

void TestLayerEdits::aGroupTakeKeepsTheMembersOfTheClick()
{
    EditsFixture f(WORKMODE_BACKUP);
    DestinationGroups &groups = f.core.Groups();
    groups.Check(2, 21, true);
    groups.Check(2, 22, true);
    groups.SetCurrentGroup(2);
    // The current group holds two checked members in the backup mode, so the take is a group take
    // across several members.
    const TakeOrder order = TakeOrderNow(f.core, false);
    QVERIFY(order.group);
    QVERIFY(order.multi);
    // The group changes in the pause: the order still holds the members of the click.
    groups.Check(2, 22, false);
    groups.Check(2, 23, true);
    // The order copied the members at the click; later checks leave it unchanged.
    QCOMPARE(order.members, (QVector<quint8>{21, 22}));

    // With automatic backup on, the group takes as one processor does.
    f.Data().AutoBackup = 1;
    const TakeOrder single = TakeOrderNow(f.core, false);
    QVERIFY(single.group);
    // With automatic backup on it is still a group take, but not across several members.
    QVERIFY(!single.multi);
    // Outside the backup mode there is no group take.
    f.Data().SystemWork = WORKMODE_MOSAIC;
    f.Data().AutoBackup = 0;
    QVERIFY(!TakeOrderNow(f.core, false).group);
}

void TestLayerEdits::fadesWriteAlphaOnlyWhenQueued()
{
    EditsFixture f;
    f.Data().MosaicLayer.DurationTime = 3;
    f.Data().MosaicLayer.Layer[1].Alpha = 30;
    bool told = false;
    // The fade out writes alpha 0 to layer 2, calls back and sends one frame with layer 01, alpha
    // 00 and fade time 03.
    QVERIFY(Sent(ActLayerFade(f.edits, "Fade Out", 1, false, [&told] { told = true; })));
    QCOMPARE(f.Data().MosaicLayer.Layer[1].Alpha, quint8(0));
    QVERIFY(told);
    QCOMPARE(f.Sent(6), QStringList{"0650:0a 55 01 00 03 55"});

    // Layers 1 and 3 together.
    f.Data().MosaicLayer.Layer[1].Alpha = 30;
    // The mask 0b0101 picks layers 1 and 3; both become opaque in one frame and layer 2 keeps 30.
    QVERIFY(Sent(ActGroupFade(f.edits, "Fade In", 0b0101, true)));
    QCOMPARE(f.Data().MosaicLayer.Layer[0].Alpha, quint8(layers::kAlphaOpaque));
    QCOMPARE(f.Data().MosaicLayer.Layer[1].Alpha, quint8(30));
    QCOMPARE(f.Data().MosaicLayer.Layer[2].Alpha, quint8(layers::kAlphaOpaque));
    QCOMPARE(f.Sent().size(), 1);

    // With the ring full neither fade writes alpha, the callback is not called, each is reported
    // unsent, and fades never record a step.
    f.FillRing();
    told = false;
    QVERIFY(!Sent(ActLayerFade(f.edits, "Fade In", 1, true, [&told] { told = true; })));
    QVERIFY(!Sent(ActGroupFade(f.edits, "Fade Out", 0b0010, false)));
    QCOMPARE(f.Data().MosaicLayer.Layer[1].Alpha, quint8(30));
    QVERIFY(!told);
    QCOMPARE(f.notSent.count(), 2);
    QCOMPARE(f.Steps(), 0);
}

void TestLayerEdits::freezeAndGroupChoiceAreNoFrameSteps()
{
    EditsFixture f;
    // Freeze sends one frame and records no step.
    QVERIFY(Sent(ActFreeze(f.edits, "Freeze", true)));
    QCOMPARE(f.Sent(1), QStringList{"0601:06"});
    QCOMPARE(f.Steps(), 0);

    // The layer group's choice: a step that sends nothing and shows the state.
    QVector<bool> shown;
    // The show callback runs on do, undo and redo with true, false, true; no frame is sent, and
    // the step stays after redo.
    QVERIFY(RecordLayerGroupChoice(f.edits, "Layer Group", true, [&shown](bool on) { shown << on; }));
    QVERIFY(f.Undo());
    QVERIFY(f.Redo());
    QCOMPARE(shown, (QVector<bool>{true, false, true}));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Steps(), 1);
}

// As the crop dialog refuses the same case: a layer whose input has no
// signal has no size to match, and a 0 x 0 window never goes out.
void TestLayerEdits::zoomMatchedToAnInputWithoutSignalIsRefused()
{
    EditsFixture f;
    LayerCfg &l = f.Data().MosaicLayer.Layer[1];
    // Layer 2 takes input 2 directly, not a tile.
    l.TileEnable = 0;
    l.GId = 2;
    l.AId = 0;
    // Every signal size of input 2 is zero, so it has no size to match.
    for (auto &row : f.Data().InputSignal[2].SigHAct)
        for (auto &v : row)
            v = 0;
    for (auto &row : f.Data().InputSignal[2].SigVAct)
        for (auto &v : row)
            v = 0;
    const ZoomCfg before = f.Data().MosaicLayer.Zoom[1];
    // Refused: nothing sent, one unsent report, the zoom unchanged and no step.
    QVERIFY(!MatchZoomToLayerInput(f.edits, QStringLiteral("Layer Zoom"), 1));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.notSent.count(), 1);
    QCOMPARE(f.Data().MosaicLayer.Zoom[1].HAct, before.HAct);
    QCOMPARE(f.Steps(), 0);
}

QTEST_GUILESS_MAIN(TestLayerEdits)
#include "tst_layeredits.moc"
