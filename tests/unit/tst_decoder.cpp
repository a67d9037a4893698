// Report decoding. Every report is laid out here byte by byte, the way a
// processor sends it, independently of the decoder; each decoded record is
// compared field by field with the whole expected record, so that a write to
// a neighbouring field or index shows up as well as a missing one. The
// parameter bytes always sit in a heap buffer of exactly 32 bytes, so that an
// address-sanitizer build catches any read past them.
//
// The second half drives the same reports through MiddleHandler::DispatchReply
// and watches the real signals.

#include "LogCapture.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "ReplyDecoder.h"
#include "TestCore.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace zq;

namespace {

// Filler for every byte a report leaves unset. It shows up in expected records where a read runs
// into unset bytes: a 16-bit field read from two unset bytes is expected as 0x5555.
constexpr quint8 kUnused = 0x55;

// The 32 parameter bytes of one report; bytes not set stay 0x55 as the
// processor leaves them.
class Report
{
public:
    // The buffer starts at kParamSize bytes and never changes size. at() goes through
    // std::vector::at, so a case that writes past the last byte throws while the table is built
    // instead of growing the report.
    Report() : bytes_(kParamSize, kUnused) {}

    // Stores only the low 8 bits of v, so 300 becomes 44 and -1 becomes 255. Returns the report so
    // that calls can be chained.
    Report &at(int i, int v)
    {
        bytes_.at(std::size_t(i)) = quint8(v);
        return *this;
    }
    // Writes the values to consecutive bytes starting at i. For example, put(4, {1, 2, 3}) sets
    // bytes 4, 5 and 6.
    Report &put(int i, std::initializer_list<int> values)
    {
        for (int v : values)
            at(i++, v);
        return *this;
    }
    // Little-endian, low byte first. For example, 1920 (0x0780) puts 0x80 at i and 0x07 at i + 1,
    // so a decoder that swaps the bytes reads 32775.
    Report &le16(int i, quint16 v) { return at(i, v & 0xFF).at(i + 1, v >> 8); }
    // Four bytes, low byte first. For example, 70000 (0x00011170) becomes 0x70, 0x11, 0x01, 0x00
    // at i to i + 3.
    Report &le32(int i, quint32 v)
    {
        for (int k = 0; k < 4; ++k)
            at(i + k, int((v >> (8 * k)) & 0xFF));
        return *this;
    }
    // Copies exactly n characters, NULs included, so the caller decides how much of the field the
    // literal covers. The cast keeps a high Latin-1 byte such as 0xE9 intact even where char is
    // signed.
    Report &text(int i, const char *s, int n)
    {
        for (int k = 0; k < n; ++k)
            at(i + k, quint8(s[k]));
        return *this;
    }

    // A copy in a buffer of exactly 32 bytes.
    std::vector<quint8> buffer() const { return std::vector<quint8>(bytes_.begin(), bytes_.end()); }

private:
    // Always kParamSize bytes long; buffer() copies it whole, so the decoder sees a heap block of
    // exactly that size.
    std::vector<quint8> bytes_;
};

// ---- the whole record as name=value lines, for field-by-field comparison ----

class Dump
{
public:
    // One "name=value" line per field, in the fixed order DumpOf visits them. Two dumps therefore
    // line up index by index.
    QStringList lines;

    // Integers and enums go through qint64, so signed and unsigned fields of any width print as
    // their true value. A qint16 of -10 prints as -10, not 65526.
    template <typename T> void v(const QString &name, T value)
    {
        lines << name + QLatin1Char('=') + QString::number(qint64(value));
    }
    // The value is taken by copy, so the replace does not touch the record. NULs print as \0, so a
    // text that kept the bytes after its terminator differs visibly from one that stopped there.
    void v(const QString &name, QString value)
    {
        value.replace(QChar(0), QStringLiteral("\\0"));
        lines << name + QStringLiteral("=\"") + value + '"';
    }
    // Recurses once per element and adds "[i]" to the name. A two-level field such as SigHAct,
    // passed one row at a time, comes out as "…SigHAct[0][1]".
    template <typename T, std::size_t N> void v(const QString &name, const T (&a)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            v(name + QStringLiteral("[%1]").arg(i), a[i]);
    }
};

// A field left out here is not compared, so a decoder write into it would pass unnoticed. Every
// LayerCfg field must be listed.
void DumpLayer(Dump &d, const QString &n, const LayerCfg &l)
{
    d.v(n + ".OnOff", l.OnOff);
    d.v(n + ".HS", l.HS);
    d.v(n + ".VS", l.VS);
    d.v(n + ".HAct", l.HAct);
    d.v(n + ".VAct", l.VAct);
    // The logo report copies its size into these two fields of every layer in all three sets.
    d.v(n + ".LogoWidth", l.LogoWidth);
    d.v(n + ".LogoHeight", l.LogoHeight);
    d.v(n + ".GId", l.GId);
    d.v(n + ".AId", l.AId);
    d.v(n + ".Rotation", l.Rotation);
    d.v(n + ".Alpha", l.Alpha);
    d.v(n + ".TileEnable", l.TileEnable);
    d.v(n + ".TId", l.TId);
    d.v(n + ".LogoOnOff", l.LogoOnOff);
    // The layer cases set BMain to 9 beforehand and expect it to become the group number, so the
    // dump shows whether the layer report overwrote it.
    d.v(n + ".BMain", l.BMain);
}

void DumpZoom(Dump &d, const QString &n, const ZoomCfg &z)
{
    d.v(n + ".HS", z.HS);
    d.v(n + ".HAct", z.HAct);
    d.v(n + ".VS", z.VS);
    d.v(n + ".VAct", z.VAct);
    d.v(n + ".HRang", z.HRang);
    d.v(n + ".VRang", z.VRang);
    d.v(n + ".OnOff", z.OnOff);
}

void DumpChroma(Dump &d, const QString &n, const ChromaCfg &c)
{
    d.v(n + ".MinR", c.MinR);
    d.v(n + ".MaxR", c.MaxR);
    d.v(n + ".MinG", c.MinG);
    d.v(n + ".MaxG", c.MaxG);
    d.v(n + ".MinB", c.MinB);
    d.v(n + ".MaxB", c.MaxB);
    d.v(n + ".OnOff", c.OnOff);
    d.v(n + ".Mode", c.Mode);
}

void DumpPicture(Dump &d, const QString &n, const PictureCfg &p)
{
    d.v(n + ".Brightness", p.Brightness);
    d.v(n + ".Contrast", p.Contrast);
    d.v(n + ".Saturation", p.Saturation);
    d.v(n + ".ColorTempMode", p.ColorTempMode);
    d.v(n + ".ColorTempR", p.ColorTempR);
    d.v(n + ".ColorTempG", p.ColorTempG);
    d.v(n + ".ColorTempB", p.ColorTempB);
}

// Used for the mosaic and backup sets, whose arrays take a single layer index. The count comes
// from the caller because each set has its own size. DurationTime is dumped once per set, after
// the layers.
template <typename Set> void DumpLayerSet(Dump &d, const QString &n, const Set &s, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString at = QStringLiteral("%1[%2]").arg(n).arg(i);
        DumpLayer(d, at + ".Layer", s.Layer[i]);
        DumpZoom(d, at + ".Zoom", s.Zoom[i]);
        DumpChroma(d, at + ".Chroma", s.Chroma[i]);
        DumpPicture(d, at + ".Picture", s.Picture[i]);
    }
    d.v(n + ".DurationTime", s.DurationTime);
}

// Both records go through this same function, so the two lists always have equal length. Line i
// names the same field in each, which is what DiffOf relies on.
QStringList DumpOf(const MachineData &m)
{
    Dump d;
    d.v("SystemWork", m.SystemWork);
    d.v("BrightLevel", m.BrightLevel);
    d.v("GammaMode", m.GammaMode);
    d.v("GammaValue", m.GammaValue);
    d.v("GenLock", m.GenLock);
    d.v("Freeze", m.Freeze);
    d.v("AutoBackup", m.AutoBackup);

    const OutputData &o = m.M_OutputData;
    // Every output window is dumped. The index cases rely on this to show that window 6 or 255
    // wrote nothing into any existing window.
    for (int i = 0; i < kOutputWindowCount; ++i) {
        const OutputWindowCfg &w = o.M_OPDisplayCfg[i];
        const QString n = QStringLiteral("M_OPDisplayCfg[%1]").arg(i);
        d.v(n + ".OnOff", w.OnOff);
        d.v(n + ".Id", w.Id);
        d.v(n + ".HS", w.HS);
        d.v(n + ".VS", w.VS);
        d.v(n + ".HAct", w.HAct);
        d.v(n + ".VAct", w.VAct);
        d.v(n + ".MosaicHS", w.MosaicHS);
        d.v(n + ".MosaicVS", w.MosaicVS);
        d.v(n + ".MosaicHAct", w.MosaicHAct);
        d.v(n + ".MosaicVAct", w.MosaicVAct);
    }
    const ResolutionCfg &r = o.ResoCfg;
    d.v("ResoCfg.ResoId", r.ResoId);
    d.v("ResoCfg.HAct", r.HAct);
    d.v("ResoCfg.VAct", r.VAct);
    d.v("ResoCfg.Fps", r.Fps);
    d.v("ResoCfg.HTotal", r.HTotal);
    d.v("ResoCfg.HSync", r.HSync);
    d.v("ResoCfg.HBp", r.HBp);
    d.v("ResoCfg.VTotal", r.VTotal);
    d.v("ResoCfg.VSync", r.VSync);
    d.v("ResoCfg.VBp", r.VBp);
    d.v("OutputMode", o.OutputMode);
    d.v("HdmiCfg.ColorSpace", o.HdmiCfg.ColorSpace);
    d.v("HdmiCfg.RgbRange", o.HdmiCfg.RgbRange);
    d.v("HdmiCfg.ColorDepth", o.HdmiCfg.ColorDepth);
    d.v("HdmiCfg.HdrOnOff", o.HdmiCfg.HdrOnOff);
    d.v("HdmiCfg.SignalType", o.HdmiCfg.SignalType);
    d.v("HdmiCfg.OutputPort", o.HdmiCfg.OutputPort);

    DumpLayerSet(d, "MosaicLayer", m.MosaicLayer, kMosaicLayerCount);
    // Switch layers are indexed by group, then by layer. The switch cases use group 1 layer 2, or
    // group 0, and expect only that cell to change.
    for (int g = 0; g < kSwitchGroupCount; ++g) {
        for (int i = 0; i < kSwitchLayerCount; ++i) {
            const QString at = QStringLiteral("SwitchLayer[%1][%2]").arg(g).arg(i);
            DumpLayer(d, at + ".Layer", m.SwitchLayer.Layer[g][i]);
            DumpZoom(d, at + ".Zoom", m.SwitchLayer.Zoom[g][i]);
            DumpChroma(d, at + ".Chroma", m.SwitchLayer.Chroma[g][i]);
            DumpPicture(d, at + ".Picture", m.SwitchLayer.Picture[g][i]);
        }
    }
    d.v("SwitchLayer.DurationTime", m.SwitchLayer.DurationTime);
    DumpLayerSet(d, "BackupLayer", m.BackupLayer, kBackupLayerCount);

    // Each working-mode group has a row of preset flags and names; the array overload expands each
    // row into one line per preset.
    for (int g = 0; g < kPresetModeCount; ++g) {
        d.v(QStringLiteral("PresetValid[%1]").arg(g), m.PresetValid[g]);
        d.v(QStringLiteral("PresetName[%1]").arg(g), m.PresetName[g]);
    }
    // PortCfg, InputSignal, InputCrop and InputEdid share the port index, so one loop covers all
    // four per port.
    for (int i = 0; i < kPortCount; ++i) {
        const PortCfgRecord &c = m.PortCfg[i];
        const QString n = QStringLiteral("PortCfg[%1]").arg(i);
        d.v(n + ".PortNum", c.PortNum);
        d.v(n + ".ActId", c.ActId);
        d.v(n + ".ChnlId", c.ChnlId);
        d.v(n + ".InputType", c.InputType);
        d.v(n + ".Name", c.Name);

        const InputSignalRecord &s = m.InputSignal[i];
        const QString sn = QStringLiteral("InputSignal[%1]").arg(i);
        // Each row holds one value per channel. The signal and crop reports fill row 0 and row 1
        // of one channel at a time.
        for (int row = 0; row < kRowCount; ++row) {
            const QString rn = QStringLiteral("[%1]").arg(row);
            d.v(sn + ".SigHAct" + rn, s.SigHAct[row]);
            d.v(sn + ".SigVAct" + rn, s.SigVAct[row]);
            d.v(sn + ".SigC" + rn, s.SigC[row]);
            d.v(sn + ".SigD" + rn, s.SigD[row]);
            d.v(sn + ".Interlaced" + rn, s.Interlaced[row]);
        }

        const InputCropRecord &cr = m.InputCrop[i];
        const QString cn = QStringLiteral("InputCrop[%1]").arg(i);
        for (int row = 0; row < kRowCount; ++row) {
            const QString rn = QStringLiteral("[%1]").arg(row);
            d.v(cn + ".HS" + rn, cr.HS[row]);
            d.v(cn + ".HAct" + rn, cr.HAct[row]);
            d.v(cn + ".VS" + rn, cr.VS[row]);
            d.v(cn + ".VAct" + rn, cr.VAct[row]);
            d.v(cn + ".CropE" + rn, cr.CropE[row]);
            d.v(cn + ".CropF" + rn, cr.CropF[row]);
            d.v(cn + ".OnOff" + rn, cr.OnOff[row]);
        }

        const InputEdidRecord &e = m.InputEdid[i];
        const QString en = QStringLiteral("InputEdid[%1]").arg(i);
        d.v(en + ".EdidHAct", e.EdidHAct);
        d.v(en + ".EdidVAct", e.EdidVAct);
        d.v(en + ".EdidFps", e.EdidFps);
        d.v(en + ".EdidHBlank", e.EdidHBlank);
        d.v(en + ".EdidVBlank", e.EdidVBlank);
    }
    // The tile reports write whole tiles, so every member of SrcA and SrcB is compared through the
    // array overload.
    for (int i = 0; i < kTileCount; ++i) {
        const InputTileRecord &t = m.InputTile[i];
        const QString n = QStringLiteral("InputTile[%1]").arg(i);
        d.v(n + ".Enable", t.Enable);
        d.v(n + ".SrcA", t.SrcA);
        d.v(n + ".SrcB", t.SrcB);
        d.v(n + ".Name", t.Name);
    }
    d.v("StdVoltage", m.StdVoltage);
    d.v("Voltage", m.Voltage);
    for (int i = 0; i < kVersionCount; ++i) {
        const QString n = QStringLiteral("Version[%1]").arg(i);
        d.v(n + ".VerA", m.Version[i].VerA);
        d.v(n + ".VerB", m.Version[i].VerB);
        d.v(n + ".Text", m.Version[i].Text);
    }
    d.v("Version3", m.Version3);
    const LogoCfgRecord &l = m.LogoCfg;
    d.v("LogoCfg.Index", l.Index);
    d.v("LogoCfg.Mode", l.Mode);
    d.v("LogoCfg.ByteA", l.ByteA);
    d.v("LogoCfg.ByteB", l.ByteB);
    d.v("LogoCfg.PosX", l.PosX);
    d.v("LogoCfg.PosY", l.PosY);
    d.v("LogoCfg.Width", l.Width);
    d.v("LogoCfg.Height", l.Height);
    // A task report names its task by the first byte of each record, so a wrong index shows here
    // as a change to an unexpected Task line.
    for (int i = 0; i < kTaskCount; ++i) {
        const TaskRecord &t = m.Task[i];
        const QString n = QStringLiteral("Task[%1]").arg(i);
        d.v(n + ".Id", t.Id);
        d.v(n + ".Year", t.Year);
        d.v(n + ".Month", t.Month);
        d.v(n + ".Day", t.Day);
        d.v(n + ".Hour", t.Hour);
        d.v(n + ".Min", t.Min);
        d.v(n + ".Sec", t.Sec);
        d.v(n + ".TaskOption", t.TaskOption);
        d.v(n + ".TaskPried", t.TaskPried);
        d.v(n + ".TaskByte10", t.TaskByte10);
        d.v(n + ".TaskPresetId", t.TaskPresetId);
    }
    d.v("TaskStatus", m.TaskStatus);
    d.v("BoardFlag", m.BoardFlag);
    return d.lines;
}

