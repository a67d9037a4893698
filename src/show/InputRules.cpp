/*
 * Widget-free rules over MachineData records, kept stateless between calls. Logical inputs map to
 * (port, row) pairs through two parallel tables. TileValid and TileRecordAllowed build on SignalOf
 * to read each member's live signal. The crop helpers move values between the record's per-row,
 * per-channel arrays and CropBox, and end every edit with Fit so the box stays inside its range.
 * The EDID helpers derive a pixel clock and width limit from the port's channel settings, then
 * correct one field at a time against that clock, with CorrectAllEdid chaining those corrections.
 */
#include "InputRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

// Parallel tables indexed by logical input. Ports 4 and 5 each appear twice, with rows 0 and 1, so
// inputs 4..7 are the two halves of those ports.
constexpr int kPortOfInput[kLogicalInputCount] = {0, 1, 2, 3, 4, 4, 5, 5};
constexpr int kRowOfInput[kLogicalInputCount] = {0, 0, 0, 0, 0, 1, 0, 1};
constexpr int kFieldMax = 65535;
// In backup mode a first member wider than this allows only two members.
constexpr int kBackupWideTile = 2048;

// Assumes lo <= hi; if not, lo is returned.
int Clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

// Keeps a crop inside its range: sizes and ranges at least 64, the start at 0
// or more and the crop ending inside the range.
void Fit(int &start, int &size, int &range)
{
    // The order matters: the range first, then the size within the range, then the start within
    // range - size, which cannot be negative once size <= range. Example: start 100, size 50,
    // range 120 becomes size 64 and start 56.
    range = Clamp(range, kCropMinSize, kFieldMax);
    size = Clamp(size, kCropMinSize, range);
    start = Clamp(start, 0, range - size);
}

// "HRange" / "VRange": a new range keeps the crop, moving it left or shrinking
// it only as far as needed.
void EditRange(int &start, int &size, int &range, int value)
{
    // A value under 64 is raised to 64. Examples with new range 200: start 50, size 100 already
    // fits and is kept. Start 0, size 300 gives size 200. Start 80, size 150 moves to start 50.
    // Start 50, size 300 gives size 200 at start 0.
    range = std::max(value, kCropMinSize);
    if (start + size <= range)
        return;
    if (start == 0) {
        size = range;
    } else if (size <= range) {
        start = range - size;
    } else {
        size = range;
        start = 0;
    }
}

} // namespace

PortRow PortRowOfInput(int input)
{
    PortRow pr;
    // The default PortRow has port -1, so valid() is false for a bad input.
    if (input < 0 || input >= kLogicalInputCount)
        return pr;
    pr.port = kPortOfInput[input];
    pr.row = kRowOfInput[input];
    return pr;
}

int InputOfPortRow(int port, int row)
{
    // Linear search of the tables. Ports 0..3 have only row 0, so a pair such as (2, 1) gives
    // kNoInput.
    for (int i = 0; i < kLogicalInputCount; ++i) {
        if (kPortOfInput[i] == port && kRowOfInput[i] == row)
            return i;
    }
    return kNoInput;
}

RowSignal SignalOf(const MachineData &data, int port, int row)
{
    RowSignal s;
    if (port < 0 || port >= kPortCount || row < 0 || row >= kRowCount)
        return s;
    // The signal is read at the channel in use. ActId is unsigned, so only the upper bound needs
    // checking, and an unused channel yields a zero signal that present() rejects.
    const int ch = data.PortCfg[port].ActId;
    if (ch >= kChannelCount)
        return s;
    const InputSignalRecord &sig = data.InputSignal[port];
    s.width = sig.SigHAct[row][ch];
    s.height = sig.SigVAct[row][ch];
    s.interlaced = sig.Interlaced[row][ch] != 0;
    return s;
}

