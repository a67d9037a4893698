#pragma once

// The rules of the layer panel and its sub-dialogs, kept free of widgets so
// that tables can check them: which layer record belongs to a working mode,
// the processor's resource rules, parking, rotation permission, the zoom
// window's field rules and the colour keyer's quick sets.

#include "CommandCatalogue.h"
#include "MachineData.h"

#include <QByteArray>
#include <QMetaType>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <array>

// A layer's rotation; the numbering is the processor's.
enum RoationType {
    ROATION_0 = 0,
    ROATION_90 = 1,
    ROATION_270 = 2,
    ROATION_MIRROR = 3,
    ROATION_MIRROR_180 = 4,
    ROATION_180 = 5,
    ROATION_MIRROR_270 = 6,
    ROATION_MIRROR_90 = 7,
};

Q_DECLARE_METATYPE(RoationType)

namespace zq::layers {

constexpr int kRotationMaxTileWidth = 2176;
constexpr int kRotationMaxPortWidth = 2176;
constexpr int kMaxWindowIntersections = 8;
constexpr int kZoomMinSize = 256;
constexpr int kTileInputBase = 6; // a tile is addressed as input 6 + tile number
constexpr int kAreaStep = 256;    // selector value = input + 256 x area
constexpr int kDefaultLayerWidth = 1920;
constexpr int kDefaultLayerHeight = 1080;
constexpr int kAlphaOpaque = 64;
constexpr int kAlphaMax = 64;

// Layers of a working mode: 4 mosaic, 3 switcher, 2 backup, 0 otherwise.
int LayerCount(int workMode);

// The records of layer idx of the record's working mode (the switcher's second
// group); nullptr when the mode is unknown or idx lies outside its layers.
LayerCfg *LayerOf(MachineData &data, int idx);
// The same for an explicit working mode (an undo step keeps the mode it was
// made in).
LayerCfg *LayerAt(MachineData &data, int mode, int idx);
const LayerCfg *LayerAt(const MachineData &data, int mode, int idx);
ZoomCfg *ZoomAt(MachineData &data, int mode, int idx);
const ZoomCfg *ZoomAt(const MachineData &data, int mode, int idx);
ChromaCfg *ChromaAt(MachineData &data, int mode, int idx);
const ChromaCfg *ChromaAt(const MachineData &data, int mode, int idx);
const LayerCfg *LayerOf(const MachineData &data, int idx);
ZoomCfg *ZoomOf(MachineData &data, int idx);
ChromaCfg *ChromaOf(MachineData &data, int idx);
// The fade time of the working mode's layer set; nullptr for an unknown mode.
quint8 *DurationOf(MachineData &data);
quint8 *DurationAt(MachineData &data, int mode);
// The group byte of the zoom and chroma commands: 1 in the switcher, the
// layer's BMain flag otherwise.
int ParamGroup(const MachineData &data, int idx);

// Geometry of a layer as the canvas has it (inclusive corners).
QRect LayerRect(const LayerCfg &layer);
// The same with the logo's size while the logo is on.
QRect ShownLayerRect(const LayerCfg &layer);

// The switched-on outputs of the current output mode, as one rectangle;
// invalid (x2 < x1) when none is on.
QRect OutputsBoundingRect(const MachineData &data);

// The output windows a layer is counted against: the switched-on records 0-3
// in output mode 0, the halves of the switched-on records 4 and 5 in output
// mode 1.
QVector<QRect> CountedWindows(const MachineData &data);
int WindowIntersections(const MachineData &data, const QRect &rect);

// Resource rule 1: may layer idx be switched on or given its input (with the
// record as it stands)?
bool CanSwitchOn(const MachineData &data, int idx);

// Resource rule 2 (mosaic only): would layer idx at `candidate` take the
// mosaic layers beyond the processor's window count?
bool WindowLimitExceeded(const MachineData &data, int idx, const QRect &candidate);

// The fields of a layer record that sub-command `sub` carries: copied from
// `from` into `to`, or compared.
void CopyLayerFields(LayerCfg &to, const LayerCfg &from, LayerSetSubCommand sub);
bool SameLayerFields(const LayerCfg &a, const LayerCfg &b, LayerSetSubCommand sub);

// One layer's part of a recorded layer step: its record as the step leaves it
// and the sub-commands whose fields the step writes.
struct LayerWrite {
    int idx = 0;
    LayerCfg after;
    QVector<LayerSetSubCommand> subs;
};
enum class ReplayRefusal {
    None,
    Resources, // rule 1: a layer the step switches on or gives an input may not start
    Windows,   // rule 2: a layer left on would take the mosaic beyond its window count
};
// Whether writing `writes` into `record` (undo or redo of a step made in the
// record's working mode) would break the processor's resource rules as the
// record stands now. Only what the step changes is judged: a layer it leaves
// off, or whose on/off, input, place and logo it does not change, passes.
ReplayRefusal LayerReplayRefusal(const MachineData &record, const QVector<LayerWrite> &writes);

// Moves a layer just below the outputs; leaves it where it is when no output
// is on. Returns whether it moved.
bool Park(LayerCfg &layer, const QRect &outputsBounds);

// Active size of row `area` of port `port` at its active channel; empty when
// out of range.
QSize AreaSize(const MachineData &data, int port, int area);
// Does the port deliver its picture as two halves (both second-row sizes set)?
bool HasSecondArea(const MachineData &data, int port);
// Type name of the port's active channel ("VGA", ..., empty when unknown).
QString ActiveTypeText(const MachineData &data, int port);
// Size of the input a layer shows: a port's area, or a tile's sources side by
// side (the height of the last); 0 x 0 when unknown.
QSize LayerInputSize(const MachineData &data, const LayerCfg &layer);

bool RotationAllowed(const MachineData &data, int idx);

// The bounds a layer may be dragged in; a null rectangle means unbounded.
QRect LayerLimitRect(const MachineData &data, int idx);
// Where Reset puts a layer: its limit, or 0, 0, 1920 x 1080 without one.
QRect ResetRect(const QRect &limit);

// Input selector values.
int SelectorValue(const LayerCfg &layer);
// Writes input `gid` (a port 0-5 or a tile 6, 7) and area into the record.
void SetLayerInput(LayerCfg &layer, int gid, int area);
// First port whose area 0 has a signal at its active channel; -1 without one.
int FirstPortWithSignal(const MachineData &data);

// What the panel enables and shows in a working mode.
struct ModeControls {
    int durationMax = 3;
    bool rotation = false;
    bool fades = false;
    bool take = true;
    bool chromaGroup = false;
    bool layerOnOff = true;
    bool autoBackupShown = false;
    bool layerGroupShown = false;
};
ModeControls ControlsFor(int workMode);

// The zoom window's fields, as the operator types them.
enum class ZoomField { Hpos, Vpos, Hact, Vact, HRange, VRange };
ZoomCfg ApplyZoomField(ZoomCfg zoom, ZoomField field, int value);
ZoomCfg ResetZoom(ZoomCfg zoom);
ZoomCfg MatchZoomToInput(ZoomCfg zoom, const QSize &input);
ZoomCfg ZoomFromPreview(ZoomCfg zoom, const QRect &rect);
// The window pulled inside its range: HAct <= HRang, HS + HAct <= HRang (and
// the same vertically), whatever a report or the preview left in the record.
ZoomCfg ZoomWithinRange(ZoomCfg zoom);

// The colour keyer's ready-made ranges.
struct ChromaQuickSet {
    const char *name;            // source text of the translated name
    std::array<quint8, 6> range; // MinR, MaxR, MinG, MaxG, MinB, MaxB
};
constexpr int kChromaQuickSetCount = 14;
const std::array<ChromaQuickSet, kChromaQuickSetCount> &ChromaQuickSets();
// Copies row `row`'s range into the record (OnOff and Mode unchanged); an
// unknown row leaves it as it is.
ChromaCfg ApplyQuickSet(ChromaCfg chroma, int row);
// Byte k (0-5: MinR ... MaxB) of a chroma record; nullptr outside 0-5.
quint8 *ChromaByte(ChromaCfg &chroma, int k);

// Raw bytes of a one-layer fade (sub-command 10).
QByteArray FadeBytes(int layer, bool fadeIn, quint8 duration);
// Raw bytes of a group fade of the layers whose bit is set in `layers`.
QByteArray GroupFadeBytes(unsigned layers, bool fadeIn, quint8 duration);

} // namespace zq::layers
