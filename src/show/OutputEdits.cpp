/*
 * Builds the output panel's undo steps and acts on top of EditPath. Every single-window change
 * goes through ChangeWindow. It checks the record against the group of the current working and
 * output modes, keeps the old window for the guard, and hands EditPath::Change an accessor to the
 * record, the new value and a sender of that record's window. DragOutputWindow takes the same path
 * with the drag's merge key and then ends the gesture. ChangeOutputWindows uses one writer for
 * both its do and its undo. ActOutputMode is an act, not a step: it sends first and writes the
 * record through its second function. Each step carries an OutputStepGuard built from the data at
 * the time the step was made.
 */
#include "OutputEdits.h"

#include "Core.h"
#include "OutputRules.h"
#include "TypedSends.h"

#include <algorithm>

namespace zq {

using namespace layout;

namespace {

// A negative record is refused before the lookup; CanvasOutputFor gives -1 for any record outside
// the group of the current modes.
bool InCurrentGroup(const MachineData &d, int rec)
{
    return rec >= 0 && CanvasOutputFor(rec, d.SystemWork, d.M_OutputData.OutputMode) >= 0;
}

bool ChangeWindow(EditPath &edits, const QString &text, int rec, const OutputWindowCfg &after, int mergeKey)
{
    const MachineData &data = edits.GetCore().Data();
    if (!InCurrentGroup(data, rec))
        return false;
    // Taken before the change, so the guard checks both the old and the new window against the
    // output resolution at any later replay.
    const OutputWindowCfg before = data.M_OutputData.M_OPDisplayCfg[rec];
    return edits.Change<OutputWindowCfg>(
        text, [rec](MachineData &d) -> OutputWindowCfg & { return d.M_OutputData.M_OPDisplayCfg[rec]; },
        after,
        [rec](Core &c, const MachineData &d) {
            // Reads the record from `d` after the write, so the frame carries whatever the step
            // left in it.
            return SendOutputWindow(c, rec, d.M_OutputData.M_OPDisplayCfg[rec]);
        },
        mergeKey, OutputStepGuard(data, {before, after}));
}

} // namespace

OutputWindowDecision DecideOutputWindow(const MachineData &data, int rec, const OutputWindowRequest &request)
{
    OutputWindowDecision d;
    // Leaves `allowed` false and `after` default-built, so callers must test `allowed` before
    // using `after`.
    if (!InCurrentGroup(data, rec) || rec >= kOutputWindowCount)
        return d;
    d.allowed = true;
    // Starts from the current record, so every field the request leaves unset keeps its value.
    d.after = data.M_OutputData.M_OPDisplayCfg[rec];
    const ResolutionCfg &r = data.M_OutputData.ResoCfg;
    if (request.on)
        d.after.OnOff = *request.on ? 1 : 0;
    if (request.x)
        d.after.HS = quint16(std::clamp(*request.x, 0, 0xFFFF));
    if (request.y)
        d.after.VS = quint16(std::clamp(*request.y, 0, 0xFFFF));
    if (request.width) {
        // A negative width is first raised to 0. For example, 2000 against a resolution width of
        // 1920 gives 1920 with `cut` set, and the mosaic width takes the same value.
        const CutValue v = CutToResolution(std::max(0, *request.width), r.HAct);
        d.after.HAct = quint16(v.value);
        d.after.MosaicHAct = quint32(v.value);
        // `cut` accumulates, so it is set when either the width or the height was cut.
        d.cut = d.cut || v.cut;
    }
    if (request.height) {
        const CutValue v = CutToResolution(std::max(0, *request.height), r.VAct);
        d.after.VAct = quint16(v.value);
        d.after.MosaicVAct = quint32(v.value);
        d.cut = d.cut || v.cut;
    }
    return d;
}

bool ChangeOutputWindow(EditPath &edits, const QString &text, int rec, const OutputWindowCfg &after)
{
    // No merge key: every panel change is an undo step of its own.
    return ChangeWindow(edits, text, rec, after, EditPath::kNoMerge);
}

bool DragOutputWindow(EditPath &edits, const QString &text, int rec, const OutputWindowCfg &after)
{
    const bool sent = ChangeWindow(edits, text, rec, after, MergeKeyOf(MergeKey::OutputDrag));
    // Ended right after the step, so the next drag opens a new gesture and does not merge into
    // this one.
    edits.EndGesture();
    return sent;
}

bool ChangeOutputWindows(EditPath &edits, const QString &text, const QVector<int> &records,
                         const QVector<OutputWindowCfg> &after)
{
    Core &core = edits.GetCore();
    const MachineData &data = core.Data();
    // An empty list, or one whose values don't pair one-to-one with the records, sends nothing.
    if (records.isEmpty() || records.size() != after.size())
        return false;
    QVector<OutputWindowCfg> before;
    for (int rec : records) {
        // Any record out of range refuses the whole arrangement before anything is written.
        if (rec < 0 || rec >= kOutputWindowCount)
            return false;
        before << data.M_OutputData.M_OPDisplayCfg[rec];
    }
    // Captures `core` by reference and the record list by copy. The same writer serves the do with
    // `after` and the undo with `before`, writing and sending each record in list order.
    auto write = [&core, records](const QVector<OutputWindowCfg> &values) {
        SendResult result = SendResult::Queued;
        for (int i = 0; i < records.size(); ++i) {
            OutputWindowCfg &w = core.Data().M_OutputData.M_OPDisplayCfg[records[i]];
            w = values[i];
            // Folds each record's send result into one with Both, starting from Queued.
            result = Both(result, SendOutputWindow(core, records[i], w));
        }
        return result;
    };
    // The guard gets both the old and the new windows, so a replay either way is refused once any
    // of them no longer fits the resolution.
    return edits.Do(
        text, [write, after] { return write(after); }, [write, before] { return write(before); },
        EditPath::kNoMerge, OutputStepGuard(data, before + after));
}

SendResult ActOutputMode(EditPath &edits, const QString &text, int mode)
{
    Core &core = edits.GetCore();
    const qint32 newId = DefaultResolutionId(mode);
    // A copy: the record keeps the old mode and resolution while the frame is built from the new
    // ones.
    OutputData next = core.Data().M_OutputData;
    next.OutputMode = mode;
    next.ResoCfg.ResoId = newId;
    // The first function sends the resolution frame with the Preset flag. The second writes only
    // the mode and its default resolution id into the record.
    const SendResult r = edits.Act(
        text, [&core, next] { return SendOutputResolution(core, next, ResolutionFlag::Preset); },
        [&core, mode, newId] {
            OutputData &o = core.Data().M_OutputData;
            o.OutputMode = mode;
            o.ResoCfg.ResoId = newId;
        });
    // Offline no report follows: every view redraws from the record now.
    if (r == SendResult::Held)
        emit core.Events().AllSettingsChanged();
    return r;
}

bool ChangeHdmi(EditPath &edits, const QString &text, const HdmiCfgRecord &after)
{
    // The guard has no windows here, so only a change of working or output mode refuses a replay.
    return edits.Change<HdmiCfgRecord>(
        text, [](MachineData &d) -> HdmiCfgRecord & { return d.M_OutputData.HdmiCfg; }, after,
        [](Core &core, const MachineData &d) { return SendHdmiConfig(core, d.M_OutputData.HdmiCfg); },
        EditPath::kNoMerge, OutputStepGuard(edits.GetCore().Data()));
}

bool ChangeResolutionPreset(EditPath &edits, const QString &text, int id)
{
    // Only the id changes in the record; the sender sends the whole output data with the Preset
    // flag.
    return edits.Change<qint32>(
        text, [](MachineData &d) -> qint32 & { return d.M_OutputData.ResoCfg.ResoId; }, qint32(id),
        [](Core &c, const MachineData &d) {
            return SendOutputResolution(c, d.M_OutputData, ResolutionFlag::Preset);
        },
        EditPath::kNoMerge, OutputStepGuard(edits.GetCore().Data()));
}

bool ChangeCustomResolution(EditPath &edits, const QString &text, const ResolutionCfg &after,
                            ResolutionFlag flag)
{
    // The whole resolution record is replaced, and the frame carries the caller's `flag` instead
    // of Preset.
    return edits.Change<ResolutionCfg>(
        text, [](MachineData &d) -> ResolutionCfg & { return d.M_OutputData.ResoCfg; }, after,
        [flag](Core &c, const MachineData &d) { return SendOutputResolution(c, d.M_OutputData, flag); },
        EditPath::kNoMerge, OutputStepGuard(edits.GetCore().Data()));
}

} // namespace zq