// The lines in which two records differ, as "field: want X, got Y".
QString DiffOf(const MachineData &want, const MachineData &got)
{
    // Both dumps come from DumpOf and so have the same length. A differing line i is reported as,
    // for example, "want ResoCfg.HAct=1920, got ResoCfg.HAct=0".
    const QStringList a = DumpOf(want), b = DumpOf(got);
    QStringList diff;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            diff << QStringLiteral("want %1, got %2").arg(a[i], b.value(i));
    }
    // An empty result means the two records are equal field for field.
    return diff.join(QStringLiteral("; "));
}

// A macro rather than a function: QVERIFY2 returns from the function it is written in, and inside
// a helper it would only leave the helper. The do/while(false) makes the macro a single statement
// after an if.
#define CHECK_RECORD(want, got)                                                                              \
    do {                                                                                                     \
        const QString diff_ = DiffOf(want, got);                                                             \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                                        \
    } while (false)

// ---- refresh events as readable text ----

const char *NameOf(Refresh kind)
{
    // There is no default, so a compiler can warn when a Refresh value is added without a name
    // here. "?" covers values outside the named ones.
    switch (kind) {
    case Refresh::RequestEnd:
        return "RequestEnd";
    case Refresh::AllCfg:
        return "AllCfg";
    case Refresh::Freeze:
        return "Freeze";
    case Refresh::PresetValid:
        return "PresetValid";
    case Refresh::PresetOpResult:
        return "PresetOpResult";
    case Refresh::InputCfg:
        return "InputCfg";
    case Refresh::InputSignal:
        return "InputSignal";
    case Refresh::InputCrop:
        return "InputCrop";
    case Refresh::InputEdid:
        return "InputEdid";
    case Refresh::InputTile:
        return "InputTile";
    case Refresh::OutputReso:
        return "OutputReso";
    case Refresh::OutputWindow:
        return "OutputWindow";
    case Refresh::OutputHdmiSetting:
        return "OutputHdmiSetting";
    case Refresh::LayerData:
        return "LayerData";
    case Refresh::PictureData:
        return "PictureData";
    case Refresh::LayerZoomData:
        return "LayerZoomData";
    case Refresh::LayerChromaKey:
        return "LayerChromaKey";
    case Refresh::TakeData:
        return "TakeData";
    case Refresh::TakeStatus:
        return "TakeStatus";
    case Refresh::MachineVer:
        return "MachineVer";
    case Refresh::MachineElectric:
        return "MachineElectric";
    case Refresh::LogoData:
        return "LogoData";
    case Refresh::TestPattern:
        return "TestPattern";
    case Refresh::ResetFactory:
        return "ResetFactory";
    case Refresh::TaskData:
        return "TaskData";
    case Refresh::SyncLock:
        return "SyncLock";
    case Refresh::HdrStatus:
        return "HdrStatus";
    case Refresh::IpBoardVideoFormat:
        return "IpBoardVideoFormat";
    }
    return "?";
}

// Turns each event into "Name(a,b)", for example TestPattern with 2 and 4 into "TestPattern(2,4)".
// A failed comparison then shows names, not enum numbers.
template <typename Events> QStringList Texts(const Events &events)
{
    QStringList out;
    for (const RefreshEvent &e : events)
        out << QStringLiteral("%1(%2,%3)").arg(QLatin1String(NameOf(e.kind))).arg(e.a).arg(e.b);
    return out;
}

// ---- the fixture records ----

// The default record with the fallback names a page may have set.
MachineData Defaults()
{
    // Each port and each preset slot gets a distinct name, such as "Default port 4" or "Default
    // 2-3". A name copied from the wrong index therefore shows in the dump.
    MachineData d;
    for (int i = 0; i < kPortCount; ++i)
        d.PortCfg[i].Name = QStringLiteral("Default port %1").arg(i);
    for (int g = 0; g < kPresetModeCount; ++g)
        for (int i = 0; i < kPresetCount; ++i)
            d.PresetName[g][i] = QStringLiteral("Default %1-%2").arg(g).arg(i);
    return d;
}

// The working mode picks the set; the group is used only for the switch set. Any mode other than
// switch or backup falls back to mosaic. For example, backup with idx 1 gives
// BackupLayer.Layer[1].
LayerCfg &LayerOf(MachineData &d, int mode, int group, int idx)
{
    if (mode == WORKMODE_SWITCH)
        return d.SwitchLayer.Layer[group][idx];
    return mode == WORKMODE_BACKUP ? d.BackupLayer.Layer[idx] : d.MosaicLayer.Layer[idx];
}
// Same choice as LayerOf, for the zoom records.
ZoomCfg &ZoomOf(MachineData &d, int mode, int group, int idx)
{
    if (mode == WORKMODE_SWITCH)
        return d.SwitchLayer.Zoom[group][idx];
    return mode == WORKMODE_BACKUP ? d.BackupLayer.Zoom[idx] : d.MosaicLayer.Zoom[idx];
}
// Same choice as LayerOf, for the chroma-key records.
ChromaCfg &ChromaOf(MachineData &d, int mode, int group, int idx)
{
    if (mode == WORKMODE_SWITCH)
        return d.SwitchLayer.Chroma[group][idx];
    return mode == WORKMODE_BACKUP ? d.BackupLayer.Chroma[idx] : d.MosaicLayer.Chroma[idx];
}
// Same choice as LayerOf, for the picture records.
PictureCfg &PictureOf(MachineData &d, int mode, int group, int idx)
{
    if (mode == WORKMODE_SWITCH)
        return d.SwitchLayer.Picture[group][idx];
    return mode == WORKMODE_BACKUP ? d.BackupLayer.Picture[idx] : d.MosaicLayer.Picture[idx];
}

// ---- the cases ----

using Edit = std::function<void(MachineData &)>;
using Events = std::vector<RefreshEvent>;

// Each case belongs to one of the three row-driven test functions; addRows keeps only the cases of
// the group it is given.
enum class Group { Reports, Indexes, Counts };

struct Case {
    Group group;
    // Used as the data-row tag, so it must point to storage that outlives the table.
    const char *name;
    quint16 opcode;
    // The 32 parameter bytes exactly as sent; each decode works on a fresh copy of them.
    Report report;
    Edit expect;                  // what the report writes into a record
    std::optional<Events> events; // for the current machine; unset: not checked
    // The heartbeat flag expected from every decode of this case: from the current machine, from
    // another one, and with no record at all.
    bool heartbeat;
    Edit prepare = nullptr; // the record before the report
};

// The expectation for a report that may only raise events, or must be ignored: the record after
// decoding equals the record before.
const Edit kNoChange = [](MachineData &) {};

