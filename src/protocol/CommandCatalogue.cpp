#include "CommandCatalogue.h"

#include "Ipv4Text.h"
#include "LayerCounts.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace zq {

namespace {

// The constant bytes some requests open with.
constexpr quint8 kAllCfgSelector = 0xFF;
constexpr quint8 kPresetGroup = 1;
constexpr quint8 kPresetSave = 0;
constexpr quint8 kPresetLoad = 1;
constexpr quint8 kPresetClear = 2;
constexpr quint8 kPresetClearAll = 3;
constexpr quint8 kPresetSource = 4;
constexpr quint8 kAllCfgTestPattern = 5;
constexpr quint8 kAllCfgFreeze = 6;
constexpr quint8 kAllCfgAutoBackup = 7;
constexpr quint8 kCropRecordBytes = 0x1A;
constexpr quint8 kTileRecordBytes = 0x09;
constexpr quint8 kEdidRecordBytes = 0x09;
constexpr quint8 kTaskRecordBytes = 0x0E;
constexpr quint8 kTaskSet = 0;
constexpr quint8 kTaskClear = 1;
constexpr quint8 kTaskRun = 2;
constexpr quint8 kTaskClearAll = 0xFF;
constexpr quint8 kTaskByte10 = 1;
constexpr quint8 kPictureFixed = 0x32;
constexpr quint8 kTakeMarker[4] = {0x00, 0x11, 0x22, 0x33};
constexpr quint8 kTakeTimeKeyBytes = 2;
constexpr quint8 kTakeTimePairs = 1;
constexpr quint8 kResoSelector = 0xFF;
constexpr quint8 kHdmiSelector = 0xFF;
constexpr quint8 kDiscoverSelector = 0xFF;
constexpr quint8 kMultiTakeFill = 0xFF;
constexpr quint8 kFactoryReset = 0;
constexpr quint8 kRebuildPattern = 1;
constexpr quint8 kResoPresetFlag = 0;
constexpr quint8 kResoCustomFlag = 2;
constexpr int kTaskRecordSize = 12;
constexpr int kTasksPerFrame = 2;

constexpr int kTaskFrames = kTaskCount / kTasksPerFrame;

using Params = std::array<quint8, kParamSize>;

// Writes consecutive little-endian 16-bit values from `at`; returns the next offset.
int Put16(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values) {
        WriteLe16(p.data() + at, quint16(v));
        at += 2;
    }
    return at;
}

int Put32(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values) {
        WriteLe32(p.data() + at, v);
        at += 4;
    }
    return at;
}

int Put8(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values)
        p[std::size_t(at++)] = quint8(v);
    return at;
}

// The group byte also carries a backup layer's role (0 or 1), so every set
// accepts the switch set's two groups.
bool IsLayerAddress(int mode, int group, int layer)
{
    return layer < LayerCountOf(mode) && group < kSwitchGroupCount;
}

void LayoutCrop(Params &p, const InputCropRecord &crop, quint8 port, int c)
{
    int at = Put8(p, 0, {port, kCropRecordBytes, 0x01, quint8(c)});
    for (int row = 0; row < kRowCount; ++row) {
        at = Put8(p, at, {crop.OnOff[row][c]});
        at = Put16(p, at,
                   {crop.HS[row][c], crop.VS[row][c], crop.HAct[row][c], crop.VAct[row][c],
                    crop.CropE[row][c], crop.CropF[row][c]});
    }
}

void LayoutResolution(Params &p, const OutputData &out, quint8 flag)
{
    const ResolutionCfg &r = out.ResoCfg;
    Put8(p, 0, {flag, kResoSelector, quint8(out.OutputMode), quint8(r.ResoId)});
    Put16(p, 4, {r.HAct, r.VAct, r.Fps, r.HTotal, r.HSync, r.HBp, r.VTotal, r.VSync, r.VBp});
}

void LayoutOutputWindow(Params &p, const OutputWindowCfg &w)
{
    int at = Put8(p, 0, {w.Id, w.OnOff});
    at = Put16(p, at, {w.HS, w.VS, w.HAct, w.VAct});
    Put32(p, at, {w.MosaicHS, w.MosaicVS, w.MosaicHAct, w.MosaicVAct});
}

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

// The 12-byte task record shared by the single task command and the task batch.
// The processor files a task under its first byte: in the batch that is the
// record's own place, whatever the record holds there (a record loaded from a
// project or never read back holds 0 for every task).
void LayoutTask(Params &p, int at, const TaskRecord &t, quint8 id)
{
    at = Put8(p, at, {id, t.Year, t.Month, t.Day, t.Hour, t.Min, t.Sec, t.TaskOption});
    at = Put16(p, at, {t.TaskPried});
    Put8(p, at, {kTaskByte10, t.TaskPresetId});
}

