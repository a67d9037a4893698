// The command catalogue: every command type's opcode and parameter layout
// against bytes written out by hand from a record filled with recognisable
// values, the refusals that keep record reads inside their arrays, the batch
// frames, and the way the typed sends hand frames to the core's rings.

#include "CommandCatalogue.h"
#include "LogCapture.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsLink.h"
#include "SendsSystem.h"
#include "TestCore.h"
#include "TypedSends.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// `head` followed by `fill` up to 32 bytes.
QByteArray Params32(const QByteArray &head, char fill = char(0x55))
{
    return head + QByteArray(kParamSize - head.size(), fill);
}

QByteArray ParamsOf(const BuiltCommand &c)
{
    return QByteArray(reinterpret_cast<const char *>(c.params.data()), kParamSize);
}

QByteArray FrameOf(const BuiltCommand &c)
{
    return MakeShortFrame(c.opcode, c.params.data());
}

quint8 Sum(const QByteArray &bytes, int from, int to)
{
    quint8 s = 0;
    for (int i = from; i <= to; ++i)
        s = quint8(s + quint8(bytes[i]));
    return s;
}

const quint8 *X(const QByteArray &x)
{
    return x.isEmpty() ? nullptr : reinterpret_cast<const quint8 *>(x.constData());
}

// A record in which every field a command reads has a value of its own, so
// that a field read from the wrong place, or written to the wrong byte, shows.
std::unique_ptr<MachineData> FilledMachine()
{
    auto m = std::make_unique<MachineData>();
    m->SystemWork = WORKMODE_SWITCH;
    m->BrightLevel = 0x21;
    m->GammaMode = 0x22;
    m->GammaValue = 0x23;
    m->GenLock = 0x24;
    m->AutoBackup = 1;

    for (int port = 0; port < kPortCount; ++port)
        for (int row = 0; row < kRowCount; ++row)
            for (int c = 0; c < kChannelCount; ++c) {
                InputCropRecord &k = m->InputCrop[port];
                const quint16 base = quint16(((row + 1) << 12) | (c << 8) | (port << 4));
                k.HS[row][c] = base | 1;
                k.HAct[row][c] = base | 2;
                k.VS[row][c] = base | 3;
                k.VAct[row][c] = base | 4;
                k.CropE[row][c] = base | 5;
                k.CropF[row][c] = base | 6;
                k.OnOff[row][c] = quint8(((row + 1) << 4) | c);
            }
    for (int t = 0; t < kTileCount; ++t) {
        m->InputTile[t].Enable = 0x31 + t;
        for (int i = 0; i < kTileMembers; ++i) {
            m->InputTile[t].SrcA[i] = 0x40 + 0x10 * t + 2 * i;
            m->InputTile[t].SrcB[i] = 0x41 + 0x10 * t + 2 * i;
        }
    }
    for (int port = 0; port < kPortCount; ++port)
        for (int c = 0; c < kChannelCount; ++c) {
            InputEdidRecord &e = m->InputEdid[port];
            const quint16 base = quint16(0xE000 | (port << 8) | (c << 4));
            e.EdidHAct[c] = base | 1;
            e.EdidVAct[c] = base | 2;
            e.EdidFps[c] = base | 3;
            e.EdidHBlank[c] = base | 4;
            e.EdidVBlank[c] = base | 5;
        }

    OutputData &out = m->M_OutputData;
    out.OutputMode = 1;
    out.ResoCfg.ResoId = kCustomResolutionId;
    out.ResoCfg.HAct = 0x5101;
    out.ResoCfg.VAct = 0x5102;
    out.ResoCfg.Fps = 0x5103;
    out.ResoCfg.HTotal = 0x5104;
    out.ResoCfg.HSync = 0x5105;
    out.ResoCfg.HBp = 0x5106;
    out.ResoCfg.VTotal = 0x5107;
    out.ResoCfg.VSync = 0x5108;
    out.ResoCfg.VBp = 0x5109;
    for (int i = 0; i < kOutputWindowCount; ++i) {
        OutputWindowCfg &w = out.M_OPDisplayCfg[i];
        w.Id = quint8(i);
        w.OnOff = quint8(0x80 + i);
        w.HS = quint16(0x8201 + 0x10 * i);
        w.VS = quint16(0x8202 + 0x10 * i);
        w.HAct = quint16(0x8203 + 0x10 * i);
        w.VAct = quint16(0x8204 + 0x10 * i);
        w.MosaicHS = 0x83A1B2C1 + 0x10 * quint32(i);
        w.MosaicVS = 0x83A1B2C2 + 0x10 * quint32(i);
        w.MosaicHAct = 0x83A1B2C3 + 0x10 * quint32(i);
        w.MosaicVAct = 0x83A1B2C4 + 0x10 * quint32(i);
    }
    out.HdmiCfg.ColorSpace = 0x91;
    out.HdmiCfg.RgbRange = 0x92;
    out.HdmiCfg.ColorDepth = 0x93;
    out.HdmiCfg.HdrOnOff = 0x94;
    out.HdmiCfg.SignalType = 0x95;
    out.HdmiCfg.OutputPort = 0x96;

    // Layer n of all sets counts up so that every layer differs: set s, group g, layer l.
    int n = 0;
    auto fillLayer = [&n](LayerCfg &l, ZoomCfg &z, ChromaCfg &c, PictureCfg &p, quint8 bmain) {
        const quint8 k = quint8(n++);
        l.OnOff = 0x01 + 0x10 * k;
        l.TileEnable = 0x02 + 0x10 * k;
        l.TId = 0x03 + 0x10 * k;
        l.GId = 0x04 + 0x10 * k;
        l.AId = 0x06 + 0x10 * k;
        l.LogoOnOff = 0x07 + 0x10 * k;
        l.Alpha = 0x08 + 0x10 * k;
        l.Rotation = 0x0100 + 0x09 + 0x10 * k;
        l.HS = 0xA1A2A3A4 + k;
        l.VS = 0xB1B2B3B4 + k;
        l.HAct = 0xC1C2C3C4 + k;
        l.VAct = 0xD1D2D3D4 + k;
        l.BMain = bmain;
        z.HS = quint16(0x7101 + 0x100 * k);
        z.HAct = quint16(0x7102 + 0x100 * k);
        z.VS = quint16(0x7103 + 0x100 * k);
        z.VAct = quint16(0x7104 + 0x100 * k);
        z.HRang = quint16(0x7106 + 0x100 * k);
        z.VRang = quint16(0x7107 + 0x100 * k);
        z.OnOff = quint8(0x70 + k);
        c.MinR = 0xC1 + k;
        c.MaxR = 0xC2 + k;
        c.MinG = 0xC3 + k;
        c.MaxG = 0xC4 + k;
        c.MinB = 0xC6 + k;
        c.MaxB = 0xC7 + k;
        c.OnOff = 0xC8 + k;
        p.Brightness = 0xB1 + k;
        p.Contrast = 0xB2 + k;
        p.Saturation = 0xB3 + k;
        p.ColorTempMode = 0xB4 + k;
        p.ColorTempR = 0xB6 + k;
        p.ColorTempG = 0xB7 + k;
        p.ColorTempB = 0xB8 + k;
    };
    MosaicLayerSet &mo = m->MosaicLayer;
    for (int l = 0; l < kMosaicLayerCount; ++l)
        fillLayer(mo.Layer[l], mo.Zoom[l], mo.Chroma[l], mo.Picture[l], 0);
    SwitchLayerSet &sw = m->SwitchLayer;
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int l = 0; l < kSwitchLayerCount; ++l)
            fillLayer(sw.Layer[g][l], sw.Zoom[g][l], sw.Chroma[g][l], sw.Picture[g][l], quint8(g));
    BackupLayerSet &bk = m->BackupLayer;
    for (int l = 0; l < kBackupLayerCount; ++l)
        fillLayer(bk.Layer[l], bk.Zoom[l], bk.Chroma[l], bk.Picture[l], quint8(l));

    m->LogoCfg.Index = 0xD1;
    m->LogoCfg.Mode = 0x01D2;
    for (int i = 0; i < kTaskCount; ++i) {
        TaskRecord &t = m->Task[i];
        t.Id = quint8(i);
        t.Year = quint8(0x40 + i);
        t.Month = quint8(0x50 + i);
        t.Day = quint8(0x60 + i);
        t.Hour = quint8(0x70 + i);
        t.Min = quint8(0x80 + i);
        t.Sec = quint8(0x90 + i);
        t.TaskOption = quint8(0xA0 + i);
        t.TaskPried = quint16(0xB0C0 + i);
        t.TaskByte10 = 0xEE;
        t.TaskPresetId = quint8(0xD0 + i);
    }
    return m;
}

