/*
 * Works out, from the processor record alone, which layer record a canvas layer edits, the size it
 * is drawn at, the input it shows, where it may be dragged, what each page mode enables and how
 * the zoom buttons step. LayerRecord is the shared lookup. LayerLimitRect uses it together with
 * LayerCanvasRect to match a rotated mosaic layer against the output windows that RotationWindows
 * lists. None of the functions writes to the record.
 */
#include "LayoutRules.h"

#include "LayerRules.h"

#include "OutputRules.h"

#include <algorithm>

namespace zq {
namespace layout {

namespace {

constexpr int kSwitcherGroup = 1; // the canvas always edits the second switcher group
constexpr int kUhdWidth = 3839;
constexpr int kUhdHeight = 2159;
constexpr int kFirstTwoOutputRecord = 4;

// Candidate windows a rotated mosaic layer may be bound to.
QVector<QRect> RotationWindows(const MachineData &m)
{
    QVector<QRect> windows;
    const OutputData &out = m.M_OutputData;
    // In two-output mode each switched-on record from 4 up is split into left and right halves.
    // For example, a 3840-wide window gives two 1920-wide candidates. Other modes offer the whole
    // windows of records 0-3.
    if (out.OutputMode == OUTPUTMODE_TWO) {
        for (int r = kFirstTwoOutputRecord; r < kOutputWindowCount; ++r) {
            const OutputWindowCfg &w = out.M_OPDisplayCfg[r];
            if (!w.OnOff)
                continue;
            const QRect whole = MosaicRect(w);
            const int half = whole.width() / 2;
            windows << QRect(whole.left(), whole.top(), half, whole.height())
                    << QRect(whole.left() + half, whole.top(), half, whole.height());
        }
    } else {
        for (int r = 0; r < kCanvasOutputs; ++r) {
            if (out.M_OPDisplayCfg[r].OnOff)
                windows << MosaicRect(out.M_OPDisplayCfg[r]);
        }
    }
    return windows;
}

} // namespace

LayerCfg *LayerRecord(MachineData &m, int workMode, int idx)
{
    // Delegates to the const overload so that both share one bounds check and one mode switch.
    return const_cast<LayerCfg *>(LayerRecord(static_cast<const MachineData &>(m), workMode, idx));
}

const LayerCfg *LayerRecord(const MachineData &m, int workMode, int idx)
{
    // The index is checked against the mode's layer count first, so the per-mode arrays below are
    // only indexed inside that count.
    if (idx < 0 || idx >= layers::LayerCount(workMode))
        return nullptr;
    switch (workMode) {
    case WORKMODE_MOSAIC:
        return &m.MosaicLayer.Layer[idx];
    case WORKMODE_SWITCH:
        // The switcher has two layer groups. Only the second one is returned.
        return &m.SwitchLayer.Layer[kSwitcherGroup][idx];
    case WORKMODE_BACKUP:
        return &m.BackupLayer.Layer[idx];
    default:
        return nullptr;
    }
}

QRect LayerCanvasRect(const LayerCfg &l)
{
    // Width and height come from HAct/VAct, not inclusive corners. While the logo is on, the
    // logo's size replaces them.
    const quint32 w = l.LogoOnOff ? l.LogoWidth : l.HAct;
    const quint32 h = l.LogoOnOff ? l.LogoHeight : l.VAct;
    return QRect(int(l.HS), int(l.VS), int(w), int(h));
}

LayerInput LayerInputOf(const MachineData &m, const LayerCfg &l)
{
    LayerInput in;
    // A tile gets an id past the ports and area 0. bLR and type keep their defaults.
    if (l.TileEnable) {
        in.inputId = kPortCount + l.TId;
        in.areaId = 0;
        return in;
    }
    in.inputId = l.GId;
    in.areaId = l.AId;
    if (l.GId < kPortCount) {
        const PortCfgRecord &port = m.PortCfg[l.GId];
        // An ActId past the last channel is clamped to the last channel, so the signal and type
        // arrays are not read out of range.
        const int ch = std::min<int>(port.ActId, kChannelCount - 1);
        const InputSignalRecord &sig = m.InputSignal[l.GId];
        // A port counts as two halves only when both the width and the height of the second row
        // are non-zero.
        in.bLR = sig.SigHAct[1][ch] != 0 && sig.SigVAct[1][ch] != 0;
        in.type = port.InputType[ch];
    }
    return in;
}

QRect LayerLimitRect(const MachineData &m, int idx)
{
    const int work = m.SystemWork;
    if (work == WORKMODE_SWITCH) {
        const int w = m.M_OutputData.ResoCfg.HAct;
        const int h = m.M_OutputData.ResoCfg.VAct;
        switch (idx) {
        case 0:
            return QRect(QPoint(0, 0), QPoint(w - 1, h - 1));
        case 1:
            // Layers 1 and 2 split the output resolution into halves. For example, with w = 1920
            // they are 0-959 and 960-1919. With an odd w such as 1921, 2*(w/2)-1 stops the right
            // half at 1919.
            return QRect(QPoint(0, 0), QPoint(w / 2 - 1, h - 1));
        case 2:
            return QRect(QPoint(w / 2, 0), QPoint(2 * (w / 2) - 1, h - 1));
        default:
            return QRect();
        }
    }
    if (work != WORKMODE_MOSAIC)
        return QRect();
    const LayerCfg *l = LayerRecord(m, work, idx);
    // In mosaic mode only a rotated layer is bounded. In modes other than switcher and mosaic,
    // layers are unbounded.
    if (!l || l->Rotation == 0)
        return QRect();
    const QRect layer = LayerCanvasRect(*l);
    QRect found;
    int count = 0;
    for (const QRect &w : RotationWindows(m)) {
        if (w.contains(layer)) {
            found = w;
            ++count;
        }
    }
    // A bound is given only when exactly one window wholly contains the layer. With none, or with
    // overlapping matches, the result is null.
    return count == 1 ? found : QRect();
}

PageModeRule PageModeRuleFor(int pageMode, int workMode, int outputMode, int resoWidth, int resoHeight)
{
    PageModeRule r;
    const bool two = outputMode == OUTPUTMODE_TWO;
    // Output modes other than four and two outputs leave the rule at its defaults, with applies
    // false.
    if (outputMode != OUTPUTMODE_FOUR && !two)
        return r;
    if (pageMode == PageOutput) {
        switch (workMode) {
        case WORKMODE_MOSAIC:
        case WORKMODE_BACKUP:
            r.applies = true;
            r.buttonsEnabled = two ? 2 : 4;
            break;
        case WORKMODE_SWITCH:
            r.applies = true;
            r.layerView = true;
            r.buttonsEnabled = two ? 1 : 4;
            break;
        default:
            break;
        }
        return r;
    }
    if (pageMode != PageLayer)
        return r;
    switch (workMode) {
    case WORKMODE_MOSAIC:
        r.applies = true;
        r.unhideLayers = true;
        r.maxLayerCount = 4;
        r.buttonsEnabled = 4;
        break;
    case WORKMODE_SWITCH:
        r.applies = true;
        r.unhideLayers = true;
        if (!two) {
            r.maxLayerCount = 3;
            r.buttonsEnabled = 4;
        } else if (resoWidth > kUhdWidth && resoHeight > kUhdHeight) {
            r.maxLayerCount = 1;
            r.buttonsEnabled = 1;
        } else {
            r.maxLayerCount = 3;
            r.buttonsEnabled = 3;
        }
        break;
    case WORKMODE_BACKUP:
        r.applies = true;
        r.hideLayers = true;
        r.maxLayerCount = 1;
        r.buttonsEnabled = 2;
        break;
    default:
        break;
    }
    return r;
}

double ZoomStep(double zoom, int button)
{
    if (button == 0) {
        const double z = zoom - kZoomStep;
        // Button 0 steps down. Reaching 0 or below wraps to kZoomWrap, so 0.5 goes to 4.0. Any
        // other button steps up, capped at kZoomMax.
        return z <= 0.0 ? kZoomWrap : z;
    }
    return std::min(zoom + kZoomStep, kZoomMax);
}

} // namespace layout
} // namespace zq