// The same four record kinds for all three sets. Layer and group differ per set, so a write into
// the wrong set or index shows.
void LayerCases(std::vector<Case> &cases)
{
    struct Set {
        const char *name;
        int mode, group, idx;
    };
    // The switch set uses group 1 and the backup set uses layer 1. Both lie inside the arrays; the
    // index cases go one past them.
    const Set sets[] = {{"mosaic", WORKMODE_MOSAIC, 0, 3},
                        {"switch", WORKMODE_SWITCH, 1, 2},
                        {"backup", WORKMODE_BACKUP, 1, 1}};
    // Case keeps only a const char*. A deque never moves its elements on push_back, so the earlier
    // names stay valid. Being static, they live as long as the static case table.
    static std::deque<QByteArray> names; // case names must outlive the table
    for (const Set &s : sets) {
        const int mode = s.mode, group = s.group, idx = s.idx;
        // Puts the machine in this set's mode, so the report concerns the shown set and its event
        // is expected. BMain 9 must be overwritten by the layer kind. Chroma Mode 1 must survive
        // the chroma report, which carries no mode.
        auto inMode = [=](MachineData &d) {
            d.SystemWork = mode;
            LayerOf(d, mode, group, idx).BMain = 9;
            ChromaOf(d, mode, group, idx).Mode = 1;
        };
        // Bytes 0 to 3 are the set, the group, the layer and the record kind. The kind numbers are
        // 0 layer, 1 picture, 2 zoom, 3 chroma.
        auto head = [=](int kind) { return Report().put(0, {mode, group, idx, kind}); };
        auto name = [&](const char *kind) {
            names.push_back(QByteArray("0x0661 ") + s.name + " " + kind);
            return names.back().constData();
        };

        // The layer kind puts eight single bytes at 4 to 11, in the order OnOff, TileEnable, TId,
        // GId, AId, LogoOnOff, Alpha, Rotation. Bytes 12 to 15 stay unset, and four 32-bit values
        // follow. HS of 70000 needs more than 16 bits, so a narrower read shows.
        cases.push_back({Group::Reports, name("layer"), 0x0661,
                         head(0)
                             .put(4, {1, 2, 3, 4, 5, 6, 200, 7})
                             .le32(16, 70000)
                             .le32(20, 0x0203)
                             .le32(24, 1920)
                             .le32(28, 1080),
                         [=](MachineData &d) {
                             LayerCfg &l = LayerOf(d, mode, group, idx);
                             l.OnOff = 1;
                             l.TileEnable = 2;
                             l.TId = 3;
                             l.GId = 4;
                             l.AId = 5;
                             l.LogoOnOff = 6;
                             l.Alpha = 200;
                             l.Rotation = 7;
                             l.HS = 70000;
                             l.VS = 0x0203;
                             l.HAct = 1920;
                             l.VAct = 1080;
                             // BMain is expected to become the group byte: 0 for mosaic, 1 for
                             // both switch and backup here.
                             l.BMain = quint8(group);
                         },
                         Events{{Refresh::LayerData, idx}}, true, inMode});
        // Brightness, contrast and saturation sit at bytes 4 to 6. Bytes 7 and 8 stay unset, and
        // the colour-temperature mode and its R, G and B levels follow at 9 to 12.
        cases.push_back({Group::Reports, name("picture"), 0x0661,
                         head(1).put(4, {60, 55, 45}).put(9, {2, 10, 20, 30}),
                         [=](MachineData &d) {
                             PictureCfg &p = PictureOf(d, mode, group, idx);
                             p.Brightness = 60;
                             p.Contrast = 55;
                             p.Saturation = 45;
                             p.ColorTempMode = 2;
                             p.ColorTempR = 10;
                             p.ColorTempG = 20;
                             p.ColorTempB = 30;
                         },
                         Events{{Refresh::PictureData, idx}}, true, inMode});
        // A byte of 3 at 4 is expected to read as OnOff 1. Six 16-bit values follow from byte 5:
        // HS, VS, HAct, VAct, HRang, VRang.
        cases.push_back(
            {Group::Reports, name("zoom"), 0x0661,
             head(2).at(4, 3).le16(5, 100).le16(7, 50).le16(9, 960).le16(11, 540).le16(13, 1920).le16(15,
                                                                                                      1080),
             [=](MachineData &d) {
                 ZoomCfg &z = ZoomOf(d, mode, group, idx);
                 z.OnOff = 1;
                 z.HS = 100;
                 z.VS = 50;
                 z.HAct = 960;
                 z.VAct = 540;
                 z.HRang = 1920;
                 z.VRang = 1080;
             },
             Events{{Refresh::LayerZoomData, idx}}, true, inMode});
        // OnOff at byte 4, then the minimum and maximum of red, green and blue, one byte each.
        cases.push_back({Group::Reports, name("chroma"), 0x0661, head(3).put(4, {1, 10, 20, 30, 40, 50, 60}),
                         [=](MachineData &d) {
                             ChromaCfg &c = ChromaOf(d, mode, group, idx);
                             c.OnOff = 1;
                             c.MinR = 10;
                             c.MaxR = 20;
                             c.MinG = 30;
                             c.MaxG = 40;
                             c.MinB = 50;
                             c.MaxB = 60;
                         },
                         Events{{Refresh::LayerChromaKey, idx}}, true, inMode});
    }

    // A prepare step that only sets the working mode and leaves every layer at its default.
    auto mode = [](int m) { return [m](MachineData &d) { d.SystemWork = m; }; };
    // Byte 0 is 0, the mosaic set, while the machine works in backup mode. Mosaic layer 1 is still
    // written, but no refresh is expected because it is not the set on show.
    cases.push_back({Group::Reports, "0x0661 mosaic set while in backup mode: written, silent", 0x0661,
                     Report().put(0, {0, 0, 1, 3, 1, 10, 20, 30, 40, 50, 60}),
                     [](MachineData &d) {
                         ChromaCfg &c = d.MosaicLayer.Chroma[1];
                         c.OnOff = 1;
                         c.MinR = 10;
                         c.MaxR = 20;
                         c.MinG = 30;
                         c.MaxG = 40;
                         c.MinB = 50;
                         c.MaxB = 60;
                     },
                     Events{}, true, mode(WORKMODE_BACKUP)});
    // Picture data for switch group 0 is written but raises nothing.
    // dispatchSwitchPictureOnlyForGroupOne shows that group 1 does raise the picture refresh.
    cases.push_back({Group::Reports, "0x0661 switch picture of group 0: written, silent", 0x0661,
                     Report().put(0, {2, 0, 2, 1, 60, 55, 45}).put(9, {2, 10, 20, 30}),
                     [](MachineData &d) {
                         PictureCfg &p = d.SwitchLayer.Picture[0][2];
                         p.Brightness = 60;
                         p.Contrast = 55;
                         p.Saturation = 45;
                         p.ColorTempMode = 2;
                         p.ColorTempR = 10;
                         p.ColorTempG = 20;
                         p.ColorTempB = 30;
                     },
                     Events{}, true, mode(WORKMODE_SWITCH)});
    // Unlike the picture kind, a chroma key for switch group 0 is expected to raise its refresh,
    // with the layer index 1.
    cases.push_back({Group::Reports, "0x0661 switch layer of group 0 emits", 0x0661,
                     Report().put(0, {2, 0, 1, 3, 1, 10, 20, 30, 40, 50, 60}),
                     [](MachineData &d) {
                         ChromaCfg &c = d.SwitchLayer.Chroma[0][1];
                         c.OnOff = 1;
                         c.MinR = 10;
                         c.MaxR = 20;
                         c.MinG = 30;
                         c.MaxG = 40;
                         c.MinB = 50;
                         c.MaxB = 60;
                     },
                     Events{{Refresh::LayerChromaKey, 1}}, true, mode(WORKMODE_SWITCH)});
    // With byte 0 and the working mode both 1, no set is chosen: nothing is written and nothing is
    // raised, yet the report still counts as a heartbeat.
    cases.push_back({Group::Reports, "0x0661 set 1 is no working mode", 0x0661,
                     Report().put(0, {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}), kNoChange, Events{}, true,
                     mode(1)});
    // Record kind 4 lies past the four known kinds, so the report is ignored. With no prepare, the
    // record starts from its defaults.
    cases.push_back({Group::Reports, "0x0661 record kind 4", 0x0661,
                     Report().put(0, {0, 0, 0, 4, 1, 1, 1, 1, 1}), kNoChange, Events{}, true, nullptr});
}

// Record setters taking the values in the order the report carries them.
void SetTask(TaskRecord &t, std::initializer_list<int> v)
{
    const int *x = v.begin();
    t.Id = quint8(x[0]);
    t.Year = quint8(x[1]);
    t.Month = quint8(x[2]);
    t.Day = quint8(x[3]);
    t.Hour = quint8(x[4]);
    t.Min = quint8(x[5]);
    t.Sec = quint8(x[6]);
    t.TaskOption = quint8(x[7]);
    t.TaskPried = quint16(x[8]);
    t.TaskByte10 = quint8(x[9]);
    t.TaskPresetId = quint8(x[10]);
}

// Eight bytes per port: its number, ActId, then channel id and input type for each of three
// channels.
void SetPort(PortCfgRecord &p, std::initializer_list<int> v)
{
    const int *x = v.begin();
    p.PortNum = quint8(x[0]);
    p.ActId = quint8(x[1]);
    p.ChnlId[0] = quint8(x[2]);
    p.InputType[0] = x[3];
    p.ChnlId[1] = quint8(x[4]);
    p.InputType[1] = x[5];
    p.ChnlId[2] = quint8(x[6]);
    p.InputType[2] = x[7];
}

// The list holds Enable followed by one SrcA, SrcB pair per member, so it needs 1 + 2 ×
// kTileMembers values.
void SetTile(InputTileRecord &t, std::initializer_list<int> v)
{
    const int *x = v.begin();
    t.Enable = x[0];
    for (int m = 0; m < kTileMembers; ++m) {
        t.SrcA[m] = x[1 + 2 * m];
        t.SrcB[m] = x[2 + 2 * m];
    }
}

// Fills a single channel ch of the port's EDID record and leaves the other channels as they are.
void SetEdid(InputEdidRecord &e, int ch, std::initializer_list<int> v)
{
    const int *x = v.begin();
    e.EdidHAct[ch] = quint16(x[0]);
    e.EdidVAct[ch] = quint16(x[1]);
    e.EdidFps[ch] = quint16(x[2]);
    e.EdidHBlank[ch] = quint16(x[3]);
    e.EdidVBlank[ch] = quint16(x[4]);
}

