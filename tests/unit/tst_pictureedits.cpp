// The picture family's edits without a widget: what a change, its undo and
// its redo write and queue, how slider pulls merge (one slider, one step;
// two sliders, two), the working-mode guard of a layer's picture, tabs that
// edit nothing, and the resets as single steps.

#include "EditsFixture.h"
#include "PictureEdits.h"
#include "PictureRules.h"

#include <QtTest>

#include <functional>

using namespace zq;

namespace {

int ByteOf(const QueuedFrame &f, int i)
{
    return quint8(f.params[i]);
}

// One change: the function, the value it reads back, the frame's opcode and
// the parameter byte that carries the value.
struct ChangeCase {
    const char *name;
    int mode;
    std::function<bool(EditPath &, int)> change;
    std::function<int(MachineData &)> value;
    quint16 opcode;
    int byte;
};

const std::vector<ChangeCase> &ChangeCases()
{
    static const std::vector<ChangeCase> cases{
        {"brightness level", WORKMODE_MOSAIC,
         [](EditPath &e, int v) { return ChangeBrightLevel(e, "Level", v); },
         [](MachineData &d) { return int(d.BrightLevel); }, 0x0601, 2},
        {"gamma mode", WORKMODE_MOSAIC, [](EditPath &e, int v) { return ChangeGammaMode(e, "Scene", v); },
         [](MachineData &d) { return int(d.GammaMode); }, 0x0601, 3},
        {"gamma value", WORKMODE_SWITCH,
         [](EditPath &e, int v) { return ChangeGammaValue(e, "Gamma", quint8(v)); },
         [](MachineData &d) { return int(d.GammaValue); }, 0x0601, 4},
        {"contrast of mosaic layer 3", WORKMODE_MOSAIC,
         [](EditPath &e, int v) { return ChangeLayerPicture(e, "Picture", 2, 1, v); },
         [](MachineData &d) { return int(d.MosaicLayer.Picture[2].Contrast); }, 0x0651, 5},
        {"blue of the backup's second layer", WORKMODE_BACKUP,
         [](EditPath &e, int v) { return ChangeLayerPicture(e, "Picture", 1, 5, v); },
         [](MachineData &d) { return int(d.BackupLayer.Picture[1].ColorTempB); }, 0x0651, 12},
        {"colour temperature of switcher layer 1", WORKMODE_SWITCH,
         [](EditPath &e, int v) { return ChangeColorTemperature(e, "Temperature", 0, v); },
         [](MachineData &d) { return int(d.SwitchLayer.Picture[1][0].ColorTempMode); }, 0x0651, 9},
    };
    return cases;
}

} // namespace

class TestPictureEdits : public QObject
{
    Q_OBJECT
private slots:
    void aChangeUndoAndRedo_data();
    void aChangeUndoAndRedo();
    void aChangeNotQueuedIsTakenBack_data();
    void aChangeNotQueuedIsTakenBack();
    void slidersMergeOnePullAtATime_data();
    void slidersMergeOnePullAtATime();
    void aTabWithoutARecordEditsNothing_data();
    void aTabWithoutARecordEditsNothing();
    void aLayerPictureStepBelongsToItsMode();
    void resetsAreOneStep();
};

void TestPictureEdits::aChangeUndoAndRedo_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ChangeCases().size(); ++i)
        QTest::newRow(ChangeCases()[i].name) << int(i);
}

void TestPictureEdits::aChangeUndoAndRedo()
{
    QFETCH(int, row);
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f(c.mode);
    const int before = c.value(f.Data());
    const int after = before + 7;
    QVERIFY(c.change(f.edits, after));
    QCOMPARE(c.value(f.Data()), after);
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].opcode, c.opcode);
    QCOMPARE(ByteOf(frames[0], c.byte), after);
    QVERIFY(f.Undo());
    QCOMPARE(c.value(f.Data()), before);
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(ByteOf(frames[0], c.byte), before);
    QVERIFY(f.Redo());
    QCOMPARE(c.value(f.Data()), after);
    QCOMPARE(ByteOf(f.Frames().value(0), c.byte), after);
}

void TestPictureEdits::aChangeNotQueuedIsTakenBack_data()
{
    aChangeUndoAndRedo_data();
}

void TestPictureEdits::aChangeNotQueuedIsTakenBack()
{
    QFETCH(int, row);
    const ChangeCase &c = ChangeCases()[std::size_t(row)];
    EditsFixture f(c.mode);
    const int before = c.value(f.Data());
    f.FillRing();
    QVERIFY(!c.change(f.edits, before + 3));
    QCOMPARE(c.value(f.Data()), before);
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.notSent.count(), 1);
}

void TestPictureEdits::slidersMergeOnePullAtATime_data()
{
    // Two pulls of three moves each, without the gesture closed between
    // them. Sliders: 0 level; 1 gamma; 2, 3 sliders 0, 1 of tab 1; 4 slider 0
    // of tab 2.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("steps");
    QTest::newRow("the level") << 0 << 0 << 1;
    QTest::newRow("gamma") << 1 << 1 << 1;
    QTest::newRow("one slider of a tab") << 2 << 2 << 1;
    QTest::newRow("two sliders of a tab") << 2 << 3 << 2;
    QTest::newRow("one slider of two tabs") << 2 << 4 << 2;
    QTest::newRow("level, then gamma") << 0 << 1 << 2;
}