CommandInputs Inputs()
{
    CommandInputs in;
    in.discoveryLocalAddress = QStringLiteral("192.168.1.7");
    in.destinationGroup = {20, 21, 33};
    in.now = QDateTime(QDate(2026, 12, 13), QTime(14, 38, 23));
    return in;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
public:
    explicit TestCommands(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void freezeGoldenFrame();
    void layerGeometryGoldenFrame();
    void everyCommandType();
    void refusals();
    void layerSetSubCommands();
    void batchFrameCounts();
    void batchFramesAreWellFormed();
    void cropBatchMatchesSingleCommands();
    void outputBatchMatchesSingleCommands();
    void layerBatchMatchesSingleCommands();
    void layerBatchWholeLayer();
    void taskBatch();
    void sendQueuesForCurrentMachine();
    void refusedBuildSendsNothing();
    void projectPartQueuesLongFrames();
    void usbHelloGoesToKeyboard();

private:
    static MiddleHandler *Handler();
};

MiddleHandler *TestCommands::Handler()
{
    // The sender thread is stopped so that queued frames stay in the rings for
    // the test to take; nothing here reaches a socket.
    MiddleHandler *h = MiddleHandler::GetInstance();
    return h;
}

void TestCommands::freezeGoldenFrame()
{
    const BuiltCommand c = BuildCommand(nullptr, SEND_FREEZECMD, nullptr, Inputs());
    QCOMPARE(c.route, CommandRoute::Ring);
    QCOMPARE(FrameOf(c), Hex("EDCB2838010606"
                             "55555555555555555555555555555555555555555555555555555555555555"
                             "70"));
}

void TestCommands::layerGeometryGoldenFrame()
{
    LayerCfg l;
    l.HS = 0xA1A2A3A4;
    l.VS = 0xB1B2B3B4;
    l.HAct = 0xC1C2C3C4;
    l.VAct = 0xD1D2D3D4;
    const quint8 x[] = {LAYERSET_GEOMETRY, 2};
    const BuiltCommand c = BuildCommand(&l, SEND_LAYERSETCMD, x, Inputs());
    QCOMPARE(FrameOf(c), Hex("EDCB28385006"
                             "03550255A4A3A2A1B4B3B2B1C4C3C2C1D4D3D2D1"
                             "555555555555555555555555"
                             "C1"));
}

void TestCommands::everyCommandType()
{
    const auto m = FilledMachine();
    const quint8 kind = 2, preset = 0x0D, pattern = 0x6F, one = 1, videoFormat = 3;
    const quint8 portAndChannel[] = {3, 2};
    const quint8 takeTime[] = {WORKMODE_BACKUP, 0x0A};
    const quint8 pcAddress[] = {192, 168, 1, 7};
    const SwitchLayerSet &sw = m->SwitchLayer;

    struct Case {
        const char *name;
        int type;
        const void *obj;
        QByteArray x;
        CommandRoute route;
        quint16 opcode;
        QByteArray head; // parameters from P0; the rest must be the fill byte
        char fill;
    };
    const auto ring = CommandRoute::Ring;
    const char f55 = char(0x55);
    const std::vector<Case> cases = {
        {"inquire", SEND_INQUIRECMD, nullptr, {}, ring, 0x0600, {}, f55},
        {"preset inquire", SEND_PRESETINQUIRECMD, nullptr, {}, ring, 0x0604, {}, f55},
        {"version inquire", SEND_VERINQUIRECMD, &kind, {}, ring, 0x0710, Hex("02"), f55},
        {"all config", SEND_ALLCFGCMD, m.get(), {}, ring, 0x0601, Hex("FF0221222324 0000"), f55},
        {"preset load", SEND_PRESETLOADCMD, &preset, {}, ring, 0x0603, Hex("01010D"), f55},
        {"preset save", SEND_PRESETSAVECMD, &preset, {}, ring, 0x0603, Hex("01000D"), f55},
        {"preset clear all, with record",
         SEND_PRESETCLEARALLCMD,
         &preset,
         {},
         ring,
         0x0603,
         Hex("01030D"),
         f55},
        {"preset clear all, no record", SEND_PRESETCLEARALLCMD, nullptr, {}, ring, 0x0603, Hex("0103"), f55},
        {"preset clear", SEND_PRESETCLEARCMD, &preset, {}, ring, 0x0603, Hex("01020D"), f55},
        {"preset source", SEND_PRESETSOURCECMD, &one, {}, ring, 0x0603, Hex("010401"), f55},
        {"test pattern", SEND_TESTPATTERNCMD, &pattern, {}, ring, 0x0601, Hex("056F"), f55},
        {"time sync", SEND_TIMESYNCCMD, nullptr, {}, ring, 0x001F, Hex("EA070C0D0E2617"), f55},
        {"input active", SEND_INPUTACTCMD, portAndChannel, {}, ring, 0x0611, Hex("0302"), f55},
        {"input crop port 2 channel 1", SEND_INPUTCROPCMD, &m->InputCrop[2], Hex("0201"), ring, 0x0614,
         Hex("021A0101"
             "11 2111 2311 2211 2411 2511 2611"
             "21 2121 2321 2221 2421 2521 2621"),
         f55},
        {"input tiles",
         SEND_INPUTTILECMD,
         m->InputTile,
         {},
         ring,
         0x0616,
         Hex("00090255 314041424344454647 325051525354555657"),
         f55},
        {"input EDID port 3 channel 2", SEND_INPUTEDIDCMD, &m->InputEdid[3], Hex("030202"), ring, 0x0618,
         Hex("0309010202 21E3 22E3 23E3 24E3 25E3"), f55},
        {"output resolution", SEND_OUTPUTRESOCMD, &m->M_OutputData, Hex("01"), ring, 0x0630,
         Hex("01FF011B 0151 0251 0351 0451 0551 0651 0751 0851 0951"), f55},
        {"layer zoom switch g1 l2", SEND_LAYERZOOMCMD, &sw.Zoom[1][2], Hex("020102"), ring, 0x0651,
         Hex("02010202 79 017A 037A 027A 047A 067A 077A"), f55},
        {"output window 4",
         SEND_OUTPUTWINCMD,
         &m->M_OutputData.M_OPDisplayCfg[4],
         {},
         ring,
         0x0632,
         Hex("0484 4182 4282 4382 4482 01B3A183 02B3A183 03B3A183 04B3A183"),
         f55},
        {"HDMI", SEND_HDMICFGCMD, &m->M_OutputData.HdmiCfg, {}, ring, 0x0634, Hex("FF919293949596"), f55},
        {"layer picture switch g1 l2, X = (mode, layer, group)", SEND_LAYERPICCMD, &sw.Picture[1][2],
         Hex("020201"), ring, 0x0651, Hex("02010201 BABBBC3232BDBFC0C1"), f55},
        {"layer chroma backup l1", SEND_LAYERCHROMACMD, &m->BackupLayer.Chroma[1], Hex("040101"), ring,
         0x0651, Hex("04010103 D3CDCCCFCED2D1"), f55},
        {"layer on/off", SEND_LAYERSETCMD, &m->MosaicLayer.Layer[1], Hex("0001"), ring, 0x0650,
         Hex("00550111"), f55},
        {"take", SEND_TAKECMD, nullptr, {}, ring, 0x0700, {}, f55},
        {"take time", SEND_TAKETIMECMD, takeTime, {}, ring, 0x0700, Hex("00112233 0201040A"), f55},
        {"logo", SEND_LOGOCMD, &m->LogoCfg, Hex("030107"), ring, 0x0605, Hex("D1D2010307"), f55},
        {"freeze", SEND_FREEZECMD, nullptr, {}, ring, 0x0601, Hex("06"), f55},
        {"factory reset", SEND_FACTORYRESETCMD, nullptr, {}, ring, 0x05F0, Hex("00"), f55},
        {"rebuild patterns", SEND_REBUILDPATTERNCMD, nullptr, {}, ring, 0x05F0, Hex("01"), f55},
        {"task set",
         SEND_TASKSETCMD,
         &m->Task[6],
         {},
         ring,
         0x0607,
         Hex("000E0155 06 46 56 66 76 86 96 A6 C6B0 01 D6"),
         f55},
        {"task run", SEND_TASKRUNCMD, &one, {}, ring, 0x0607, Hex("0201"), f55},
        {"task clear", SEND_TASKCLEARCMD, nullptr, {}, ring, 0x0607, Hex("01FF"), f55},
        {"auto backup", SEND_AUTOBACKUPCMD, &one, {}, ring, 0x0601, Hex("0701"), f55},
        {"video format", SEND_VIDEOFORMATCMD, &videoFormat, {}, ring, 0x0670, Hex("03"), f55},
        {"host address", SEND_HOSTIPCMD, nullptr, {}, ring, 0x0401, Hex("C0A80107"), f55},
        {"discover",
         SEND_DISCOVERCMD,
         pcAddress,
         {},
         CommandRoute::Discovery,
         0x8080,
         Hex("FFC0A80107"),
         f55},
        {"multi take 1",
         SEND_MULTITAKE1CMD,
         nullptr,
         {},
         CommandRoute::Discovery,
         0x0580,
         Hex("141521"),
         char(0xFF)},
        {"multi take 2",
         SEND_MULTITAKE2CMD,
         nullptr,
         {},
         CommandRoute::Discovery,
         0x0581,
         Hex("141521"),
         char(0xFF)},
        {"USB hello", SEND_USBHELLOCMD, &one, {}, CommandRoute::Usb, 0x0001, Hex("01"), f55},
    };

    QSet<int> covered;
    for (const Case &k : cases) {
        const BuiltCommand c = BuildCommand(k.obj, k.type, X(k.x), Inputs());
        const QByteArray label = QByteArray(k.name) + " (type " + QByteArray::number(k.type) + ")";
        QVERIFY2(c.route == k.route, label.constData());
        QVERIFY2(c.opcode == k.opcode,
                 (label + ": opcode 0x" + QByteArray::number(c.opcode, 16)).constData());
        QVERIFY2(
            ParamsOf(c) == Params32(k.head, k.fill),
            (label + ": " + ParamsOf(c).toHex(' ') + "\n  expected " + Params32(k.head, k.fill).toHex(' '))
                .constData());
        covered.insert(k.type);
    }
    for (int type = kFirstCommandType; type <= kLastCommandType; ++type)
        QVERIFY2(covered.contains(type), QByteArray::number(type).constData());
}

void TestCommands::refusals()
{
    const auto m = FilledMachine();
    const quint8 count33 = 33;
    struct Case {
        const char *name;
        int type;
        const void *obj;
        QByteArray x;
        std::function<void(CommandInputs &)> adjust;
    };
    const std::vector<Case> cases = {
        {"type 38", 38, m.get(), Hex("000000"), {}},
        {"type 39", 39, m.get(), Hex("000000"), {}},
        {"type -1", -1, m.get(), Hex("000000"), {}},
        {"batch type through the single path", SEND_LONGCROPCMD, m.get(), Hex("000000"), {}},
        {"version inquire without record", SEND_VERINQUIRECMD, nullptr, {}, {}},
        {"all config without record", SEND_ALLCFGCMD, nullptr, {}, {}},
        {"USB hello without record", SEND_USBHELLOCMD, nullptr, {}, {}},
        {"discover without address bytes", SEND_DISCOVERCMD, nullptr, {}, {}},
        {"crop without extra bytes", SEND_INPUTCROPCMD, &m->InputCrop[0], {}, {}},
        {"layer set without extra bytes", SEND_LAYERSETCMD, &m->MosaicLayer.Layer[0], {}, {}},
        {"crop channel 3", SEND_INPUTCROPCMD, &m->InputCrop[0], Hex("0003"), {}},
        {"crop port 6", SEND_INPUTCROPCMD, &m->InputCrop[0], Hex("0600"), {}},
        {"EDID channel 3", SEND_INPUTEDIDCMD, &m->InputEdid[0], Hex("000302"), {}},
        {"EDID port 6", SEND_INPUTEDIDCMD, &m->InputEdid[0], Hex("060002"), {}},
        {"zoom in no working mode", SEND_LAYERZOOMCMD, &m->MosaicLayer.Zoom[0], Hex("010000"), {}},
        {"zoom mosaic layer 4", SEND_LAYERZOOMCMD, &m->MosaicLayer.Zoom[0], Hex("000004"), {}},
        {"zoom switch layer 3", SEND_LAYERZOOMCMD, &m->MosaicLayer.Zoom[0], Hex("020003"), {}},
        {"zoom switch group 2", SEND_LAYERZOOMCMD, &m->MosaicLayer.Zoom[0], Hex("020200"), {}},
        {"picture backup layer 2 (layer is X1)",
         SEND_LAYERPICCMD,
         &m->BackupLayer.Picture[0],
         Hex("040200"),
         {}},
        {"picture group 2 (group is X2)", SEND_LAYERPICCMD, &m->BackupLayer.Picture[0], Hex("040002"), {}},
        {"chroma backup layer 2", SEND_LAYERCHROMACMD, &m->BackupLayer.Chroma[0], Hex("040002"), {}},
        {"layer set layer 4", SEND_LAYERSETCMD, &m->MosaicLayer.Layer[0], Hex("0304"), {}},
        {"raw layer bytes beyond the parameters", SEND_LAYERSETCMD, &count33, Hex("0A"), {}},
        {"host address never discovered",
         SEND_HOSTIPCMD,
         nullptr,
         {},
         [](CommandInputs &in) { in.discoveryLocalAddress.clear(); }},
        {"host address of three numbers",
         SEND_HOSTIPCMD,
         nullptr,
         {},
         [](CommandInputs &in) { in.discoveryLocalAddress = QStringLiteral("192.168.1"); }},
        {"host address number above 255",
         SEND_HOSTIPCMD,
         nullptr,
         {},
         [](CommandInputs &in) { in.discoveryLocalAddress = QStringLiteral("192.168.1.300"); }},
        {"time sync without a time", SEND_TIMESYNCCMD, nullptr, {}, [](CommandInputs &in) { in.now = {}; }},
    };
    for (const Case &k : cases) {
        CommandInputs in = Inputs();
        if (k.adjust)
            k.adjust(in);
        const BuiltCommand c = BuildCommand(k.obj, k.type, X(k.x), in);
        QVERIFY2(c.route == CommandRoute::None, k.name);
        QVERIFY2(!c.refusal.isEmpty(), k.name);
    }
}

void TestCommands::layerSetSubCommands()
{
    const auto m = FilledMachine();
    const LayerCfg *layer = &m->MosaicLayer.Layer[2];
    const quint8 three = 3, five = 5, none = 0, all = 32;
    QByteArray thirtyTwo(1, char(LAYERSET_RAW));
    for (int i = 1; i < kParamSize; ++i)
        thirtyTwo.append(char(0xA0 + i));

    struct Case {
        const char *name;
        const void *obj;
        QByteArray x;
        QByteArray head;
    };
    const std::vector<Case> cases = {
        {"0 on/off", layer, Hex("0002"), Hex("00550221")},
        {"1 source", layer, Hex("0102"), Hex("0155022223 2426")},
        {"2 logo", layer, Hex("0202"), Hex("02550227")},
        {"3 geometry", layer, Hex("0302"), Hex("03550255 A6A3A2A1 B6B3B2B1 C6C3C2C1 D6D3D2D1")},
        {"4 alpha", layer, Hex("0402"), Hex("04550228")},
        {"5 rotation, low byte", layer, Hex("0502"), Hex("05550229")},
        {"6 unknown", layer, Hex("0602"), {}},
        {"9 unknown", layer, Hex("0902"), {}},
        {"255 unknown", layer, Hex("FF02"), {}},
        {"10 with a count of 3", &three, Hex("0AABCDEF99"), Hex("0AABCD")},
        {"10 fade bytes", &five, Hex("0A5502010A"), Hex("0A5502010A")},
        {"10 with a count of 0", &none, Hex("0A"), {}},
        {"10 with a count of 32", &all, thirtyTwo, thirtyTwo},
    };
    for (const Case &k : cases) {
        const BuiltCommand c = BuildCommand(k.obj, SEND_LAYERSETCMD, X(k.x), Inputs());
        QVERIFY2(c.route == CommandRoute::Ring, k.name);
        QCOMPARE(c.opcode, quint16(0x0650));
        QVERIFY2(ParamsOf(c) == Params32(k.head),
                 (QByteArray(k.name) + ": " + ParamsOf(c).toHex(' ')).constData());
    }
}

void TestCommands::batchFrameCounts()
{
    const auto m = FilledMachine();
    const std::vector<std::pair<int, std::vector<int>>> expected = {
        {SEND_LONGCROPCMD, {18}},
        {SEND_LONGOUTPUTCMD, {7}},
        {SEND_LONGLAYERCMD, {16, 24, 8}},
        {SEND_LONGTASKCMD, {10}},
    };
    for (const auto &[type, counts] : expected) {
        const BuiltBatch b = BuildLongCommand(m.get(), type);
        std::vector<int> got;
        for (const BatchFrame &f : b.frames)
            got.push_back(f.count);
        QVERIFY2(got == counts, QByteArray::number(type).constData());
    }
    for (int type : {int(SEND_USBHELLOCMD), 39, 44, -1})
        QVERIFY(BuildLongCommand(m.get(), type).frames.empty());
    QVERIFY(BuildLongCommand(nullptr, SEND_LONGCROPCMD).frames.empty());
}

void TestCommands::batchFramesAreWellFormed()
{
    const auto m = FilledMachine();
    const QByteArray header = Hex("EDCB2838");
    for (int type = SEND_LONGCROPCMD; type <= SEND_LONGTASKCMD; ++type) {
        for (const BatchFrame &f : BuildLongCommand(m.get(), type).frames) {
            QCOMPARE(f.data.size(), kLongDataSize);
            for (int i = 0; i < f.count; ++i) {
                const QByteArray frame = f.data.mid(i * kShortFrameSize, kShortFrameSize);
                QCOMPARE(frame.left(4), header);
                QCOMPARE(quint8(frame[38]), Sum(frame, 0, 37));
            }
            const QByteArray tail = f.data.mid(f.count * kShortFrameSize);
            QCOMPARE(tail, QByteArray(tail.size(), char(0x55)));
        }
    }
}

void TestCommands::cropBatchMatchesSingleCommands()
{
    const auto m = FilledMachine();
    const BuiltBatch b = BuildLongCommand(m.get(), SEND_LONGCROPCMD);
    QCOMPARE(int(b.frames.size()), 1);
    int i = 0;
    for (int port = 0; port < kPortCount; ++port)
        for (int ch = 0; ch < kChannelCount; ++ch, ++i) {
            const quint8 x[] = {quint8(port), quint8(ch)};
            const BuiltCommand single = BuildCommand(&m->InputCrop[port], SEND_INPUTCROPCMD, x, Inputs());
            QCOMPARE(b.frames[0].data.mid(i * kShortFrameSize, kShortFrameSize), FrameOf(single));
        }
}

void TestCommands::outputBatchMatchesSingleCommands()
{
    auto m = FilledMachine();
    for (const auto &[resoId, flag] : std::vector<std::pair<int, quint8>>{{27, 2}, {10, 0}, {26, 0}}) {
        m->M_OutputData.ResoCfg.ResoId = resoId;
        const BuiltBatch b = BuildLongCommand(m.get(), SEND_LONGOUTPUTCMD);
        const QByteArray &data = b.frames.at(0).data;
        const BuiltCommand reso = BuildCommand(&m->M_OutputData, SEND_OUTPUTRESOCMD, &flag, Inputs());
        QCOMPARE(data.left(kShortFrameSize), FrameOf(reso));
        QCOMPARE(quint8(data[6]), flag);
        for (int w = 0; w < kOutputWindowCount; ++w) {
            const BuiltCommand win =
                BuildCommand(&m->M_OutputData.M_OPDisplayCfg[w], SEND_OUTPUTWINCMD, nullptr, Inputs());
            QCOMPARE(data.mid((1 + w) * kShortFrameSize, kShortFrameSize), FrameOf(win));
        }
    }
}

void TestCommands::layerBatchMatchesSingleCommands()
{
    const auto m = FilledMachine();
    const BuiltBatch b = BuildLongCommand(m.get(), SEND_LONGLAYERCMD);
    QCOMPARE(int(b.frames.size()), 3);

    // Picture, zoom and chroma frames of one layer against the single commands.
    auto check = [&](const QByteArray &data, int slot, quint8 mode, quint8 group, quint8 layer,
                     const PictureCfg &pic, const ZoomCfg &zoom, const ChromaCfg &chroma) {
        const quint8 picX[] = {mode, layer, group};
        const quint8 x[] = {mode, group, layer};
        const QByteArray frames = data.mid(slot * 4 * kShortFrameSize, 4 * kShortFrameSize);
        QCOMPARE(quint8(frames[6 + 3]), kLayerKindWhole);
        QCOMPARE(frames.mid(6, 3), QByteArray(reinterpret_cast<const char *>(x), 3));
        QCOMPARE(frames.mid(1 * kShortFrameSize, kShortFrameSize),
                 FrameOf(BuildCommand(&pic, SEND_LAYERPICCMD, picX, Inputs())));
        QCOMPARE(frames.mid(2 * kShortFrameSize, kShortFrameSize),
                 FrameOf(BuildCommand(&zoom, SEND_LAYERZOOMCMD, x, Inputs())));
        QCOMPARE(frames.mid(3 * kShortFrameSize, kShortFrameSize),
                 FrameOf(BuildCommand(&chroma, SEND_LAYERCHROMACMD, x, Inputs())));
    };
    const MosaicLayerSet &mo = m->MosaicLayer;
    for (int l = 0; l < kMosaicLayerCount; ++l)
        check(b.frames[0].data, l, 0, 0, quint8(l), mo.Picture[l], mo.Zoom[l], mo.Chroma[l]);
    const SwitchLayerSet &sw = m->SwitchLayer;
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int l = 0; l < kSwitchLayerCount; ++l)
            check(b.frames[1].data, g * kSwitchLayerCount + l, 2, quint8(g), quint8(l), sw.Picture[g][l],
                  sw.Zoom[g][l], sw.Chroma[g][l]);
    // A backup layer's group byte is its role (BMain), as the pages send it.
    const BackupLayerSet &bk = m->BackupLayer;
    for (int l = 0; l < kBackupLayerCount; ++l)
        check(b.frames[2].data, l, 4, bk.Layer[l].BMain, quint8(l), bk.Picture[l], bk.Zoom[l], bk.Chroma[l]);
}

