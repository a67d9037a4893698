// The system family's acts without a widget: the working mode (one act for
// the system page and the output panel) and the sync lock change the record
// only when their frame was queued, are never undo steps, and leave the
// steps before them in place. Presets, tasks, the logo, the test pattern,
// the factory reset and a project sent: what each writes, whether it clears
// the history, and nothing when not queued. A restored version as a step.

#include "EditsFixture.h"
#include "PresetRules.h"
#include "SystemEdits.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

// The all-configuration frame carries the working mode in byte 1 and the
// sync lock in byte 5.
int ByteOf(const QueuedFrame &f, int i)
{
    return quint8(f.params[i]);
}

} // namespace

class TestSystemEdits : public QObject
{
    Q_OBJECT
private slots:
    void workingMode_data();
    void workingMode();
    void syncLock_data();
    void syncLock();
    void presetActs_data();
    void presetActs();
    void presetNamesAreStepsWithoutFrames();
    void taskActs_data();
    void taskActs();
    void aLogoRequestNamesTheModeOnceQueued();
    void wallWideActs_data();
    void wallWideActs();
    void aRestoredVersionIsOneStep();
    void whatTheRulesRefuseSendsNothing_data();
    void whatTheRulesRefuseSendsNothing();
};

void TestSystemEdits::workingMode_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("ringFull");
    QTest::addColumn<int>("result");
    const int sent = int(ModeSwitch::Sent), notSent = int(ModeSwitch::NotSent);
    QTest::newRow("mosaic to switcher") << int(WORKMODE_MOSAIC) << int(WORKMODE_SWITCH) << false << sent;
    QTest::newRow("switcher to backup") << int(WORKMODE_SWITCH) << int(WORKMODE_BACKUP) << false << sent;
    QTest::newRow("backup to mosaic") << int(WORKMODE_BACKUP) << int(WORKMODE_MOSAIC) << false << sent;
    QTest::newRow("the mode it is in")
        << int(WORKMODE_SWITCH) << int(WORKMODE_SWITCH) << false << int(ModeSwitch::Unchanged);
    QTest::newRow("no such mode") << int(WORKMODE_MOSAIC) << 3 << false << notSent;
    QTest::newRow("a negative mode") << int(WORKMODE_MOSAIC) << -1 << false << notSent;
    QTest::newRow("ring full") << int(WORKMODE_MOSAIC) << int(WORKMODE_BACKUP) << true << notSent;
}

void TestSystemEdits::workingMode()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, ringFull);
    QFETCH(int, result);
    EditsFixture f(from);
    // A step made before: the act keeps it.
    QVERIFY(f.edits.Do(
        "earlier", [] { return SendResult::Queued; }, [] { return SendResult::Queued; }));
    if (ringFull)
        f.FillRing();
    f.Data().GenLock = 2;

    QCOMPARE(int(SwitchWorkingMode(f.edits, to)), result);
    const bool sent = result == int(ModeSwitch::Sent);
    QCOMPARE(f.Data().SystemWork, sent ? to : from);
    QCOMPARE(f.Steps(), 1);
    QCOMPARE(f.acted.count(), sent ? 1 : 0);
    QCOMPARE(f.notSent.count(), result == int(ModeSwitch::NotSent) ? 1 : 0);
    if (ringFull)
        return;
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(frames[0].Text(), "0601@" + EditsFixture::kProcessor);
        QCOMPARE(ByteOf(frames[0], 1), to);
        QCOMPARE(ByteOf(frames[0], 5), 2); // the rest of the settings as the record has them
    }
}

void TestSystemEdits::syncLock_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("sent");
    QTest::newRow("free run") << 0 << true;
    QTest::newRow("lock to layer 1") << 1 << true;
    QTest::newRow("genlock") << 2 << true;
    QTest::newRow("no such lock") << 3 << false;
}

void TestSystemEdits::syncLock()
{
    QFETCH(int, lock);
    QFETCH(bool, sent);
    EditsFixture f(WORKMODE_BACKUP);
    f.Data().GenLock = 0;
    QCOMPARE(Sent(ActSyncLock(f.edits, lock)), sent);
    QCOMPARE(f.Data().GenLock, sent ? lock : 0);
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(ByteOf(frames[0], 5), lock);
        QCOMPARE(ByteOf(frames[0], 1), int(WORKMODE_BACKUP));
    }
    QCOMPARE(f.Steps(), 0);

    // Sent again when unchanged: a processor may have lost its reference.
    if (sent) {
        QVERIFY(Sent(ActSyncLock(f.edits, lock)));
        QCOMPARE(f.Frames().size(), 1);
    }
}

