// The presets' and scheduled tasks' commands.

#include "CommandLayout.h"

#include <iterator>

namespace zq {
namespace build {

namespace {

constexpr quint8 kPresetGroup = 1;
constexpr quint8 kPresetSave = 0;
constexpr quint8 kPresetLoad = 1;
constexpr quint8 kPresetClear = 2;
constexpr quint8 kPresetClearAll = 3;
constexpr quint8 kPresetSource = 4;
constexpr quint8 kTaskClear = 1;
constexpr quint8 kTaskRun = 2;
constexpr quint8 kTaskClearAll = 0xFF;
constexpr quint8 kTaskByte10 = 1;

BuiltCommand PresetInquire(const Request &)
{
    return Ring(op::PresetInquire);
}

// The preset request `operation` on the slot in the record's byte 0.
BuiltCommand PresetSlot(const Request &r, quint8 operation)
{
    BuiltCommand c = Ring(op::Preset);
    Put8(c.params, 0, {kPresetGroup, operation, r.Bytes()[0]});
    return c;
}

BuiltCommand PresetLoad(const Request &r)
{
    return PresetSlot(r, kPresetLoad);
}

BuiltCommand PresetSave(const Request &r)
{
    return PresetSlot(r, kPresetSave);
}

BuiltCommand PresetClear(const Request &r)
{
    return PresetSlot(r, kPresetClear);
}

// 1: a loaded preset goes to the preview, 0: to the program output.
BuiltCommand PresetSource(const Request &r)
{
    return PresetSlot(r, kPresetSource);
}

// The record's byte 0, when one is given, goes where a slot would.
BuiltCommand PresetClearAll(const Request &r)
{
    BuiltCommand c = Ring(op::Preset);
    Put8(c.params, 0, {kPresetGroup, kPresetClearAll});
    if (r.obj)
        c.params[2] = r.Bytes()[0];
    return c;
}

BuiltCommand TaskSet(const Request &r)
{
    const auto &task = r.As<TaskRecord>();
    BuiltCommand c = Ring(op::Task);
    Put8(c.params, 0, {kTaskSet, kTaskRecordBytes, 1});
    LayoutTask(c.params, 4, task, task.Id);
    return c;
}

BuiltCommand TaskRun(const Request &r)
{
    BuiltCommand c = Ring(op::Task);
    Put8(c.params, 0, {kTaskRun, r.Bytes()[0]});
    return c;
}

BuiltCommand TaskClear(const Request &)
{
    BuiltCommand c = Ring(op::Task);
    Put8(c.params, 0, {kTaskClear, kTaskClearAll});
    return c;
}

const CommandEntry kCommands[] = {
    {SEND_PRESETINQUIRECMD, kNeedsNothing, PresetInquire},
    {SEND_PRESETLOADCMD, kNeedsRecord, PresetLoad},
    {SEND_PRESETSAVECMD, kNeedsRecord, PresetSave},
    {SEND_PRESETCLEARALLCMD, kNeedsNothing, PresetClearAll},
    {SEND_PRESETCLEARCMD, kNeedsRecord, PresetClear},
    {SEND_PRESETSOURCECMD, kNeedsRecord, PresetSource},
    {SEND_TASKSETCMD, kNeedsRecord, TaskSet},
    {SEND_TASKRUNCMD, kNeedsRecord, TaskRun},
    {SEND_TASKCLEARCMD, kNeedsNothing, TaskClear},
};

} // namespace

// The processor files a task under its first byte: in the batch that is the
// record's own place, whatever the record holds there (a record loaded from a
// project or never read back holds 0 for every task).
void LayoutTask(Params &p, int at, const TaskRecord &t, quint8 id)
{
    at = Put8(p, at, {id, t.Year, t.Month, t.Day, t.Hour, t.Min, t.Sec, t.TaskOption});
    at = Put16(p, at, {t.TaskPried});
    Put8(p, at, {kTaskByte10, t.TaskPresetId});
}

CommandTable PresetTaskCommands()
{
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
