// What a project would change on a processor: each kind of field lands in its
// area with a readable text, what the scope leaves out is never counted, and
// fields no project carries never show as a change.

#include "ProjectDiff.h"

#include <QtTest>

#include <functional>

namespace {

// A processor with one input board (slot 1) and a plain mosaic.
MachineData Processor()
{
    // Each case compares a fresh copy of this record against a changed copy. The values set here
    // are therefore the left side of the expected texts, for example "Output Width 1920 → 1280"
    // and "Layer 1 Brightness 50 → 60". Fields left unset read as 0.
    MachineData d;
    d.PortCfg[0].PortNum = 1;
    d.PortCfg[0].InputType[0] = 2;
    d.InputCrop[0].HAct[0][0] = 1920;
    d.InputCrop[0].VAct[0][0] = 1080;
    // Every mosaic layer gets the same size and brightness, so only the field a case touches
    // differs between processor and project.
    for (int l = 0; l < kMosaicLayerCount; ++l) {
        d.MosaicLayer.Layer[l].HAct = 1920;
        d.MosaicLayer.Layer[l].VAct = 1080;
        d.MosaicLayer.Picture[l].Brightness = 50;
    }
    d.M_OutputData.ResoCfg.HAct = 1920;
    d.M_OutputData.ResoCfg.VAct = 1080;
    return d;
}

// One area's expectation: how many changes it must count, and the spelled-out texts in the order
// the diff lists them.
struct Expected {
    DiffArea area;
    int count;
    QStringList first;
};

// A table row: `change` is applied to a copy of the baseline to make the project, and `name` only
// labels failure messages.
struct Case {
    const char *name;
    std::function<void(MachineData &)> change;
    QVector<Expected> sent;    // empty: no change at all
    QVector<Expected> carried; // the same as `sent` when `sameCarried`
    // When true, the Carried scope is checked against `sent` as well, so `carried` stays empty in
    // that row.
    bool sameCarried;
};

// The baseline plays the processor and the changed copy the project, so every expected text reads
// as processor value → project value.
void Check(const Case &c, DiffScope scope, const QVector<Expected> &expected)
{
    MachineData project = Processor();
    c.change(project);
    const ProjectDiff diff = CompareProjects(Processor(), project, scope);
    const char *scopeName = scope == DiffScope::Sent ? "sent" : "carried";
    // The test requires seven areas in every diff, changed or not, so Of() can be asked for any
    // area a case lists.
    QCOMPARE(diff.areas.size(), 7);
    // Areas a case does not list are checked only through this total. A change landing in an
    // unlisted area fails the Total() check below. For example, "values no send carries" under
    // Carried expects 1 + 1 + 2 = 4.
    int expectedTotal = 0;
    for (const Expected &e : expected) {
        expectedTotal += e.count;
        const AreaDiff &got = diff.Of(e.area);
        QVERIFY2(got.count == e.count, qPrintable(QStringLiteral("%1/%2: area %3 counts %4, expected %5")
                                                      .arg(c.name, scopeName, AreaName(e.area))
                                                      .arg(got.count)
                                                      .arg(e.count)));
        // The lists are compared whole, so order matters: "Gamma" must come before "Layer 1
        // Brightness", and "Chroma Key Mode" before "Switcher Mode Take Time".
        QVERIFY2(got.first == e.first,
                 qPrintable(QStringLiteral("%1/%2: [%3] expected [%4]")
                                .arg(c.name, scopeName, got.first.join(" | "), e.first.join(" | "))));
    }
    // On failure the full report is printed, so a change counted in an unexpected area shows up by
    // its text.
    QVERIFY2(diff.Total() == expectedTotal,
             qPrintable(QStringLiteral("%1/%2: got [%3], expected %4 changes")
                            .arg(c.name, scopeName, DiffReport(diff).join(" / "))
                            .arg(expectedTotal)));
}

} // namespace

class TestProjectDiff : public QObject
{
    Q_OBJECT

private slots:
    void eachFieldLandsInItsAreaWithItsText();
    void onlyTheFirstFewAreSpelledOutButAllAreCounted();
    void reportSaysNoChangeOrListsAreas();
};