namespace {

// A step that sends nothing: the history an act keeps or clears.
void MakeAStep(EditsFixture &f)
{
    QVERIFY(f.edits.Do(
        "earlier", [] { return SendResult::Queued; }, [] { return SendResult::Queued; }));
}

} // namespace

void TestSystemEdits::presetActs_data()
{
    // The act on slot 3 of the backup row; the flags of slots 3 and 4 before
    // and after it.
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("ringFull");
    QTest::addColumn<int>("before3");
    QTest::addColumn<int>("before4");
    QTest::addColumn<int>("flag3");
    QTest::addColumn<int>("flag4");
    QTest::newRow("load") << 0 << false << 1 << 1 << 1 << 1;
    QTest::newRow("save") << 1 << false << 0 << 0 << 1 << 0;
    QTest::newRow("clear") << 2 << false << 1 << 1 << 0 << 1;
    QTest::newRow("clear all") << 3 << false << 1 << 1 << 0 << 0;
    QTest::newRow("save, not queued") << 1 << true << 0 << 0 << 0 << 0;
    QTest::newRow("clear all, not queued") << 3 << true << 1 << 1 << 1 << 1;
}

void TestSystemEdits::presetActs()
{
    QFETCH(int, act);
    QFETCH(bool, ringFull);
    QFETCH(int, before3);
    QFETCH(int, before4);
    QFETCH(int, flag3);
    QFETCH(int, flag4);
    EditsFixture f(WORKMODE_BACKUP);
    MachineData &d = f.Data();
    const int row = WORKMODE_BACKUP;
    d.PresetValid[row][2] = quint8(before3);
    d.PresetValid[row][3] = quint8(before4);
    d.PresetValid[WORKMODE_MOSAIC][2] = 1; // another mode's row stays
    MakeAStep(f);
    if (ringFull)
        f.FillRing();
    bool told = false;
    const auto tell = [&told] { told = true; };
    SendResult r = SendResult::Refused;
    switch (act) {
    case 0:
        r = ActLoadPreset(f.edits, "Load", 2, tell);
        break;
    case 1:
        r = ActSavePreset(f.edits, "Save", 2, tell);
        break;
    case 2:
        r = ActClearPreset(f.edits, "Clear", 2, tell);
        break;
    default:
        r = ActClearAllPresets(f.edits, "Clear all", tell);
        break;
    }
    QCOMPARE(Sent(r), !ringFull);
    QCOMPARE(told, !ringFull);
    QCOMPARE(int(d.PresetValid[row][2]), flag3);
    QCOMPARE(int(d.PresetValid[row][3]), flag4);
    QCOMPARE(int(d.PresetValid[WORKMODE_MOSAIC][2]), 1);
    // Sent, the history no longer describes the wall.
    QCOMPARE(f.Steps(), ringFull ? 1 : 0);
    if (!ringFull)
        QCOMPARE(f.SentTo(), QStringList{"0603@" + EditsFixture::kProcessor});
}

void TestSystemEdits::presetNamesAreStepsWithoutFrames()
{
    EditsFixture f(WORKMODE_SWITCH);
    QVERIFY(RenamePreset(f.edits, "Name", 5, "Opening"));
    QCOMPARE(f.Data().PresetName[WORKMODE_SWITCH][5], QString("Opening"));
    QVERIFY(f.Undo());
    QCOMPARE(f.Data().PresetName[WORKMODE_SWITCH][5], QString());
    QVERIFY(f.Sent().isEmpty());
    QVERIFY(!RenamePreset(f.edits, "Name", kPresetCount, "x"));
    f.Data().SystemWork = -1; // no mode with presets
    QVERIFY(!RenamePreset(f.edits, "Name", 0, "x"));
    QCOMPARE(f.Steps(), 1);

    // The preset source: an act of its own, not a step.
    f.Data().SystemWork = WORKMODE_SWITCH;
    QVERIFY(Sent(ActPresetSource(f.edits, "Preview", true)));
    QCOMPARE(f.Frames().size(), 1);
    QCOMPARE(f.Steps(), 1);
}

void TestSystemEdits::taskActs_data()
{
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("keepsHistory");
    QTest::newRow("set task 3") << 0 << true;
    QTest::newRow("clear tasks") << 1 << false;
    QTest::newRow("run tasks") << 2 << false;
    QTest::newRow("stop tasks") << 3 << true;
}