void TestCommands::layerBatchWholeLayer()
{
    const auto m = FilledMachine();
    const BuiltBatch b = BuildLongCommand(m.get(), SEND_LONGLAYERCMD);
    auto params = [&](int frame, int slot) {
        return b.frames.at(std::size_t(frame)).data.mid(slot * kShortFrameSize + 6, kParamSize);
    };
    QCOMPARE(params(1, 5 * 4), Hex("02010200 9192939496979899 55555555"
                                   "ADA3A2A1 BDB3B2B1 CDC3C2C1 DDD3D2D1"));
    QCOMPARE(params(2, 1 * 4), Hex("04010100 B1B2B3B4B6B7B8B9 55555555"
                                   "AFA3A2A1 BFB3B2B1 CFC3C2C1 DFD3D2D1"));
}

void TestCommands::taskBatch()
{
    const auto m = FilledMachine();
    const BuiltBatch b = BuildLongCommand(m.get(), SEND_LONGTASKCMD);
    const QByteArray &data = b.frames.at(0).data;
    auto params = [&](int k) { return data.mid(k * kShortFrameSize + 6, kParamSize); };

    QCOMPARE(quint16(quint8(data[4]) | (quint8(data[5]) << 8)), quint16(0x0607));
    QCOMPARE(params(3), Hex("000E0255"
                            "06465666768696A6C6B001D6"
                            "07475767778797A7C7B001D7"
                            "55555555"));
    for (int k = 0; k < kTaskCount / 2; ++k) {
        const QByteArray first = ParamsOf(BuildCommand(&m->Task[2 * k], SEND_TASKSETCMD, nullptr, Inputs()));
        const QByteArray second =
            ParamsOf(BuildCommand(&m->Task[2 * k + 1], SEND_TASKSETCMD, nullptr, Inputs()));
        QCOMPARE(params(k).mid(4, 12), first.mid(4, 12));
        QCOMPARE(params(k).mid(16, 12), second.mid(4, 12));
    }

    // A record loaded from a project, or never read back, holds 0 in every
    // task's Id byte: each task still goes out under its own place.
    for (TaskRecord &t : m->Task)
        t.Id = 0;
    const QByteArray loaded = BuildLongCommand(m.get(), SEND_LONGTASKCMD).frames.at(0).data;
    for (int k = 0; k < kTaskCount / 2; ++k) {
        const QByteArray p = loaded.mid(k * kShortFrameSize + 6, kParamSize);
        QCOMPARE(int(quint8(p.at(4))), 2 * k);
        QCOMPARE(int(quint8(p.at(16))), 2 * k + 1);
    }
}

