// The input family's edits without a widget: the frames of a change, its undo
// and redo, names that are recorded without a frame, a crop that is the same
// (pushed again or not at all), EDID values as the record holds them, the
// tile's working-mode guard, and the dialog-only colour range.

#include "EditsFixture.h"
#include "InputEdits.h"
#include "SendsInput.h"

#include <QtTest>

#include <functional>

using namespace zq;

namespace {

int ByteOf(const QueuedFrame &f, int i)
{
    return quint8(f.params[i]);
}

int Le16Of(const QueuedFrame &f, int i)
{
    return ByteOf(f, i) | (ByteOf(f, i + 1) << 8);
}

// One change of the input family: the function given a value, the value it
// reads back from the record, and the opcode of its frame.
struct ChangeCase {
    const char *name;
    std::function<bool(EditPath &, int)> change;
    std::function<int(const MachineData &)> value;
    int before, after;
    quint16 opcode;
};

const std::vector<ChangeCase> &ChangeCases()
{
    static const std::vector<ChangeCase> cases{
        {"channel of input 3", [](EditPath &e, int v) { return ChangeInputChannel(e, "Channel", 2, v); },
         [](const MachineData &d) { return int(d.PortCfg[2].ActId); }, 0, 2, 0x0611},
        {"crop of input 2, area 2, channel 3",
         [](EditPath &e, int v) {
             CropBox box = CropOf(e.GetCore().Data().InputCrop[1], 1, 2);
             box.hs = v;
             return ChangeCrop(e, "Crop", 1, 1, 2, box);
         },
         [](const MachineData &d) { return CropOf(d.InputCrop[1], 1, 2).hs; }, 0, 128, 0x0614},
        {"crop of input 1 switched on",
         [](EditPath &e, int v) { return ChangeCropOnOff(e, "Crop", 0, 0, 1, v != 0); },
         [](const MachineData &d) { return int(d.InputCrop[0].OnOff[0][1]); }, 0, 1, 0x0614},
        {"EDID width of input 6, channel 2",
         [](EditPath &e, int v) {
             EdidFields f = EdidOf(e.GetCore().Data().InputEdid[5], 1);
             f.hact = v;
             return ChangeEdid(e, "EDID", 5, 1, f);
         },
         [](const MachineData &d) { return int(d.InputEdid[5].EdidHAct[1]); }, 0, 3840, 0x0618},
        {"members of tile 2",
         [](EditPath &e, int v) {
             InputTileRecord t = e.GetCore().Data().InputTile[1];
             t.Enable = v;
             t.SrcA[0] = 4;
             return ChangeTile(e, "Tile", 1, t);
         },
         [](const MachineData &d) { return int(d.InputTile[1].Enable); }, 0, 1, 0x0616},
    };
    return cases;
}

} // namespace

class TestInputEdits : public QObject
{
    Q_OBJECT
private slots:
    void aChangeUndoAndRedo_data();
    void aChangeUndoAndRedo();
    void aChangeNotQueuedIsTakenBack_data();
    void aChangeNotQueuedIsTakenBack();
    void namesAreStepsWithoutFrames();
    void aCropThatIsTheSame();
    void edidValuesAsTheRecordHoldsThem();
    void aTileStepBelongsToItsMode();
    void actsAndDialogChoices();
};

void TestInputEdits::aChangeUndoAndRedo_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ChangeCases().size(); ++i)
        QTest::newRow(ChangeCases()[i].name) << int(i);
}

void TestInputEdits::aChangeUndoAndRedo()
{
    QFETCH(int, row);
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f;
    QCOMPARE(c.value(f.Data()), c.before);
    QVERIFY(c.change(f.edits, c.after));
    QCOMPARE(c.value(f.Data()), c.after);
    const QString to = QString::asprintf("%04x@", c.opcode) + EditsFixture::kProcessor;
    QCOMPARE(f.SentTo(), QStringList{to});
    QCOMPARE(f.Steps(), 1);
    QVERIFY(f.Undo());
    QCOMPARE(c.value(f.Data()), c.before);
    QCOMPARE(f.SentTo(), QStringList{to});
    QVERIFY(f.Redo());
    QCOMPARE(c.value(f.Data()), c.after);
    QCOMPARE(f.SentTo(), QStringList{to});
}

void TestInputEdits::aChangeNotQueuedIsTakenBack_data()
{
    aChangeUndoAndRedo_data();
}

void TestInputEdits::aChangeNotQueuedIsTakenBack()
{
    QFETCH(int, row);
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f;
    f.FillRing();
    QVERIFY(!c.change(f.edits, c.after));
    QCOMPARE(c.value(f.Data()), c.before);
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.notSent.count(), 1);
}

void TestInputEdits::namesAreStepsWithoutFrames()
{
    EditsFixture f;
    f.Data().PortCfg[3].Name = "Camera";
    QVERIFY(RenameInput(f.edits, "Rename", 3, "Stage"));
    QVERIFY(RenameTile(f.edits, "Rename", 0, "Wall"));
    QCOMPARE(f.Data().PortCfg[3].Name, QString("Stage"));
    QCOMPARE(f.Data().InputTile[0].Name, QString("Wall"));
    QCOMPARE(f.Steps(), 2);
    QVERIFY(f.Undo());
    QVERIFY(f.Undo());
    QCOMPARE(f.Data().PortCfg[3].Name, QString("Camera"));
    QCOMPARE(f.Data().InputTile[0].Name, QString());
    QVERIFY(f.Sent().isEmpty());

    // A tile's step leaves its name alone, both ways.
    QVERIFY(RenameTile(f.edits, "Rename", 1, "Left"));
    InputTileRecord t = f.Data().InputTile[1];
    t.Enable = 1;
    t.Name = "ignored";
    QVERIFY(ChangeTile(f.edits, "Tile", 1, t));
    QCOMPARE(f.Data().InputTile[1].Name, QString("Left"));
    QVERIFY(f.Undo());
    QCOMPARE(f.Data().InputTile[1].Name, QString("Left"));

    // Outside the ports and tiles: no step.
    QVERIFY(!RenameInput(f.edits, "Rename", kPortCount, "x"));
    QVERIFY(!RenameTile(f.edits, "Rename", kTileCount, "x"));
}