void TestSystemEdits::taskActs()
{
    QFETCH(int, act);
    QFETCH(bool, keepsHistory);
    for (bool ringFull : {true, false}) {
        EditsFixture f;
        MachineData &d = f.Data();
        for (TaskRecord &t : d.Task)
            t.TaskOption = 1;
        MakeAStep(f);
        if (ringFull)
            f.FillRing();
        TaskRecord task;
        task.Id = 9; // the record keeps its own index
        task.Hour = 20;
        task.TaskOption = 2;
        int told = 0;
        const auto tell = [&told] { ++told; };
        SendResult r = SendResult::Refused;
        switch (act) {
        case 0:
            r = ActSetTask(f.edits, "Task", 2, task, tell);
            break;
        case 1:
            r = ActClearTasks(f.edits, "Clear", tell);
            break;
        default:
            r = ActRunTasks(f.edits, "Run", act == 2, tell);
            break;
        }
        QCOMPARE(Sent(r), !ringFull);
        QCOMPARE(told, ringFull ? 0 : 1);
        QCOMPARE(f.Steps(), ringFull || keepsHistory ? 1 : 0);
        const bool written = !ringFull;
        switch (act) {
        case 0:
            QCOMPARE(d.Task[2].Hour, quint8(written ? 20 : 0));
            QCOMPARE(d.Task[2].Id, quint8(written ? 2 : 0));
            QCOMPARE(d.Task[2].TaskOption, quint8(written ? 2 : 1));
            QCOMPARE(d.Task[3].TaskOption, quint8(1));
            break;
        case 1:
            for (const TaskRecord &t : d.Task)
                QCOMPARE(t.TaskOption, quint8(written ? 0 : 1));
            break;
        default:
            break;
        }
        if (!ringFull)
            QCOMPARE(f.SentTo(), QStringList{"0607@" + EditsFixture::kProcessor});
    }
}

void TestSystemEdits::aLogoRequestNamesTheModeOnceQueued()
{
    EditsFixture f(WORKMODE_SWITCH);
    f.Data().LogoCfg.Mode = WORKMODE_MOSAIC;
    LogoParameter p = MakeLogoParameter(1, true, LogoOperation::Save);
    f.FillRing();
    QVERIFY(!Sent(ActLogo(f.edits, "Save Logo", p)));
    QCOMPARE(f.Data().LogoCfg.Mode, int(WORKMODE_MOSAIC));

    EditsFixture g(WORKMODE_SWITCH);
    g.Data().LogoCfg.Mode = WORKMODE_MOSAIC;
    QVERIFY(Sent(ActLogo(g.edits, "Save Logo", p)));
    QCOMPARE(g.Data().LogoCfg.Mode, int(WORKMODE_SWITCH));
    const QVector<QueuedFrame> frames = g.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0605@" + EditsFixture::kProcessor});
    QCOMPARE(ByteOf(frames[0], 1), int(WORKMODE_SWITCH)); // the request names the mode
    QCOMPARE(g.Steps(), 0);
}

void TestSystemEdits::wallWideActs_data()
{
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("keepsHistory");
    QTest::newRow("test pattern 3") << 0 << true;
    QTest::newRow("test pattern off") << 1 << true;
    QTest::newRow("rebuild the test pattern") << 2 << true;
    QTest::newRow("factory reset") << 3 << false;
    QTest::newRow("the project") << 4 << false;
}

void TestSystemEdits::wallWideActs()
{
    QFETCH(int, act);
    QFETCH(bool, keepsHistory);
    for (bool ringFull : {true, false}) {
        EditsFixture f;
        MakeAStep(f);
        if (ringFull)
            f.FillRing();
        int told = 0;
        const auto tell = [&told] { ++told; };
        ProjectSendReport report;
        SendResult r = SendResult::Refused;
        switch (act) {
        case 0:
        case 1:
            r = ActTestPattern(f.edits, "Pattern", act == 0 ? 3 : 0, tell);
            break;
        case 2:
            r = ActRebuildTestPattern(f.edits, "Rebuild");
            ++told;
            break;
        case 3:
            r = ActFactoryReset(f.edits, "Reset", tell);
            break;
        default:
            r = ActSendProject(f.edits, QString(), false, &report);
            ++told;
            break;
        }
        QCOMPARE(Sent(r), !ringFull);
        QCOMPARE(f.Steps(), ringFull || keepsHistory ? 1 : 0);
        QCOMPARE(f.notSent.count(), ringFull ? 1 : 0);
        if (ringFull) {
            QCOMPARE(told, act == 2 || act == 4 ? 1 : 0);
            continue;
        }
        QCOMPARE(told, 1);
        const QVector<QueuedFrame> frames = f.Frames();
        if (act == 4) {
            QVERIFY(report.partsSent > 1);
            QCOMPARE(report.result, SendResult::Queued);
        } else {
            QCOMPARE(frames.size(), 1);
        }
    }
}