bool TileValid(const MachineData &data, int count, const int *members)
{
    // A null member list or a count outside 2..kTileMembers is refused before anything is read.
    if (count < 2 || count > kTileMembers || !members)
        return false;
    // Switcher mode allows pairs only.
    if (data.SystemWork == WORKMODE_SWITCH && count != 2)
        return false;
    RowSignal first;
    for (int i = 0; i < count; ++i) {
        const PortRow pr = PortRowOfInput(members[i]);
        if (!pr.valid())
            return false;
        const RowSignal s = SignalOf(data, pr.port, pr.row);
        // Every member needs a present, progressive signal; a single failure refuses the tile.
        if (!s.present() || s.interlaced)
            return false;
        if (i == 0) {
            first = s;
            // Only the first member's width is tested, because every later member must match it.
            if (data.SystemWork == WORKMODE_BACKUP && s.width > kBackupWideTile && count > 2)
                return false;
        } else if (s.width != first.width || s.height != first.height) {
            return false;
        }
    }
    return true;
}

bool ShowsTwoHalves(const PortCfgRecord &port, const InputSignalRecord &signal, int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return false;
    // Two halves require ChnlId 2 and a non-zero row 1 signal in both directions.
    return port.ChnlId[channel] == 2 && signal.SigHAct[1][channel] != 0 && signal.SigVAct[1][channel] != 0;
}

QString SignalText(const InputSignalRecord &signal, int channel)
{
    // A zero width or height in row 0 counts as no signal; row 1 is not consulted.
    if (channel < 0 || channel >= kChannelCount || signal.SigHAct[0][channel] == 0 ||
        signal.SigVAct[0][channel] == 0)
        return QCoreApplication::translate("InputSrcSetDlg", "NO SIGNAL");
    if (signal.Interlaced[0][channel])
        return QStringLiteral("%1 i").arg(signal.SigVAct[0][channel]);
    // Widths of both rows are summed: 1920 + 1920 with 2160 lines gives "3840 x 2160". A
    // single-picture channel has 0 in row 1, which adds nothing.
    return QStringLiteral("%1 x %2")
        .arg(int(signal.SigHAct[0][channel]) + int(signal.SigHAct[1][channel]))
        .arg(signal.SigVAct[0][channel]);
}

QString InputSlotText(int input)
{
    const PortRow pr = PortRowOfInput(input);
    if (!pr.valid())
        return QCoreApplication::translate("InputSrcSetDlg", "NONE");
    // Ports 0..3 get plain names. Ports 4 and 5 add L for row 0 and R for row 1, so input 5 (port
    // 4, row 1) reads "Input 5-R".
    if (pr.port < 4)
        return QCoreApplication::translate("InputSrcSetDlg", "Input %1").arg(pr.port + 1);
    return pr.row == 0 ? QCoreApplication::translate("InputSrcSetDlg", "Input %1-L").arg(pr.port + 1)
                       : QCoreApplication::translate("InputSrcSetDlg", "Input %1-R").arg(pr.port + 1);
}

QByteArray EncodeInputDrag(const InputDragInfo &info)
{
    // Zero-filled, so the padding bytes 13..15 are always 0.
    QByteArray b(kInputDragBytes, '\0');
    // Least significant byte first: 258 is stored as 02 01 00 00.
    const auto put32 = [&b](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(quint32(v) >> (8 * i));
    };
    put32(0, info.index);
    put32(4, info.channel);
    put32(8, info.area);
    b[12] = char(info.twoHalves ? 1 : 0);
    put32(16, info.type);
    return b;
}

bool DecodeInputDrag(const QByteArray &bytes, InputDragInfo *info)
{
    // Only an exact-size buffer and a non-null target are decoded.
    if (bytes.size() != kInputDragBytes || !info)
        return false;
    const auto get32 = [&bytes](int at) {
        quint32 v = 0;
        // The quint8 cast before widening keeps a byte such as 0xFF from sign-extending into the
        // upper bits.
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(bytes[at + i])) << (8 * i);
        // Casting back to qint32 restores negative values, so -1 encoded and decoded stays -1.
        return qint32(v);
    };
    info->index = get32(0);
    info->channel = get32(4);
    info->area = get32(8);
    info->twoHalves = bytes[12] != 0;
    info->type = get32(16);
    return true;
}

