/*
 * Answers the resource and geometry questions the layer edits ask of a MachineData record, and
 * builds the raw frames for fades. The record accessors find a layer, zoom or chroma entry in a
 * working mode's set: the `*At` forms take the mode, and the `*Of` forms use `SystemWork`. The
 * rules for switching a layer on (tile-source combinations in the mosaic mode) and for the window
 * count feed LayerReplayRefusal. That function judges a step by first applying its writes to a
 * copy of the record. The zoom helpers end in ZoomWithinRange, so every window they return fits
 * its range. The only shared state is the quick-set table, built on first use.
 */
#include "LayerRules.h"

#include "SendsLayers.h"

#include "LayerCounts.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace zq::layers {

namespace {

constexpr quint8 kRawFadeSelector = 10;
constexpr quint8 kRawFill = 0x55;
// GroupFadeBytes fills a frame of this length with kRawFill, then writes the selector at byte 0
// and three bytes for each chosen layer from offset 2.
constexpr int kGroupFadeBytes = 14;

// Element idx of the working mode's layer set for one kind of record; the
// switcher's panel edits its second group.
template <typename Data, typename Pick>
auto recordAt(Data &data, int mode, int idx, Pick pick) -> decltype(pick(data.MosaicLayer, 0))
{
    // An index outside the mode's layer count gives a null pointer, so callers test the result
    // before using it.
    if (idx < 0 || idx >= LayerCount(mode))
        return nullptr;
    switch (mode) {
    case WORKMODE_MOSAIC:
        return pick(data.MosaicLayer, idx);
    case WORKMODE_SWITCH:
        return pick(data.SwitchLayer, idx);
    // Any mode other than mosaic and switch reads the backup set, once LayerCount has accepted the
    // index for it.
    default:
        return pick(data.BackupLayer, idx);
    }
}

// A two-dimensional array yields row 1, the second group the panel edits, and a flat array is
// indexed directly. `if constexpr` keeps the branch for the other rank from being compiled.
template <typename Array> auto &element(Array &array, int idx)
{
    if constexpr (std::rank_v<Array> == 2)
        return array[1][idx];
    else
        return array[idx];
}

// Each picker returns the element's address. recordAt's return type is therefore a pointer whose
// const-ness follows `Data`, so both the const and the mutable accessors share one template.
struct PickLayer {
    template <typename Set> auto operator()(Set &set, int idx) const { return &element(set.Layer, idx); }
};
struct PickZoom {
    template <typename Set> auto operator()(Set &set, int idx) const { return &element(set.Zoom, idx); }
};
struct PickChroma {
    template <typename Set> auto operator()(Set &set, int idx) const { return &element(set.Chroma, idx); }
};

// A 16-bit record field from a computed value: never wraps around.
quint16 field16(long long value)
{
    return quint16(std::clamp<long long>(value, 0, 0xFFFF));
}

// Callers compute in long long and narrow here; QRect's right edge is x + w - 1.
QRect sizedRect(long long x, long long y, long long w, long long h)
{
    return QRect(int(x), int(y), int(w), int(h));
}

bool tileOn(const LayerCfg &l)
{
    return l.TileEnable != 0;
}

int tileSources(const MachineData &data, const LayerCfg &l)
{
    // A tile id past the tile table counts as 0 sources, which tileLayerMayStart treats as
    // imposing nothing.
    if (l.TId >= kTileCount)
        return 0;
    return data.InputTile[l.TId].Enable;
}

bool on(const LayerCfg &l)
{
    return l.OnOff != 0;
}

// Rule 1 for the tile-capable layer `self` (0 or 1) whose partner is `other`
// (1 or 0); `paired` is the layer a 2-source tile of `self` takes (2 or 3).
bool tileLayerMayStart(const MachineData &data, int self, int paired)
{
    const LayerCfg *L = data.MosaicLayer.Layer;
    const LayerCfg &me = L[self];
    const LayerCfg &partner = L[1 - self];
    const int partnerSources = tileSources(data, partner);
    // Without a tile of its own, the layer is blocked only by a partner that is on with a 4-source
    // tile.
    if (!tileOn(me))
        return !(on(partner) && tileOn(partner) && partnerSources == 4);
    // With 2 sources, the paired layer must be off and a partner tile, if on, must also have 2
    // sources. With 3 sources, layers 2 and 3 must be off and the partner may not show a tile.
    // With 4 sources, the partner and layers 2 and 3 must all be off. Any other count allows the
    // layer. For example, layer 0 with a 2-source tile is refused while layer 2 is on.
    switch (tileSources(data, me)) {
    case 2:
        return !on(L[paired]) && !(on(partner) && tileOn(partner) && partnerSources != 2);
    case 3:
        return !on(L[2]) && !on(L[3]) && !(on(partner) && tileOn(partner));
    case 4:
        return !on(partner) && !on(L[2]) && !on(L[3]);
    default:
        return true;
    }
}

} // namespace