namespace {

struct Head {
    SendRings::PollResult result;
    SendRings::Outgoing out;
};

// Takes the head frame of the rings as the sender thread would, and
// acknowledges it so that the next one can follow.
Head TakeHead(MiddleHandler *h)
{
    Head head;
    head.result = zq::CoreTestAccess::Rings(*h).Poll(SendRings::Clock::now(), &head.out);
    if (head.result == SendRings::PollResult::Send) {
        const QByteArray &f = head.out.frame;
        const int opcodeAt = f.size() == kLongFrameSize ? 8 : 4;
        zq::CoreTestAccess::Rings(*h).Acknowledge(
            quint16(quint8(f[opcodeAt]) | (quint8(f[opcodeAt + 1]) << 8)), quint8(f[f.size() - 1]));
    }
    return head;
}

MachineEntry Machine(const char *address)
{
    MachineEntry e;
    e.IpAddr = QString::fromLatin1(address);
    e.IsCurrent = 1;
    return e;
}

} // namespace

void TestCommands::sendQueuesForCurrentMachine()
{
    MiddleHandler *h = Handler();
    zq::CoreTestAccess::Machines(*h).Clear();
    const QByteArray freeze = Hex("EDCB2838010606"
                                  "55555555555555555555555555555555555555555555555555555555555555"
                                  "70");
    LogCapture log;

    SendFreeze(core_);
    QVERIFY(log.contains(QStringLiteral("Send CommandType:25 IPAddr:")));
    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyShortSlots(), 1);
    // Queued with an empty destination: the sender has nowhere to send it.
    QCOMPARE(TakeHead(h).result, SendRings::PollResult::Discarded);

    zq::CoreTestAccess::Machines(*h).Append(Machine("10.0.0.5"));
    SendFreeze(core_);
    QVERIFY(log.contains(QStringLiteral("Send CommandType:25 IPAddr:10.0.0.5")));
    Head head = TakeHead(h);
    QCOMPARE(head.result, SendRings::PollResult::Send);
    QCOMPARE(head.out.address, QStringLiteral("10.0.0.5"));
    QCOMPARE(head.out.frame, freeze);

    SendFreeze(core_, QStringLiteral("10.0.0.9"));
    head = TakeHead(h);
    QCOMPARE(head.out.address, QStringLiteral("10.0.0.9"));

    core_.Context().SetDiscoveryLocalAddress(QStringLiteral("192.168.1.7"));
    SendHostIp(core_);
    head = TakeHead(h);
    QCOMPARE(head.out.frame.mid(4, 6), Hex("0104C0A80107"));
    core_.Context().SetDiscoveryLocalAddress(QString());

    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyShortSlots(), 0);
    zq::CoreTestAccess::Machines(*h).Clear();
}