void TestSystemEdits::aRestoredVersionIsOneStep()
{
    EditsFixture f;
    f.Data().BrightLevel = 4;
    auto version = std::make_shared<MachineData>(f.Data());
    version->BrightLevel = 12;
    version->PortCfg[0].Name = "Stage";
    int refreshed = 0;
    QVERIFY(RestoreRecord(f.edits, "Restore", version, [&refreshed] { ++refreshed; }));
    QCOMPARE(f.Data().BrightLevel, 12);
    QCOMPARE(f.Data().PortCfg[0].Name, QString("Stage"));
    QVERIFY(f.Undo());
    QCOMPARE(f.Data().BrightLevel, 4);
    QCOMPARE(f.Data().PortCfg[0].Name, QString());
    QVERIFY(f.Redo());
    QCOMPARE(f.Data().BrightLevel, 12);
    QCOMPARE(refreshed, 3);
    // Like opening a project, a restore sends nothing.
    QVERIFY(f.Sent().isEmpty());
}

using RefusedAct = std::function<SendResult(EditsFixture &)>;
Q_DECLARE_METATYPE(RefusedAct)

// Every door reaches these acts (the pages, the keyboard, the API, zq770ctl):
// what their rules refuse is refused for all of them, the operator is told
// and nothing is sent.
void TestSystemEdits::whatTheRulesRefuseSendsNothing_data()
{
    QTest::addColumn<RefusedAct>("act");
    QTest::newRow("load an empty preset slot") << RefusedAct([](EditsFixture &f) {
        f.Data().PresetValid[f.Data().SystemWork][4] = 0;
        return ActLoadPreset(f.edits, QStringLiteral("load"), 4);
    });
    QTest::newRow("a periodic task without a period") << RefusedAct([](EditsFixture &f) {
        TaskRecord task;
        task.TaskOption = TaskPeriod;
        task.TaskPried = 0;
        return ActSetTask(f.edits, QStringLiteral("task"), 2, task);
    });
    QTest::newRow("a group preset one member does not hold") << RefusedAct([](EditsFixture &f) {
        f.AddProcessor(QStringLiteral("192.168.1.31"));
        f.Data().PresetValid[f.Data().SystemWork][4] = 1;
        QString why;
        const SendResult r =
            ActGroupLoadPreset(f.edits, QStringLiteral("group"), 4,
                               {EditsFixture::kProcessor, QStringLiteral("192.168.1.31")}, &why);
        return why == QStringLiteral("preset 5 is empty on 192.168.1.31") ? r : SendResult::Queued;
    });
    QTest::newRow("a group member that is not listed") << RefusedAct([](EditsFixture &f) {
        f.Data().PresetValid[f.Data().SystemWork][4] = 1;
        QString why;
        const SendResult r = ActGroupLoadPreset(f.edits, QStringLiteral("group"), 4,
                                                {EditsFixture::kProcessor, QStringLiteral("10.0.0.9")}, &why);
        return why == QStringLiteral("10.0.0.9 is not listed") ? r : SendResult::Queued;
    });
}

void TestSystemEdits::whatTheRulesRefuseSendsNothing()
{
    QFETCH(RefusedAct, act);
    EditsFixture f;
    const TaskRecord taskBefore = f.Data().Task[2];
    QCOMPARE(act(f), SendResult::Refused);
    QCOMPARE(f.notSent.count(), 1);
    QCOMPARE(f.acted.count(), 0);
    QVERIFY(f.Sent().isEmpty());
    QVERIFY(CoreTestAccess::Rings(f.core).PollGroup(SendRings::Clock::now()).empty());
    QCOMPARE(int(f.Data().Task[2].TaskOption), int(taskBefore.TaskOption));
}

QTEST_GUILESS_MAIN(TestSystemEdits)
#include "tst_systemedits.moc"