int LayerCount(int workMode)
{
    return LayerCountOf(workMode);
}

LayerCfg *LayerAt(MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickLayer());
}

const LayerCfg *LayerAt(const MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickLayer());
}

ZoomCfg *ZoomAt(MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickZoom());
}

const ZoomCfg *ZoomAt(const MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickZoom());
}

ChromaCfg *ChromaAt(MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickChroma());
}

const ChromaCfg *ChromaAt(const MachineData &data, int mode, int idx)
{
    return recordAt(data, mode, idx, PickChroma());
}

// The `*Of` forms resolve in the current working mode; a null result means the index is not in
// that mode's set.
LayerCfg *LayerOf(MachineData &data, int idx)
{
    return LayerAt(data, data.SystemWork, idx);
}

const LayerCfg *LayerOf(const MachineData &data, int idx)
{
    return LayerAt(data, data.SystemWork, idx);
}

ZoomCfg *ZoomOf(MachineData &data, int idx)
{
    return ZoomAt(data, data.SystemWork, idx);
}

ChromaCfg *ChromaOf(MachineData &data, int idx)
{
    return ChromaAt(data, data.SystemWork, idx);
}

// Null for a working mode outside the three with a fade time.
quint8 *DurationOf(MachineData &data)
{
    return DurationAt(data, data.SystemWork);
}

quint8 *DurationAt(MachineData &data, int mode)
{
    switch (mode) {
    case WORKMODE_MOSAIC:
        return &data.MosaicLayer.DurationTime;
    case WORKMODE_SWITCH:
        return &data.SwitchLayer.DurationTime;
    case WORKMODE_BACKUP:
        return &data.BackupLayer.DurationTime;
    default:
        return nullptr;
    }
}

// In the switch mode the result is always 1, matching the row element() picks. Otherwise it is the
// layer's `BMain`, or 0 when the index has no layer.
int ParamGroup(const MachineData &data, int idx)
{
    if (data.SystemWork == WORKMODE_SWITCH)
        return 1;
    const LayerCfg *l = LayerOf(data, idx);
    return l ? l->BMain : 0;
}

QRect LayerRect(const LayerCfg &layer)
{
    return sizedRect(layer.HS, layer.VS, layer.HAct, layer.VAct);
}

// With its logo on, a layer shows at its own origin but with the logo's size; the replay's window
// check uses this rect.
QRect ShownLayerRect(const LayerCfg &layer)
{
    if (layer.LogoOnOff)
        return sizedRect(layer.HS, layer.VS, layer.LogoWidth, layer.LogoHeight);
    return LayerRect(layer);
}

