// The layer family's commands: the layer set's sub-commands, the 0x0651
// records of a layer (zoom, picture, chroma), the take and its fade time.

#include "CommandLayout.h"
#include "LayerCounts.h"

#include <cstring>
#include <iterator>

namespace zq {
namespace build {

namespace {

constexpr quint8 kPictureFixed = 0x32;
constexpr quint8 kTakeMarker[4] = {0x00, 0x11, 0x22, 0x33};
constexpr quint8 kTakeTimeKeyBytes = 2;
constexpr quint8 kTakeTimePairs = 1;

// The group byte also carries a backup layer's role (0 or 1), so every set
// accepts the switch set's two groups.
bool IsLayerAddress(int mode, int group, int layer)
{
    return layer < LayerCountOf(mode) && group < kSwitchGroupCount;
}

// X: mode, group, layer.
BuiltCommand LayerZoom(const Request &r)
{
    if (!IsLayerAddress(r.X[0], r.X[1], r.X[2]))
        return Refuse("zoom layer address out of range");
    BuiltCommand c = Ring(op::LayerParam);
    LayoutZoom(c.params, r.As<ZoomCfg>(), r.X[0], r.X[1], r.X[2]);
    return c;
}

// X: mode, layer, group, where its siblings take (mode, group, layer).
BuiltCommand LayerPicture(const Request &r)
{
    if (!IsLayerAddress(r.X[0], r.X[2], r.X[1]))
        return Refuse("picture layer address out of range");
    BuiltCommand c = Ring(op::LayerParam);
    LayoutPicture(c.params, r.As<PictureCfg>(), r.X[0], r.X[2], r.X[1]);
    return c;
}

// X: mode, group, layer.
BuiltCommand LayerChroma(const Request &r)
{
    if (!IsLayerAddress(r.X[0], r.X[1], r.X[2]))
        return Refuse("chroma layer address out of range");
    BuiltCommand c = Ring(op::LayerParam);
    LayoutChroma(c.params, r.As<ChromaCfg>(), r.X[0], r.X[1], r.X[2]);
    return c;
}

// The raw sub-command: the record is a one-byte count of the extra bytes the
// caller gave, which go out as they stand; the frame holds at most 32.
BuiltCommand LayerRawBytes(const Request &r)
{
    const int n = r.Bytes()[0];
    if (n > kParamSize)
        return Refuse("raw layer byte count beyond the parameter area");
    BuiltCommand c = Ring(op::LayerSet);
    std::memcpy(c.params.data(), r.X, std::size_t(n));
    return c;
}

// X: sub-command (LayerSetSubCommand), layer.
BuiltCommand LayerSet(const Request &r)
{
    const int sub = r.X[0];
    if (sub == LAYERSET_RAW)
        return LayerRawBytes(r);
    if (sub > LAYERSET_ROTATION)
        return Ring(op::LayerSet); // an unknown sub-command still goes out, carrying nothing
    if (r.X[1] >= kMosaicLayerCount)
        return Refuse("layer index out of range");

    const auto &l = r.As<LayerCfg>();
    BuiltCommand c = Ring(op::LayerSet);
    Params &p = c.params;
    p[0] = quint8(sub);
    p[2] = r.X[1];
    switch (sub) {
    case LAYERSET_ONOFF:
        Put8(p, 3, {l.OnOff});
        break;
    case LAYERSET_SOURCE:
        Put8(p, 3, {l.TileEnable, l.TId, l.GId, l.AId});
        break;
    case LAYERSET_LOGO:
        Put8(p, 3, {l.LogoOnOff});
        break;
    case LAYERSET_GEOMETRY:
        Put32(p, 4, {l.HS, l.VS, l.HAct, l.VAct});
        break;
    case LAYERSET_ALPHA:
        Put8(p, 3, {l.Alpha});
        break;
    case LAYERSET_ROTATION:
        Put8(p, 3, {quint8(l.Rotation)});
        break;
    }
    return c;
}

BuiltCommand Take(const Request &)
{
    return Ring(op::Take);
}

// The record's bytes 0 and 1: working mode, fade time code.
BuiltCommand TakeTime(const Request &r)
{
    BuiltCommand c = Ring(op::Take);
    std::memcpy(c.params.data(), kTakeMarker, sizeof kTakeMarker);
    Put8(c.params, 4, {kTakeTimeKeyBytes, kTakeTimePairs, r.Bytes()[0], r.Bytes()[1]});
    return c;
}

const CommandEntry kCommands[] = {
    {SEND_LAYERZOOMCMD, kNeedsRecord | kNeedsExtraBytes, LayerZoom},
    {SEND_LAYERPICCMD, kNeedsRecord | kNeedsExtraBytes, LayerPicture},
    {SEND_LAYERCHROMACMD, kNeedsRecord | kNeedsExtraBytes, LayerChroma},
    {SEND_LAYERSETCMD, kNeedsRecord | kNeedsExtraBytes, LayerSet},
    {SEND_TAKECMD, kNeedsNothing, Take},
    {SEND_TAKETIMECMD, kNeedsRecord, TakeTime},
};

} // namespace

void LayoutZoom(Params &p, const ZoomCfg &z, quint8 mode, quint8 group, quint8 layer)
{
    int at = Put8(p, 0, {mode, group, layer, kLayerKindZoom, z.OnOff});
    Put16(p, at, {z.HS, z.VS, z.HAct, z.VAct, z.HRang, z.VRang});
}

void LayoutPicture(Params &p, const PictureCfg &pic, quint8 mode, quint8 group, quint8 layer)
{
    Put8(p, 0,
         {mode, group, layer, kLayerKindPicture, pic.Brightness, pic.Contrast, pic.Saturation, kPictureFixed,
          kPictureFixed, quint8(pic.ColorTempMode), pic.ColorTempR, pic.ColorTempG, pic.ColorTempB});
}

void LayoutChroma(Params &p, const ChromaCfg &c, quint8 mode, quint8 group, quint8 layer)
{
    Put8(p, 0,
         {mode, group, layer, kLayerKindChroma, c.OnOff, c.MaxR, c.MinR, c.MaxG, c.MinG, c.MaxB, c.MinB});
}

// The whole layer in the layout of the layer report; P12-P15 stay 0x55.
void LayoutWholeLayer(Params &p, const LayerCfg &l, quint8 mode, quint8 group, quint8 layer)
{
    Put8(p, 0,
         {mode, group, layer, kLayerKindWhole, l.OnOff, l.TileEnable, l.TId, l.GId, l.AId, l.LogoOnOff,
          l.Alpha, quint8(l.Rotation)});
    Put32(p, 16, {l.HS, l.VS, l.HAct, l.VAct});
}

CommandTable LayerCommands()
{
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