// One or more cases per report opcode and variant.
void ReportCases(std::vector<Case> &c)
{
    // Expected fallback names are taken from this record, the same one each decode receives as its
    // defaults.
    const MachineData defaults = Defaults();
    const Group R = Group::Reports;

    // -- plain signals --
    c.push_back({R, "0x0000 preset result", 0x0000, Report().at(2, 7), kNoChange,
                 Events{{Refresh::PresetOpResult, 7}}, true});
    // The heartbeat carries the sync-lock state at byte 6 and the HDR state at byte 7. Both are
    // raised as events, and the record is left untouched.
    c.push_back({R, "0x0500 heartbeat", 0x0500, Report().at(6, 2).at(7, 1), kNoChange,
                 Events{{Refresh::SyncLock, 2}, {Refresh::HdrStatus, 1}}, true});
    c.push_back({R, "0x05F1 factory reset", 0x05F1, Report().put(0, {0, 1}), kNoChange,
                 Events{{Refresh::ResetFactory, 1}}, true});
    // Byte 0 of 1 selects the test pattern. The case requires bytes 1 and 2 of 0 and 1 to read as
    // pattern 2, with byte 3 passed on as the second value.
    c.push_back({R, "0x05F1 pattern, p1 0 and p2 1 read as 2", 0x05F1, Report().put(0, {1, 0, 1, 4}),
                 kNoChange, Events{{Refresh::TestPattern, 2, 4}}, true});
    c.push_back({R, "0x05F1 pattern 3", 0x05F1, Report().put(0, {1, 3, 1, 5}), kNoChange,
                 Events{{Refresh::TestPattern, 3, 5}}, true});
    c.push_back({R, "0x05F1 pattern 0", 0x05F1, Report().put(0, {1, 0, 0, 6}), kNoChange,
                 Events{{Refresh::TestPattern, 0, 6}}, true});
    c.push_back({R, "0x05F1 other p0", 0x05F1, Report().put(0, {2, 1, 1, 1}), kNoChange, Events{}, true});
    // Only 0xAA at byte 2 ends an inquiry; the next case shows 0xAB raises nothing.
    c.push_back({R, "0x0600 end of inquiry", 0x0600, Report().at(2, 0xAA), kNoChange,
                 Events{{Refresh::RequestEnd}}, true});
    c.push_back({R, "0x0600 other p2", 0x0600, Report().at(2, 0xAB), kNoChange, Events{}, true});

    // -- configuration --
    c.push_back({R, "0x0602 all configuration", 0x0602, Report().put(0, {0xFF, 2, 30, 5, 9, 2, 0x77, 1, 3}),
                 [](MachineData &d) {
                     d.SystemWork = 2;
                     d.BrightLevel = 30;
                     d.GammaMode = 5;
                     d.GammaValue = 9;
                     d.GenLock = 2;
                     d.Freeze = 1;
                     d.AutoBackup = 3;
                 },
                 Events{{Refresh::AllCfg}}, true});
    // Byte 0 of 6 carries only the freeze state at byte 1; everything else stays as it was.
    c.push_back({R, "0x0602 freeze", 0x0602, Report().put(0, {6, 1}), [](MachineData &d) { d.Freeze = 1; },
                 Events{{Refresh::Freeze}}, true});
    c.push_back({R, "0x0602 other p0", 0x0602, Report().put(0, {3, 2, 30, 5, 9, 1, 1, 1, 1}), kNoChange,
                 Events{}, true});
    {
        // Byte 0 is 1 and byte 1 selects preset group 2. Flags start at byte 2, and every third
        // preset (0, 3, 6, …) is marked valid. Preset 3 is named beforehand, so only the empty
        // names take the default.
        Report r;
        r.put(0, {1, 2});
        for (int i = 0; i < kPresetCount; ++i)
            r.at(2 + i, i % 3 == 0 ? 1 : 0);
        c.push_back({R, "0x0604 preset flags, empty names from the default record", 0x0604, r,
                     [defaults](MachineData &d) {
                         for (int i = 0; i < kPresetCount; ++i) {
                             d.PresetValid[2][i] = i % 3 == 0 ? 1 : 0;
                             if (d.PresetName[2][i].isEmpty())
                                 d.PresetName[2][i] = defaults.PresetName[2][i];
                         }
                     },
                     Events{{Refresh::PresetValid}}, true,
                     [](MachineData &d) { d.PresetName[2][3] = QStringLiteral("Opening"); }});
    }
    c.push_back({R, "0x0604 other p0", 0x0604, Report().put(0, {0, 2, 1, 1, 1}), kNoChange, Events{}, true});
    // Index and mode sit at bytes 0 and 1, bytes 2 and 3 stay unset, and ByteA and ByteB sit at 4
    // and 5. Position and size follow as 16-bit values from byte 6. The width and height are also
    // expected in every layer of all three sets.
    c.push_back({R, "0x0606 logo", 0x0606,
                 Report()
                     .put(0, {1, 2})
                     .put(4, {0x0A, 0x0B})
                     .le16(6, 0x0305)
                     .le16(8, 0x0407)
                     .le16(10, 640)
                     .le16(12, 480),
                 [](MachineData &d) {
                     LogoCfgRecord &l = d.LogoCfg;
                     l.Index = 1;
                     l.Mode = 2;
                     l.ByteA = 0x0A;
                     l.ByteB = 0x0B;
                     l.PosX = 0x0305;
                     l.PosY = 0x0407;
                     l.Width = 640;
                     l.Height = 480;
                     for (int i = 0; i < kMosaicLayerCount; ++i) {
                         d.MosaicLayer.Layer[i].LogoWidth = 640;
                         d.MosaicLayer.Layer[i].LogoHeight = 480;
                     }
                     for (int g = 0; g < kSwitchGroupCount; ++g) {
                         for (int i = 0; i < kSwitchLayerCount; ++i) {
                             d.SwitchLayer.Layer[g][i].LogoWidth = 640;
                             d.SwitchLayer.Layer[g][i].LogoHeight = 480;
                         }
                     }
                     for (int i = 0; i < kBackupLayerCount; ++i) {
                         d.BackupLayer.Layer[i].LogoWidth = 640;
                         d.BackupLayer.Layer[i].LogoHeight = 480;
                     }
                 },
                 Events{{Refresh::LogoData, 1}}, true});

    // -- tasks --
    c.push_back({R, "0x0608 two task records", 0x0608,
                 Report()
                     .put(0, {0, 12, 2})
                     .put(4, {3, 24, 12, 31, 23, 59, 58, 3})
                     .le16(12, 0x0102)
                     .put(14, {1, 19})
                     .put(16, {19, 26, 1, 2, 3, 4, 5, 1})
                     .le16(24, 600)
                     .put(26, {1, 0}),
                 [](MachineData &d) {
                     SetTask(d.Task[3], {3, 24, 12, 31, 23, 59, 58, 3, 0x0102, 1, 19});
                     SetTask(d.Task[19], {19, 26, 1, 2, 3, 4, 5, 1, 600, 1, 0});
                 },
                 Events{}, true});
    // Byte 0 of 2 carries the task status at byte 1 and raises the task refresh.
    c.push_back({R, "0x0608 task state", 0x0608, Report().put(0, {2, 1}),
                 [](MachineData &d) { d.TaskStatus = 1; }, Events{{Refresh::TaskData}}, true});

    // -- inputs --
    c.push_back({R, "0x0612 ports 3 to 5", 0x0612,
                 Report()
                     .put(0, {3, 8, 3})
                     .put(4, {3, 1, 0, 2, 1, 4, 2, 3})
                     .put(12, {4, 2, 0, 4, 1, 1, 2, 0})
                     .put(20, {5, 0, 0, 3, 1, 2, 2, 1}),
                 [defaults](MachineData &d) {
                     SetPort(d.PortCfg[3], {3, 1, 0, 2, 1, 4, 2, 3});
                     SetPort(d.PortCfg[4], {4, 2, 0, 4, 1, 1, 2, 0});
                     SetPort(d.PortCfg[5], {5, 0, 0, 3, 1, 2, 2, 1});
                     d.PortCfg[4].Name = defaults.PortCfg[4].Name;
                     d.PortCfg[5].Name = defaults.PortCfg[5].Name;
                 },
                 Events{{Refresh::InputCfg}}, true,
                 [](MachineData &d) { d.PortCfg[3].Name = QStringLiteral("Stage left"); }});
    c.push_back({R, "0x0612 ports 0 to 2", 0x0612,
                 Report()
                     .put(0, {0, 8, 3})
                     .put(4, {0, 0, 0, 0, 1, 1, 2, 1})
                     .put(12, {1, 1, 0, 1, 1, 1, 2, 1})
                     .put(20, {2, 2, 0, 2, 1, 2, 2, 4}),
                 [defaults](MachineData &d) {
                     SetPort(d.PortCfg[0], {0, 0, 0, 0, 1, 1, 2, 1});
                     SetPort(d.PortCfg[1], {1, 1, 0, 1, 1, 1, 2, 1});
                     SetPort(d.PortCfg[2], {2, 2, 0, 2, 1, 2, 2, 4});
                     for (int i = 0; i < 3; ++i)
                         d.PortCfg[i].Name = defaults.PortCfg[i].Name;
                 },
                 Events{}, true});
    // Port 2 at byte 0, channel 1 at byte 3. Byte 1 is halved into the row stride (22 gives 11),
    // so row 0 starts at byte 5 and row 1 at byte 16. Row 1 is set interlaced beforehand, so the
    // report's 0 must clear it.
    c.push_back({R, "0x0613 signal of port 2 channel 1", 0x0613,
                 Report()
                     .put(0, {2, 22})
                     .at(3, 1)
                     .at(5, 5)
                     .le16(6, 1920)
                     .le16(8, 1080)
                     .le16(12, 0x1122)
                     .le16(14, 0x3344)
                     .at(16, 0)
                     .le16(17, 960)
                     .le16(19, 1081)
                     .le16(23, 0x0506)
                     .le16(25, 0x0708),
                 [](MachineData &d) {
                     InputSignalRecord &s = d.InputSignal[2];
                     s.Interlaced[0][1] = 1;
                     s.SigHAct[0][1] = 1920;
                     s.SigVAct[0][1] = 1080;
                     s.SigC[0][1] = 0x1122;
                     s.SigD[0][1] = 0x3344;
                     s.Interlaced[1][1] = 0;
                     s.SigHAct[1][1] = 960;
                     s.SigVAct[1][1] = 1081;
                     s.SigC[1][1] = 0x0506;
                     s.SigD[1][1] = 0x0708;
                 },
                 Events{{Refresh::InputSignal, 2, 1}}, true,
                 [](MachineData &d) { d.InputSignal[2].Interlaced[1][1] = 1; }});
    // Port 4 and channel 2. Stride 26 gives 13 bytes, so row 0 starts at byte 4 and row 1 at byte
    // 17. Each row holds OnOff, then HS, VS, HAct, VAct, CropE and CropF as 16-bit values. Row 1
    // starts switched on, so it must end at 0.
    c.push_back({R, "0x0615 crop of port 4 channel 2", 0x0615,
                 Report()
                     .put(0, {4, 26})
                     .at(3, 2)
                     .at(4, 7)
                     .le16(5, 100)
                     .le16(7, 50)
                     .le16(9, 1720)
                     .le16(11, 980)
                     .le16(13, 1920)
                     .le16(15, 1080)
                     .at(17, 0)
                     .le16(18, 0x0102)
                     .le16(20, 0x0304)
                     .le16(22, 0x0506)
                     .le16(24, 0x0708)
                     .le16(26, 0x090A)
                     .le16(28, 0x0B0C),
                 [](MachineData &d) {
                     InputCropRecord &cr = d.InputCrop[4];
                     cr.OnOff[0][2] = 1;
                     cr.HS[0][2] = 100;
                     cr.VS[0][2] = 50;
                     cr.HAct[0][2] = 1720;
                     cr.VAct[0][2] = 980;
                     cr.CropE[0][2] = 1920;
                     cr.CropF[0][2] = 1080;
                     cr.OnOff[1][2] = 0;
                     cr.HS[1][2] = 0x0102;
                     cr.VS[1][2] = 0x0304;
                     cr.HAct[1][2] = 0x0506;
                     cr.VAct[1][2] = 0x0708;
                     cr.CropE[1][2] = 0x090A;
                     cr.CropF[1][2] = 0x0B0C;
                 },
                 Events{{Refresh::InputCrop, 4, 2}}, true,
                 [](MachineData &d) { d.InputCrop[4].OnOff[1][2] = 1; }});
    // Start tile 0, size 9, count 2, so the records lie at bytes 4 and 13. Each holds Enable and
    // then the member pairs, as SetTile expects.
    c.push_back(
        {R, "0x0617 both tiles", 0x0617,
         Report().put(0, {0, 9, 2}).put(4, {4, 0, 0, 1, 0, 2, 1, 3, 1}).put(13, {2, 4, 0, 5, 1, 0, 0, 0, 0}),
         [](MachineData &d) {
             SetTile(d.InputTile[0], {4, 0, 0, 1, 0, 2, 1, 3, 1});
             SetTile(d.InputTile[1], {2, 4, 0, 5, 1, 0, 0, 0, 0});
         },
         Events{{Refresh::InputTile}}, true});
    // A start index of 1 puts the single record into the second tile and leaves the first
    // untouched.
    c.push_back({R, "0x0617 second tile alone", 0x0617,
                 Report().put(0, {1, 9, 1}).put(4, {3, 1, 0, 2, 0, 3, 0, 4, 1}),
                 [](MachineData &d) {
                     SetTile(d.InputTile[1], {3, 1, 0, 2, 0, 3, 0, 4, 1});
                 },
                 Events{{Refresh::InputTile}}, true});
    // Size 12 and count 2. Each record names its own port and channel at its first two bytes, so
    // byte 0 is not used as a start. Each record raises its own refresh with port and channel.
    c.push_back({R, "0x0619 two EDID records", 0x0619,
                 Report()
                     .put(0, {0x55, 12, 2})
                     .put(4, {1, 0})
                     .le16(6, 1920)
                     .le16(8, 1080)
                     .le16(10, 6000)
                     .le16(12, 280)
                     .le16(14, 45)
                     .put(16, {5, 2})
                     .le16(18, 3840)
                     .le16(20, 2160)
                     .le16(22, 3000)
                     .le16(24, 560)
                     .le16(26, 90),
                 [](MachineData &d) {
                     SetEdid(d.InputEdid[1], 0, {1920, 1080, 6000, 280, 45});
                     SetEdid(d.InputEdid[5], 2, {3840, 2160, 3000, 560, 90});
                 },
                 Events{{Refresh::InputEdid, 1, 0}, {Refresh::InputEdid, 5, 2}}, true});

    // -- outputs --
    {
        Report r;
        // Byte 2 becomes the output mode and byte 3 the resolution id. Nine 16-bit timing values
        // follow from byte 4, in the order of the expected fields.
        r.put(0, {0x55, 0x55, 1, 27});
        const int v[] = {1920, 1080, 6000, 2200, 44, 148, 1125, 5, 36};
        for (int i = 0; i < 9; ++i)
            r.le16(4 + 2 * i, quint16(v[i]));
        c.push_back({R, "0x0631 resolution", 0x0631, r,
                     [](MachineData &d) {
                         d.M_OutputData.OutputMode = 1;
                         ResolutionCfg &x = d.M_OutputData.ResoCfg;
                         x.ResoId = 27;
                         x.HAct = 1920;
                         x.VAct = 1080;
                         x.Fps = 6000;
                         x.HTotal = 2200;
                         x.HSync = 44;
                         x.HBp = 148;
                         x.VTotal = 1125;
                         x.VSync = 5;
                         x.VBp = 36;
                     },
                     Events{{Refresh::OutputReso}}, true});
    }
    // Window id and OnOff at bytes 0 and 1, 16-bit HS to VAct from byte 2, then four 32-bit mosaic
    // values from byte 10. 0x01020304 needs all four bytes to come back whole.
    c.push_back({R, "0x0633 output window 5", 0x0633,
                 Report()
                     .put(0, {5, 1})
                     .le16(2, 0x0102)
                     .le16(4, 0x0304)
                     .le16(6, 1920)
                     .le16(8, 1080)
                     .le32(10, 0x01020304)
                     .le32(14, 0x00050607)
                     .le32(18, 3840)
                     .le32(22, 2160),
                 [](MachineData &d) {
                     OutputWindowCfg &w = d.M_OutputData.M_OPDisplayCfg[5];
                     w.Id = 5;
                     w.OnOff = 1;
                     w.HS = 0x0102;
                     w.VS = 0x0304;
                     w.HAct = 1920;
                     w.VAct = 1080;
                     w.MosaicHS = 0x01020304;
                     w.MosaicVS = 0x00050607;
                     w.MosaicHAct = 3840;
                     w.MosaicVAct = 2160;
                 },
                 Events{{Refresh::OutputWindow, 5}}, true});
    // The values are copied into a vector because the array behind an initializer_list ends with
    // the call. The returned lambda is kept in the table long after that.
    auto hdmi = [](std::initializer_list<int> v) {
        return [v = std::vector<int>(v)](MachineData &d) {
            HdmiCfgRecord &h = d.M_OutputData.HdmiCfg;
            h.ColorSpace = v[0];
            h.RgbRange = v[1];
            h.ColorDepth = v[2];
            h.HdrOnOff = quint8(v[3]);
            h.SignalType = quint8(v[4]);
            h.OutputPort = quint8(v[5]);
        };
    };
    // The six values come from bytes 1 to 6. Beforehand every field is set to the opposite value
    // (0 where the report has 1, 1 where it has 0), so each one must change.
    c.push_back({R, "0x0635 HDMI, p0 0xFF", 0x0635, Report().put(0, {0xFF, 1, 1, 1, 1, 1, 0}),
                 hdmi({1, 1, 1, 1, 1, 0}), Events{{Refresh::OutputHdmiSetting, 0}}, true,
                 hdmi({0, 0, 0, 0, 0, 1})});
    // Byte 0 of 0 uses the same layout as 0xFF and raises the same refresh with 0.
    c.push_back({R, "0x0635 HDMI, p0 0", 0x0635, Report().put(0, {0, 6, 5, 4, 3, 2, 1}),
                 hdmi({6, 5, 4, 3, 2, 1}), Events{{Refresh::OutputHdmiSetting, 0}}, true});
    c.push_back(
        {R, "0x0635 other p0", 0x0635, Report().put(0, {2, 1, 1, 1, 1, 1, 1}), kNoChange, Events{}, true});

    LayerCases(c);

    // The only report here that raises an event without being a heartbeat.
    c.push_back({R, "0x0671 board video format", 0x0671, Report().at(0, 3), kNoChange,
                 Events{{Refresh::IpBoardVideoFormat, 3}}, false});

    // -- take --
    c.push_back({R, "0x0701 take times", 0x0701,
                 Report().put(0, {0, 0x11, 0x22, 0x33, 2, 3, 0, 5, 2, 7, 4, 9}),
                 [](MachineData &d) {
                     d.MosaicLayer.DurationTime = 5;
                     d.SwitchLayer.DurationTime = 7;
                     d.BackupLayer.DurationTime = 9;
                 },
                 Events{{Refresh::TakeData}}, true});
    // With stride 3 the pairs sit at 6, 9 and 12: (4, 9), (1, 6) and (2, 7). Key 1 is not a set,
    // so its 6 is dropped while backup and switch take 9 and 7.
    c.push_back({R, "0x0701 take times, stride 3, unknown key", 0x0701,
                 Report().put(0, {0, 0x11, 0x22, 0x33, 3, 3, 4, 9, 0, 1, 6, 0, 2, 7}),
                 [](MachineData &d) {
                     d.BackupLayer.DurationTime = 9;
                     d.SwitchLayer.DurationTime = 7;
                 },
                 Events{{Refresh::TakeData}}, true});
    // Byte 0 of 1 reports the take status from byte 4 and writes no duration.
    c.push_back({R, "0x0701 take status", 0x0701, Report().put(0, {1, 0x11, 0x22, 0x33, 1, 1, 0, 5}),
                 kNoChange, Events{{Refresh::TakeStatus, 1}}, true});

    // -- versions --
    c.push_back({R, "0x0710 version 0", 0x0710,
                 Report()
                     .put(0, {0, 0x55})
                     .le16(2, 0x0102)
                     .le16(4, 0x0304)
                     .text(6, "ZQ770 V2.1\0\0\0\0\0\0\0\0\0\0", 20)
                     .at(31, 1),
                 [](MachineData &d) {
                     d.Version[0].VerA = 0x0102;
                     d.Version[0].VerB = 0x0304;
                     d.Version[0].Text = QStringLiteral("ZQ770 V2.1");
                     d.BoardFlag = 1;
                 },
                 Events{{Refresh::MachineVer, 0}}, true});
    // 21 characters are written, so the 21st ('F') lands at byte 26, just past the 20-byte field,
    // and must not appear. Byte 0xE9 is expected to read as Latin-1.
    c.push_back(
        {R, "0x0710 version 1, all 20 characters, Latin-1", 0x0710,
         Report().put(0, {1}).le16(2, 7).le16(4, 8).text(6, "Caf\xE9-0123456789ABCDEFGHIJ", 21).at(31, 1),
         [](MachineData &d) {
             d.Version[1].VerA = 7;
             d.Version[1].VerB = 8;
             d.Version[1].Text = QString::fromLatin1("Caf\xE9-0123456789ABCDE");
         },
         Events{{Refresh::MachineVer, 1}}, true});
    // The text ends at its first NUL; the bytes after it in the field must not appear. BoardFlag
    // starts at 1 so that byte 31 of 0 has to clear it.
    c.push_back({R, "0x0710 version text stops at its NUL", 0x0710,
                 Report().put(0, {0}).le16(2, 1).le16(4, 2).text(6, "V1\0garbage-after-nul", 20).at(31, 0),
                 [](MachineData &d) {
                     d.Version[0].VerA = 1;
                     d.Version[0].VerB = 2;
                     d.Version[0].Text = QStringLiteral("V1");
                     d.BoardFlag = 0;
                 },
                 Events{{Refresh::MachineVer, 0}}, true, [](MachineData &d) { d.BoardFlag = 1; }});
    {
        // Kind 2 carries the standard voltages from byte 2 and the present ones from byte 16. The
        // -10 is sent as 0xFFF6 and must come back signed.
        Report r;
        r.at(0, 2);
        const int std[] = {1200, 1800, 3300, 5000, 12000, 2500, 1000};
        const int now[] = {1190, 1810, 3290, 5020, 11980, 2490, -10};
        for (int i = 0; i < kVoltageCount; ++i) {
            r.le16(2 + 2 * i, quint16(std[i]));
            r.le16(16 + 2 * i, quint16(now[i]));
        }
        c.push_back({R, "0x0710 voltages", 0x0710, r,
                     [std, now](MachineData &d) {
                         for (int i = 0; i < kVoltageCount; ++i) {
                             d.StdVoltage[i] = qint16(std[i]);
                             d.Voltage[i] = qint16(now[i]);
                         }
                     },
                     Events{{Refresh::MachineElectric}}, true});
    }
    // Kind 3 carries a single 16-bit value at byte 2.
    c.push_back({R, "0x0710 version 3", 0x0710, Report().put(0, {3}).le16(2, 0x0A0B),
                 [](MachineData &d) { d.Version3 = 0x0A0B; }, Events{{Refresh::MachineVer, 3}}, true});
    // Kind 4 is past the known kinds: nothing is written or raised.
    c.push_back(
        {R, "0x0710 kind 4", 0x0710, Report().put(0, {4}).le16(2, 0x0A0B), kNoChange, Events{}, true});

    // -- not reports --
    c.push_back(
        {R, "0x0603 is no report", 0x0603, Report().put(0, {0xFF, 2, 30}), kNoChange, Events{}, false});
    c.push_back({R, "0x0400 acknowledgement", 0x0400, Report().put(0, {0x10, 0x02, 0x06}), kNoChange,
                 Events{}, false});
    c.push_back({R, "0x8080 discovery", 0x8080, Report().put(0, {2, 0x0E, 0}), kNoChange, Events{}, false});
}

