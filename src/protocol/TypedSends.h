#pragma once

// Typed requests: each names what it sends and takes the record it sends
// from, so a page never lays out extra bytes by hand. Each returns whether
// the frame was queued. Families of pages add theirs in files of their own
// (Sends<Family>.h) on the same pattern.

#include "CommandCatalogue.h"
#include "SendResult.h"

namespace zq {

class Core;

// SEND_LAYERSETCMD sub-command `sub` (LayerSetSubCommand) of layer `layer`
// (0-3), to `address` (empty: the current processor).
SendResult SendLayerSet(Core &core, LayerSetSubCommand sub, int layer, const LayerCfg &cfg,
                        const QString &address = QString());
// The position and size of layer `layer` (0-3) from its record.
SendResult SendLayerGeometry(Core &core, int layer, const LayerCfg &cfg);
// Output window `index` (0-5) from its record. The frame's Id byte is the
// index itself, whatever the record's Id holds (a record loaded from a
// project or never read back carries none).
SendResult SendOutputWindow(Core &core, int index, const OutputWindowCfg &window);
// Working mode, brightness, gamma and sync lock of the whole record, to
// `address` (empty: the current processor).
SendResult SendAllConfig(Core &core, const MachineData &data, const QString &address = QString());
// Reads the whole state of `address` (empty: the current processor) back.
SendResult SendInquire(Core &core, const QString &address = QString());

} // namespace zq