BuiltCommand Refuse(const char *why)
{
    BuiltCommand c;
    c.refusal = QString::fromLatin1(why);
    return c;
}

BuiltCommand BuildLayerSet(const void *obj, const quint8 *X)
{
    const int sub = X[0];
    BuiltCommand c;
    c.route = CommandRoute::Ring;
    c.opcode = op::LayerSet;
    Params &p = c.params;

    if (sub == LAYERSET_RAW) {
        // The count says how many extra bytes the caller gave; the frame holds at most 32.
        const int n = *static_cast<const quint8 *>(obj);
        if (n > kParamSize)
            return Refuse("raw layer byte count beyond the parameter area");
        std::memcpy(p.data(), X, std::size_t(n));
        return c;
    }
    if (sub > LAYERSET_ROTATION)
        return c; // an unknown sub-command still goes out, carrying nothing
    if (X[1] >= kMosaicLayerCount)
        return Refuse("layer index out of range");

    const auto &l = *static_cast<const LayerCfg *>(obj);
    p[0] = quint8(sub);
    p[2] = X[1];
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

const quint8 *Bytes(const void *obj)
{
    return static_cast<const quint8 *>(obj);
}

bool NeedsRecord(int type)
{
    switch (type) {
    case SEND_INQUIRECMD:
    case SEND_PRESETINQUIRECMD:
    case SEND_PRESETCLEARALLCMD:
    case SEND_TIMESYNCCMD:
    case SEND_TAKECMD:
    case SEND_FREEZECMD:
    case SEND_FACTORYRESETCMD:
    case SEND_REBUILDPATTERNCMD:
    case SEND_TASKCLEARCMD:
    case SEND_HOSTIPCMD:
    case SEND_MULTITAKE1CMD:
    case SEND_MULTITAKE2CMD:
        return false;
    default:
        return true;
    }
}

bool NeedsExtraBytes(int type)
{
    switch (type) {
    case SEND_INPUTCROPCMD:
    case SEND_INPUTEDIDCMD:
    case SEND_OUTPUTRESOCMD:
    case SEND_LAYERZOOMCMD:
    case SEND_LAYERPICCMD:
    case SEND_LAYERCHROMACMD:
    case SEND_LAYERSETCMD:
    case SEND_LOGOCMD:
        return true;
    default:
        return false;
    }
}

} // namespace

