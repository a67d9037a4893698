/*
 * Derives what the preset and task pages show from the record: the preset row of the current
 * working mode, each slot's use flag and name, and the lamp colours of a preset key. It also
 * converts a task record to the editor's fields and back, clamping each field to what its byte can
 * hold.
 */
#include "PresetRules.h"

#include <algorithm>

namespace zq {

// Working modes index the preset rows directly; a mode outside 0..kPresetModeCount-1 has no row.
int PresetRow(int workMode)
{
    return workMode >= 0 && workMode < kPresetModeCount ? workMode : -1;
}

bool PresetInUse(const MachineData &data, int slot)
{
    const int row = PresetRow(data.SystemWork);
    return row >= 0 && slot >= 0 && slot < kPresetCount && data.PresetValid[row][slot] != 0;
}

bool ShowsPresetSource(int workMode)
{
    return workMode == WORKMODE_SWITCH;
}

QString PresetNameText(const QString &name, int slot)
{
    return name.isEmpty() ? QString::number(slot + 1) : name;
}

QVector<PresetSlotView> PresetSlots(const MachineData &data)
{
    QVector<PresetSlotView> shown(kPresetCount);
    const int row = PresetRow(data.SystemWork);
    for (int i = 0; i < kPresetCount; ++i) {
        if (row >= 0) {
            shown[i].inUse = data.PresetValid[row][i] != 0;
            shown[i].name = PresetNameText(data.PresetName[row][i], i);
        } else {
            shown[i].name = PresetNameText(QString(), i);
        }
    }
    return shown;
}

// Exactly one of the two colours is lit. A slot in use whose button is checked gets ColorA off and
// ColorB at highlight; an unused, unchecked slot gets ColorA on and ColorB off.
void SetPresetLamp(KeyLamp &lamp, bool inUse, bool checked)
{
    const quint8 level = checked ? kLampHighlight : kLampOn;
    lamp.ColorA = inUse ? kLampOff : level;
    lamp.ColorB = inUse ? level : kLampOff;
    lamp.State = kLampStateNormal;
    lamp.Changed = true;
}

TaskEditor TaskEditorOf(const TaskRecord &task)
{
    TaskEditor e;
    // The year byte is an offset from 2000.
    e.when = QDateTime(QDate(task.Year + 2000, task.Month, task.Day), QTime(task.Hour, task.Min, task.Sec));
    // An option past TaskPeriod reads as TaskSkip, and a preset id of kPresetCount or more reads
    // as no preset checked.
    e.option = task.TaskOption <= TaskPeriod ? int(task.TaskOption) : int(TaskSkip);
    e.period = task.TaskPried;
    e.presetId = task.TaskPresetId < kPresetCount ? task.TaskPresetId : -1;
    return e;
}

void StoreTask(TaskRecord &task, const TaskEditor &editor)
{
    const QDate d = editor.when.date();
    const QTime t = editor.when.time();
    // Clamped so the byte cannot wrap: a year before 2000 stores 0, and anything past 2255 stores
    // 255.
    task.Year = quint8(std::max(0, std::min(d.year() - 2000, 255)));
    task.Month = quint8(d.month());
    task.Day = quint8(d.day());
    task.Hour = quint8(t.hour());
    task.Min = quint8(t.minute());
    task.Sec = quint8(t.second());
    // The option is clamped to TaskSkip..TaskPeriod, and the period below to 0..65535, before
    // narrowing.
    task.TaskOption = quint8(std::max(0, std::min(editor.option, int(TaskPeriod))));
    task.TaskPried = quint16(std::max(0, std::min(editor.period, 65535)));
    if (editor.presetId >= 0 && editor.presetId < kPresetCount)
        task.TaskPresetId = quint8(editor.presetId);
}

} // namespace zq