int InputOfDrag(const InputDragInfo &info)
{
    if (info.index < 0 || info.index >= kPortCount)
        return kNoInput;
    // Row 1 is chosen only for ports 4 and 5 with area 1, so a cell of port 0..3 is always row 0.
    // Indexes of kPortCount or more return kNoInput.
    return InputOfPortRow(info.index, info.index >= 4 && info.area == 1 ? 1 : 0);
}

CropBox CropOf(const InputCropRecord &crop, int row, int channel)
{
    CropBox b;
    // Out-of-range row or channel yields an all-zero box.
    if (row < 0 || row >= kRowCount || channel < 0 || channel >= kChannelCount)
        return b;
    b.hs = crop.HS[row][channel];
    b.vs = crop.VS[row][channel];
    b.hact = crop.HAct[row][channel];
    b.vact = crop.VAct[row][channel];
    b.rangeW = crop.CropE[row][channel];
    b.rangeH = crop.CropF[row][channel];
    return b;
}

void StoreCrop(InputCropRecord &crop, int row, int channel, const CropBox &box)
{
    if (row < 0 || row >= kRowCount || channel < 0 || channel >= kChannelCount)
        return;
    // Clamped only to the 16-bit record range. The 64 minimum and the fit inside the range come
    // from EditCrop, not from here.
    crop.HS[row][channel] = quint16(Clamp(box.hs, 0, kFieldMax));
    crop.VS[row][channel] = quint16(Clamp(box.vs, 0, kFieldMax));
    crop.HAct[row][channel] = quint16(Clamp(box.hact, 0, kFieldMax));
    crop.VAct[row][channel] = quint16(Clamp(box.vact, 0, kFieldMax));
    crop.CropE[row][channel] = quint16(Clamp(box.rangeW, 0, kFieldMax));
    crop.CropF[row][channel] = quint16(Clamp(box.rangeH, 0, kFieldMax));
}

CropBox EditCrop(const CropBox &box, CropField field, int value)
{
    CropBox b = box;
    const int v = Clamp(value, 0, kFieldMax);
    // A range below the lower limit (a report may carry 0) would make the
    // limits below negative.
    b.rangeW = Clamp(b.rangeW, kCropMinSize, kFieldMax);
    b.rangeH = Clamp(b.rangeH, kCropMinSize, kFieldMax);
    switch (field) {
    case CropField::Hpos:
        b.hs = v;
        // The start is pulled back so the crop ends at the range. With rangeW 1920 and hact 1000,
        // asking for hs 1200 gives 920.
        if (b.hs + b.hact > b.rangeW)
            b.hs = b.rangeW - b.hact;
        break;
    case CropField::Vpos:
        b.vs = v;
        if (b.vs + b.vact > b.rangeH)
            b.vs = b.rangeH - b.vact;
        break;
    case CropField::Hact:
        // The size is raised to 64, then cut to end at the range. With rangeW 1920 and hs 1800,
        // asking 500 gives 120.
        b.hact = std::max(v, kCropMinSize);
        if (b.hs + b.hact > b.rangeW)
            b.hact = b.rangeW - b.hs;
        break;
    case CropField::Vact:
        b.vact = std::max(v, kCropMinSize);
        if (b.vs + b.vact > b.rangeH)
            b.vact = b.rangeH - b.vs;
        break;
    case CropField::HRange:
        EditRange(b.hs, b.hact, b.rangeW, v);
        break;
    case CropField::VRange:
        EditRange(b.vs, b.vact, b.rangeH, v);
        break;
    }
    // The final Fit repairs what a case may leave out of bounds. With hs 1900 in range 1920, Hact
    // is cut to 20; Fit raises it to 64 and moves hs to 1856.
    Fit(b.hs, b.hact, b.rangeW);
    Fit(b.vs, b.vact, b.rangeH);
    return b;
}

