#pragma once

// The output panel's changes and acts: the output parameter panel
// (OpParamSet) and its resolution dialog (OutputResoDlg) read their controls
// and call these with the output record and the values chosen. Here the
// steps and acts are built: what each writes, the frames that carry it, and
// the guard that refuses a replay in another working mode, output mode or
// resolution. The working mode itself is switched by SwitchWorkingMode
// (SystemEdits.h), the one act both the panel and the system page use.

#include "EditPath.h"
#include "MachineData.h"
#include "MergeKey.h"
#include "SendResult.h"
#include "SendsLayout.h"

#include <QString>
#include <QVector>

#include <optional>

namespace zq {

// A request to change output record `rec`'s window, as the output panel's
// fields make it and the API asks for it: any of the values, the others as
// they are.
struct OutputWindowRequest {
    std::optional<bool> on;
    std::optional<int> x, y, width, height;
};
struct OutputWindowDecision {
    bool allowed = false; // false: `rec` is not in the current modes' group
    OutputWindowCfg after;
    bool cut = false; // the width or height was cut to the output resolution
};
// The window as the panel's rules leave it: the size cut to the resolution,
// the mosaic size following it, positions within 0 .. 65535.
OutputWindowDecision DecideOutputWindow(const MachineData &data, int rec, const OutputWindowRequest &request);

// The window of output record `rec` (its place in the mosaic and the part of
// the output raster it shows): one step. False, sending nothing, when `rec`
// is outside the group of the current working and output modes.
bool ChangeOutputWindow(EditPath &edits, const QString &text, int rec, const OutputWindowCfg &after);
// The same for an output dragged on the canvas, which reports the drag once,
// at the release: the drag is one gesture and the next one a step of its own.
bool DragOutputWindow(EditPath &edits, const QString &text, int rec, const OutputWindowCfg &after);

// Several records at once (an arrangement): `after[i]` for record
// `records[i]`, one step. False when nothing was queued.
bool ChangeOutputWindows(EditPath &edits, const QString &text, const QVector<int> &records,
                         const QVector<OutputWindowCfg> &after);

// The output mode changes the whole wall: an act with the mode's default
// resolution, which the record takes once the frame was queued.
SendResult ActOutputMode(EditPath &edits, const QString &text, int mode);

// The HDMI settings as `after`: one step.
bool ChangeHdmi(EditPath &edits, const QString &text, const HdmiCfgRecord &after);

// The output resolution as the preset `id` of the current output mode.
bool ChangeResolutionPreset(EditPath &edits, const QString &text, int id);
// A custom output timing (`after` with the custom id), sent with `flag`.
bool ChangeCustomResolution(EditPath &edits, const QString &text, const ResolutionCfg &after,
                            ResolutionFlag flag);

} // namespace zq