void TestInputEdits::aCropThatIsTheSame()
{
    EditsFixture f;
    const CropBox same = CropOf(f.Data().InputCrop[2], 0, 0);
    // Nothing to do and nothing sent ...
    QVERIFY(ChangeCrop(f.edits, "Crop", 2, 0, 0, same));
    QVERIFY(f.Sent().isEmpty());
    // ... unless the operator pushes it again: a frame, no step.
    QVERIFY(ChangeCrop(f.edits, "Crop", 2, 0, 0, same, true));
    QCOMPARE(f.SentTo(), QStringList{"0614@" + EditsFixture::kProcessor});
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.acted.count(), 1);

    QVERIFY(!Sent(RefuseCropMatch(f.edits, "Crop")));
    QCOMPARE(f.notSent.count(), 1);
    QVERIFY(f.Sent().isEmpty());
}

void TestInputEdits::edidValuesAsTheRecordHoldsThem()
{
    EditsFixture f;
    InputEdidRecord &rec = f.Data().InputEdid[0];
    rec.EdidHAct[2] = 1920;
    rec.EdidVAct[2] = 1080;
    rec.EdidFps[2] = 6000;
    rec.EdidHBlank[2] = 280;
    rec.EdidVBlank[2] = 45;
    EdidFields fields;
    fields.hact = 100000; // beyond 16 bits: the most they hold
    fields.vact = -5;     // below 0: 0
    fields.fps = 59.94;
    fields.hblank = 160;
    fields.vblank = 30;
    QVERIFY(ChangeEdid(f.edits, "EDID", 0, 2, fields));
    QCOMPARE(rec.EdidHAct[2], quint16(65535));
    QCOMPARE(rec.EdidVAct[2], quint16(0));
    QCOMPARE(rec.EdidFps[2], quint16(5994));
    QCOMPARE(rec.EdidHBlank[2], quint16(160));
    QCOMPARE(rec.EdidVBlank[2], quint16(30));
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(ByteOf(frames[0], 0), 0);           // the port
    QCOMPARE(ByteOf(frames[0], 3), 2);           // the channel
    QCOMPARE(ByteOf(frames[0], 4), kEdidAccept); // accepted, not reset
    QCOMPARE(Le16Of(frames[0], 9), 5994);

    // Undone, all five values are back and go out.
    QVERIFY(f.Undo());
    QCOMPARE(rec.EdidHAct[2], quint16(1920));
    QCOMPARE(rec.EdidVAct[2], quint16(1080));
    QCOMPARE(rec.EdidFps[2], quint16(6000));
    QCOMPARE(rec.EdidHBlank[2], quint16(280));
    QCOMPARE(rec.EdidVBlank[2], quint16(45));
    QCOMPARE(Le16Of(f.Frames().value(0), 5), 1920);
}

void TestInputEdits::aTileStepBelongsToItsMode()
{
    EditsFixture f;
    InputTileRecord t = f.Data().InputTile[0];
    t.Enable = 1;
    t.SrcA[0] = 2;
    QVERIFY(ChangeTile(f.edits, "Tile", 0, t));
    f.Sent();
    f.Data().SystemWork = WORKMODE_BACKUP;
    QVERIFY(!f.Undo());
    QCOMPARE(f.refused.count(), 1);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Data().InputTile[0].Enable, 1);

    // Back in its mode, with members that no longer make a tile: refused too.
    f.Data().SystemWork = WORKMODE_MOSAIC;
    QVERIFY(f.Undo());
    InputTileRecord five = f.Data().InputTile[0];
    five.Enable = 5; // more members than a tile holds
    QVERIFY(ChangeTile(f.edits, "Tile", 0, five));
    f.Sent();
    QVERIFY(!f.Undo());
    QCOMPARE(f.refused.count(), 2);
    QVERIFY(f.Sent().isEmpty());
}

void TestInputEdits::actsAndDialogChoices()
{
    EditsFixture f;
    f.Data().InputEdid[4].EdidHAct[0] = 1280;
    QVERIFY(Sent(ActResetEdid(f.edits, "Reset EDID", 4, 0)));
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(ByteOf(frames[0], 0), 4);
    QCOMPARE(ByteOf(frames[0], 4), kEdidReset);
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.Data().InputEdid[4].EdidHAct[0], quint16(1280));

    // The colour range: a step that shows its value and sends nothing.
    QVector<int> shown;
    QVERIFY(RecordColourRange(f.edits, "Range", 0, 2, [&shown](int v) { shown << v; }));
    QVERIFY(f.Undo());
    QVERIFY(f.Redo());
    QCOMPARE(shown, (QVector<int>{2, 0, 2}));
    QVERIFY(f.Sent().isEmpty());

    f.FillRing();
    QVERIFY(!Sent(ActResetEdid(f.edits, "Reset EDID", 4, 0)));
    QCOMPARE(f.notSent.count(), 1);
}

QTEST_GUILESS_MAIN(TestInputEdits)
#include "tst_inputedits.moc"
