/*
 * Builds the system family's acts and steps on an EditPath. Each one pairs a send to the processor
 * with a record update that runs only once the edit path reports the frame queued. System settings
 * go out as the whole configuration with one field swapped in for the send; presets and tasks
 * update their flags through a composed callback. Refused cases still pass through Act, with a
 * send that returns Refused, so the edit path reports them like any other. RenamePreset and
 * RestoreRecord go through Change and Do instead of Act.
 */
#include "SystemEdits.h"

#include "Core.h"
#include "MachineData.h"
#include "PresetRules.h"
#include "SendsInput.h"
#include "TypedSends.h"

#include <QCoreApplication>

namespace zq {

namespace {

// The acts' texts keep the context they are translated under.
QString Tr(const char *text)
{
    return QCoreApplication::translate("SystemActs", text);
}

// Sends the system settings as they would be with `field` set to `value`,
// leaving the record as it is: the act writes it once the frame is queued.
SendResult SendAllConfigWith(Core &core, qint32 MachineData::*field, qint32 value)
{
    // The field holds the new value only for the duration of SendAllConfig and is put back right
    // after, so the record keeps the old value whichever way the send ends.
    MachineData &data = core.Data();
    const qint32 before = data.*field;
    data.*field = value;
    const SendResult result = SendAllConfig(core, data);
    data.*field = before;
    return result;
}

// Gives the act a send and an on-sent callback; when valid is false the send is refused without
// building a frame. Both lambdas hold a reference to the core, not a copy of the record.
SendResult ActSystemSetting(EditPath &edits, const QString &text, qint32 MachineData::*field, qint32 value,
                            bool valid)
{
    Core &core = edits.GetCore();
    return edits.Act(
        text,
        [&core, field, value, valid] {
            return valid ? SendAllConfigWith(core, field, value) : SendResult::Refused;
        },
        [&core, field, value] { core.Data().*field = value; });
}

} // namespace

ModeSwitch SwitchWorkingMode(EditPath &edits, int mode)
{
    // Asking for the current mode sends nothing and records no act.
    if (edits.GetCore().Data().SystemWork == mode)
        return ModeSwitch::Unchanged;
    // Only these three modes are sent; any other value is refused by the act's send.
    const bool valid = mode == WORKMODE_MOSAIC || mode == WORKMODE_SWITCH || mode == WORKMODE_BACKUP;
    const SendResult r = ActSystemSetting(edits, Tr(QT_TRANSLATE_NOOP("SystemActs", "Working Mode")),
                                          &MachineData::SystemWork, mode, valid);
    // Offline no report follows: every view redraws from the record now.
    if (r == SendResult::Held)
        emit edits.GetCore().Events().AllSettingsChanged();
    return Sent(r) ? ModeSwitch::Sent : ModeSwitch::NotSent;
}

SendResult ActSyncLock(EditPath &edits, int lock)
{
    // Unlike the working mode, there is no unchanged check: the act runs even when GenLock already
    // holds lock.
    return ActSystemSetting(edits, Tr(QT_TRANSLATE_NOOP("SystemActs", "Sync Lock")), &MachineData::GenLock,
                            lock, lock >= 0 && lock <= 2);
}

SendResult ActTestPattern(EditPath &edits, const QString &text, int number,
                          const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // The caller's onSent is passed through untouched; the pattern number is not written to the
    // record here.
    return edits.Act(
        text, [&core, number] { return SendTestPattern(core, number); }, onSent);
}

SendResult ActRebuildTestPattern(EditPath &edits, const QString &text)
{
    Core &core = edits.GetCore();
    return edits.Act(text, [&core] { return SendRebuildTestPattern(core); });
}

SendResult ActFactoryReset(EditPath &edits, const QString &text, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // Marked Irreversible, while the test pattern acts take the default kind.
    return edits.Act(
        text, [&core] { return SendFactoryReset(core); }, onSent, ActKind::Irreversible);
}

SendResult ActSendProject(EditPath &edits, const QString &address, bool goingOnline,
                          ProjectSendReport *report)
{
    Core &core = edits.GetCore();
    // With no report from the caller, a local one takes the results, so the act's text can still
    // be updated.
    ProjectSendReport local;
    ProjectSendReport &r = report ? *report : local;
    // Act names the act once `send` has returned: by then the text says how
    // far a send that stopped part-way got.
    QString what = ProjectSendText(r);
    return edits.Act(
        what,
        [&core, &r, &what, address, goingOnline] {
            // Going on line, the offline record leaves for that processor only.
            if (goingOnline)
                core.ReleaseOfflineTo(address.isEmpty() ? core.CurrentIp() : address);
            r = SendProject(core, core.Data(), address);
            // The release ends with the send, whether the send succeeded or not.
            core.ReleaseOfflineTo(QString());
            what = ProjectSendText(r);
            return r.result;
        },
        [&core, goingOnline] {
            // Going on line happens only in the on-sent callback, once the project send was
            // queued.
            if (goingOnline)
                core.GoOnline();
        },
        goingOnline ? ActKind::KeepsHistory : ActKind::Irreversible);
}

namespace {

// Sets the current row's valid flag of `slot` (every slot when negative).
void SetPresetValid(MachineData &data, int slot, quint8 valid)
{
    // Works on the current mode's row; with no row nothing changes.
    const int row = PresetRow(data.SystemWork);
    if (row < 0)
        return;
    for (int i = 0; i < kPresetCount; ++i) {
        if (slot < 0 || i == slot)
            data.PresetValid[row][i] = valid;
    }
}

std::function<void()> Then(std::function<void()> first, std::function<void()> next)
{
    // first is called unconditionally, so it must hold a target; next may be empty, which is how a
    // default onSent is skipped.
    return [first, next] {
        first();
        if (next)
            next();
    };
}

} // namespace

SendResult ActLoadPreset(EditPath &edits, const QString &text, int slot, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // An empty slot is refused through the act, so it is still reported as not sent, and nothing
    // goes out.
    if (!PresetInUse(core.Data(), slot))
        return edits.Act(text, [] { return SendResult::Refused; });
    return edits.Act(
        text, [&core, slot] { return SendPresetLoad(core, slot); }, onSent, ActKind::Irreversible);
}

SendResult ActGroupLoadPreset(EditPath &edits, const QString &text, int slot, const QStringList &members,
                              QString *refusal)
{
    Core &core = edits.GetCore();
    // Members are checked in order, and the first failure ends the whole act. With members A and B
    // where B is unlisted, nothing is sent to A either. Lookup matches by IpAddr and skips entries
    // flagged IsEthBoard.
    for (const QString &address : members) {
        const MachineEntry *entry = nullptr;
        for (int i = 0; i < core.MachineCount() && !entry; ++i) {
            const MachineEntry *e = core.MachineAt(i);
            if (e && !e->IsEthBoard && e->IpAddr == address)
                entry = e;
        }
        QString why;
        if (!entry)
            why = QStringLiteral("%1 is not listed").arg(address);
        else if (!PresetInUse(entry->Data, slot))
            why = QStringLiteral("preset %1 is empty on %2").arg(slot + 1).arg(address);
        if (!why.isEmpty()) {
            if (refusal)
                *refusal = why;
            return edits.Act(text, [] { return SendResult::Refused; });
        }
    }
    // members is copied into the send, which loads the slot on every listed processor.
    return edits.Act(text, [&core, slot, members] { return SendGroupPresetLoad(core, slot, members); });
}

SendResult ActSavePreset(EditPath &edits, const QString &text, int slot, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // After the save is queued, the slot is marked in use in the current mode's row, before the
    // caller's onSent runs.
    return edits.Act(
        text, [&core, slot] { return SendPresetSave(core, slot); },
        Then([&core, slot] { SetPresetValid(core.Data(), slot, 1); }, onSent), ActKind::Irreversible);
}

SendResult ActClearPreset(EditPath &edits, const QString &text, int slot, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // Clearing marks the slot unused the same way; ActClearAllPresets passes -1 to mark every slot
    // of the row.
    return edits.Act(
        text, [&core, slot] { return SendPresetClear(core, slot); },
        Then([&core, slot] { SetPresetValid(core.Data(), slot, 0); }, onSent), ActKind::Irreversible);
}

SendResult ActClearAllPresets(EditPath &edits, const QString &text, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    return edits.Act(
        text, [&core] { return SendPresetClearAll(core); },
        Then([&core] { SetPresetValid(core.Data(), -1, 0); }, onSent), ActKind::Irreversible);
}

bool RenamePreset(EditPath &edits, const QString &text, int slot, const QString &name)
{
    // The row comes from the mode current when the step is made and is captured, so undo and redo
    // touch that same row even after a mode switch.
    const int row = PresetRow(edits.GetCore().Data().SystemWork);
    if (row < 0 || slot < 0 || slot >= kPresetCount)
        return false;
    // The send reports Queued without building a frame.
    return edits.Change<QString>(
        text, [row, slot](MachineData &d) -> QString & { return d.PresetName[row][slot]; }, name,
        [](Core &, const MachineData &) { return SendResult::Queued; });
}

SendResult ActPresetSource(EditPath &edits, const QString &text, bool preview)
{
    Core &core = edits.GetCore();
    // Preview maps to 1, program to 0.
    return edits.Act(text, [&core, preview] { return SendPresetSource(core, preview ? 1 : 0); });
}

SendResult ActSetTask(EditPath &edits, const QString &text, int index, const TaskRecord &task,
                      const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // A periodic task needs a period: 0 would run it without pause.
    if (task.TaskOption == TaskPeriod && task.TaskPried == 0)
        return edits.Act(text, [] { return SendResult::Refused; });
    return edits.Act(
        text, [&core, index, task] { return SendTask(core, index, task); },
        Then(
            [&core, index, task] {
                // The stored copy gets its Id set to the index it is filed under, whatever Id the
                // caller's task carried.
                TaskRecord &stored = core.Data().Task[index];
                stored = task;
                stored.Id = quint8(index);
            },
            onSent));
}

SendResult ActClearTasks(EditPath &edits, const QString &text, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    return edits.Act(
        text, [&core] { return SendTaskClear(core); },
        Then(
            [&core] {
                // Setting TaskOption to 0 (TaskSkip) switches each task off; the other fields stay
                // as they were.
                for (TaskRecord &t : core.Data().Task)
                    t.TaskOption = 0;
            },
            onSent),
        ActKind::Irreversible);
}

SendResult ActRunTasks(EditPath &edits, const QString &text, bool run, const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // Starting the schedule is irreversible; stopping it keeps the history.
    return edits.Act(
        text, [&core, run] { return SendTaskRun(core, run); }, onSent,
        run ? ActKind::Irreversible : ActKind::KeepsHistory);
}

SendResult ActLogo(EditPath &edits, const QString &text, const LogoParameter &parameter)
{
    Core &core = edits.GetCore();
    // The frame is sent from a copy stamped with the current mode. The record's own Mode takes
    // that value, captured at call time, only once the request was queued.
    LogoCfgRecord logo = core.Data().LogoCfg;
    logo.Mode = core.Data().SystemWork;
    return edits.Act(
        text,
        [&core, logo, parameter] {
            return SendLogo(core, logo, parameter.layer, parameter.view, parameter.operation);
        },
        [&core, mode = logo.Mode] { core.Data().LogoCfg.Mode = mode; });
}

bool RestoreRecord(EditPath &edits, const QString &text, std::shared_ptr<const MachineData> restored,
                   std::function<void()> refresh)
{
    Core &core = edits.GetCore();
    // The state before the step is snapshotted when the step is made; the shared pointers keep
    // both versions alive as long as the step holds them.
    auto before = std::make_shared<const MachineData>(core.Data());
    // Both directions replace the whole record, redraw when a refresh is given, and report Queued
    // because nothing is sent.
    auto put = [&core, refresh](std::shared_ptr<const MachineData> state) {
        core.Data() = *state;
        if (refresh)
            refresh();
        return SendResult::Queued;
    };
    return edits.Do(
        text, [put, restored] { return put(restored); }, [put, before] { return put(before); });
}

} // namespace zq