CropBox ResetCrop(const CropBox &box)
{
    CropBox b = box;
    // A range raised from 0 gives a 64 x 64 crop instead of an empty one.
    b.rangeW = Clamp(b.rangeW, kCropMinSize, kFieldMax);
    b.rangeH = Clamp(b.rangeH, kCropMinSize, kFieldMax);
    b.hs = 0;
    b.vs = 0;
    b.hact = b.rangeW;
    b.vact = b.rangeH;
    return b;
}

bool MatchCropToInput(const CropBox &box, int width, int height, CropBox *out)
{
    if (!out || width <= 0 || height <= 0)
        return false;
    CropBox b = box;
    b.rangeW = Clamp(b.rangeW, kCropMinSize, kFieldMax);
    b.rangeH = Clamp(b.rangeH, kCropMinSize, kFieldMax);
    // Scale from the old range to the signal. rangeW 3840 with width 1920 gives kx 0.5, so hs 400
    // becomes 200 and hact 1000 becomes 500; int() truncates toward zero.
    const double kx = double(width) / b.rangeW;
    const double ky = double(height) / b.rangeH;
    b.vs = int(ky * b.vs);
    // Sizes are capped at the signal; Fit then moves the start so the crop ends inside.
    b.hact = std::min(int(kx * b.hact), width);
    b.vact = std::min(int(ky * b.vact), height);
    b.hs = int(kx * b.hs);
    b.rangeW = width;
    b.rangeH = height;
    // Fit raises a range under 64 to 64, so a signal 32 wide still gives a range of 64.
    Fit(b.hs, b.hact, b.rangeW);
    Fit(b.vs, b.vact, b.rangeH);
    *out = b;
    return true;
}

EdidLimits EdidLimitsOf(const PortCfgRecord &port, int channel)
{
    EdidLimits l;
    if (channel < 0 || channel >= kChannelCount)
        return l;
    const int type = port.InputType[channel];
    // ChnlId 2 selects the higher clock. InputType then sets the width limit, with type 2 capping
    // it at 4088 there.
    if (port.ChnlId[channel] == 2) {
        l.clock = 594000000.0;
        l.widthLimit = type == 2 ? 4088 : 8192;
    } else {
        l.clock = 297000000.0;
        l.widthLimit = (type == 2 || type == 4) ? 3840 : 8192;
    }
    return l;
}