void TestPictureEdits::slidersMergeOnePullAtATime()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, steps);
    EditsFixture f;
    const MachineData start = f.Data();
    auto pull = [&f](int slider, int v) {
        switch (slider) {
        case 0:
            return ChangeBrightLevel(f.edits, "Level", v);
        case 1:
            return ChangeGammaValue(f.edits, "Gamma", quint8(v));
        case 2:
        case 3:
            return ChangeLayerPicture(f.edits, "Picture", 0, slider - 2, v);
        default:
            return ChangeLayerPicture(f.edits, "Picture", 1, 0, v);
        }
    };
    for (int slider : {first, second}) {
        for (int v : {3, 4, 5})
            QVERIFY(pull(slider, v));
    }
    f.edits.EndGesture();
    QCOMPARE(f.Steps(), steps);
    while (f.Undo()) {
    }
    const MachineData &now = f.Data();
    QCOMPARE(now.BrightLevel, start.BrightLevel);
    QCOMPARE(now.GammaValue, start.GammaValue);
    QCOMPARE(now.MosaicLayer.Picture[0].Brightness, start.MosaicLayer.Picture[0].Brightness);
    QCOMPARE(now.MosaicLayer.Picture[0].Contrast, start.MosaicLayer.Picture[0].Contrast);
    QCOMPARE(now.MosaicLayer.Picture[1].Brightness, start.MosaicLayer.Picture[1].Brightness);
}

void TestPictureEdits::aTabWithoutARecordEditsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tab");
    QTest::newRow("backup, tab 3") << int(WORKMODE_BACKUP) << 2;
    QTest::newRow("switcher, tab 4") << int(WORKMODE_SWITCH) << 3;
    QTest::newRow("mosaic, tab 5") << int(WORKMODE_MOSAIC) << 4;
    QTest::newRow("mosaic, no tab") << int(WORKMODE_MOSAIC) << -1;
}

void TestPictureEdits::aTabWithoutARecordEditsNothing()
{
    QFETCH(int, mode);
    QFETCH(int, tab);
    EditsFixture f(mode);
    QVERIFY(!ChangeLayerPicture(f.edits, "Picture", tab, 0, 20));
    QVERIFY(!ChangeColorTemperature(f.edits, "Temperature", tab, 3));
    QVERIFY(!ResetLayerPicture(f.edits, "Reset", tab));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Steps(), 0);
    QCOMPARE(f.notSent.count(), 0);
    // A slider the tabs do not have.
    QVERIFY(!ChangeLayerPicture(f.edits, "Picture", 0, 6, 20));
    QVERIFY(f.Sent().isEmpty());
}

void TestPictureEdits::aLayerPictureStepBelongsToItsMode()
{
    EditsFixture f;
    f.Data().MosaicLayer.Picture[0].Saturation = 40;
    QVERIFY(ChangeLayerPicture(f.edits, "Picture", 0, 2, 60));
    f.Sent();
    f.Data().SystemWork = WORKMODE_SWITCH;
    QVERIFY(!f.Undo());
    QCOMPARE(f.refused.count(), 1);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.Data().MosaicLayer.Picture[0].Saturation, quint8(60));
    // The level is the wall's: its step replays in any mode.
    QVERIFY(ChangeBrightLevel(f.edits, "Level", 9));
    f.edits.EndGesture();
    f.Data().SystemWork = WORKMODE_BACKUP;
    QVERIFY(f.Undo());
}

void TestPictureEdits::resetsAreOneStep()
{
    EditsFixture f;
    MachineData &d = f.Data();
    for (int tab = 0; tab < kPictureTabCount; ++tab) {
        d.MosaicLayer.Picture[tab].Brightness = quint8(10 + tab);
        d.MosaicLayer.Picture[tab].ColorTempMode = 5;
    }
    d.BrightLevel = 3;

    QVERIFY(ResetLayerPicture(f.edits, "Reset", 1));
    QCOMPARE(d.MosaicLayer.Picture[1].Brightness, kPictureResetLevel);
    QCOMPARE(d.MosaicLayer.Picture[1].ColorTempMode, kColorTempDefault);
    QCOMPARE(d.MosaicLayer.Picture[0].Brightness, quint8(10)); // the others stay
    QCOMPARE(f.Frames().size(), 1);
    QVERIFY(f.Undo());
    QCOMPARE(d.MosaicLayer.Picture[1].Brightness, quint8(11));
    QCOMPARE(d.MosaicLayer.Picture[1].ColorTempMode, 5);
    f.Sent();

    // All layers of the mode and the level: one step, four pictures and the level.
    QVERIFY(ResetAllPictures(f.edits, "Reset All"));
    QCOMPARE(f.Steps(), 1);
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), kPictureTabCount + 1);
    QCOMPARE(ByteOf(frames.last(), 2), kBrightLevelMax);
    QCOMPARE(d.BrightLevel, kBrightLevelMax);
    for (int tab = 0; tab < kPictureTabCount; ++tab)
        QCOMPARE(d.MosaicLayer.Picture[tab].Brightness, kPictureResetLevel);
    QVERIFY(f.Undo());
    QCOMPARE(d.BrightLevel, 3);
    for (int tab = 0; tab < kPictureTabCount; ++tab)
        QCOMPARE(d.MosaicLayer.Picture[tab].Brightness, quint8(10 + tab));

    // In the backup mode only its two layers are reset.
    f.Sent();
    d.SystemWork = WORKMODE_BACKUP;
    QVERIFY(ResetAllPictures(f.edits, "Reset All"));
    QCOMPARE(f.Frames().size(), kBackupLayerCount + 1);
}

QTEST_GUILESS_MAIN(TestPictureEdits)
#include "tst_pictureedits.moc"