// What the builder refuses reaches the core and stops there: the log says
// why, and nothing is queued, for one processor or a group, or written to the
// keyboard. Out-of-range indexes the typed sends refuse themselves.
void TestCommands::refusedBuildSendsNothing()
{
    MiddleHandler *h = Handler();
    zq::CoreTestAccess::Machines(*h).Clear();
    zq::CoreTestAccess::Machines(*h).Append(Machine("10.0.0.5"));
    core_.Context().SetDiscoveryLocalAddress(QString());
    const auto m = FilledMachine();
    QByteArray usb;
    h->SetUsbWriter([&usb](const QByteArray &frame) {
        usb += frame;
        return true;
    });
    LogCapture log;

    const int noWorkingMode = 1;
    QCOMPARE(SendLayerZoom(core_, noWorkingMode, 0, 0, m->MosaicLayer.Zoom[0]), SendResult::Refused);
    QVERIFY(log.contains(QStringLiteral("Send CommandType:%1 IPAddr:10.0.0.5").arg(SEND_LAYERZOOMCMD)));
    QCOMPARE(SendLayerChroma(core_, WORKMODE_BACKUP, 0, kBackupLayerCount, m->BackupLayer.Chroma[0]),
             SendResult::Refused);
    // No search has found the PC's address yet.
    QCOMPARE(SendHostIp(core_), SendResult::Refused);
    QCOMPARE(SendGroupHostIp(core_, {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6")}),
             SendResult::Refused);
    QCOMPARE(log.count(QStringLiteral("not sent")), 4);

    QCOMPARE(SendInputCrop(core_, *m, 0, kChannelCount), SendResult::Refused);
    QCOMPARE(SendLayerSet(core_, LAYERSET_GEOMETRY, kMosaicLayerCount, m->MosaicLayer.Layer[0]),
             SendResult::Refused);
    QCOMPARE(SendOutputWindow(core_, kOutputWindowCount, m->M_OutputData.M_OPDisplayCfg[0]), SendResult::Refused);

    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyShortSlots(), 0);
    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyLongSlots(), 0);
    QCOMPARE(zq::CoreTestAccess::Rings(*h).WaitingGroupFrames(), 0);
    QVERIFY(usb.isEmpty());
    h->SetUsbWriter(nullptr);
    zq::CoreTestAccess::Machines(*h).Clear();
}