// Indexes outside the record's arrays: the report is ignored.
void IndexCases(std::vector<Case> &c)
{
    // Each index here lies just past, or far past, the largest one the report cases write.
    const Group I = Group::Indexes;
    // Group 5, and 255 below, are past the preset groups; the report cases use group 2.
    c.push_back(
        {I, "0x0604 preset group 5", 0x0604, Report().put(0, {1, 5, 1, 1, 1}), kNoChange, Events{}, true});
    c.push_back({I, "0x0604 preset group 255", 0x0604, Report().put(0, {1, 0xFF, 1, 1, 1}), kNoChange,
                 Events{}, true});
    // Task 19 is written in the report cases, so task 20 is the first index past the array.
    c.push_back({I, "0x0608 task 20", 0x0608,
                 Report().put(0, {0, 12, 1}).put(4, {20, 24, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), kNoChange,
                 Events{}, true});
    // Ports 0 to 5 are written elsewhere; 6 is the first one past.
    c.push_back({I, "0x0612 port 6", 0x0612, Report().put(0, {6, 8, 1}).put(4, {6, 1, 0, 2, 1, 2, 2, 2}),
                 kNoChange, Events{}, true});
    // Port 6 and, in the next case, channel 3 are each out of range while the other index is
    // valid.
    c.push_back({I, "0x0613 port 6", 0x0613, Report().put(0, {6, 22, 0, 0}).at(5, 1).le16(6, 1920), kNoChange,
                 Events{}, true});
    c.push_back({I, "0x0613 channel 3", 0x0613, Report().put(0, {0, 22, 0, 3}).at(5, 1).le16(6, 1920),
                 kNoChange, Events{}, true});
    c.push_back({I, "0x0615 port 6", 0x0615, Report().put(0, {6, 26, 0, 0, 1}).le16(5, 100), kNoChange,
                 Events{}, true});
    c.push_back({I, "0x0615 channel 3", 0x0615, Report().put(0, {0, 26, 0, 3, 1}).le16(5, 100), kNoChange,
                 Events{}, true});
    // Only the record is checked here: whether an ignored tile report still
    // asks the pages to redraw the unchanged tiles does not matter.
    c.push_back({I, "0x0617 tile 2", 0x0617, Report().put(0, {2, 9, 1}).put(4, {4, 0, 0, 1, 0, 2, 1, 3, 1}),
                 kNoChange, std::nullopt, true});
    // The first record names port 6 and the second channel 3 of port 0. Both are dropped and
    // neither raises a refresh.
    c.push_back({I, "0x0619 port 6, then channel 3", 0x0619,
                 Report().put(0, {0, 12, 2}).put(4, {6, 0}).le16(6, 1920).put(16, {0, 3}).le16(18, 1920),
                 kNoChange, Events{}, true});
    // Window 5 is written in the report cases; 6 and 255 must touch no window.
    c.push_back(
        {I, "0x0633 window 6", 0x0633, Report().put(0, {6, 1}).le16(2, 100), kNoChange, Events{}, true});
    c.push_back(
        {I, "0x0633 window 255", 0x0633, Report().put(0, {0xFF, 1}).le16(2, 100), kNoChange, Events{}, true});
    // Each layer case runs in its own set's mode, so a write would also have raised a refresh.
    auto inMode = [](int m) { return [m](MachineData &d) { d.SystemWork = m; }; };
    // Mosaic layers go up to 3, switch layers up to 2 in groups 0 and 1, and backup layers up to
    // 1. Each case goes one past in one index.
    c.push_back({I, "0x0661 mosaic layer 4", 0x0661, Report().put(0, {0, 0, 4, 0, 1, 1, 1, 1}), kNoChange,
                 Events{}, true, inMode(WORKMODE_MOSAIC)});
    c.push_back({I, "0x0661 switch layer 3", 0x0661, Report().put(0, {2, 0, 3, 0, 1, 1, 1, 1}), kNoChange,
                 Events{}, true, inMode(WORKMODE_SWITCH)});
    c.push_back({I, "0x0661 switch group 2", 0x0661, Report().put(0, {2, 2, 0, 0, 1, 1, 1, 1}), kNoChange,
                 Events{}, true, inMode(WORKMODE_SWITCH)});
    c.push_back({I, "0x0661 backup layer 2", 0x0661, Report().put(0, {4, 0, 2, 0, 1, 1, 1, 1}), kNoChange,
                 Events{}, true, inMode(WORKMODE_BACKUP)});
}

// Counts and strides that would reach past the 32 bytes: only the records
// that lie wholly inside them are read.
void CountCases(std::vector<Case> &c)
{
    // Each case sets a count of 255 with a record size that is too big, zero, or one that cuts the
    // last record short.
    const MachineData defaults = Defaults();
    const Group N = Group::Counts;
    // One 12-byte task record for task 7, whose 16-bit TaskPried is 0.
    const std::initializer_list<int> aTask = {7, 25, 6, 1, 8, 30, 0, 2, 0, 0, 1, 4};
    auto taskAt4 = [](MachineData &d) { SetTask(d.Task[7], {7, 25, 6, 1, 8, 30, 0, 2, 0, 1, 4}); };
    // Size 200 puts the second record at byte 204, far outside, so only task 7 at byte 4 is read.
    c.push_back({N, "0x0608 255 tasks of 200 bytes", 0x0608, Report().put(0, {0, 200, 255}).put(4, aTask),
                 taskAt4, Events{}, true});
    // Size 0 makes every one of the 255 records read the same bytes, so task 7 is written
    // repeatedly with the same values.
    c.push_back({N, "0x0608 255 tasks of 0 bytes", 0x0608, Report().put(0, {0, 0, 255}).put(4, aTask),
                 taskAt4, Events{}, true});
    // Records start at 4, 16 and 28. The third would run to byte 39, so it is not read and task 9
    // stays untouched.
    c.push_back({N, "0x0608 255 tasks of 12 bytes: the third does not fit", 0x0608,
                 Report()
                     .put(0, {0, 12, 255})
                     .put(4, aTask)
                     .put(16, {8, 25, 6, 2, 9, 0, 0, 1, 0, 0, 1, 5})
                     .put(28, {9, 25, 6, 3}),
                 [](MachineData &d) {
                     SetTask(d.Task[7], {7, 25, 6, 1, 8, 30, 0, 2, 0, 1, 4});
                     SetTask(d.Task[8], {8, 25, 6, 2, 9, 0, 0, 1, 0, 1, 5});
                 },
                 Events{}, true});
    const std::initializer_list<int> aPort = {0, 1, 0, 2, 1, 3, 2, 4};
    // Only the record at byte 4 is read. No refresh is raised because port 5 is never reached.
    c.push_back({N, "0x0612 255 ports of 200 bytes", 0x0612, Report().put(0, {0, 200, 255}).put(4, aPort),
                 [defaults](MachineData &d) {
                     SetPort(d.PortCfg[0], {0, 1, 0, 2, 1, 3, 2, 4});
                     d.PortCfg[0].Name = defaults.PortCfg[0].Name;
                 },
                 Events{}, true});
    // Every step reads the same record, but the ports are numbered from the start index onward.
    // All six ports get PortNum 0, writing stops at the sixth, and reaching port 5 raises the
    // refresh.
    c.push_back({N, "0x0612 255 ports of 0 bytes: one record for all six", 0x0612,
                 Report().put(0, {0, 0, 255}).put(4, aPort),
                 [defaults](MachineData &d) {
                     for (int i = 0; i < kPortCount; ++i) {
                         SetPort(d.PortCfg[i], {0, 1, 0, 2, 1, 3, 2, 4});
                         d.PortCfg[i].Name = defaults.PortCfg[i].Name;
                     }
                 },
                 Events{{Refresh::InputCfg}}, true});
    // Records at 4, 12 and 20 fit; the fourth, at 28, would end at byte 35 and is not read. Ports
    // 0 to 2 are written and no refresh is raised.
    c.push_back(
        {N, "0x0612 255 ports of 8 bytes: the fourth does not fit", 0x0612,
         Report().put(0, {0, 8, 255}).put(4, aPort).put(12, aPort).put(20, aPort).put(28, {3, 3, 3, 3}),
         [defaults](MachineData &d) {
             for (int i = 0; i < 3; ++i) {
                 SetPort(d.PortCfg[i], {0, 1, 0, 2, 1, 3, 2, 4});
                 d.PortCfg[i].Name = defaults.PortCfg[i].Name;
             }
         },
         Events{}, true});
    // The expected fields of one signal row of port 0, channel 0.
    auto signalRow = [](int row, int hact) {
        return [=](MachineData &d) {
            d.InputSignal[0].Interlaced[row][0] = 1;
            d.InputSignal[0].SigHAct[row][0] = quint16(hact);
            d.InputSignal[0].SigVAct[row][0] = 0x0202;
            d.InputSignal[0].SigC[row][0] = 0x0404;
            d.InputSignal[0].SigD[row][0] = 0x0505;
        };
    };
    // One signal row at byte 5: interlace flag, then HAct at 6, VAct at 8, C at 12 and D at 14.
    const Report aSignal = Report().at(5, 1).le16(6, 1280).le16(8, 0x0202).le16(12, 0x0404).le16(14, 0x0505);
    // Byte 1 of 255 gives stride 127, so row 1 would start at byte 132; only row 0 is written.
    c.push_back({N, "0x0613 stride 127: the second row does not fit", 0x0613,
                 Report(aSignal).put(0, {0, 255, 0, 0}), signalRow(0, 1280),
                 Events{{Refresh::InputSignal, 0, 0}}, true});
    // Stride 0 reads row 1 from the same bytes as row 0.
    c.push_back({N, "0x0613 stride 0: both rows from one record", 0x0613,
                 Report(aSignal).put(0, {0, 0, 0, 0}),
                 [signalRow](MachineData &d) {
                     signalRow(0, 1280)(d);
                     signalRow(1, 1280)(d);
                 },
                 Events{{Refresh::InputSignal, 0, 0}}, true});
    // The expected fields of one crop row of port 1, channel 1.
    auto cropRow = [](int row) {
        return [=](MachineData &d) {
            InputCropRecord &cr = d.InputCrop[1];
            cr.OnOff[row][1] = 1;
            cr.HS[row][1] = 10;
            cr.VS[row][1] = 20;
            cr.HAct[row][1] = 30;
            cr.VAct[row][1] = 40;
            cr.CropE[row][1] = 50;
            cr.CropF[row][1] = 60;
        };
    };
    // One crop row spans bytes 4 to 16. Byte 24 is set to 1, where a row 1 with stride 20 would
    // hold its OnOff, so a read of it would show.
    const Report aCrop =
        Report().at(4, 1).le16(5, 10).le16(7, 20).le16(9, 30).le16(11, 40).le16(13, 50).le16(15, 60).at(24,
                                                                                                        1);
    // Stride 127 puts row 1 at byte 131, far outside.
    c.push_back({N, "0x0615 stride 127: the second row does not fit", 0x0615,
                 Report(aCrop).put(0, {1, 255, 0, 1}), cropRow(0), Events{{Refresh::InputCrop, 1, 1}}, true});
    // Byte 1 of 40 gives stride 20, so row 1 would span bytes 24 to 36 and run past byte 31; it
    // must not be read.
    c.push_back({N, "0x0615 stride 20: the second row does not fit", 0x0615,
                 Report(aCrop).put(0, {1, 40, 0, 1}), cropRow(0), Events{{Refresh::InputCrop, 1, 1}}, true});
    // Stride 0 gives both rows the values of the one record.
    c.push_back({N, "0x0615 stride 0: both rows from one record", 0x0615, Report(aCrop).put(0, {1, 0, 0, 1}),
                 [cropRow](MachineData &d) {
                     cropRow(0)(d);
                     cropRow(1)(d);
                 },
                 Events{{Refresh::InputCrop, 1, 1}}, true});
    const std::initializer_list<int> aTile = {3, 1, 0, 2, 0, 3, 0, 0, 0};
    // Only the record at byte 4 is read; the next one would start at 204.
    c.push_back({N, "0x0617 255 tiles of 200 bytes", 0x0617, Report().put(0, {0, 200, 255}).put(4, aTile),
                 [](MachineData &d) {
                     SetTile(d.InputTile[0], {3, 1, 0, 2, 0, 3, 0, 0, 0});
                 },
                 Events{{Refresh::InputTile}}, true});
    // Size 0 repeats the one record; writing stops after the second tile, so both tiles are the
    // same.
    c.push_back({N, "0x0617 255 tiles of 0 bytes", 0x0617, Report().put(0, {0, 0, 255}).put(4, aTile),
                 [](MachineData &d) {
                     SetTile(d.InputTile[0], {3, 1, 0, 2, 0, 3, 0, 0, 0});
                     SetTile(d.InputTile[1], {3, 1, 0, 2, 0, 3, 0, 0, 0});
                 },
                 Events{{Refresh::InputTile}}, true});
    // One EDID record at byte 4 for port 2, channel 1.
    const Report anEdid =
        Report().put(4, {2, 1}).le16(6, 1024).le16(8, 768).le16(10, 6000).le16(12, 320).le16(14, 38);
    auto edidAt4 = [](MachineData &d) { SetEdid(d.InputEdid[2], 1, {1024, 768, 6000, 320, 38}); };
    c.push_back({N, "0x0619 255 EDIDs of 200 bytes", 0x0619, Report(anEdid).put(0, {0, 200, 255}), edidAt4,
                 Events{{Refresh::InputEdid, 2, 1}}, true});
    // EDID records carry their own port and channel, so the count is not cut at the array size.
    // All 255 reads hit port 2, channel 1, each raising a refresh.
    c.push_back({N, "0x0619 255 EDIDs of 0 bytes: 255 times the first", 0x0619,
                 Report(anEdid).put(0, {0, 0, 255}), edidAt4,
                 Events(255, RefreshEvent{Refresh::InputEdid, 2, 1}), true});
    // The second record at byte 16 names port 3, channel 0 and sets HAct 800; its other values
    // come from unset bytes. The third, at 28, would end at 39 and leaves port 4 untouched.
    c.push_back({N, "0x0619 255 EDIDs of 12 bytes: the third does not fit", 0x0619,
                 Report(anEdid).put(0, {0, 12, 255}).put(16, {3, 0}).le16(18, 800).put(28, {4, 0, 1, 1}),
                 [edidAt4](MachineData &d) {
                     edidAt4(d);
                     SetEdid(d.InputEdid[3], 0, {800, 0x5555, 0x5555, 0x5555, 0x5555});
                 },
                 Events{{Refresh::InputEdid, 2, 1}, {Refresh::InputEdid, 3, 0}}, true});
    // Only the pair at byte 6 is read: key 2 gives switch 7.
    c.push_back({N, "0x0701 255 pairs of 200 bytes", 0x0701,
                 Report().put(0, {0, 0x11, 0x22, 0x33, 200, 255, 2, 7}),
                 [](MachineData &d) { d.SwitchLayer.DurationTime = 7; }, Events{{Refresh::TakeData}}, true});
    // Size 0 repeats the first pair; the result is the same.
    c.push_back({N, "0x0701 255 pairs of 0 bytes", 0x0701,
                 Report().put(0, {0, 0x11, 0x22, 0x33, 0, 255, 2, 7}),
                 [](MachineData &d) { d.SwitchLayer.DurationTime = 7; }, Events{{Refresh::TakeData}}, true});
    // Pairs sit at 6, 8, …, 30. Those in between have the unset key 0x55 and are ignored. The pair
    // at 30 and 31 fits exactly and gives backup 9.
    c.push_back({N, "0x0701 255 pairs of 2 bytes: the last one ends at byte 31", 0x0701,
                 Report().put(0, {0, 0x11, 0x22, 0x33, 2, 255, 0, 5}).put(30, {4, 9}),
                 [](MachineData &d) {
                     d.MosaicLayer.DurationTime = 5;
                     d.BackupLayer.DurationTime = 9;
                 },
                 Events{{Refresh::TakeData}}, true});
}

const std::vector<Case> &Cases()
{
    // Built once, on first use. The order never changes, so a data row can store a case by its
    // index.
    static const std::vector<Case> cases = [] {
        std::vector<Case> c;
        ReportCases(c);
        IndexCases(c);
        CountCases(c);
        return c;
    }();
    return cases;
}

// A fresh buffer of exactly kParamSize bytes for every decode, so an address-sanitizer build
// catches any read past it. data may be null, which runRow uses.
DecodeResult Decode(const Case &c, MachineData *data, bool isCurrent, const MachineData &defaults)
{
    const std::vector<quint8> params = c.report.buffer();
    return DecodeReport(params.data(), c.opcode, data, isCurrent, defaults);
}

// ---- MiddleHandler ----

const QString kCurrent = QStringLiteral("192.168.1.20");
// Known, but not the current machine: its record is updated without refreshes.
const QString kOther = QStringLiteral("192.168.1.21");
// Not in the machine list: the report must change nothing and raise nothing.
const QString kUnknown = QStringLiteral("192.168.1.99");

// Every refresh signal of MiddleHandler, recorded as "Name(args)".
class RefreshSignals
{
public:
    // methodOffset skips the QObject signals. The machine-address signals and the heartbeat are
    // left out; the heartbeat is watched separately.
    explicit RefreshSignals(MiddleHandler *handler)
    {
        const QMetaObject &mo = MiddleHandler::staticMetaObject;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            const QByteArray name = m.name();
            if (m.methodType() != QMetaMethod::Signal || name.startsWith("SigMachineIP") ||
                name == "SigMachineIpNOCONNECTEvent" || name == "SigHpsEvent")
                continue;
            // The "2" prefix is what the SIGNAL() macro puts in front of a signature, and
            // QSignalSpy's string constructor expects it.
            const QByteArray signature = "2" + m.methodSignature();
            spies_.push_back(std::make_unique<QSignalSpy>(handler, signature.constData()));
            names_ << QString::fromLatin1(name);
        }
    }

    // What was emitted, sorted, each as "Name(arg,arg)".
    QStringList taken() const
    {
        // Sorted, so the order of emission does not matter; the rows are sorted the same way.
        QStringList out;
        for (std::size_t s = 0; s < spies_.size(); ++s) {
            for (const QList<QVariant> &args : *spies_[s]) {
                QStringList a;
                for (const QVariant &v : args) {
                    // A version kind is printed as its number, so the text matches rows such as
                    // "SigUIRefreshMachineVer(1)".
                    if (v.userType() == qMetaTypeId<VerInfo_Enum>())
                        a << QString::number(int(v.value<VerInfo_Enum>()));
                    else
                        a << v.toString();
                }
                out << names_[int(s)] + '(' + a.join(',') + ')';
            }
        }
        out.sort();
        return out;
    }

private:
    // Held by pointer because QSignalSpy is a QObject and cannot be copied or moved inside a
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
    // names_[s] belongs to spies_[s].
    QStringList names_;
};