QRect OutputsBoundingRect(const MachineData &data)
{
    // Switch mode or the two-output mode uses windows 4 and 5, otherwise windows 0 to 3; only
    // windows that are on count.
    const bool twoOutputs =
        data.SystemWork == WORKMODE_SWITCH || data.M_OutputData.OutputMode == OUTPUTMODE_TWO;
    const int first = twoOutputs ? 4 : 0;
    const int last = twoOutputs ? 5 : 3;
    // The -1 corners are never returned: `any` stays false until the first window overwrites them.
    long long x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool any = false;
    for (int i = first; i <= last; ++i) {
        const OutputWindowCfg &w = data.M_OutputData.M_OPDisplayCfg[i];
        if (!w.OnOff)
            continue;
        const long long right = (long long)w.MosaicHS + w.MosaicHAct - 1;
        const long long bottom = (long long)w.MosaicVS + w.MosaicVAct - 1;
        if (!any) {
            x1 = w.MosaicHS, y1 = w.MosaicVS, x2 = right, y2 = bottom;
            any = true;
            continue;
        }
        x1 = std::min<long long>(x1, w.MosaicHS);
        y1 = std::min<long long>(y1, w.MosaicVS);
        x2 = std::max(x2, right);
        y2 = std::max(y2, bottom);
    }
    if (!any)
        return QRect();
    // The corners are inclusive. A 1920x1080 window at 0,0 and another at 1920,0 give (0,0) to
    // (3839,1079). No window on gives an empty QRect, which Park refuses.
    return QRect(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
}

// Only OutputMode chooses the windows here. Each of windows 4 and 5 counts as two halves
// positioned by its Mosaic start and sized by `HAct`/2 and `VAct`, while in the other modes each
// window that is on counts once.
QVector<QRect> CountedWindows(const MachineData &data)
{
    QVector<QRect> windows;
    const OutputWindowCfg *w = data.M_OutputData.M_OPDisplayCfg;
    if (data.M_OutputData.OutputMode == OUTPUTMODE_TWO) {
        for (int i = 4; i <= 5; ++i) {
            if (!w[i].OnOff)
                continue;
            const int half = w[i].HAct / 2;
            windows << sizedRect(w[i].MosaicHS, w[i].MosaicVS, half, w[i].VAct)
                    << sizedRect((long long)w[i].MosaicHS + half, w[i].MosaicVS, half, w[i].VAct);
        }
        return windows;
    }
    for (int i = 0; i <= 3; ++i) {
        if (w[i].OnOff)
            windows << sizedRect(w[i].MosaicHS, w[i].MosaicVS, w[i].HAct, w[i].VAct);
    }
    return windows;
}

int WindowIntersections(const MachineData &data, const QRect &rect)
{
    // The number of counted windows the rect overlaps; a layer spanning two halves of one output
    // counts twice.
    const QVector<QRect> windows = CountedWindows(data);
    return int(std::count_if(windows.begin(), windows.end(),
                             [&rect](const QRect &w) { return w.intersects(rect); }));
}

// The rules read the record as it stands, so a caller asking about a change passes the record with
// the change applied, as LayerReplayRefusal does.
bool CanSwitchOn(const MachineData &data, int idx)
{
    switch (data.SystemWork) {
    case WORKMODE_SWITCH: {
        const LayerCfg *l = LayerOf(data, idx);
        // In the switch mode, layer 0 may always start and the others only without a tile; an
        // index with no layer is refused.
        return l && (idx == 0 || !tileOn(*l));
    }
    case WORKMODE_BACKUP:
        return true;
    case WORKMODE_MOSAIC:
        break;
    default:
        return false;
    }
    const LayerCfg *L = data.MosaicLayer.Layer;
    const int s0 = tileSources(data, L[0]);
    const int s1 = tileSources(data, L[1]);
    switch (idx) {
    case 0:
        return tileLayerMayStart(data, 0, 2);
    case 1:
        return tileLayerMayStart(data, 1, 3);
    case 2:
        // Layer 2 needs no tile of its own and none on layer 0, and layer 1's tile, if any, must
        // have exactly 2 sources; layer 3 mirrors this with layers 1 and 0.
        return !tileOn(L[2]) && !tileOn(L[0]) && (!tileOn(L[1]) || s1 == 2);
    case 3:
        return !tileOn(L[3]) && !tileOn(L[1]) && (!tileOn(L[0]) || s0 == 2);
    default:
        return false;
    }
}

// Only the mosaic mode has a limit. Layer `idx` counts with `candidate` whether or not it is on
// yet, and the other layers count only while on. For example, a candidate crossing 2 windows plus
// two lit layers crossing 1 each gives 4, which is compared against kMaxWindowIntersections.
bool WindowLimitExceeded(const MachineData &data, int idx, const QRect &candidate)
{
    if (data.SystemWork != WORKMODE_MOSAIC)
        return false;
    int total = 0;
    for (int j = 0; j < kMosaicLayerCount; ++j) {
        const LayerCfg &l = data.MosaicLayer.Layer[j];
        if (j == idx)
            total += WindowIntersections(data, candidate);
        else if (on(l))
            total += WindowIntersections(data, LayerRect(l));
    }
    return total > kMaxWindowIntersections;
}

// Each sub-command owns one group of fields, the same groups SameLayerFields compares; a
// sub-command not listed copies nothing.
void CopyLayerFields(LayerCfg &to, const LayerCfg &from, LayerSetSubCommand sub)
{
    switch (sub) {
    case LAYERSET_ONOFF:
        to.OnOff = from.OnOff;
        break;
    case LAYERSET_SOURCE:
        to.GId = from.GId;
        to.AId = from.AId;
        to.TileEnable = from.TileEnable;
        to.TId = from.TId;
        break;
    case LAYERSET_LOGO:
        to.LogoOnOff = from.LogoOnOff;
        to.LogoWidth = from.LogoWidth;
        to.LogoHeight = from.LogoHeight;
        break;
    case LAYERSET_GEOMETRY:
        to.HS = from.HS;
        to.VS = from.VS;
        to.HAct = from.HAct;
        to.VAct = from.VAct;
        break;
    case LAYERSET_ALPHA:
        to.Alpha = from.Alpha;
        break;
    case LAYERSET_ROTATION:
        to.Rotation = from.Rotation;
        break;
    default:
        break;
    }
}

// A sub-command not listed always compares equal, so it never counts as a change in
// LayerReplayRefusal.
bool SameLayerFields(const LayerCfg &a, const LayerCfg &b, LayerSetSubCommand sub)
{
    switch (sub) {
    case LAYERSET_ONOFF:
        return a.OnOff == b.OnOff;
    case LAYERSET_SOURCE:
        return a.GId == b.GId && a.AId == b.AId && a.TileEnable == b.TileEnable && a.TId == b.TId;
    case LAYERSET_LOGO:
        return a.LogoOnOff == b.LogoOnOff && a.LogoWidth == b.LogoWidth && a.LogoHeight == b.LogoHeight;
    case LAYERSET_GEOMETRY:
        return a.HS == b.HS && a.VS == b.VS && a.HAct == b.HAct && a.VAct == b.VAct;
    case LAYERSET_ALPHA:
        return a.Alpha == b.Alpha;
    case LAYERSET_ROTATION:
        return a.Rotation == b.Rotation;
    default:
        return true;
    }
}

ReplayRefusal LayerReplayRefusal(const MachineData &record, const QVector<LayerWrite> &writes)
{
    auto writesSub = [](const LayerWrite &w, LayerSetSubCommand sub) { return w.subs.contains(sub); };
    // A sub-command counts as a change only when the write carries it and its fields differ from
    // the record as it is now.
    auto changes = [&](const LayerWrite &w, const LayerCfg &now, LayerSetSubCommand sub) {
        return writesSub(w, sub) && !SameLayerFields(now, w.after, sub);
    };
    // The rules look at all layers together: judge the record as the step
    // would leave it.
    auto replayed = std::make_unique<MachineData>(record);
    for (const LayerWrite &w : writes) {
        LayerCfg *l = LayerOf(*replayed, w.idx);
        // An index missing from the current mode's set refuses the replay, which is how a step
        // made in another mode is turned away.
        if (!l)
            return ReplayRefusal::Resources;
        for (LayerSetSubCommand sub : w.subs)
            CopyLayerFields(*l, w.after, sub);
    }
    const bool backup = record.SystemWork == WORKMODE_BACKUP;
    for (const LayerWrite &w : writes) {
        // Both lookups succeed: the first pass returned on any index the copy lacks, and the copy
        // keeps the record's working mode.
        const LayerCfg &now = *LayerOf(record, w.idx);
        const LayerCfg &after = *LayerOf(*replayed, w.idx);
        // A layer that ends off is never refused, so a step that switches off always passes.
        if (!after.OnOff)
            continue;
        const bool switchesOn = changes(w, now, LAYERSET_ONOFF);
        const bool newInput = changes(w, now, LAYERSET_SOURCE);
        // A layer going on or getting a new input asks the switch-on rules again, except in the
        // backup mode. A move, logo change or switch-on asks the window count with the rect the
        // layer will show.
        if ((switchesOn || newInput) && !backup && !CanSwitchOn(*replayed, w.idx))
            return ReplayRefusal::Resources;
        const bool placed =
            switchesOn || changes(w, now, LAYERSET_GEOMETRY) || changes(w, now, LAYERSET_LOGO);
        if (placed && WindowLimitExceeded(*replayed, w.idx, ShownLayerRect(after)))
            return ReplayRefusal::Windows;
    }
    return ReplayRefusal::None;
}

// The layer keeps its size and moves to the outputs' left edge, one line below their bottom, with
// negatives clamped to 0. Bounds of (0,0) to (3839,1079) give 0 and 1080. No window on leaves the
// layer untouched and returns false.
bool Park(LayerCfg &layer, const QRect &outputsBounds)
{
    if (!outputsBounds.isValid())
        return false;
    layer.HS = quint32(std::max(0, outputsBounds.left()));
    layer.VS = quint32(std::max(0, outputsBounds.bottom() + 1));
    return true;
}

// The port's active channel `ActId` picks the column of the signal table. A bad port, area or
// channel gives 0x0, the same answer as a missing signal.
QSize AreaSize(const MachineData &data, int port, int area)
{
    if (port < 0 || port >= kPortCount || area < 0 || area >= kRowCount)
        return {0, 0};
    const int channel = data.PortCfg[port].ActId;
    if (channel >= kChannelCount)
        return {0, 0};
    const InputSignalRecord &s = data.InputSignal[port];
    return {s.SigHAct[area][channel], s.SigVAct[area][channel]};
}

bool HasSecondArea(const MachineData &data, int port)
{
    const QSize second = AreaSize(data, port, 1);
    return second.width() != 0 && second.height() != 0;
}

QString ActiveTypeText(const MachineData &data, int port)
{
    if (port < 0 || port >= kPortCount)
        return {};
    const PortCfgRecord &p = data.PortCfg[port];
    if (p.ActId >= kChannelCount)
        return {};
    return InputTypeText(p.InputType[p.ActId]);
}

namespace {
// Width sum and last height of a tile's sources.
QSize tileSize(const MachineData &data, int tile)
{
    if (tile < 0 || tile >= kTileCount)
        return {0, 0};
    const InputTileRecord &t = data.InputTile[tile];
    const int sources = std::min(t.Enable, kTileMembers);
    int width = 0, height = 0;
    for (int k = 0; k < sources; ++k) {
        const QSize s = AreaSize(data, t.SrcA[k], t.SrcB[k]);
        width += s.width();
        height = s.height();
    }
    return {width, height};
}
} // namespace

QSize LayerInputSize(const MachineData &data, const LayerCfg &layer)
{
    if (tileOn(layer))
        return tileSize(data, layer.TId);
    // A `GId` at or above kTileInputBase is read as a tile even with `TileEnable` off.
    if (layer.GId >= kTileInputBase)
        return tileSize(data, layer.GId - kTileInputBase);
    return AreaSize(data, layer.GId, layer.AId);
}

// Rotation needs the mosaic mode, no logo, and an input within the width limit. For a tile this
// means tile 0 or 1 with at least 2 sources; for a port, a `GId` below kPortCount. The layer must
// also cross exactly one counted window.
bool RotationAllowed(const MachineData &data, int idx)
{
    if (data.SystemWork != WORKMODE_MOSAIC)
        return false;
    const LayerCfg *l = LayerOf(data, idx);
    if (!l || l->LogoOnOff)
        return false;
    if (tileOn(*l)) {
        if (l->TId > 1 || data.InputTile[l->TId].Enable < 2)
            return false;
        if (tileSize(data, l->TId).width() > kRotationMaxTileWidth)
            return false;
    } else {
        if (l->GId >= kPortCount)
            return false;
        if (AreaSize(data, l->GId, l->AId).width() > kRotationMaxPortWidth)
            return false;
    }
    return WindowIntersections(data, LayerRect(*l)) == 1;
}

QRect LayerLimitRect(const MachineData &data, int idx)
{
    const LayerCfg *l = LayerOf(data, idx);
    if (!l)
        return QRect();
    if (data.SystemWork == WORKMODE_SWITCH) {
        const int w = data.M_OutputData.ResoCfg.HAct;
        const int h = data.M_OutputData.ResoCfg.VAct;
        // For a 1920x1080 output, layer 0 gets the whole screen, layer 1 gets (0,0,960,1080), and
        // any other layer gets (960,0,960,1080).
        switch (idx) {
        case 0:
            return QRect(0, 0, w, h);
        case 1:
            return QRect(0, 0, w / 2, h);
        default:
            return QRect(w / 2, 0, w / 2, h);
        }
    }
    // Outside the switch mode, only a rotated mosaic layer has a limit: the single candidate
    // window that wholly contains it.
    if (data.SystemWork != WORKMODE_MOSAIC || l->Rotation == ROATION_0)
        return QRect();
    const QRect layer = LayerRect(*l);
    QVector<QRect> candidates;
    const OutputWindowCfg *w = data.M_OutputData.M_OPDisplayCfg;
    // Unlike CountedWindows, the halves here use the Mosaic sizes and are listed whether or not
    // windows 4 and 5 are on.
    if (data.M_OutputData.OutputMode == OUTPUTMODE_TWO) {
        for (int i = 4; i <= 5; ++i) {
            const long long half = w[i].MosaicHAct / 2;
            candidates << sizedRect(w[i].MosaicHS, w[i].MosaicVS, half, w[i].MosaicVAct)
                       << sizedRect(w[i].MosaicHS + half, w[i].MosaicVS, half, w[i].MosaicVAct);
        }
    } else {
        for (int i = 0; i <= 3; ++i) {
            if (w[i].OnOff)
                candidates << sizedRect(w[i].MosaicHS, w[i].MosaicVS, w[i].MosaicHAct, w[i].MosaicVAct);
        }
    }
    QRect found;
    int count = 0;
    for (const QRect &c : candidates) {
        if (c.contains(layer)) {
            found = c;
            ++count;
        }
    }
    // No containing window, or more than one, gives a null rect, which ResetRect turns into the
    // default size.
    return count == 1 ? found : QRect();
}

QRect ResetRect(const QRect &limit)
{
    if (limit.isNull() || !limit.isValid())
        return QRect(0, 0, kDefaultLayerWidth, kDefaultLayerHeight);
    return limit;
}

// A tile reads as kTileInputBase + `TId`; a port as `GId` plus kAreaStep per area.
int SelectorValue(const LayerCfg &layer)
{
    if (tileOn(layer))
        return kTileInputBase + layer.TId;
    return layer.GId + kAreaStep * layer.AId;
}

void SetLayerInput(LayerCfg &layer, int gid, int area)
{
    layer.GId = quint8(gid);
    layer.AId = quint8(area);
    // A port input clears the tile flag but leaves `TId` as it was. In both branches `GId` stores
    // the raw value, so a tile input keeps `GId` at or above kTileInputBase.
    if (gid < kTileInputBase) {
        layer.TileEnable = 0;
    } else {
        layer.TileEnable = 1;
        layer.TId = quint8(gid - kTileInputBase);
    }
}

// The first port whose area 0 has a nonzero size, or -1 when none has.
int FirstPortWithSignal(const MachineData &data)
{
    for (int port = 0; port < kPortCount; ++port) {
        const QSize s = AreaSize(data, port, 0);
        if (s.width() != 0 && s.height() != 0)
            return port;
    }
    return -1;
}

ModeControls ControlsFor(int workMode)
{
    ModeControls c;
    const bool mosaic = workMode == WORKMODE_MOSAIC;
    // Mosaic gets a fade-time maximum of 2, rotation, fades, chroma and layer groups; the other
    // modes get 3 and the take button. Layer on/off is hidden only in backup, and the auto-backup
    // switch is shown only there.
    c.durationMax = mosaic ? 2 : 3;
    c.rotation = mosaic;
    c.fades = mosaic;
    c.take = !mosaic;
    c.chromaGroup = mosaic;
    c.layerOnOff = workMode != WORKMODE_BACKUP;
    c.autoBackupShown = workMode == WORKMODE_BACKUP;
    c.layerGroupShown = mosaic;
    return c;
}

ZoomCfg ApplyZoomField(ZoomCfg z, ZoomField field, int value)
{
    // A negative value counts as 0.
    const long long v = std::max(0, value);
    switch (field) {
    case ZoomField::Hpos:
        // A start is pulled back so the window fits. With HRang 1920 and HAct 800, asking for 1500
        // gives 1920 - 800 = 1120.
        z.HS = field16(v + z.HAct <= z.HRang ? v : (long long)z.HRang - z.HAct);
        break;
    case ZoomField::Vpos:
        z.VS = field16(v + z.VAct <= z.VRang ? v : (long long)z.VRang - z.VAct);
        break;
    case ZoomField::Hact: {
        // A size is at least kZoomMinSize and at most the room left after the start.
        const long long w = std::max<long long>(v, kZoomMinSize);
        z.HAct = field16(z.HS + w <= z.HRang ? w : (long long)z.HRang - z.HS);
        break;
    }
    case ZoomField::Vact: {
        const long long h = std::max<long long>(v, kZoomMinSize);
        z.VAct = field16(z.VS + h <= z.VRang ? h : (long long)z.VRang - z.VS);
        break;
    }
    case ZoomField::HRange:
        z.HRang = field16(std::max<long long>(v, kZoomMinSize));
        // When a smaller range no longer holds the window: a window starting at 0 shrinks to the
        // range; one larger than the range shrinks to it and moves to 0; otherwise it slides back.
        // HRang 1000 with HS 300 and HAct 800 gives HS 200.
        if (z.HRang < z.HS + z.HAct) {
            if (z.HS == 0) {
                z.HAct = z.HRang;
            } else if (z.HRang < z.HAct) {
                z.HAct = z.HRang;
                z.HS = 0;
            } else {
                z.HS = field16((long long)z.HRang - z.HAct);
            }
        }
        break;
    case ZoomField::VRange:
        z.VRang = field16(std::max<long long>(v, kZoomMinSize));
        if (z.VRang < z.VS + z.VAct) {
            if (z.VS == 0) {
                z.VAct = z.VRang;
            } else if (z.VRang < z.VAct) {
                z.VAct = z.VRang;
                z.VS = 0;
            } else {
                z.VS = field16((long long)z.VRang - z.VAct);
            }
        }
        break;
    }
    // A window the record already held outside its range is pulled in.
    return ZoomWithinRange(z);
}

ZoomCfg ResetZoom(ZoomCfg z)
{
    z.HS = 0;
    z.VS = 0;
    // The window becomes the whole range.
    z.HAct = z.HRang;
    z.VAct = z.VRang;
    return z;
}

ZoomCfg MatchZoomToInput(ZoomCfg z, const QSize &input)
{
    const int w = std::max(0, input.width());
    const int h = std::max(0, input.height());
    // An unknown size or an empty range leaves nothing to scale by: the window
    // becomes empty rather than taking a ratio of infinity.
    auto scale = [](quint16 &start, quint16 &size, quint16 range, int target) {
        if (range == 0 || target == 0) {
            start = 0;
            size = 0;
            return;
        }
        const double r = double(target) / range;
        start = field16(std::llround(start * r));
        size = field16(std::min<long long>(std::llround(size * r), target));
    };
    scale(z.HS, z.HAct, z.HRang, w);
    scale(z.VS, z.VAct, z.VRang, h);
    z.HRang = field16(w);
    z.VRang = field16(h);
    return ZoomWithinRange(z);
}

ZoomCfg ZoomFromPreview(ZoomCfg z, const QRect &rect)
{
    z.HS = field16(rect.left());
    z.VS = field16(rect.top());
    // QRect's right and bottom are inclusive, hence the + 1; a negative left or top becomes 0
    // through field16.
    z.HAct = field16((long long)rect.right() - rect.left() + 1);
    z.VAct = field16((long long)rect.bottom() - rect.top() + 1);
    // The preview keeps its minimum size even inside a smaller range.
    return ZoomWithinRange(z);
}

// The size is cut first so that range - size can no longer go below zero when the start is cut.
// Range 1000, HS 900, HAct 1200 give HAct 1000 and then HS 0.
ZoomCfg ZoomWithinRange(ZoomCfg z)
{
    z.HAct = std::min(z.HAct, z.HRang);
    z.HS = std::min<quint16>(z.HS, quint16(z.HRang - z.HAct));
    z.VAct = std::min(z.VAct, z.VRang);
    z.VS = std::min<quint16>(z.VS, quint16(z.VRang - z.VAct));
    return z;
}

const std::array<ChromaQuickSet, kChromaQuickSetCount> &ChromaQuickSets()
{
    // Built once on first call. The names are only marked for translation in the ChromaKeyDlg
    // context, and each range holds six bytes in ChromaByte's order.
    static const std::array<ChromaQuickSet, kChromaQuickSetCount> sets = {{
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Red"), {1, 255, 0, 0, 0, 0}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Green"), {0, 0, 1, 255, 0, 0}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Blue"), {0, 0, 0, 0, 1, 255}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red Screen Matting"), {0, 192, 0, 255, 0, 255}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green Screen Matting"), {0, 255, 0, 192, 0, 255}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue Screen Matting"), {0, 255, 0, 255, 0, 192}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red On Black"), {192, 255, 0, 128, 0, 128}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green On Black"), {0, 128, 192, 255, 0, 128}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue On Black"), {0, 128, 0, 128, 192, 255}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red On White"), {192, 255, 0, 128, 0, 128}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green On White"), {0, 128, 192, 255, 0, 128}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue On White"), {0, 128, 0, 128, 192, 255}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "Black On White"), {0, 64, 0, 64, 0, 64}},
        {QT_TRANSLATE_NOOP("ChromaKeyDlg", "White On Black"), {192, 255, 192, 255, 192, 255}},
    }};
    return sets;
}

