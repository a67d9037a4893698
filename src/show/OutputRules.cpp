/*
 * Pure rules behind the output panel, with no access to the live record. OutputGroup maps the
 * working and output modes to a range of output records; OutputRecordFor and CanvasOutputFor
 * convert between a canvas index and a record within that range. OutputStepGuard captures the
 * modes at the time a step is made and calls OutputStepRefusal with them later. Arrange and
 * ApplyOutputDrag compute mosaic placement, and CutToResolution caps window sizes. The custom
 * timing corrections all go through CorrectTiming: it first raises zero fields with RaiseZeros,
 * then corrects one field against the mode's TimingLimits. CorrectAllTiming repeats these
 * corrections until they settle.
 */
#include "OutputRules.h"

#include "CommandCatalogue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace zq {
namespace layout {

namespace {

// First record of the group used in switcher working mode or two-output mode; that group covers
// records 4 and 5.
constexpr int kSwitcherFirstRecord = 4;
constexpr int kTwoOutputCount = 2;
constexpr int kFourOutputCount = 4;
constexpr int kHtotAlign = 4;    // an H tot made from its parts is a multiple of 4
constexpr int kHBlankExtra = 16; // pixels of a line besides active, sync and back porch
constexpr int kVBlankExtra = 4;
constexpr int kHbpMaxWithSync = 192;
constexpr int kVbpMaxWithSync = 24;
constexpr int kCustomButtonMode0 = 17;
constexpr int kCustomButtonMode1 = 10;
constexpr int kMode1FirstId = 17;

// Indexed by resolution id 0 to 26; id 27, the custom timing, has no entry here and is named by
// ResolutionName.
const char *const kResolutionNames[kResolutionCount - 1] = {
    "1024 x 768 60Hz",   "1280 x 1024 60Hz",    "1024 x 768 120Hz", "1280 x 720 59.94Hz",
    "1280 x 720 60Hz",   "2048 x 1920 60Hz",    "1600 x 1200 60Hz", "1600 x 1200 60Hz Rdc",
    "1680 x 1050 60Hz",  "1920 x 1080 59.94Hz", "1920 x 1080 60Hz", "1920 x 1080 50Hz",
    "1920 x 1200 60Hz",  "1936 x 1280 60Hz",    "2048 x 1152 60Hz", "1024 x 1280 60Hz",
    "1536 x 1536 60Hz",  "3840 x 1080 60Hz",    "3840 x 2160 60Hz", "3840 x 2160 30Hz",
    "4096 x 1280 60Hz",  "4096 x 2160 60Hz",    "4096 x 2160 30Hz", "2560 x 1080 120Hz",
    "1920 x 1080 120Hz", "2560 x 1440 90Hz",    "1920 x 1080 60Hz",
};

int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// Rounds down to a multiple of `a`, never below 0.
int AlignDown(int value, int a)
{
    // The value minus its remainder: 1923 with `a` 4 gives 1920. Zero and negatives give 0, which
    // also keeps negative remainders out of the result.
    return value <= 0 ? 0 : value - value % a;
}

int AlignUp(int value, int a)
{
    // Adding `a - 1` first turns the round-down into a round-up: 2131 with 4 gives 2132, and 2132
    // stays 2132.
    return AlignDown(value + a - 1, a);
}

// Truncated quotient of a pixel clock and a line or frame rate.
int PerUnit(qint64 clock, double rate)
{
    // The division is done in double because `rate` is fractional, such as a frame total times
    // 59.94.
    return int(std::floor(double(clock) / rate));
}

// Lower limits of the fields a correction divides by.
constexpr int kHtotMin = 640 + kHBlankExtra;
// The lower limits make the totals large enough for the division in PerUnit.
constexpr int kVtotMin = kVactMin + kVBlankExtra;

CustomTiming RaiseZeros(CustomTiming t, const TimingLimits &lim)
{
    // Each zero or negative size or total is raised to its lower limit. The test `!(fps > 0.0)`
    // also catches a NaN frame rate, not only zero and negatives.
    if (t.hact <= 0)
        t.hact = lim.hactMin;
    if (t.vact <= 0)
        t.vact = kVactMin;
    if (!(t.fps > 0.0))
        t.fps = kFpsMin;
    if (t.htot <= 0)
        t.htot = kHtotMin;
    if (t.vtot <= 0)
        t.vtot = kVtotMin;
    // Sync and back porch widths may be 0 but never negative.
    t.hsync = std::max(0, t.hsync);
    t.vsync = std::max(0, t.vsync);
    t.hbp = std::max(0, t.hbp);
    t.vbp = std::max(0, t.vbp);
    return t;
}

// In simple mode the total line and frame come from the active size plus the fixed blanks. For
// example, mode 0 at 1080 lines and 60 Hz gives a line rate of (1080 + 28) x 60 = 66480. The pixel
// clock limits then allow hact between 902 - 208 = 694 and 3986 - 208 = 3778, so 1920 stays.
void CorrectHact(CustomTiming &t, const TimingLimits &lim)
{
    if (!t.advanced) {
        const double L = double(t.vact + kSimpleVBlank) * t.fps;
        t.hact = std::min(t.hact, PerUnit(lim.pixelClockMax, L) - kSimpleHBlank);
        t.hact = std::max(t.hact, PerUnit(lim.pixelClockMin, L) - kSimpleHBlank);
    } else {
        const double L = double(t.vtot) * t.fps;
        const int maxTotal = PerUnit(lim.pixelClockMax, L);
        // Pixels of a line that are not active: sync, back porch and the fixed extra. For example,
        // 44 + 148 + 16 = 208.
        const int blank = t.hsync + t.hbp + kHBlankExtra;
        const int need = t.hact + blank;
        if (t.htot < need) {
            // Rounded up, so that the total still holds the active line.
            t.htot = AlignUp(need, kHtotAlign);
            // When even the maximum total can't hold the line, the total stops at that maximum and
            // the active width shrinks to what is left.
            if (t.htot > maxTotal) {
                t.htot = maxTotal;
                t.hact = maxTotal - blank;
            }
        }
        t.hact = std::min(t.hact, maxTotal - blank);
        t.hact = std::max(t.hact, PerUnit(lim.pixelClockMin, L) - blank);
    }
    // The final range and alignment are applied last, so the result can fall below what the pixel
    // clock rules asked for.
    t.hact = AlignDown(Clamp(t.hact, lim.hactMin, lim.hactMax), lim.align);
}

void CorrectVact(CustomTiming &t, const TimingLimits &lim)
{
    // Mirrors CorrectHact with rows and columns exchanged.
    if (!t.advanced) {
        const double L = double(t.hact + kSimpleHBlank) * t.fps;
        t.vact = std::min(t.vact, PerUnit(lim.pixelClockMax, L) - kSimpleVBlank);
        t.vact = std::max(t.vact, PerUnit(lim.pixelClockMin, L) - kSimpleVBlank);
    } else {
        const double L = double(t.htot) * t.fps;
        const int maxTotal = PerUnit(lim.pixelClockMax, L);
        const int blank = t.vsync + t.vbp + kVBlankExtra;
        const int need = t.vact + blank;
        // The vertical total is raised to exactly what the frame needs, with no rounding, since it
        // has no alignment rule.
        if (t.vtot < need) {
            t.vtot = need;
            if (t.vtot > maxTotal) {
                t.vtot = maxTotal;
                t.vact = maxTotal - blank;
            }
        }
        t.vact = std::min(t.vact, maxTotal - blank);
        t.vact = std::max(t.vact, PerUnit(lim.pixelClockMin, L) - blank);
    }
    // No alignment for rows; only the fixed limits on the line count apply.
    t.vact = Clamp(t.vact, kVactMin, kVactMax);
}

void CorrectFps(CustomTiming &t, const TimingLimits &lim)
{
    // Pixels per frame: the totals in advanced mode, the active size plus fixed blanks in simple
    // mode.
    const qint64 P = t.advanced ? qint64(t.htot) * t.vtot
                                : qint64(t.hact + kSimpleHBlank) * qint64(t.vact + kSimpleVBlank);
    // Works in hundredths, as the record stores the rate. The input is capped first so FpsToRecord
    // stays within its 16-bit range.
    qint64 rate = qint64(FpsToRecord(std::min(t.fps, 655.35)));
    // The clock limits are divided by pixels per frame before the scaling by 100, so the bounds
    // are whole Hz. For example, mode 0 at 1920 x 1080 in simple mode (2128 x 1108 = 2357824
    // pixels) allows 2500 to 11200, and 60 Hz stays 60.
    rate = std::min(rate, 100 * (lim.pixelClockMax / P));
    rate = std::max(rate, 100 * (lim.pixelClockMin / P));
    // The fixed range 23 to 96 Hz is applied after the clock bounds and wins over them.
    if (rate < 100 * kFpsMin)
        t.fps = kFpsMin;
    else if (rate > 100 * kFpsMax)
        t.fps = kFpsMax;
    else
        t.fps = double(rate) / 100.0;
}

} // namespace

// For example, canvas output 1 in two-output mode edits record 4 + 1 = 5; a canvas index beyond
// the group's count gives -1.
int OutputRecordFor(int canvasOutput, int workMode, int outputMode)
{
    int first = 0, count = 0;
    OutputGroup(workMode, outputMode, first, count);
    if (canvasOutput < 0 || canvasOutput >= count)
        return -1;
    return first + canvasOutput;
}

// The inverse of OutputRecordFor: record 5 in two-output mode is canvas output 1, and record 0
// there gives -1.
int CanvasOutputFor(int record, int workMode, int outputMode)
{
    int first = 0, count = 0;
    OutputGroup(workMode, outputMode, first, count);
    if (record < first || record >= first + count)
        return -1;
    return record - first;
}

void OutputGroup(int workMode, int outputMode, int &first, int &count)
{
    // Either switcher working mode or two-output mode selects the two-record group; only the
    // remaining combinations use records 0 to 3.
    if (workMode == WORKMODE_SWITCH || outputMode == OUTPUTMODE_TWO) {
        first = kSwitcherFirstRecord;
        count = kTwoOutputCount;
    } else {
        first = 0;
        count = kFourOutputCount;
    }
}

QRect MosaicRect(const OutputWindowCfg &w)
{
    return QRect(int(w.MosaicHS), int(w.MosaicVS), int(w.MosaicHAct), int(w.MosaicVAct));
}

QString OutputStepRefusal(const MachineData &now, int workMode, int outputMode,
                          const QVector<OutputWindowCfg> &windows)
{
    // Checked in order, so only the first reason found is returned.
    if (now.SystemWork != workMode)
        return QCoreApplication::translate("OpParamSet", "the working mode has changed since");
    if (now.M_OutputData.OutputMode != outputMode)
        return QCoreApplication::translate("OpParamSet", "the output mode has changed since");
    const ResolutionCfg &r = now.M_OutputData.ResoCfg;
    for (const OutputWindowCfg &w : windows) {
        // Only the active width and height are compared with the resolution; positions are not
        // checked.
        if (w.HAct > r.HAct || w.VAct > r.VAct)
            return QCoreApplication::translate("OpParamSet",
                                               "the output window no longer fits the output resolution");
    }
    return QString();
}

std::function<QString(const MachineData &)> OutputStepGuard(const MachineData &made,
                                                            const QVector<OutputWindowCfg> &windows)
{
    // Captured by value when the guard is built. The returned function compares them with whatever
    // data it is later given.
    const int work = made.SystemWork;
    const int mode = made.M_OutputData.OutputMode;
    return
        [work, mode, windows](const MachineData &now) { return OutputStepRefusal(now, work, mode, windows); };
}

QVector<PlacedOutput> Arrange(Arrangement kind, QVector<PlacedOutput> group)
{
    // Outputs before the first switched-on one are never moved. When all are off, the group comes
    // back unchanged.
    int first = -1;
    for (int i = 0; i < group.size(); ++i) {
        if (group[i].on) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return group;
    const PlacedOutput f = group[first];
    int prev = first;
    // `prev` follows the last switched-on output, so switched-off outputs leave no gap. For
    // example, with the first output at x 0 and width 1920, the next one on goes to x 1920.
    for (int i = first + 1; i < group.size(); ++i) {
        PlacedOutput &o = group[i];
        if (!o.on)
            continue;
        switch (kind) {
        case Arrangement::Horizontal:
            o.x = group[prev].x + group[prev].w;
            o.y = f.y;
            break;
        case Arrangement::Vertical:
            o.x = f.x;
            o.y = group[prev].y + group[prev].h;
            break;
        case Arrangement::Grid:
            // By place in the 2 x 2 group: right of, below, and diagonal to
            // the first output, all meeting at its bottom-right corner.
            if (i == 1) {
                o.x = f.x + f.w;
                o.y = f.y + f.h - o.h;
            } else if (i == 2) {
                o.x = f.x + f.w - o.w;
                o.y = f.y + f.h;
            } else {
                o.x = f.x + f.w;
                o.y = f.y + f.h;
            }
            // The mosaic has no negative positions: a neighbour larger than
            // the first output stops at the origin.
            o.x = std::max<qint64>(0, o.x);
            o.y = std::max<qint64>(0, o.y);
            break;
        }
        prev = i;
    }
    return group;
}

CutValue CutToResolution(int value, int resolution)
{
    CutValue c;
    // A negative value becomes 0 without counting as a cut. For example, 2000 against 1920 gives
    // 1920 with `cut` set.
    c.value = std::max(0, value);
    // A resolution of 0 or less means the value is not cut to a resolution.
    if (resolution > 0 && c.value > resolution) {
        c.value = resolution;
        c.cut = true;
    }
    // The cap at 65535 fits the 16-bit record fields and does not set `cut`.
    c.value = std::min(c.value, 0xFFFF);
    return c;
}

OutputDrag ApplyOutputDrag(const OutputWindowCfg &record, const QRect &rc, int resoWidth, int resoHeight)
{
    OutputDrag d;
    d.record = record;
    const CutValue w = CutToResolution(rc.width(), resoWidth);
    const CutValue h = CutToResolution(rc.height(), resoHeight);
    d.cut = w.cut || h.cut;
    // The dragged rectangle's position is kept, except that negatives are raised to 0.
    d.record.MosaicHS = quint32(std::max(0, rc.left()));
    d.record.MosaicVS = quint32(std::max(0, rc.top()));
    // The window size and the mosaic size both take the cut values, so they stay equal after a
    // drag.
    d.record.HAct = quint16(w.value);
    d.record.MosaicHAct = quint32(w.value);
    d.record.VAct = quint16(h.value);
    d.record.MosaicVAct = quint32(h.value);
    return d;
}

QString ResolutionName(int id)
{
    if (id == kCustomResolutionId)
        return QCoreApplication::translate("OutputResoDlg", "Custom Reso.");
    // Ids outside 0 to 26 that are not the custom id give an empty name.
    if (id < 0 || id >= kCustomResolutionId)
        return QString();
    return QString::fromLatin1(kResolutionNames[id]);
}

int DefaultResolutionId(int outputMode)
{
    return outputMode == OUTPUTMODE_TWO ? kDefaultResolutionMode1 : kDefaultResolutionMode0;
}

int ResolutionIdOfButton(int outputMode, int button)
{
    // In two-output mode, buttons 0 to 9 show ids 17 to 26 and button 10 shows the custom timing;
    // higher buttons show nothing.
    if (outputMode == OUTPUTMODE_TWO) {
        if (button >= 0 && button < kCustomButtonMode1)
            return kMode1FirstId + button;
        return button == kCustomButtonMode1 ? kCustomResolutionId : -1;
    }
    // In other modes, button n shows id n for 0 to 16, and button 17 shows the custom timing.
    if (button >= 0 && button < kCustomButtonMode0)
        return button;
    return button == kCustomButtonMode0 ? kCustomResolutionId : -1;
}

int ButtonOfResolutionId(int outputMode, int id)
{
    // Searches every button up to the larger mode's custom button. For example, mode 0's default
    // id 10 is button 10, and two-output mode's default id 26 is button 9.
    for (int b = 0; b <= kCustomButtonMode0; ++b) {
        if (ResolutionIdOfButton(outputMode, b) == id)
            return b;
    }
    return -1;
}

int DefaultResolutionButton(int outputMode)
{
    return ButtonOfResolutionId(outputMode, DefaultResolutionId(outputMode));
}

TimingLimits LimitsFor(int outputMode)
{
    // The values are in the field order of TimingLimits: pixel clock maximum and minimum,
    // alignment, active width range, and total width maximum.
    if (outputMode == OUTPUTMODE_TWO)
        return {594000000, 120000000, 8, 640, 4096, 4600};
    return {265000000, 60000000, 4, 640, 2048, 2560};
}

CustomTiming CorrectTiming(CustomTiming t, TimingField field, int outputMode)
{
    const TimingLimits lim = LimitsFor(outputMode);
    // Done before any division, so a field left empty can't make a line or frame rate of 0.
    t = RaiseZeros(t, lim);
    switch (field) {
    case TimingField::Hact:
        CorrectHact(t, lim);
        break;
    case TimingField::Vact:
        CorrectVact(t, lim);
        break;
    case TimingField::Fps:
        CorrectFps(t, lim);
        break;
    // The horizontal total must keep the pixel clock within its limits at the current vertical
    // total and rate. It is then capped and aligned down.
    case TimingField::HTotal: {
        const double L = double(t.vtot) * t.fps;
        t.htot = std::min(t.htot, PerUnit(lim.pixelClockMax, L));
        t.htot = std::max(t.htot, PerUnit(lim.pixelClockMin, L));
        t.htot = AlignDown(std::min(t.htot, lim.htotMax), lim.align);
        break;
    }
    case TimingField::VTotal: {
        const double L = double(t.htot) * t.fps;
        t.vtot = std::min(t.vtot, PerUnit(lim.pixelClockMax, L));
        t.vtot = std::max(t.vtot, PerUnit(lim.pixelClockMin, L));
        t.vtot = std::min(t.vtot, kVtotMax);
        break;
    }
    case TimingField::HSync:
        // The sync takes what the total leaves after the active width, back porch and extra. A
        // negative remainder becomes 0 through AlignDown.
        t.hsync = AlignDown(std::min(t.hsync, t.htot - t.hact - t.hbp - kHBlankExtra), lim.align);
        break;
    case TimingField::VSync:
        // An explicit floor at 0 is needed here, since the vertical fields have no AlignDown to
        // give it.
        t.vsync = std::max(0, std::min(t.vsync, t.vtot - t.vact - t.vbp - kVBlankExtra));
        break;
    case TimingField::Hbp:
        // Sync plus back porch may not pass 192 pixels, and the back porch also has to fit what
        // the total leaves.
        t.hbp = std::min(t.hbp, kHbpMaxWithSync - t.hsync);
        t.hbp = AlignDown(std::min(t.hbp, t.htot - t.hact - t.hsync - kHBlankExtra), lim.align);
        break;
    case TimingField::Vbp:
        t.vbp = std::min(t.vbp, kVbpMaxWithSync - t.vsync);
        t.vbp = std::max(0, std::min(t.vbp, t.vtot - t.vact - t.vsync - kVBlankExtra));
        break;
    }
    return t;
}

CustomTiming CorrectAllTiming(CustomTiming t, int outputMode)
{
    // The advanced fields are corrected after the simple ones, in the order of the form.
    static const TimingField simple[] = {TimingField::Hact, TimingField::Vact, TimingField::Fps};
    static const TimingField advanced[] = {TimingField::HTotal, TimingField::VTotal, TimingField::HSync,
                                           TimingField::VSync,  TimingField::Hbp,    TimingField::Vbp};
    // One field's correction moves the limits of the others: a few rounds
    // until nothing changes, so what is sent is what the fields then show.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        const CustomTiming before = t;
        for (TimingField f : simple)
            t = CorrectTiming(t, f, outputMode);
        if (t.advanced) {
            for (TimingField f : advanced)
                t = CorrectTiming(t, f, outputMode);
        }
        // Stops early once a whole round leaves every field as it was. After four rounds the last
        // result is returned even when it still moves.
        if (t.hact == before.hact && t.vact == before.vact && t.fps == before.fps && t.htot == before.htot &&
            t.vtot == before.vtot && t.hsync == before.hsync && t.vsync == before.vsync &&
            t.hbp == before.hbp && t.vbp == before.vbp)
            break;
    }
    return t;
}

QLocale EntryLocale()
{
    QLocale c = QLocale::c();
    // A group separator makes the parse fail, so "1,920" reads as 0 rather than 1920.
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

double ParseDecimal(const QString &text)
{
    bool ok = false;
    const double v = EntryLocale().toDouble(text.trimmed(), &ok);
    // An unreadable or empty text gives 0, which RaiseZeros later treats as an empty field.
    return ok ? v : 0.0;
}

int ParseInteger(const QString &text)
{
    bool ok = false;
    // Trimmed first, so surrounding spaces do not make a field unreadable.
    const int v = EntryLocale().toInt(text.trimmed(), &ok);
    return ok ? v : 0;
}

quint16 FpsToRecord(double fps)
{
    // 59.94 * 100 is 5993.999... in binary: truncating that would store 5993.
    const double hundredths = std::floor(fps * 100.0 + 1e-6);
    // Clamped to 0 to 65535 before the conversion, so a negative or huge rate can't wrap around.
    return quint16(std::max(0.0, std::min(hundredths, 65535.0)));
}

} // namespace layout
} // namespace zq
