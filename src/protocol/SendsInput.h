#pragma once

// Typed sends of the input, picture and preset pages: each lays the record it
// is given into its command and says whether the frame was queued.

#include "MachineData.h"
#include "SendResult.h"

#include <QStringList>

namespace zq {

class Core;

// Channel `channel` of port `port` in use.
SendResult SendInputChannel(Core &core, int port, int channel);
// The crop of port `port`, channel `channel` (both rows).
SendResult SendInputCrop(Core &core, const MachineData &data, int port, int channel);
// Both tiles.
SendResult SendInputTiles(Core &core, const MachineData &data);
// The EDID of port `port`, channel `channel`; mode 2 sets it, 0 restores the
// port's own.
constexpr int kEdidAccept = 2;
constexpr int kEdidReset = 0;
SendResult SendInputEdid(Core &core, const MachineData &data, int port, int channel, int mode);

// The picture of layer tab `tab` in working mode `mode`; Refused when the
// tab edits nothing in that mode.
SendResult SendLayerPicture(Core &core, const MachineData &data, int mode, int tab);

// Preset `slot` loaded or saved by `address` (empty: the current processor).
SendResult SendPresetLoad(Core &core, int slot, const QString &address = QString());
SendResult SendPresetSave(Core &core, int slot, const QString &address = QString());
SendResult SendPresetClear(Core &core, int slot);
SendResult SendPresetClearAll(Core &core);
// Preset `slot` loaded by every processor at `members` (addresses), their
// frames built first and sent back to back.
SendResult SendGroupPresetLoad(Core &core, int slot, const QStringList &members);
// 1: a loaded preset goes to the preview, 0: to the program output.
SendResult SendPresetSource(Core &core, int preview);

// Task `index` (0-19) with the fields of `task`: the processor files it under
// `index`, whatever the record's own Id byte holds.
SendResult SendTask(Core &core, int index, const TaskRecord &task);
SendResult SendTaskRun(Core &core, bool run);
SendResult SendTaskClear(Core &core);

} // namespace zq