BuiltCommand BuildCommand(const void *obj, int type, const quint8 *X, const CommandInputs &inputs)
{
    if (type < kFirstCommandType || type > kLastCommandType)
        return Refuse("unknown command type");
    if (NeedsRecord(type) && !obj)
        return Refuse("no record given");
    if (NeedsExtraBytes(type) && !X)
        return Refuse("no extra bytes given");

    BuiltCommand c;
    c.route = CommandRoute::Ring;
    Params &p = c.params;

    switch (type) {
    case SEND_INQUIRECMD:
        c.opcode = op::Inquire;
        break;
    case SEND_PRESETINQUIRECMD:
        c.opcode = op::PresetInquire;
        break;
    case SEND_VERINQUIRECMD:
        c.opcode = op::VersionInquire;
        Put8(p, 0, {Bytes(obj)[0]});
        break;
    case SEND_ALLCFGCMD: {
        const auto &m = *static_cast<const MachineData *>(obj);
        c.opcode = op::AllCfg;
        Put8(p, 0,
             {kAllCfgSelector, quint8(m.SystemWork), quint8(m.BrightLevel), quint8(m.GammaMode), m.GammaValue,
              quint8(m.GenLock), 0, 0});
        break;
    }
    case SEND_PRESETLOADCMD:
        c.opcode = op::Preset;
        Put8(p, 0, {kPresetGroup, kPresetLoad, Bytes(obj)[0]});
        break;
    case SEND_PRESETSAVECMD:
        c.opcode = op::Preset;
        Put8(p, 0, {kPresetGroup, kPresetSave, Bytes(obj)[0]});
        break;
    case SEND_PRESETCLEARALLCMD:
        c.opcode = op::Preset;
        Put8(p, 0, {kPresetGroup, kPresetClearAll});
        if (obj)
            p[2] = Bytes(obj)[0];
        break;
    case SEND_PRESETCLEARCMD:
        c.opcode = op::Preset;
        Put8(p, 0, {kPresetGroup, kPresetClear, Bytes(obj)[0]});
        break;
    case SEND_PRESETSOURCECMD:
        c.opcode = op::Preset;
        Put8(p, 0, {kPresetGroup, kPresetSource, Bytes(obj)[0]});
        break;
    case SEND_TESTPATTERNCMD:
        c.opcode = op::AllCfg;
        Put8(p, 0, {kAllCfgTestPattern, Bytes(obj)[0]});
        break;
    case SEND_TIMESYNCCMD: {
        if (!inputs.now.isValid())
            return Refuse("no valid time");
        const QDate d = inputs.now.date();
        const QTime t = inputs.now.time();
        c.opcode = op::TimeSync;
        Put16(p, 0, {quint32(d.year())});
        Put8(p, 2,
             {quint32(d.month()), quint32(d.day()), quint32(t.hour()), quint32(t.minute()),
              quint32(t.second())});
        break;
    }
    case SEND_INPUTACTCMD:
        c.opcode = op::InputAct;
        Put8(p, 0, {Bytes(obj)[0], Bytes(obj)[1]});
        break;
    case SEND_INPUTCROPCMD:
        if (X[0] >= kPortCount || X[1] >= kChannelCount)
            return Refuse("crop port or channel out of range");
        c.opcode = op::InputCrop;
        LayoutCrop(p, *static_cast<const InputCropRecord *>(obj), X[0], X[1]);
        break;
    case SEND_INPUTTILECMD: {
        const auto *tiles = static_cast<const InputTileRecord *>(obj);
        c.opcode = op::InputTile;
        Put8(p, 0, {0x00, kTileRecordBytes, kTileCount});
        int at = 4;
        for (int i = 0; i < kTileCount; ++i) {
            const InputTileRecord &t = tiles[i];
            at = Put8(p, at,
                      {quint8(t.Enable), quint8(t.SrcA[0]), quint8(t.SrcB[0]), quint8(t.SrcA[1]),
                       quint8(t.SrcB[1]), quint8(t.SrcA[2]), quint8(t.SrcB[2]), quint8(t.SrcA[3]),
                       quint8(t.SrcB[3])});
        }
        break;
    }
    case SEND_INPUTEDIDCMD: {
        if (X[0] >= kPortCount || X[1] >= kChannelCount)
            return Refuse("EDID port or channel out of range");
        const auto &e = *static_cast<const InputEdidRecord *>(obj);
        const int ch = X[1];
        c.opcode = op::InputEdid;
        Put8(p, 0, {X[0], kEdidRecordBytes, 0x01, X[1], X[2]});
        Put16(p, 5, {e.EdidHAct[ch], e.EdidVAct[ch], e.EdidFps[ch], e.EdidHBlank[ch], e.EdidVBlank[ch]});
        break;
    }
    case SEND_OUTPUTRESOCMD:
        c.opcode = op::OutputReso;
        LayoutResolution(p, *static_cast<const OutputData *>(obj), X[0]);
        break;
    case SEND_LAYERZOOMCMD:
        if (!IsLayerAddress(X[0], X[1], X[2]))
            return Refuse("zoom layer address out of range");
        c.opcode = op::LayerParam;
        LayoutZoom(p, *static_cast<const ZoomCfg *>(obj), X[0], X[1], X[2]);
        break;
    case SEND_OUTPUTWINCMD:
        c.opcode = op::OutputWindow;
        LayoutOutputWindow(p, *static_cast<const OutputWindowCfg *>(obj));
        break;
    case SEND_HDMICFGCMD: {
        const auto &h = *static_cast<const HdmiCfgRecord *>(obj);
        c.opcode = op::HdmiCfg;
        Put8(p, 0,
             {kHdmiSelector, quint8(h.ColorSpace), quint8(h.RgbRange), quint8(h.ColorDepth), h.HdrOnOff,
              h.SignalType, h.OutputPort});
        break;
    }
    case SEND_LAYERPICCMD:
        // This one takes (mode, layer, group) where its siblings take (mode, group, layer).
        if (!IsLayerAddress(X[0], X[2], X[1]))
            return Refuse("picture layer address out of range");
        c.opcode = op::LayerParam;
        LayoutPicture(p, *static_cast<const PictureCfg *>(obj), X[0], X[2], X[1]);
        break;
    case SEND_LAYERCHROMACMD:
        if (!IsLayerAddress(X[0], X[1], X[2]))
            return Refuse("chroma layer address out of range");
        c.opcode = op::LayerParam;
        LayoutChroma(p, *static_cast<const ChromaCfg *>(obj), X[0], X[1], X[2]);
        break;
    case SEND_LAYERSETCMD:
        return BuildLayerSet(obj, X);
    case SEND_TAKECMD:
        c.opcode = op::Take;
        break;
    case SEND_TAKETIMECMD:
        c.opcode = op::Take;
        std::memcpy(p.data(), kTakeMarker, sizeof kTakeMarker);
        Put8(p, 4, {kTakeTimeKeyBytes, kTakeTimePairs, Bytes(obj)[0], Bytes(obj)[1]});
        break;
    case SEND_LOGOCMD: {
        const auto &logo = *static_cast<const LogoCfgRecord *>(obj);
        c.opcode = op::Logo;
        Put8(p, 0, {logo.Index, quint8(logo.Mode), X[1], X[0], X[2]});
        break;
    }
    case SEND_FREEZECMD:
        c.opcode = op::AllCfg;
        p[0] = kAllCfgFreeze;
        break;
    case SEND_FACTORYRESETCMD:
        c.opcode = op::Factory;
        p[0] = kFactoryReset;
        break;
    case SEND_REBUILDPATTERNCMD:
        c.opcode = op::Factory;
        p[0] = kRebuildPattern;
        break;
    case SEND_TASKSETCMD:
        c.opcode = op::Task;
        Put8(p, 0, {kTaskSet, kTaskRecordBytes, 1});
        {
            const auto &task = *static_cast<const TaskRecord *>(obj);
            LayoutTask(p, 4, task, task.Id);
        }
        break;
    case SEND_TASKRUNCMD:
        c.opcode = op::Task;
        Put8(p, 0, {kTaskRun, Bytes(obj)[0]});
        break;
    case SEND_TASKCLEARCMD:
        c.opcode = op::Task;
        Put8(p, 0, {kTaskClear, kTaskClearAll});
        break;
    case SEND_AUTOBACKUPCMD:
        c.opcode = op::AllCfg;
        Put8(p, 0, {kAllCfgAutoBackup, Bytes(obj)[0]});
        break;
    case SEND_VIDEOFORMATCMD:
        c.opcode = op::VideoFormat;
        p[0] = Bytes(obj)[0];
        break;
    case SEND_HOSTIPCMD: {
        quint8 octets[4];
        if (!Ipv4Octets(inputs.discoveryLocalAddress, octets))
            return Refuse("no host address from a discovery");
        c.opcode = op::HostIp;
        std::memcpy(p.data(), octets, sizeof octets);
        break;
    }
    case SEND_DISCOVERCMD:
        c.route = CommandRoute::Discovery;
        c.opcode = op::Discover;
        p[0] = kDiscoverSelector;
        std::memcpy(p.data() + 1, obj, 4);
        break;
    case SEND_MULTITAKE1CMD:
    case SEND_MULTITAKE2CMD: {
        c.route = CommandRoute::Discovery;
        c.opcode = type == SEND_MULTITAKE1CMD ? op::MultiTake1 : op::MultiTake2;
        p.fill(kMultiTakeFill);
        const int n = std::min(int(inputs.destinationGroup.size()), kParamSize);
        for (int i = 0; i < n; ++i)
            p[std::size_t(i)] = inputs.destinationGroup[i];
        break;
    }
    case SEND_USBHELLOCMD:
        c.route = CommandRoute::Usb;
        c.opcode = op::UsbHello;
        p[0] = Bytes(obj)[0];
        c.dataLength = 1;
        break;
    default:
        return Refuse("unknown command type");
    }
    return c;
}