// The length passed is the full parameter size, the same as the buffer.
void Dispatch(MiddleHandler &h, quint16 opcode, const Report &report, const QString &from)
{
    const std::vector<quint8> params = report.buffer();
    h.DispatchReply(params.data(), opcode, kParamSize, from);
}

} // namespace

// Half of the tests decode through DecodeReport alone; the other half go through a handler with
// two known machines, rebuilt for each test function.
class TestReplyDecoder : public QObject
{
    Q_OBJECT

private slots:
    // The three row-driven tests share runRow and differ only in the group of cases they list.
    void reports_data() { addRows(Group::Reports); }
    void reports() { runRow(); }
    void indexesOutsideTheArrays_data() { addRows(Group::Indexes); }
    void indexesOutsideTheArrays() { runRow(); }
    void countsAndStridesStayInside_data() { addRows(Group::Counts); }
    void countsAndStridesStayInside() { runRow(); }
    void logLines_data();
    void logLines();

    void init();
    void cleanup();
    void dispatchSignals_data();
    void dispatchSignals();
    void dispatchUnknownAddress();
    void dispatchAllConfigCurrentAndOther();
    void dispatchPortsSignalWithTheLastPort();
    void dispatchEmptyNamesFromTheDefaultRecord();
    void dispatchLayerOfAnotherSetIsSilent();
    void dispatchSwitchPictureOnlyForGroupOne();
    void dispatchLogoSizeIntoEveryLayer();
    void dispatchLogsEveryReportButTheHeartbeat();

private:
    void addRows(Group group);
    void runRow();

