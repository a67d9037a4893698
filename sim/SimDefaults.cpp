/*
 * Builds the starting MachineData of a simulated processor in one pass. It sets the channel list
 * of each port and a live signal on the first channel of ports 0-4, then derives crops and EDIDs
 * from those. It also sets a 2 x 2 output mosaic, the layers of the mosaic, switch and backup
 * sets, preset flags, tasks, versions and voltages. Each helper fills one kind of record, and some
 * read what earlier ones wrote: SetFullCrops and SetLayer read the signals, and SetEdids reads the
 * port types. So the order of the steps matters.
 */
#include "SimDefaults.h"

namespace sim {

namespace {

// Input type codes stored in PortCfg.InputType; SetEdids compares against kTypeDp.
constexpr int kTypeVga = 0;
constexpr int kTypeDvi = 1;
constexpr int kTypeHdmi = 2;
constexpr int kTypeSdi = 3;
constexpr int kTypeDp = 4;
// Channel capability code of an HDMI 2.0 or DP 1.2 channel; such a DP port
// delivers its picture as two halves.
constexpr quint8 kCapabilityHigh = 2;
constexpr quint8 kCapabilityStandard = 1;
// The alpha written into every layer here, and the largest alpha SimMachine's layer commands
// accept.
constexpr quint8 kAlphaOpaque = 64;

// One channel of a port, as SetPort writes it: its input type and capability code.
struct ChannelKind {
    int type;
    quint8 capability;
};

// Active and total size of one signal. With twoHalves set, SetSignal writes the same shape to both
// rows, and SourceSize adds the two widths.
struct SignalShape {
    quint16 width;
    quint16 height;
    quint16 totalWidth;
    quint16 totalHeight;
    bool interlaced;
    bool twoHalves;
};

// Writes the listed channels into slots 0, 1, ... in order, stores their count and makes channel 0
// active. Slots after the list are not touched.
void SetPort(MachineData &m, int port, std::initializer_list<ChannelKind> channels)
{
    PortCfgRecord &rec = m.PortCfg[port];
    rec.PortNum = quint8(channels.size());
    rec.ActId = 0;
    int c = 0;
    for (const ChannelKind &kind : channels) {
        rec.InputType[c] = kind.type;
        rec.ChnlId[c] = kind.capability;
        ++c;
    }
}

// Writes row 0, and row 1 too when the signal comes as two halves; a single-row signal leaves row
// 1 untouched.
void SetSignal(MachineData &m, int port, int channel, const SignalShape &s)
{
    InputSignalRecord &sig = m.InputSignal[port];
    const int rows = s.twoHalves ? 2 : 1;
    for (int r = 0; r < rows; ++r) {
        sig.SigHAct[r][channel] = s.width;
        sig.SigVAct[r][channel] = s.height;
        sig.SigC[r][channel] = s.totalWidth;
        sig.SigD[r][channel] = s.totalHeight;
        sig.Interlaced[r][channel] = s.interlaced ? 1 : 0;
    }
}

// The crop of each row refers to the picture that row delivers; rows and
// channels without a signal refer to a full-HD picture.
void SetFullCrops(MachineData &m)
{
    // Port 2's signal of 1920 x 2160 in both rows gives each of its two rows a 1920 x 2160 crop. A
    // channel without a signal gets 1920 x 1080. Every crop starts at the origin, covers its whole
    // picture and is switched off.
    for (int p = 0; p < kPortCount; ++p) {
        for (int r = 0; r < kRowCount; ++r) {
            for (int c = 0; c < kChannelCount; ++c) {
                InputCropRecord &crop = m.InputCrop[p];
                const quint16 w = m.InputSignal[p].SigHAct[r][c];
                const quint16 h = m.InputSignal[p].SigVAct[r][c];
                crop.CropE[r][c] = w ? w : 1920;
                crop.CropF[r][c] = h ? h : 1080;
                crop.HS[r][c] = 0;
                crop.VS[r][c] = 0;
                crop.HAct[r][c] = crop.CropE[r][c];
                crop.VAct[r][c] = crop.CropF[r][c];
                crop.OnOff[r][c] = 0;
            }
        }
    }
}

// Only a high-capability DP channel advertises 3840 x 2160 with larger blanking. Every other
// channel gets the 1920 x 1080 values, and all get the same EdidFps.
void SetEdids(MachineData &m)
{
    for (int p = 0; p < kPortCount; ++p) {
        for (int c = 0; c < kChannelCount; ++c) {
            InputEdidRecord &e = m.InputEdid[p];
            const bool uhd =
                m.PortCfg[p].InputType[c] == kTypeDp && m.PortCfg[p].ChnlId[c] == kCapabilityHigh;
            e.EdidHAct[c] = uhd ? 3840 : 1920;
            e.EdidVAct[c] = uhd ? 2160 : 1080;
            e.EdidFps[c] = 6000;
            e.EdidHBlank[c] = uhd ? 560 : 280;
            e.EdidVBlank[c] = uhd ? 90 : 45;
        }
    }
}

// Width and height of the picture input port `port` shows now (both halves).
void SourceSize(const MachineData &m, int port, quint16 &w, quint16 &h)
{
    // Keeps 1920 x 1080 for a port out of range, an empty slot, or an active channel without a
    // signal in row 0.
    w = 1920;
    h = 1080;
    if (port < 0 || port >= kPortCount || m.PortCfg[port].PortNum == 0)
        return;
    const int c = m.PortCfg[port].ActId;
    const InputSignalRecord &s = m.InputSignal[port];
    if (s.SigHAct[0][c] && s.SigVAct[0][c]) {
        // Adds the widths of both rows, so port 2's two halves of 1920 give 3840; the height comes
        // from row 0 alone.
        w = quint16(s.SigHAct[0][c] + s.SigHAct[1][c]);
        h = s.SigVAct[0][c];
    }
}

// Places one layer at (x, y) with size w x h and input port `port`, records `group` in BMain, and
// gives it fixed picture and key settings. The zoom is set to show the whole source picture, so
// its size comes from SourceSize: the signals must be set before any layer.
void SetLayer(const MachineData &m, LayerCfg &l, ZoomCfg &z, ChromaCfg &k, PictureCfg &pic, bool on, int port,
              quint32 x, quint32 y, quint32 w, quint32 h, quint8 group)
{
    l.OnOff = on ? 1 : 0;
    l.HS = x;
    l.VS = y;
    l.HAct = w;
    l.VAct = h;
    l.GId = quint8(port);
    l.AId = 0;
    l.Rotation = 0;
    l.Alpha = kAlphaOpaque;
    l.TileEnable = 0;
    l.TId = 0;
    l.LogoOnOff = 0;
    l.BMain = group;

    quint16 sw = 0;
    quint16 sh = 0;
    SourceSize(m, port, sw, sh);
    z.OnOff = 0;
    z.HS = 0;
    z.VS = 0;
    z.HAct = sw;
    z.VAct = sh;
    z.HRang = sw;
    z.VRang = sh;

    // A green-screen key, switched off.
    k = ChromaCfg{0, 40, 180, 255, 0, 40, 0, 0};

    pic.Brightness = 50;
    pic.Contrast = 50;
    pic.Saturation = 50;
    pic.ColorTempMode = 2;
    pic.ColorTempR = 128;
    pic.ColorTempG = 128;
    pic.ColorTempB = 128;
}

void SetVersion(VersionRecord &v, quint16 a, quint16 b, const char *text)
{
    v.VerA = a;
    v.VerB = b;
    v.Text = QString::fromLatin1(text);
}

} // namespace

// Builds a fresh value on each call. SimMachine calls it at construction, on a factory reset and
// to restore one channel's EDID, so all three see the same starting state.
MachineData BelievableMachineData()
{
    MachineData m;
    m.SystemWork = WORKMODE_MOSAIC;
    m.BrightLevel = 17;
    m.GammaMode = 8;
    m.GammaValue = 0;
    m.GenLock = 0;
    m.Freeze = 0;
    m.AutoBackup = 0;

    // Ports 0 and 2 list a high-capability channel first, but only port 2's is DP, so only that
    // channel gets the UHD EDID.
    SetPort(m, 0,
            {{kTypeHdmi, kCapabilityHigh}, {kTypeDp, kCapabilityStandard}, {kTypeDvi, kCapabilityStandard}});
    SetPort(
        m, 1,
        {{kTypeDvi, kCapabilityStandard}, {kTypeDp, kCapabilityStandard}, {kTypeHdmi, kCapabilityStandard}});
    SetPort(m, 2, {{kTypeDp, kCapabilityHigh}, {kTypeHdmi, kCapabilityStandard}});
    SetPort(m, 3, {{kTypeSdi, kCapabilityStandard}});
    SetPort(m, 4, {{kTypeVga, kCapabilityStandard}});
    // Port 5: an empty slot (PortNum 0).
    SetSignal(m, 0, 0, {1920, 1080, 2200, 1125, false, false});
    SetSignal(m, 1, 0, {1280, 1024, 1688, 1066, false, false});
    SetSignal(m, 2, 0, {1920, 2160, 2200, 2250, false, true});
    SetSignal(m, 3, 0, {1920, 1080, 2200, 1125, true, false});
    SetSignal(m, 4, 0, {1024, 768, 1344, 806, false, false});
    SetFullCrops(m);
    SetEdids(m);

    OutputData &out = m.M_OutputData;
    out.OutputMode = OUTPUTMODE_FOUR;
    out.ResoCfg = ResolutionCfg{10, 1920, 1080, 6000, 2200, 44, 148, 1125, 5, 36};
    // Window 3 gives column 1 and row 1, so its mosaic origin is (1920, 1080). Window 5 gives
    // column 1 and row 0.
    for (int i = 0; i < kOutputWindowCount; ++i) {
        OutputWindowCfg &w = out.M_OPDisplayCfg[i];
        // Windows 0-3 tile a 2 x 2 mosaic; windows 4-5 (two-output mode) sit side by side.
        const int column = i < 4 ? i % 2 : i - 4;
        const int row = i < 4 ? i / 2 : 0;
        w.OnOff = 1;
        w.Id = quint8(i);
        w.HS = 0;
        w.VS = 0;
        w.HAct = 1920;
        w.VAct = 1080;
        w.MosaicHS = quint32(1920 * column);
        w.MosaicVS = quint32(1080 * row);
        w.MosaicHAct = 1920;
        w.MosaicVAct = 1080;
    }
    out.HdmiCfg = HdmiCfgRecord{0, 0, 0, 0, 1, 1};

    MosaicLayerSet &mo = m.MosaicLayer;
    // The four mosaic layers fill one quadrant each of a 3840 x 2160 mosaic. Layer l takes input
    // port l, and only layers 0-2 are switched on.
    const quint32 mosaicRects[kMosaicLayerCount][4] = {
        {0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {1920, 1080, 1920, 1080}};
    for (int l = 0; l < kMosaicLayerCount; ++l) {
        const quint32 *r = mosaicRects[l];
        SetLayer(m, mo.Layer[l], mo.Zoom[l], mo.Chroma[l], mo.Picture[l], l < 3, l, r[0], r[1], r[2], r[3],
                 0);
    }
    mo.DurationTime = 1;

    SwitchLayerSet &sw = m.SwitchLayer;
    for (int g = 0; g < kSwitchGroupCount; ++g) {
        for (int l = 0; l < kSwitchLayerCount; ++l) {
            // Group 0 is on air, group 1 is being prepared; each shows a full
            // background layer and one picture-in-picture.
            const bool on = l < 2;
            // Layer 0 fills the screen and layer 1 is a 640 x 360 inset at (1200, 80); the
            // remaining layers are off. The source port is g + l, so group 1's layers start one
            // port after group 0's.
            const quint32 w = l == 0 ? 1920 : 640;
            const quint32 h = l == 0 ? 1080 : 360;
            const quint32 x = l == 0 ? 0 : 1200;
            const quint32 y = l == 0 ? 0 : 80;
            SetLayer(m, sw.Layer[g][l], sw.Zoom[g][l], sw.Chroma[g][l], sw.Picture[g][l], on, g + l, x, y, w,
                     h, quint8(g));
        }
    }
    sw.DurationTime = 2;

    BackupLayerSet &bk = m.BackupLayer;
    // Backup layer l shows port l full-screen, with l as its role in BMain; only layer 0 is on.
    for (int l = 0; l < kBackupLayerCount; ++l)
        SetLayer(m, bk.Layer[l], bk.Zoom[l], bk.Chroma[l], bk.Picture[l], l == 0, l, 0, 0, 1920, 1080,
                 quint8(l));
    bk.DurationTime = 0;

    // These three slots are exactly the ones that SimMachine snapshots when it is constructed.
    m.PresetValid[WORKMODE_MOSAIC][0] = 1;
    m.PresetValid[WORKMODE_MOSAIC][1] = 1;
    m.PresetValid[WORKMODE_SWITCH][0] = 1;

    // Every task first gets the same record with its own id; tasks 0 and 1 are then replaced with
    // their own settings.
    for (int t = 0; t < kTaskCount; ++t) {
        TaskRecord &task = m.Task[t];
        task = TaskRecord{quint8(t), 26, 1, 1, 8, 0, 0, 0, 0, 1, 0};
    }
    m.Task[0] = TaskRecord{0, 26, 1, 5, 8, 30, 0, 2, 0, 1, 0};
    m.Task[1] = TaskRecord{1, 26, 3, 1, 18, 0, 0, 1, 0, 1, 1};
    m.TaskStatus = 0;

    m.LogoCfg = LogoCfgRecord{};
    SetVersion(m.Version[0], 0x0102, 0x0310, "Jan 5 2026 10:00:00");
    SetVersion(m.Version[1], 0x0002, 0x0104, "Jan 5 2026 10:02:13");
    m.Version3 = 0x0105;
    m.BoardFlag = 0;
    // Each voltage index gets a nominal value and a slightly different measured one, which
    // VoltageReport sends side by side.
    const qint16 nominal[kVoltageCount] = {12000, 5000, 3300, 2500, 1800, 1200, 1000};
    const qint16 measured[kVoltageCount] = {11960, 4980, 3310, 2490, 1805, 1203, 996};
    for (int i = 0; i < kVoltageCount; ++i) {
        m.StdVoltage[i] = nominal[i];
        m.Voltage[i] = measured[i];
    }
    return m;
}

} // namespace sim
