// The input family's commands: the channel in use, crops, tiles and EDIDs.

#include "CommandLayout.h"

#include <iterator>

namespace zq {
namespace build {

namespace {

// These three constants are written as byte 1 of their frames, right after the port.
constexpr quint8 kCropRecordBytes = 0x1A;
constexpr quint8 kTileRecordBytes = 0x09;
constexpr quint8 kEdidRecordBytes = 0x09;

// X: port, channel.
bool IsPortChannel(const quint8 *X)
{
    // Only X[0] and X[1] are read, so callers must supply at least two extra bytes. An index equal
    // to its count is already refused.
    return X[0] < kPortCount && X[1] < kChannelCount;
}

// The record's bytes 0 and 1: port, channel.
BuiltCommand InputChannel(const Request &r)
{
    BuiltCommand c = Ring(op::InputAct);
    // The two record bytes are copied without any range check.
    Put8(c.params, 0, {r.Bytes()[0], r.Bytes()[1]});
    return c;
}

// X: port, channel.
BuiltCommand InputCrop(const Request &r)
{
    if (!IsPortChannel(r.X))
        return Refuse("crop port or channel out of range");
    BuiltCommand c = Ring(op::InputCrop);
    // The channel X[1] picks the column read from each row array of the crop record, which is why
    // it is checked first.
    LayoutCrop(c.params, r.As<InputCropRecord>(), r.X[0], r.X[1]);
    return c;
}

// The record: both tiles.
BuiltCommand InputTiles(const Request &r)
{
    // obj is read as an array of kTileCount consecutive records, so the caller must pass that
    // many.
    const auto *tiles = static_cast<const InputTileRecord *>(r.obj);
    BuiltCommand c = Ring(op::InputTile);
    // Byte 3 keeps the fill value. Each tile then takes nine bytes from byte 4 on: its enable
    // flag, then SrcA and SrcB interleaved by index.
    Put8(c.params, 0, {0x00, kTileRecordBytes, kTileCount});
    int at = 4;
    for (int i = 0; i < kTileCount; ++i) {
        const InputTileRecord &t = tiles[i];
        at = Put8(c.params, at,
                  {quint8(t.Enable), quint8(t.SrcA[0]), quint8(t.SrcB[0]), quint8(t.SrcA[1]),
                   quint8(t.SrcB[1]), quint8(t.SrcA[2]), quint8(t.SrcB[2]), quint8(t.SrcA[3]),
                   quint8(t.SrcB[3])});
    }
    return c;
}

// X: port, channel, mode.
BuiltCommand InputEdid(const Request &r)
{
    if (!IsPortChannel(r.X))
        return Refuse("EDID port or channel out of range");
    const auto &e = r.As<InputEdidRecord>();
    // The channel indexes every EDID array below. The mode X[2] goes out unchecked.
    const int ch = r.X[1];
    BuiltCommand c = Ring(op::InputEdid);
    Put8(c.params, 0, {r.X[0], kEdidRecordBytes, 0x01, r.X[1], r.X[2]});
    Put16(c.params, 5, {e.EdidHAct[ch], e.EdidVAct[ch], e.EdidFps[ch], e.EdidHBlank[ch], e.EdidVBlank[ch]});
    return c;
}

// The flags tell the dispatcher which of record and extra bytes it must refuse to call without.
const CommandEntry kCommands[] = {
    {SEND_INPUTACTCMD, kNeedsRecord, InputChannel},
    {SEND_INPUTCROPCMD, kNeedsRecord | kNeedsExtraBytes, InputCrop},
    {SEND_INPUTTILECMD, kNeedsRecord, InputTiles},
    {SEND_INPUTEDIDCMD, kNeedsRecord | kNeedsExtraBytes, InputEdid},
};

} // namespace

void LayoutCrop(Params &p, const InputCropRecord &crop, quint8 port, int c)
{
    // The header is four bytes, then each row takes one on/off byte plus six 16-bit values, so row
    // r starts at byte 4 + 13·r.
    int at = Put8(p, 0, {port, kCropRecordBytes, 0x01, quint8(c)});
    for (int row = 0; row < kRowCount; ++row) {
        at = Put8(p, at, {crop.OnOff[row][c]});
        at = Put16(p, at,
                   {crop.HS[row][c], crop.VS[row][c], crop.HAct[row][c], crop.VAct[row][c],
                    crop.CropE[row][c], crop.CropF[row][c]});
    }
}

CommandTable InputCommands()
{
    // The dispatcher reads each family's entries and their count through this.
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