EdidFields CorrectEdid(const EdidFields &fields, EdidField field, bool advance, const EdidLimits &limits)
{
    constexpr int kHActMin = 320, kVActMin = 320, kVActMax = 2176;
    constexpr double kFpsMin = 23, kFpsMax = 121;
    constexpr int kHBlankMin = 32, kHBlankMax = 960, kVBlankMin = 8, kVBlankMax = 512;

    EdidFields f = fields;
    // Operands of the clock limits, raised to their lower limits.
    const double hb = Clamp(advance ? fields.hblank : kEdidDefaultHBlank, kHBlankMin, kHBlankMax);
    const double vb = Clamp(advance ? fields.vblank : kEdidDefaultVBlank, kVBlankMin, kVBlankMax);
    // Raising each operand to its minimum, and a non-finite fps to 23, keeps every divisor below
    // non-zero.
    const double hact = std::max(fields.hact, kHActMin);
    const double vact = std::max(fields.vact, kVActMin);
    const double fps = std::isfinite(fields.fps) ? std::max(fields.fps, kFpsMin) : kFpsMin;
    const double p = limits.clock;

    switch (field) {
    case EdidField::Hact: {
        // The whole line width the clock allows. Example with p 297e6, vact 2160, vb 45, fps 30:
        // 297e6 / (2205 x 30) is about 4489.8, so wmax is 4489. A requested 4500 with hb 280 drops
        // to 4209, then the width limit of 3840 applies.
        const double wmax = std::trunc(p / ((vact + vb) * fps));
        if (f.hact + hb > wmax)
            f.hact = int(wmax - hb);
        // The lower bound wins when the clock leaves less than 320, because Clamp raises the value
        // last.
        f.hact = Clamp(f.hact, kHActMin, limits.widthLimit);
        break;
    }
    case EdidField::Vact: {
        // The same calculation vertically: the total line count the clock allows at this width,
        // blanking and frame rate.
        const double tmax = std::trunc(p / ((hact + hb) * fps));
        if (f.vact + vb > tmax)
            f.vact = int(tmax - vb);
        f.vact = Clamp(f.vact, kVActMin, kVActMax);
        break;
    }
    case EdidField::Fps: {
        const double fmax = p / ((hact + hb) * (vact + vb));
        double v = std::isfinite(f.fps) ? f.fps : 0;
        // If fmax is below 23 the result is fmax, so the clock limit wins over the lower limit
        // here.
        v = std::min(std::max(v, kFpsMin), std::min(fmax, kFpsMax));
        // Two decimals at most, never above the clock's limit.
        f.fps = std::floor(v * 100 + 1e-6) / 100;
        break;
    }
    case EdidField::HBlank:
        f.hblank = Clamp(f.hblank, kHBlankMin, kHBlankMax);
        break;
    case EdidField::VBlank:
        f.vblank = Clamp(f.vblank, kVBlankMin, kVBlankMax);
        break;
    }
    return f;
}

EdidFields CorrectAllEdid(const EdidFields &fields, bool advance, const EdidLimits &limits)
{
    EdidFields f = fields;
    // The order feeds forward: with advance on, the corrected blanking enters the later limits,
    // Vact uses the corrected Hact, and Fps uses both.
    for (EdidField field :
         {EdidField::HBlank, EdidField::VBlank, EdidField::Hact, EdidField::Vact, EdidField::Fps})
        f = CorrectEdid(f, field, advance, limits);
    return f;
}

quint16 EdidFpsValue(double fps)
{
    // Non-finite or non-positive rates are stored as 0; others are rounded, e.g. 23.976 becomes
    // 2398, and capped at 65535.
    if (!std::isfinite(fps) || fps <= 0)
        return 0;
    return quint16(std::min<long>(std::lround(fps * 100), kFieldMax));
}

EdidFields EdidOf(const InputEdidRecord &edid, int channel)
{
    EdidFields f;
    if (channel < 0 || channel >= kChannelCount)
        return f;
    f.hact = edid.EdidHAct[channel];
    f.vact = edid.EdidVAct[channel];
    // The reverse of EdidFpsValue: 5994 becomes 59.94.
    f.fps = edid.EdidFps[channel] / 100.0;
    f.hblank = edid.EdidHBlank[channel];
    f.vblank = edid.EdidVBlank[channel];
    return f;
}

bool TileRecordAllowed(const MachineData &data, const InputTileRecord &tile)
{
    // Enable is the member count; fewer than two members leave nothing to check.
    if (tile.Enable < 2)
        return true;
    // Keeps the loop within the kTileMembers slots of `members`.
    if (tile.Enable > kTileMembers)
        return false;
    int members[kTileMembers];
    for (int i = 0; i < tile.Enable; ++i) {
        const int p = tile.SrcA[i];
        // SrcA is the port and SrcB the row. A pair with no logical number, such as port 1 row 1,
        // becomes kNoInput, which TileValid refuses.
        members[i] = p >= 0 && p < kPortCount ? InputOfPortRow(p, tile.SrcB[i]) : kNoInput;
    }
    return TileValid(data, tile.Enable, members);
}

} // namespace zq