void TestProjectDiff::eachFieldLandsInItsAreaWithItsText()
{
    const Case cases[] = {
        {"equal", [](MachineData &) {}, {}, {}, true},
        {"one mosaic layer moved",
         [](MachineData &d) { d.MosaicLayer.Layer[1].HS = 1920; },
         {{DiffArea::Layers, 1, {"Layer 2 Hpos 0 \u2192 1920"}}},
         {},
         true},
        {"switch layer size",
         [](MachineData &d) { d.SwitchLayer.Layer[1][2].VAct = 540; },
         {{DiffArea::Layers, 1, {"Switch Group 2 Layer 3 Height 0 \u2192 540"}}},
         {},
         true},
        {"backup layer rotation",
         [](MachineData &d) { d.BackupLayer.Layer[0].Rotation = 3; },
         {{DiffArea::Layers, 1, {"Backup Layer 1 Rotation 0 \u2192 3"}}},
         {},
         true},
        {"unsigned position beyond 2^31 keeps its value",
         [](MachineData &d) { d.MosaicLayer.Layer[0].VS = 3000000000u; },
         {{DiffArea::Layers, 1, {"Layer 1 Vpos 0 \u2192 3000000000"}}},
         {},
         true},
        // The file stores MosaicHAct under OUTPUTMOSAICVS: the text follows the field.
        {"output window width, stored crosswise",
         [](MachineData &d) {
             d.M_OutputData.M_OPDisplayCfg[3].MosaicHAct = 3840;
             d.M_OutputData.M_OPDisplayCfg[3].VS = 100;
         },
         {{DiffArea::Outputs, 2, {"Output 4 Mosaic Width 0 \u2192 3840", "Output 4 Vpos 0 \u2192 100"}}},
         {},
         true},
        {"resolution and output mode",
         [](MachineData &d) {
             d.M_OutputData.ResoCfg.HAct = 1280;
             d.M_OutputData.OutputMode = OUTPUTMODE_TWO;
         },
         {{DiffArea::Outputs, 2, {"Output Width 1920 \u2192 1280", "Output Mode 0 \u2192 1"}}},
         {},
         true},
        {"crop of a boarded slot",
         [](MachineData &d) { d.InputCrop[0].HS[1][2] = 64; },
         {{DiffArea::Inputs, 1, {"Input 1 Channel 3 Right Crop Hpos 0 \u2192 64"}}},
         {},
         true},
        {"crop of an empty slot is nothing to send",
         [](MachineData &d) { d.InputCrop[2].HS[0][0] = 64; },
         {},
         {},
         true},
        {"input hardware is the processor's own",
         [](MachineData &d) {
             // Input type, ActId and another slot's PortNum are expected to show in neither scope,
             // even though the project differs from the processor.
             d.PortCfg[0].InputType[0] = 4;
             d.PortCfg[0].ActId = 2;
             d.PortCfg[3].PortNum = 2;
         },
         {},
         {},
         true},
        {"working mode and sync lock",
         [](MachineData &d) {
             d.SystemWork = WORKMODE_SWITCH;
             d.GenLock = 2;
         },
         {{DiffArea::System, 2, {"Working Mode 0 \u2192 2", "Sync Lock 0 \u2192 2"}}},
         {},
         true},
        {"layer picture and global gamma",
         [](MachineData &d) {
             d.GammaValue = 22;
             d.MosaicLayer.Picture[0].Brightness = 60;
         },
         {{DiffArea::Picture, 2, {"Gamma 0 \u2192 22", "Layer 1 Brightness 50 \u2192 60"}}},
         {},
         true},
        {"task",
         [](MachineData &d) { d.Task[3].Hour = 18; },
         {{DiffArea::Tasks, 1, {"Task 4 Hour 0 \u2192 18"}}},
         {},
         true},
        // Names, freeze, HDMI, take times and the chroma key mode travel in no
        // command: opening a project replaces them, sending it does not.
        {"names",
         [](MachineData &d) {
             // Names are expected only under Carried. The names in Sent are empty, and the quotes
             // and angle brackets appear in the text as they are.
             d.PortCfg[0].Name = QStringLiteral("Camera <1>");
             d.InputTile[1].Name = QStringLiteral("Wall");
             d.PresetName[1][4] = QStringLiteral("Show");
         },
         {},
         {{DiffArea::Inputs,
           2,
           {"Input 1 Name \"\" \u2192 \"Camera <1>\"", "Tile 2 Name \"\" \u2192 \"Wall\""}},
          {DiffArea::Presets, 1, {"Preset 2-5 Name \"\" \u2192 \"Show\""}}},
         false},
        {"values no send carries",
         [](MachineData &d) {
             d.Freeze = 1;
             d.M_OutputData.HdmiCfg.ColorSpace = 1;
             d.SwitchLayer.DurationTime = 5;
             d.MosaicLayer.Chroma[2].Mode = 1;
         },
         {},
         {{DiffArea::System, 1, {"Freeze 0 \u2192 1"}},
          {DiffArea::Outputs, 1, {"HDMI Colour Space 0 \u2192 1"}},
          {DiffArea::Layers,
           2,
           {"Layer 3 Chroma Key Mode 0 \u2192 1", "Switcher Mode Take Time 0 \u2192 5"}}},
         false},
        {"fields no project carries",
         [](MachineData &d) {
             // None of these fields may show in either scope, so the expected total is zero for
             // both.
             d.Voltage[0] = 5000;
             d.LogoCfg.ByteA = 3;
             d.PresetValid[0][0] = 1;
             d.MosaicLayer.Layer[0].LogoWidth = 100;
             d.InputCrop[0].CropE[0][0] = 7;
             d.BoardFlag = 1;
         },
         {},
         {},
         true},
    };
    // A failed QVERIFY2 returns only from Check, not from this loop. Checking currentTestFailed
    // stops here, so later cases and scopes do not run on after the first failure.
    for (const Case &c : cases) {
        Check(c, DiffScope::Sent, c.sent);
        if (QTest::currentTestFailed())
            return;
        // Rows with sameCarried reuse `sent`, so the Carried scope must agree with Sent for them.
        Check(c, DiffScope::Carried, c.sameCarried ? c.sent : c.carried);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestProjectDiff::onlyTheFirstFewAreSpelledOutButAllAreCounted()
{
    MachineData project = Processor();
    // Each layer gets its own Hpos (100, 200, …) and layer 1 also gets an alpha. The expected
    // count of 5 is kMosaicLayerCount Hpos changes plus the alpha, so this test assumes four
    // layers.
    for (int l = 0; l < kMosaicLayerCount; ++l)
        project.MosaicLayer.Layer[l].HS = quint32(100 * (l + 1));
    project.MosaicLayer.Layer[0].Alpha = 128;
    const ProjectDiff diff = CompareProjects(Processor(), project, DiffScope::Sent);
    QCOMPARE(diff.Of(DiffArea::Layers).count, 5);
    // Only three texts are spelled out by default, ordered by layer and, within layer 1, Alpha
    // before Hpos. The other two are only counted.
    QCOMPARE(diff.Of(DiffArea::Layers).first,
             (QStringList{"Layer 1 Alpha 0 \u2192 128", "Layer 1 Hpos 0 \u2192 100",
                          "Layer 2 Hpos 0 \u2192 200"}));
    // The fourth argument caps how many texts are spelled out: with 1, a single text remains
    // though the count is unchanged.
    QCOMPARE(CompareProjects(Processor(), project, DiffScope::Sent, 1).Of(DiffArea::Layers).first.size(), 1);
}

void TestProjectDiff::reportSaysNoChangeOrListsAreas()
{
    // Two identical records give the single no-change line instead of any area list.
    QCOMPARE(DiffReport(CompareProjects(Processor(), Processor(), DiffScope::Sent)),
             QStringList{"No change: the processor already holds this project."});

    MachineData project = Processor();
    project.SystemWork = WORKMODE_BACKUP;
    // Five task days make five Task changes: the report spells out three and ends with "and 2
    // more".
    for (int j = 0; j < 5; ++j)
        project.Task[j].Day = quint8(j + 1);
    // Areas without changes are left out, each area line carries its count with "change" or
    // "changes", and the texts under it are indented by four spaces.
    QCOMPARE(DiffReport(CompareProjects(Processor(), project, DiffScope::Sent)),
             (QStringList{"System: 1 change", "    Working Mode 0 \u2192 4", "Tasks: 5 changes",
                          "    Task 1 Day 0 \u2192 1", "    Task 2 Day 0 \u2192 2",
                          "    Task 3 Day 0 \u2192 3", "    and 2 more"}));
}

QTEST_GUILESS_MAIN(TestProjectDiff)
#include "tst_projectdiff.moc"
