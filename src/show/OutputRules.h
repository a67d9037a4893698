#pragma once

// Rules of the output panel as pure functions: which record a canvas output
// edits, where an arrangement puts the outputs, what a drag of an output does
// to its record, and the corrections of a custom output timing.

#include "MachineData.h"

#include <QLocale>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

namespace zq {
namespace layout {

// Record of M_OPDisplayCfg that canvas output `canvasOutput` edits; -1 when
// the group of the working mode and output mode has no such output.
int OutputRecordFor(int canvasOutput, int workMode, int outputMode);
// Canvas output that shows record `record`; -1 when the group has none.
int CanvasOutputFor(int record, int workMode, int outputMode);
// First record and count of the records the current output mode arranges.
void OutputGroup(int workMode, int outputMode, int &first, int &count);
// The output's place in the mosaic as a device rectangle.
QRect MosaicRect(const OutputWindowCfg &w);

// Why an output step (a window, an arrangement, a resolution, the HDMI
// settings) made in `workMode` and `outputMode` may not be replayed on
// `now`; empty when it may. `windows` are the window values the step writes,
// both ways: each must still fit the output resolution.
QString OutputStepRefusal(const MachineData &now, int workMode, int outputMode,
                          const QVector<OutputWindowCfg> &windows = {});
// The guard of such a step made on `made` (an EditPath step guard).
std::function<QString(const MachineData &)> OutputStepGuard(const MachineData &made,
                                                            const QVector<OutputWindowCfg> &windows = {});

enum class Arrangement { Horizontal, Vertical, Grid };

// Mosaic positions after an arrangement; switched-off outputs keep theirs.
// `group` is the arranged records in record order.
struct PlacedOutput {
    bool on = false;
    qint64 x = 0;
    qint64 y = 0;
    qint64 w = 0;
    qint64 h = 0;
};
QVector<PlacedOutput> Arrange(Arrangement kind, QVector<PlacedOutput> group);

// An output dragged on the canvas to `rc`: the record afterwards, and whether
// its size had to be cut to the output resolution.
struct OutputDrag {
    OutputWindowCfg record;
    bool cut = false;
};
OutputDrag ApplyOutputDrag(const OutputWindowCfg &record, const QRect &rc, int resoWidth, int resoHeight);

// A typed window width or height, cut to the resolution.
struct CutValue {
    int value = 0;
    bool cut = false;
};
CutValue CutToResolution(int value, int resolution);

// The resolutions a processor knows, by id (27 is the custom timing).
constexpr int kResolutionCount = 28;
constexpr int kDefaultResolutionMode0 = 10;
constexpr int kDefaultResolutionMode1 = 26;
QString ResolutionName(int id);
int DefaultResolutionId(int outputMode);
// Resolution id shown by button `button` (0-17) in `outputMode`; -1 when hidden.
int ResolutionIdOfButton(int outputMode, int button);
// Button that shows resolution `id` in `outputMode`; -1 when none does.
int ButtonOfResolutionId(int outputMode, int id);
// Button checked by default in `outputMode`.
int DefaultResolutionButton(int outputMode);

// The custom timing as the dialog's fields hold it.
struct CustomTiming {
    int hact = 1920;
    int vact = 1080;
    double fps = 60.0; // Hz
    int htot = 2200;
    int vtot = 1125;
    int hsync = 44;
    int vsync = 5;
    int hbp = 148;
    int vbp = 36;
    bool advanced = false;
};

struct TimingLimits {
    qint64 pixelClockMax;
    qint64 pixelClockMin;
    int align;
    int hactMin;
    int hactMax;
    int htotMax;
};
TimingLimits LimitsFor(int outputMode);

constexpr int kSimpleHBlank = 208;
constexpr int kSimpleVBlank = 28;
constexpr int kVactMin = 480;
constexpr int kVactMax = 3840;
constexpr int kVtotMax = 4096;
constexpr int kFpsMin = 23;
constexpr int kFpsMax = 96;

enum class TimingField { Hact, Vact, Fps, HTotal, VTotal, HSync, VSync, Hbp, Vbp };

// The timing after field `field` was left: that field corrected to the
// limits of `outputMode` (an advanced Hact or Vact may also change its total).
// A frame rate, total or size of 0 is first raised to its lower limit, so no
// field content can divide by zero.
CustomTiming CorrectTiming(CustomTiming t, TimingField field, int outputMode);
// Every field corrected in the order of the form, as "Set" sends it: a field
// the operator emptied (left without the validator letting it finish) is
// corrected like one he edited.
CustomTiming CorrectAllTiming(CustomTiming t, int outputMode);

// Decimal entry: the fields' validators and the parsing use this one locale.
QLocale EntryLocale();
// A field's number; 0 for an empty or unreadable field.
double ParseDecimal(const QString &text);
int ParseInteger(const QString &text);

// Frame rate x 100 as the record stores it (59.94 -> 5994).
quint16 FpsToRecord(double fps);

} // namespace layout
} // namespace zq
