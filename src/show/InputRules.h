#pragma once

// The rules of the input page and its dialogs, free of widgets: which inputs
// may form a tile, what a cell shows for a signal, and how the crop and EDID
// fields correct each other. The widgets call these; tests call them by table.

#include "DecimalText.h"
#include "MachineData.h"

#include <QByteArray>
#include <QString>

namespace zq {

// Logical input numbers used by tiles: 0..3 are ports 0..3, 4/5 port 4 rows
// 0/1, 6/7 port 5 rows 0/1. 255 is "no input".
constexpr int kNoInput = 255;
constexpr int kLogicalInputCount = 8;

struct PortRow {
    int port = -1;
    int row = 0;
    bool valid() const { return port >= 0; }
};

// Port and row of a logical input; invalid for anything outside 0..7.
PortRow PortRowOfInput(int input);
// Logical input of (port, row); kNoInput when the pair has no number.
int InputOfPortRow(int port, int row);

// The signal of the channel a port has in use, for one row.
struct RowSignal {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool present() const { return width != 0 && height != 0; }
};
RowSignal SignalOf(const MachineData &data, int port, int row);

// Whether `count` members (logical inputs) may be applied as a tile in the
// record's working mode: 2..4 members (exactly 2 in switcher mode; in backup
// mode no more than 2 when the first is wider than 2048), each a present,
// progressive signal of the first member's size.
bool TileValid(const MachineData &data, int count, const int *members);

// Whether channel `channel` of a port delivers its picture as two halves.
bool ShowsTwoHalves(const PortCfgRecord &port, const InputSignalRecord &signal, int channel);

// "NO SIGNAL", "W x H" (both halves' widths summed) or "H i" for interlaced.
QString SignalText(const InputSignalRecord &signal, int channel);

// Text of a tile slot or a tile-select button for a logical input:
// "Input %d", and for ports 4 and 5 "Input %d-L" / "Input %d-R".
QString InputSlotText(int input);

// ---- The "INFO" drag of an input cell ----------------------------------------

constexpr char kInputDragMime[] = "INFO";
constexpr int kInputDragBytes = 20;

struct InputDragInfo {
    int index = 0;   // cell 0..7
    int channel = 0; // channel in use
    int area = 0;    // 1: the press started in the right half
    bool twoHalves = false;
    int type = 0; // interface type of the channel in use
};
// 20 bytes, little-endian: index, channel, area (int32), the two-half flag
// and three padding bytes, type (int32).
QByteArray EncodeInputDrag(const InputDragInfo &info);
// False for anything that is not 20 bytes.
bool DecodeInputDrag(const QByteArray &bytes, InputDragInfo *info);
// The logical input a dragged cell stands for (a port cell's row by its
// area); kNoInput for a tile cell or a bad index.
int InputOfDrag(const InputDragInfo &info);

// ---- Crop -----------------------------------------------------------------

constexpr int kCropMinSize = 64;

struct CropBox {
    int hs = 0;
    int vs = 0;
    int hact = 0;
    int vact = 0;
    int rangeW = 0; // CropE
    int rangeH = 0; // CropF
    bool operator==(const CropBox &o) const
    {
        return hs == o.hs && vs == o.vs && hact == o.hact && vact == o.vact && rangeW == o.rangeW &&
               rangeH == o.rangeH;
    }
};

enum class CropField { Hpos, Vpos, Hact, Vact, HRange, VRange };

CropBox CropOf(const InputCropRecord &crop, int row, int channel);
void StoreCrop(InputCropRecord &crop, int row, int channel, const CropBox &box);

// The box after field `field` is edited to `value`. The result always keeps
// sizes and ranges at 64 or more, starts at 0 or more, and the crop inside its
// range, whatever the box held before (a report may carry any numbers).
CropBox EditCrop(const CropBox &box, CropField field, int value);
// "Reset": the whole range.
CropBox ResetCrop(const CropBox &box);
// "Match To Input": the crop scaled to a signal of width x height. A missing
// signal (0 width or height) leaves the box as it was and returns false.
bool MatchCropToInput(const CropBox &box, int width, int height, CropBox *out);

// ---- EDID -----------------------------------------------------------------

struct EdidLimits {
    double clock = 297000000.0;
    int widthLimit = 3840;
};
// Pixel clock and width limit of channel `channel` of a port.
EdidLimits EdidLimitsOf(const PortCfgRecord &port, int channel);

constexpr int kEdidDefaultHBlank = 280;
constexpr int kEdidDefaultVBlank = 45;

struct EdidFields {
    int hact = 0;
    int vact = 0;
    double fps = 0;
    int hblank = 0;
    int vblank = 0;
};

enum class EdidField { Hact, Vact, Fps, HBlank, VBlank };

// The fields after `field` was edited. With `advance` off the blanking used by
// the clock limits is 280 / 45 instead of the fields. Only the edited field
// changes; the operands of the clock limits are raised to their lower limits
// first, so an empty or zero field never divides by zero.
EdidFields CorrectEdid(const EdidFields &fields, EdidField field, bool advance, const EdidLimits &limits);

// Every field corrected as if each had been edited, in the order blanking,
// Hact, Vact, FPS, so that the result fits the clock: what "Accept" sends.
// An emptied field (0) comes out at its lower limit, never as 0.
EdidFields CorrectAllEdid(const EdidFields &fields, bool advance, const EdidLimits &limits);

// Record value of an FPS field (frame rate x 100, rounded, within 16 bits).
quint16 EdidFpsValue(double fps);

// The EDID fields of channel `channel` of a record.
EdidFields EdidOf(const InputEdidRecord &edid, int channel);

// Whether a tile record may be written to the processor now: an empty or
// one-member tile always; otherwise only when its members pass the tile check
// (working mode, signals, sizes) of the record as it is.
bool TileRecordAllowed(const MachineData &data, const InputTileRecord &tile);

} // namespace zq