    // Replaced in init before each test function, so no signal connections or records carry over
    // between tests.
    std::unique_ptr<zq::Core> core_;
    // Points into core_ and is valid only while core_ lives.
    MiddleHandler *handler_ = nullptr;
};

void TestReplyDecoder::addRows(Group group)
{
    // A row stores only its case index, since Case holds functions that cannot go into a test
    // column.
    QTest::addColumn<int>("index");
    const std::vector<Case> &cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].group == group)
            QTest::newRow(cases[i].name) << int(i);
    }
}

// Each report three times: from the current machine (fields and refreshes),
// from another known machine (the same fields, no refresh), and from an
// unknown address (nothing). The heartbeat flag is the same for all three.
void TestReplyDecoder::runRow()
{
    QFETCH(int, index);
    const Case &c = Cases().at(std::size_t(index));
    const MachineData defaults = Defaults();

    // The same case is decoded twice, each time into a fresh record that has been through prepare.
    for (const bool current : {true, false}) {
        MachineData got;
        if (c.prepare)
            c.prepare(got);
        // The copy is taken before expect changes it, so want is the prepared record plus the
        // report's writes.
        MachineData want = got;
        c.expect(want);

        const DecodeResult r = Decode(c, &got, current, defaults);
        CHECK_RECORD(want, got);
        // Cases with unset events, such as the ignored tile report, check only the record.
        if (c.events)
            QCOMPARE(Texts(r.refreshes), current ? Texts(*c.events) : QStringList());
        QCOMPARE(r.heartbeat, c.heartbeat);
    }

    // With no record at all, nothing can be written and no refresh is expected, but the heartbeat
    // flag must still match.
    const DecodeResult r = Decode(c, nullptr, true, defaults);
    QCOMPARE(Texts(r.refreshes), QStringList());
    QCOMPARE(r.heartbeat, c.heartbeat);
}

void TestReplyDecoder::logLines_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("logged");

    // Packs the report into a QByteArray so it can travel in a data column.
    auto bytes = [](const Report &r) {
        const std::vector<quint8> b = r.buffer();
        return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
    };
    QTest::newRow("ports") << quint16(0x0612) << bytes(Report().put(0, {3, 8, 3})) << "startId:3 num:3"
                           << true;
    QTest::newRow("window") << quint16(0x0633) << bytes(Report().put(0, {5, 1}))
                            << "id:5 MData->M_OutputData.M_OPDisplayCfg[id] OnOff:1" << true;
    QTest::newRow("HDMI 0xFF") << quint16(0x0635) << bytes(Report().put(0, {0xFF, 0, 0, 0, 1}))
                               << "HDROnoff:1" << true;
    // With byte 0 of 0, no HDR line may be logged at all, so only the shared part of the text is
    // searched.
    QTest::newRow("HDMI 0") << quint16(0x0635) << bytes(Report().put(0, {0, 0, 0, 0, 1})) << "HDROnoff"
                            << false;
    QTest::newRow("version 0") << quint16(0x0710) << bytes(Report().put(0, {0}).at(31, 1)) << "buff[31]:1"
                               << true;
    // Version 1 must not log byte 31; only version 0 reads it.
    QTest::newRow("version 1") << quint16(0x0710) << bytes(Report().put(0, {1}).at(31, 1)) << "buff[31]"
                               << false;
}

void TestReplyDecoder::logLines()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    QFETCH(QString, line);
    QFETCH(bool, logged);

    // The bytes go back into a vector of the full size, for the same sanitizer reason as Decode.
    const std::vector<quint8> buffer(params.begin(), params.end());
    MachineData data;
    LogCapture log;
    DecodeReport(buffer.data(), opcode, &data, true, Defaults());
    QCOMPARE(log.contains(line), logged);
}

// Two known machines, with kCurrent as the current one, give every test the three kinds of sender
// it needs.
void TestReplyDecoder::init()
{
    core_ = zq::MakeTestCore();
    handler_ = &core_->Handler();
    for (const QString &address : {kCurrent, kOther}) {
        MachineEntry e;
        e.IpAddr = address;
        zq::CoreTestAccess::Machines(*handler_).Append(e);
    }
    handler_->SetCurrentMachine(kCurrent);
}

// Dropping the core also ends the handler, so the pointer is cleared with it.
void TestReplyDecoder::cleanup()
{
    core_.reset();
    handler_ = nullptr;
}