void TestCommands::projectPartQueuesLongFrames()
{
    MiddleHandler *h = Handler();
    zq::CoreTestAccess::Machines(*h).Clear();
    const auto m = FilledMachine();

    SendProjectPart(core_, ProjectPart::Layers, *m, QStringLiteral("10.0.0.5"));
    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyLongSlots(), 3);
    for (int count : {16, 24, 8}) {
        const Head head = TakeHead(h);
        QCOMPARE(head.result, SendRings::PollResult::Send);
        QCOMPARE(head.out.address, QStringLiteral("10.0.0.5"));
        QCOMPARE(head.out.frame.size(), kLongFrameSize);
        QCOMPARE(head.out.frame.mid(8, 3), QByteArray::fromHex("0204") + char(count));
    }

    // No part beyond the project's five.
    QCOMPARE(SendProjectPart(core_, ProjectPart(kProjectPartCount), *m, QStringLiteral("10.0.0.5")),
             SendResult::Refused);
    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyLongSlots(), 0);
}

void TestCommands::usbHelloGoesToKeyboard()
{
    MiddleHandler *h = Handler();
    QList<QByteArray> frames;
    h->SetUsbWriter([&frames](const QByteArray &frame) {
        frames.append(frame);
        return true;
    });
    SendUsbHello(core_);
    h->SetUsbWriter(nullptr);

    QCOMPARE(frames.size(), 1);
    // USB frames sum from byte 3.
    QCOMPARE(frames[0], Hex("EDCB2838010001"
                            "55555555555555555555555555555555555555555555555555555555555555"
                            "85"));
    QCOMPARE(zq::CoreTestAccess::Rings(*h).BusyShortSlots(), 0);
}

ZQ_CORE_TEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
