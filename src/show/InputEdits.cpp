/*
 * Builds the input page's undoable steps and one-off acts on top of EditPath. Each function checks
 * its indices, then hands EditPath either a Change (an accessor to one record field, the new value
 * and a send callback) or a Do with paired redo and undo closures. Those closures write the record
 * held by Core and send the frames for it. Before values are captured when the step is built, so
 * undo writes back what the record held at that moment. The tile step also carries a guard that is
 * asked again of the record on every replay.
 */
#include "InputEdits.h"

#include "Core.h"
#include "SendsInput.h"

#include <QCoreApplication>

namespace zq {

namespace {

// Send callback for steps that change only the record: no frame goes out, and the result is
// Queued, so callers that test it see success.
SendResult NothingToSend(Core &, const MachineData &)
{
    return SendResult::Queued;
}

// The EDID values of one channel as the record holds them.
struct EdidEntry {
    // Brace initialisation at both uses depends on this field order. fps holds the record's form
    // (frame rate x 100), not the dialog's double.
    quint16 hact, vact, fps, hblank, vblank;
};

} // namespace

bool ChangeInputChannel(EditPath &edits, const QString &text, int port, int channel)
{
    // Both indices must be in range because the accessor lambda indexes PortCfg directly.
    // Out-of-range input returns false and builds no step.
    if (port < 0 || port >= kPortCount || channel < 0 || channel >= kChannelCount)
        return false;
    return edits.Change<quint8>(
        text, [port](MachineData &d) -> quint8 & { return d.PortCfg[port].ActId; }, quint8(channel),
        [port](Core &core, const MachineData &d) {
            // The send reads ActId back from the record it is given, so undo and redo each send
            // the channel their own write left there, not the value captured here.
            return SendInputChannel(core, port, d.PortCfg[port].ActId);
        });
}

bool RenameInput(EditPath &edits, const QString &text, int port, const QString &name)
{
    // The accessor indexes PortCfg directly, so a bad port returns false before any step exists.
    if (port < 0 || port >= kPortCount)
        return false;
    return edits.Change<QString>(
        text, [port](MachineData &d) -> QString & { return d.PortCfg[port].Name; }, name, NothingToSend);
}

bool RenameTile(EditPath &edits, const QString &text, int tile, const QString &name)
{
    // Same bound as the accessor's InputTile index; a bad tile returns false and records nothing.
    if (tile < 0 || tile >= kTileCount)
        return false;
    return edits.Change<QString>(
        text, [tile](MachineData &d) -> QString & { return d.InputTile[tile].Name; }, name, NothingToSend);
}

bool ChangeTile(EditPath &edits, const QString &text, int tile, const InputTileRecord &after)
{
    if (tile < 0 || tile >= kTileCount)
        return false;
    Core &core = edits.GetCore();
    // A snapshot by value: undo writes this copy back even if the tile is changed later by other
    // steps.
    const InputTileRecord before = core.Data().InputTile[tile];
    const auto write = [&core, tile](const InputTileRecord &rec) {
        MachineData &d = core.Data();
        // The whole record is overwritten, so the current name is kept and put back. A rename made
        // by RenameTile is neither undone nor redone by this step.
        const QString name = d.InputTile[tile].Name; // names are not part of this step
        d.InputTile[tile] = rec;
        d.InputTile[tile].Name = name;
        // SendInputTiles is given the whole record, not this tile alone.
        return SendInputTiles(core, d);
    };
    // A tile holds only in the working mode it was composed in and while its
    // members pass the tile check: a replay may not write a tile the
    // processor would now refuse.
    const auto rules = [tile, before, after](const MachineData &d) {
        // Both states are checked because a replay in either direction writes one of them. An
        // empty string lets the replay go ahead. For example, once a member loses its signal, both
        // undo and redo are refused.
        return TileRecordAllowed(d, before) && TileRecordAllowed(d, after)
                   ? QString()
                   : QCoreApplication::translate("InputSrcSetDlg",
                                                 "the inputs of tile %1 no longer make a tile")
                         .arg(tile + 1);
    };
    // The working mode is read now, so a replay after the processor changed mode is refused by
    // InWorkingMode. kNoMerge keeps each tile change a separate step.
    return edits.Do(
        text, [write, after] { return write(after); }, [write, before] { return write(before); },
        EditPath::kNoMerge, EditPath::AllOf(EditPath::InWorkingMode(core.Data().SystemWork), rules));
}

bool ChangeCrop(EditPath &edits, const QString &text, int port, int area, int channel, const CropBox &after,
                bool resendWhenSame)
{
    Core &core = edits.GetCore();
    // CropOf takes `area` as its row index; out-of-range values give a zeroed box.
    const CropBox before = CropOf(core.Data().InputCrop[port], area, channel);
    // Compares all six fields, ranges included.
    if (after == before) {
        // "Reset" and "Match To Input" are how the operator pushes a crop
        // again: the record's crop goes out, with nothing to undo.
        if (!resendWhenSame)
            return true;
        // Act instead of Do: the record is unchanged, so the frame goes out with no step. Sent
        // turns the act's SendResult into the bool returned here.
        return Sent(edits.Act(
            text, [&core, port, channel] { return SendInputCrop(core, core.Data(), port, channel); }));
    }
    // StoreCrop clamps each field to 0..65535 before the send reads the crop back out of the
    // record.
    const auto write = [&core, port, area, channel](const CropBox &box) {
        MachineData &d = core.Data();
        StoreCrop(d.InputCrop[port], area, channel, box);
        return SendInputCrop(core, d, port, channel);
    };
    return edits.Do(
        text, [write, after] { return write(after); }, [write, before] { return write(before); });
}

bool ChangeCropOnOff(EditPath &edits, const QString &text, int port, int area, int channel, bool on)
{
    // `area` only chooses which OnOff flag is stored; the frame is addressed by port and channel
    // alone.
    return edits.Change<quint8>(
        text,
        [port, area, channel](MachineData &d) -> quint8 & { return d.InputCrop[port].OnOff[area][channel]; },
        on ? 1 : 0,
        [port, channel](Core &core, const MachineData &d) { return SendInputCrop(core, d, port, channel); });
}

// An act that sends nothing and reports Refused, so the page can show the operator that no frame
// left.
SendResult RefuseCropMatch(EditPath &edits, const QString &text)
{
    return edits.Act(text, [] { return SendResult::Refused; });
}

bool ChangeEdid(EditPath &edits, const QString &text, int port, int channel, const EdidFields &fields)
{
    Core &core = edits.GetCore();
    // Read only while building `before`; the write closure fetches the record again when it runs.
    const InputEdidRecord &rec = core.Data().InputEdid[port];
    const EdidEntry before{rec.EdidHAct[channel], rec.EdidVAct[channel], rec.EdidFps[channel],
                           rec.EdidHBlank[channel], rec.EdidVBlank[channel]};
    // Clamps before narrowing so out-of-range values cannot wrap: 70000 becomes 65535 and -5
    // becomes 0.
    const auto field16 = [](int v) { return quint16(qBound(0, v, 65535)); };
    // The frame rate is stored x 100 and rounded, e.g. 59.94 becomes 5994.
    const EdidEntry after{field16(fields.hact), field16(fields.vact), EdidFpsValue(fields.fps),
                          field16(fields.hblank), field16(fields.vblank)};
    const auto write = [&core, port, channel](const EdidEntry &e) {
        MachineData &d = core.Data();
        InputEdidRecord &r = d.InputEdid[port];
        r.EdidHAct[channel] = e.hact;
        r.EdidVAct[channel] = e.vact;
        r.EdidFps[channel] = e.fps;
        r.EdidHBlank[channel] = e.hblank;
        r.EdidVBlank[channel] = e.vblank;
        // Undo sends as accepted too, so the restored values take effect on the processor just as
        // the new ones did.
        return SendInputEdid(core, d, port, channel, kEdidAccept);
    };
    return edits.Do(
        text, [write, after] { return write(after); }, [write, before] { return write(before); });
}

SendResult ActResetEdid(EditPath &edits, const QString &text, int port, int channel)
{
    Core &core = edits.GetCore();
    // The record's EDID fields are not touched. Only a frame with kEdidReset goes out, built from
    // the record as it is.
    return edits.Act(
        text, [&core, port, channel] { return SendInputEdid(core, core.Data(), port, channel, kEdidReset); });
}

bool RecordColourRange(EditPath &edits, const QString &text, int before, int after,
                       std::function<void(int)> show)
{
    // Redo calls `show` with `after` and undo calls it with `before`; a null `show` leaves only
    // the step itself.
    const auto set = [show](int value) {
        if (show)
            show(value);
        return SendResult::Queued;
    };
    return edits.Do(
        text, [set, after] { return set(after); }, [set, before] { return set(before); });
}

} // namespace zq