// One row per refresh signal: the report that raises it, and the one signal
// it must raise (with its arguments), so that an event mapped onto the wrong
// signal shows.
void TestReplyDecoder::dispatchSignals_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<int>("heartbeats");

    // The expected names are sorted so they compare with RefreshSignals::taken, which sorts too.
    auto row = [](const char *name, quint16 opcode, const Report &r, QStringList emitted,
                  int heartbeats = 1) {
        const std::vector<quint8> b = r.buffer();
        emitted.sort();
        QTest::newRow(name) << opcode << QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()))
                            << emitted << heartbeats;
    };
    row("preset result", 0x0000, Report().at(2, 7), {"SigUiRefreshPresetOPResult(7)"});
    row("heartbeat", 0x0500, Report().at(6, 2).at(7, 1),
        {"SigUIRefreshSyncLock(2)", "SigUIRefreshHDRStatus(1)"});
    row("factory reset", 0x05F1, Report().put(0, {0, 1}), {"SigUIRefreshResetFactory(1)"});
    row("test pattern", 0x05F1, Report().put(0, {1, 0, 1, 4}), {"SigUIRefreshTestPattern(2,4)"});
    row("end of inquiry", 0x0600, Report().at(2, 0xAA), {"SigUIRefreshRequstCmdEnd()"});
    row("all configuration", 0x0602, Report().put(0, {0xFF, 0, 17, 8, 0, 0, 0, 0, 0}),
        {"SigUIRefreshAllCfg()"});
    row("freeze", 0x0602, Report().put(0, {6, 1}), {"SigUIRefreshFreeze()"});
    row("preset flags", 0x0604, Report().put(0, {1, 0}), {"SigUiRefreshPresetValid()"});
    row("logo", 0x0606, Report().put(0, {2, 1}), {"SigUIRefreshLogoData(2)"});
    row("task state", 0x0608, Report().put(0, {2, 1}), {"SigUIRefreshTaskData()"});
    row("ports", 0x0612, Report().put(0, {5, 8, 1}).put(4, {5, 0, 0, 2, 1, 2, 2, 2}),
        {"SigUIRefreshInputCfg()"});
    row("signal", 0x0613, Report().put(0, {2, 22, 0, 1}), {"SigUIRefreshInputSignal(2,1)"});
    row("crop", 0x0615, Report().put(0, {4, 26, 0, 2}), {"SigUIRefreshInputCrop(4,2)"});
    row("tiles", 0x0617, Report().put(0, {0, 9, 1}), {"SigUIRefreshInputTile()"});
    row("EDID", 0x0619, Report().put(0, {0, 12, 1}).put(4, {3, 2}), {"SigUIRefreshInputEdid(3,2)"});
    row("resolution", 0x0631, Report().put(0, {0, 0, 0, 1}), {"SigUIRefreshOutputReso()"});
    row("output window", 0x0633, Report().put(0, {3, 1}), {"SigUIRefreshOutputWindow(3)"});
    row("HDMI", 0x0635, Report().put(0, {0xFF, 0, 0, 0, 0, 1, 1}), {"SigUIRefreshOutputHdmiSetting(0)"});
    row("layer", 0x0661, Report().put(0, {0, 0, 2, 0}), {"SigUIRefreshLayerData(2)"});
    row("picture", 0x0661, Report().put(0, {0, 0, 1, 1}), {"SigUIRefreshPictureData(1)"});
    row("zoom", 0x0661, Report().put(0, {0, 0, 3, 2}), {"SigUIRefreshLayerZoomData(3)"});
    row("chroma", 0x0661, Report().put(0, {0, 0, 0, 3}), {"SigUIRefreshLayerChromaKey(0)"});
    // The board video format report raises its signal without a heartbeat.
    row("board video format", 0x0671, Report().at(0, 2), {"SigIpBoardVideoFormat(2)"}, 0);
    row("take times", 0x0701, Report().put(0, {0, 0x11, 0x22, 0x33, 2, 1, 0, 5}), {"SigUIRefreshTakeData()"});
    row("take status", 0x0701, Report().put(0, {0, 0, 0, 0, 1}), {"SigUiRefreshTakeStatus(1)"});
    row("version 1", 0x0710, Report().put(0, {1}), {"SigUIRefreshMachineVer(1)"});
    row("version 3", 0x0710, Report().put(0, {3}), {"SigUIRefreshMachineVer(3)"});
    row("voltages", 0x0710, Report().put(0, {2}), {"SigUIRefreshMachineElectric()"});
}

// Only reports from the current machine raise refreshes, so every row is sent from kCurrent. The
// heartbeat signal must carry that address.
void TestReplyDecoder::dispatchSignals()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    QFETCH(QStringList, emitted);
    QFETCH(int, heartbeats);

    RefreshSignals refreshes(handler_);
    QSignalSpy hps(handler_, &MiddleHandler::SigHpsEvent);
    const std::vector<quint8> buffer(params.begin(), params.end());
    handler_->DispatchReply(buffer.data(), opcode, kParamSize, kCurrent);

    QCOMPARE(refreshes.taken(), emitted);
    QCOMPARE(hps.count(), heartbeats);
    if (heartbeats)
        QCOMPARE(hps.at(0).at(0).toString(), kCurrent);
}

// Both known machines' records must come through unchanged, along with no signal at all.
void TestReplyDecoder::dispatchUnknownAddress()
{
    const MachineData before = *handler_->GetMachineData();
    RefreshSignals refreshes(handler_);
    QSignalSpy hps(handler_, &MiddleHandler::SigHpsEvent);

    Dispatch(*handler_, 0x0671, Report().at(0, 2), kUnknown);
    QCOMPARE(hps.count(), 0);

    // Nor is any other report a sign of life from a sender that is not listed.
    Dispatch(*handler_, 0x0602, Report().put(0, {0xFF, 2, 30, 5, 9, 1, 0, 1, 1}), kUnknown);
    Dispatch(*handler_, 0x0633, Report().put(0, {1, 1}).le16(2, 100), kUnknown);
    QCOMPARE(hps.count(), 0);
    QCOMPARE(refreshes.taken(), QStringList());
    CHECK_RECORD(before, *handler_->GetMachineData());
    CHECK_RECORD(before, *handler_->FindMachineData(kOther));
}

// The other machine's record takes the same values as the current one would. Only the report from
// kCurrent raises the refresh.
void TestReplyDecoder::dispatchAllConfigCurrentAndOther()
{
    const Report all = Report().put(0, {0xFF, 4, 30, 5, 9, 2, 0x77, 1, 1});
    auto applied = [](MachineData d) {
        d.SystemWork = 4;
        d.BrightLevel = 30;
        d.GammaMode = 5;
        d.GammaValue = 9;
        d.GenLock = 2;
        d.Freeze = 1;
        d.AutoBackup = 1;
        return d;
    };
    const MachineData current = *handler_->FindMachineData(kCurrent);
    const MachineData other = *handler_->FindMachineData(kOther);
    RefreshSignals refreshes(handler_);

    Dispatch(*handler_, 0x0602, all, kOther);
    CHECK_RECORD(applied(other), *handler_->FindMachineData(kOther));
    CHECK_RECORD(current, *handler_->FindMachineData(kCurrent));
    QCOMPARE(refreshes.taken(), QStringList());

    Dispatch(*handler_, 0x0602, all, kCurrent);
    CHECK_RECORD(applied(current), *handler_->GetMachineData());
    QCOMPARE(refreshes.taken(), QStringList{"SigUIRefreshAllCfg()"});
}

// Ports 0 to 2 are written without a signal. The refresh follows only the report that reaches port
// 5, the last port.
void TestReplyDecoder::dispatchPortsSignalWithTheLastPort()
{
    RefreshSignals refreshes(handler_);
    const MachineData &data = *handler_->GetMachineData();

    Dispatch(*handler_, 0x0612, Report().put(0, {0, 8, 3}).put(4, {0, 1}).put(12, {1, 2}).put(20, {2, 0}),
             kCurrent);
    QCOMPARE(int(data.PortCfg[2].PortNum), 2);
    QCOMPARE(refreshes.taken(), QStringList());

    Dispatch(*handler_, 0x0612, Report().put(0, {3, 8, 3}).put(4, {3, 1}).put(12, {4, 2}).put(20, {5, 0}),
             kCurrent);
    QCOMPARE(int(data.PortCfg[5].PortNum), 5);
    QCOMPARE(refreshes.taken(), QStringList{"SigUIRefreshInputCfg()"});
}

// Names come from the handler's own default record, and only where the record's name is empty.
// Port 2 and preset 4-1 keep their names, and group 3, which no report covered, stays empty.
void TestReplyDecoder::dispatchEmptyNamesFromTheDefaultRecord()
{
    MachineData &defaults = handler_->DefaultMachineData();
    defaults.PortCfg[1].Name = QStringLiteral("Camera");
    defaults.PortCfg[2].Name = QStringLiteral("Laptop");
    defaults.PresetName[4][0] = QStringLiteral("Show");
    defaults.PresetName[4][1] = QStringLiteral("Pause");
    MachineData &data = *handler_->GetMachineData();
    data.PortCfg[2].Name = QStringLiteral("Stage");
    data.PresetName[4][1] = QStringLiteral("Interval");

    Dispatch(*handler_, 0x0612, Report().put(0, {1, 8, 2}).put(4, {1, 0}).put(12, {2, 0}), kCurrent);
    Dispatch(*handler_, 0x0604, Report().put(0, {1, 4, 1, 1}), kCurrent);

    QCOMPARE(data.PortCfg[1].Name, QStringLiteral("Camera"));
    QCOMPARE(data.PortCfg[2].Name, QStringLiteral("Stage"));
    QCOMPARE(data.PresetName[4][0], QStringLiteral("Show"));
    QCOMPARE(data.PresetName[4][1], QStringLiteral("Interval"));
    QCOMPARE(data.PresetName[3][0], QString());
}

// Byte 0 of 4 addresses backup layer 1 while the machine is in mosaic mode. The layer is written
// with BMain set to group 1, and no signal follows.
void TestReplyDecoder::dispatchLayerOfAnotherSetIsSilent()
{
    MachineData &data = *handler_->GetMachineData();
    data.SystemWork = WORKMODE_MOSAIC;
    RefreshSignals refreshes(handler_);

    Dispatch(*handler_, 0x0661, Report().put(0, {4, 1, 1, 0, 1}).le32(16, 64).le32(24, 1280), kCurrent);
    QCOMPARE(data.BackupLayer.Layer[1].HS, quint32(64));
    QCOMPARE(data.BackupLayer.Layer[1].HAct, quint32(1280));
    QCOMPARE(int(data.BackupLayer.Layer[1].BMain), 1);
    QCOMPARE(refreshes.taken(), QStringList());
}

// The same picture report raises its refresh for group 1 but not for group 0.
void TestReplyDecoder::dispatchSwitchPictureOnlyForGroupOne()
{
    MachineData &data = *handler_->GetMachineData();
    data.SystemWork = WORKMODE_SWITCH;
    RefreshSignals refreshes(handler_);

    Dispatch(*handler_, 0x0661, Report().put(0, {2, 0, 2, 1, 40}), kCurrent);
    QCOMPARE(int(data.SwitchLayer.Picture[0][2].Brightness), 40);
    QCOMPARE(refreshes.taken(), QStringList());

    Dispatch(*handler_, 0x0661, Report().put(0, {2, 1, 2, 1, 41}), kCurrent);
    QCOMPARE(int(data.SwitchLayer.Picture[1][2].Brightness), 41);
    QCOMPARE(refreshes.taken(), QStringList{"SigUIRefreshPictureData(2)"});
}

// The logo size from bytes 10 and 12 must reach every layer of every set.
void TestReplyDecoder::dispatchLogoSizeIntoEveryLayer()
{
    MachineData &data = *handler_->GetMachineData();
    Dispatch(*handler_, 0x0606, Report().put(0, {0, 1}).le16(10, 256).le16(12, 128), kCurrent);

    QCOMPARE(data.LogoCfg.Width, quint16(256));
    std::vector<const LayerCfg *> layers;
    for (const LayerCfg &l : data.MosaicLayer.Layer)
        layers.push_back(&l);
    for (const auto &group : data.SwitchLayer.Layer)
        for (const LayerCfg &l : group)
            layers.push_back(&l);
    for (const LayerCfg &l : data.BackupLayer.Layer)
        layers.push_back(&l);
    // 4 mosaic layers, 2 switch groups of 3 and 2 backup layers make 12. A different count means
    // the loops above missed a set.
    QCOMPARE(int(layers.size()), 12);
    for (const LayerCfg *l : layers) {
        QCOMPARE(l->LogoWidth, quint32(256));
        QCOMPARE(l->LogoHeight, quint32(128));
    }
}

// The heartbeat is not logged; the next report is logged once, with its opcode printed without a
// 0x prefix, and the sender address.
void TestReplyDecoder::dispatchLogsEveryReportButTheHeartbeat()
{
    LogCapture log;
    Dispatch(*handler_, 0x0500, Report(), kCurrent);
    Dispatch(*handler_, 0x0602, Report().put(0, {6, 1}), kCurrent);
    QCOMPARE(log.count(QStringLiteral("CommandType:")), 1);
    QVERIFY(log.contains(QStringLiteral("CommandType:602 IPAddr:192.168.1.20")));
}

QTEST_GUILESS_MAIN(TestReplyDecoder)
#include "tst_decoder.moc"
