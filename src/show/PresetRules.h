#pragma once

// The rules of the preset and task pages, free of widgets: the preset slots
// of a working mode with their names, the preset keys' lamps, and a task's
// fields from the task editor and back.

#include "KeyLamps.h"
#include "MachineData.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace zq {

// Keys 13..32 of the USB control keyboard load presets 1..20.
constexpr int kFirstPresetKey = 13;

// Task frequency choices, in the order of TaskOption.
enum TaskFrequency { TaskSkip = 0, TaskOnlyOnce = 1, TaskEveryDay = 2, TaskPeriod = 3 };

// Row of PresetValid / PresetName for a working mode; -1 when the record's
// mode has no row.
int PresetRow(int workMode);
// Whether preset `slot` of the record's working mode holds a preset (only
// such a slot can be loaded).
bool PresetInUse(const MachineData &data, int slot);

// Whether the preset page shows "Preview" / "Program" (switcher mode only).
bool ShowsPresetSource(int workMode);

// A slot's name as shown: the name, or the slot number (1..20) when empty.
QString PresetNameText(const QString &name, int slot);

struct PresetSlotView {
    bool inUse = false;
    QString name;
};
// The 20 slots of the record's working mode (all unused in a mode without a row).
QVector<PresetSlotView> PresetSlots(const MachineData &data);

// Lamp of preset key for a slot: in use shows colour B, unused colour A, at
// level 2 while the slot's load button is checked.
void SetPresetLamp(KeyLamp &lamp, bool inUse, bool checked);

// The editor's view of a task.
struct TaskEditor {
    QDateTime when;
    int option = TaskSkip;
    int period = 0;
    int presetId = -1; // -1: no preset button checked
};
TaskEditor TaskEditorOf(const TaskRecord &task);
// Writes the editor into the task; a presetId of -1 leaves TaskPresetId.
void StoreTask(TaskRecord &task, const TaskEditor &editor);

} // namespace zq
