// The preset and task pages' rules: the slots of the working mode, names,
// the preset keys' lamps and a task's fields from the editor.

#include "PresetRules.h"

#include <QtTest>

#include <memory>

using namespace zq;

class TestPresetRules : public QObject
{
    Q_OBJECT

private slots:
    void slotsPerWorkingMode();
    void lamps();
    void periodTask();
    void taskRoundTrip();
};

void TestPresetRules::slotsPerWorkingMode()
{
    // Only slot 3 of group 0, slot 5 of group 2 and slot 0 of group 4 are valid. Slot 0 of group 2
    // has a name but no valid flag, so a name alone must not mark a slot in use.
    auto d = std::make_unique<MachineData>();
    d->PresetValid[0][3] = 1;
    d->PresetName[0][3] = QStringLiteral("Stage");
    d->PresetValid[2][5] = 1;
    d->PresetValid[4][0] = 1;
    d->PresetName[2][0] = QStringLiteral("unused but named");

    // The rows show mosaic reading group 0, switch group 2 and backup group 4, and only switch
    // showing the preset source. Modes 7 and -1 show no slot in use.
    const struct {
        int mode;
        bool source;
        QVector<int> inUse;
    } rows[] = {{WORKMODE_MOSAIC, false, {3}},
                {WORKMODE_SWITCH, true, {5}},
                {WORKMODE_BACKUP, false, {0}},
                {7, false, {}},
                {-1, false, {}}};
    for (const auto &r : rows) {
        d->SystemWork = r.mode;
        QCOMPARE(ShowsPresetSource(r.mode), r.source);
        const QVector<PresetSlotView> shown = PresetSlots(*d);
        // Even for unknown modes the list has kPresetCount entries, one per key.
        QCOMPARE(shown.size(), kPresetCount);
        for (int i = 0; i < kPresetCount; ++i)
            QCOMPARE(shown[i].inUse, r.inUse.contains(i));
    }

    d->SystemWork = WORKMODE_MOSAIC;
    QCOMPARE(PresetSlots(*d)[3].name, QStringLiteral("Stage"));
    // A slot with no name shows its one-based number: slot 4 shows "5".
    QCOMPARE(PresetSlots(*d)[4].name, QStringLiteral("5"));
    d->SystemWork = WORKMODE_SWITCH;
    // The name is shown even though this slot is not valid, so names and in-use state are read
    // apart.
    QCOMPARE(PresetSlots(*d)[0].name, QStringLiteral("unused but named"));
    QCOMPARE(PresetSlots(*d)[19].name, QStringLiteral("20"));
}

void TestPresetRules::lamps()
{
    // An in-use key lights ColorB and an unused key lights ColorA, with the other colour off.
    // Checking the key turns its lit colour into the highlight.
    const struct {
        bool inUse;
        bool checked;
        quint8 a;
        quint8 b;
    } rows[] = {{true, false, kLampOff, kLampOn},
                {true, true, kLampOff, kLampHighlight},
                {false, false, kLampOn, kLampOff},
                {false, true, kLampHighlight, kLampOff}};
    for (const auto &r : rows) {
        KeyLamp lamp;
        // Starting from blink shows that every call puts State back to normal and raises Changed,
        // so the lamp is sent again.
        lamp.State = kLampStateBlink;
        SetPresetLamp(lamp, r.inUse, r.checked);
        QCOMPARE(lamp.ColorA, r.a);
        QCOMPARE(lamp.ColorB, r.b);
        QCOMPARE(lamp.State, kLampStateNormal);
        QVERIFY(lamp.Changed);
    }
}

void TestPresetRules::periodTask()
{
    TaskRecord task;
    task.Id = 4;
    task.TaskPresetId = 9;
    TaskEditor e;
    e.when = QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0));
    e.option = TaskPeriod;
    e.period = 30;
    e.presetId = 2;
    // StoreTask keeps the year as two digits, so 2026 is stored as 26. TaskPeriod is stored as
    // option 3 with its period in TaskPried, the preset id is taken from the editor, and the
    // task's Id is left alone.
    StoreTask(task, e);
    QCOMPARE(int(task.Year), 26);
    QCOMPARE(int(task.Month), 3);
    QCOMPARE(int(task.Day), 1);
    QCOMPARE(int(task.Hour), 8);
    QCOMPARE(int(task.Min), 0);
    QCOMPARE(int(task.Sec), 0);
    QCOMPARE(int(task.TaskOption), 3);
    QCOMPARE(int(task.TaskPried), 30);
    QCOMPARE(int(task.TaskPresetId), 2);
    QCOMPARE(int(task.Id), 4);

    // No preset button checked keeps the task's preset.
    e.presetId = -1;
    StoreTask(task, e);
    QCOMPARE(int(task.TaskPresetId), 2);
}

void TestPresetRules::taskRoundTrip()
{
    TaskRecord task;
    task.Year = 27;
    task.Month = 12;
    task.Day = 31;
    task.Hour = 23;
    task.Min = 59;
    task.Sec = 58;
    task.TaskOption = 2;
    task.TaskPried = 7;
    task.TaskPresetId = 19;
    // TaskEditorOf adds the century back, so 27 becomes 2027. Option 2 reads as TaskEveryDay.
    // Storing that editor into a fresh record gives the same year, seconds and period.
    const TaskEditor e = TaskEditorOf(task);
    QCOMPARE(e.when, QDateTime(QDate(2027, 12, 31), QTime(23, 59, 58)));
    QCOMPARE(e.option, int(TaskEveryDay));
    QCOMPARE(e.presetId, 19);
    TaskRecord back;
    StoreTask(back, e);
    QCOMPARE(int(back.Year), 27);
    QCOMPARE(int(back.Sec), 58);
    QCOMPARE(int(back.TaskPried), 7);

    // A preset id of 20 or more checks no preset button; an unknown option is "Skip".
    task.TaskPresetId = 20;
    task.TaskOption = 9;
    QCOMPARE(TaskEditorOf(task).presetId, -1);
    QCOMPARE(TaskEditorOf(task).option, int(TaskSkip));
}

QTEST_APPLESS_MAIN(TestPresetRules)
#include "tst_presetrules.moc"