namespace {

// Collects short frames into long-frame data areas, starting a new area when
// `NewFrame` is called or the current one is full.
class BatchWriter
{
public:
    explicit BatchWriter(BuiltBatch &out) : out_(out) {}

    void NewFrame()
    {
        BatchFrame f;
        f.data = QByteArray(kLongDataSize, char(kFill));
        out_.frames.push_back(f);
    }

    void Append(quint16 opcode, const Params &p)
    {
        if (out_.frames.empty() || out_.frames.back().count >= kMaxFramesPerLong)
            NewFrame();
        BatchFrame &f = out_.frames.back();
        auto *at = reinterpret_cast<quint8 *>(f.data.data()) + f.count * kShortFrameSize;
        BuildShortFrame(at, opcode, p.data());
        ++f.count;
    }

private:
    BuiltBatch &out_;
};

Params Blank()
{
    Params p;
    p.fill(kFill);
    return p;
}

// The four 0x0651 frames of one layer: whole layer, picture, zoom, chroma.
void AppendLayer(BatchWriter &w, quint8 mode, quint8 group, quint8 layer, const LayerCfg &l,
                 const PictureCfg &pic, const ZoomCfg &z, const ChromaCfg &ch)
{
    Params p = Blank();
    LayoutWholeLayer(p, l, mode, group, layer);
    w.Append(op::LayerParam, p);
    p = Blank();
    LayoutPicture(p, pic, mode, group, layer);
    w.Append(op::LayerParam, p);
    p = Blank();
    LayoutZoom(p, z, mode, group, layer);
    w.Append(op::LayerParam, p);
    p = Blank();
    LayoutChroma(p, ch, mode, group, layer);
    w.Append(op::LayerParam, p);
}

} // namespace