ChromaCfg ApplyQuickSet(ChromaCfg chroma, int row)
{
    // A row outside the table returns the keyer unchanged; otherwise only the six range bytes are
    // replaced.
    if (row < 0 || row >= kChromaQuickSetCount)
        return chroma;
    const auto &r = ChromaQuickSets()[std::size_t(row)].range;
    for (int k = 0; k < 6; ++k)
        *ChromaByte(chroma, k) = r[std::size_t(k)];
    return chroma;
}

quint8 *ChromaByte(ChromaCfg &chroma, int k)
{
    // The numbering runs 0 to 5 through min and max pairs; any other k gives null.
    switch (k) {
    case 0:
        return &chroma.MinR;
    case 1:
        return &chroma.MaxR;
    case 2:
        return &chroma.MinG;
    case 3:
        return &chroma.MaxG;
    case 4:
        return &chroma.MinB;
    case 5:
        return &chroma.MaxB;
    default:
        return nullptr;
    }
}

QByteArray FadeBytes(int layer, bool fadeIn, quint8 duration)
{
    return LayerFadeBytes(layer, fadeIn, duration);
}

QByteArray GroupFadeBytes(unsigned layers, bool fadeIn, quint8 duration)
{
    QByteArray b(kGroupFadeBytes, char(kRawFill));
    b[0] = char(kRawFadeSelector);
    // Bits past kMosaicLayerCount are ignored. Chosen layer k writes its index, 1 or 0 for in or
    // out, and the duration at bytes 2 + 3k to 4 + 3k. Unchosen slots and byte 1 keep the fill, so
    // 0b0101 writes bytes 2-4 and 8-10.
    for (int k = 0; k < kMosaicLayerCount; ++k) {
        if (!(layers & (1u << k)))
            continue;
        b[2 + 3 * k] = char(k);
        b[3 + 3 * k] = char(fadeIn ? 1 : 0);
        b[4 + 3 * k] = char(duration);
    }
    return b;
}

} // namespace zq::layers