BuiltBatch BuildLongCommand(const MachineData *data, int type)
{
    BuiltBatch batch;
    if (!data) {
        batch.refusal = QStringLiteral("no record given");
        return batch;
    }
    const MachineData &m = *data;
    BatchWriter w(batch);

    switch (type) {
    case SEND_LONGCROPCMD:
        for (int port = 0; port < kPortCount; ++port)
            for (int ch = 0; ch < kChannelCount; ++ch) {
                Params p = Blank();
                LayoutCrop(p, m.InputCrop[port], quint8(port), ch);
                w.Append(op::InputCrop, p);
            }
        break;
    case SEND_LONGOUTPUTCMD: {
        const OutputData &out = m.M_OutputData;
        Params p = Blank();
        LayoutResolution(p, out,
                         out.ResoCfg.ResoId == kCustomResolutionId ? kResoCustomFlag : kResoPresetFlag);
        w.Append(op::OutputReso, p);
        for (int i = 0; i < kOutputWindowCount; ++i) {
            // Each window is addressed by its place in the record.
            OutputWindowCfg win = out.M_OPDisplayCfg[i];
            win.Id = quint8(i);
            p = Blank();
            LayoutOutputWindow(p, win);
            w.Append(op::OutputWindow, p);
        }
        break;
    }
    case SEND_LONGLAYERCMD: {
        // One long frame per set. The group byte is the one the pages send for
        // that set: the group index in the switch set, the layer's BMain (its
        // role) in the others.
        w.NewFrame();
        const MosaicLayerSet &mo = m.MosaicLayer;
        for (int l = 0; l < kMosaicLayerCount; ++l)
            AppendLayer(w, WORKMODE_MOSAIC, mo.Layer[l].BMain, quint8(l), mo.Layer[l], mo.Picture[l],
                        mo.Zoom[l], mo.Chroma[l]);
        w.NewFrame();
        const SwitchLayerSet &sw = m.SwitchLayer;
        for (int g = 0; g < kSwitchGroupCount; ++g)
            for (int l = 0; l < kSwitchLayerCount; ++l)
                AppendLayer(w, WORKMODE_SWITCH, quint8(g), quint8(l), sw.Layer[g][l], sw.Picture[g][l],
                            sw.Zoom[g][l], sw.Chroma[g][l]);
        w.NewFrame();
        const BackupLayerSet &bk = m.BackupLayer;
        for (int l = 0; l < kBackupLayerCount; ++l)
            AppendLayer(w, WORKMODE_BACKUP, bk.Layer[l].BMain, quint8(l), bk.Layer[l], bk.Picture[l],
                        bk.Zoom[l], bk.Chroma[l]);
        break;
    }
    case SEND_LONGTASKCMD:
        for (int k = 0; k < kTaskFrames; ++k) {
            Params p = Blank();
            Put8(p, 0, {kTaskSet, kTaskRecordBytes, kTasksPerFrame});
            const int first = kTasksPerFrame * k;
            LayoutTask(p, 4, m.Task[first], quint8(first));
            LayoutTask(p, 4 + kTaskRecordSize, m.Task[first + 1], quint8(first + 1));
            w.Append(op::Task, p);
        }
        break;
    default:
        batch.refusal = QStringLiteral("unknown batch type");
        break;
    }
    return batch;
}

CommandInputs CommandContext::Inputs(const QDateTime &now) const
{
    CommandInputs in;
    in.discoveryLocalAddress = discoveryLocalAddress_;
    in.destinationGroup = destinationGroup_;
    in.now = now;
    return in;
}

int LayerCountOf(int mode)
{
    switch (mode) {
    case WORKMODE_MOSAIC:
        return kMosaicLayerCount;
    case WORKMODE_SWITCH:
        return kSwitchLayerCount;
    case WORKMODE_BACKUP:
        return kBackupLayerCount;
    default:
        return 0;
    }
}

} // namespace zq
