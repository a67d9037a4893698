/*
 * Holds a simulated processor's MachineData and turns each command into the report frames the
 * simulator sends back. Apply dispatches on the opcode to one handler per command. Each handler
 * checks its parameter bytes and changes data_, or the preset snapshots, logo, pattern and clock
 * state kept beside it. It then returns a ReportList of frames, each with a delay. The report
 * builders only read data_. They assemble frames through Report, which starts from a parameter
 * block filled with zq::kFill and writes fields at fixed offsets. InquiryReports chains most of
 * the builders into the full dump that answers op::Inquire.
 */
#include "SimMachine.h"

#include "FrameCodec.h"
#include "SimDefaults.h"
#include "SimLog.h"
#include "SimProtocol.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>

namespace sim {

namespace {

using zq::ReadLe16;
using zq::ReadLe32;

// Parameter bytes of one report under construction, all 0x55 at first.
class Report
{
public:
    // Bytes that are never written keep the fill value; Frame wraps the opcode and the block with
    // zq::MakeShortFrame.
    explicit Report(quint16 opcode) : opcode_(opcode) { p_.fill(zq::kFill); }

    // Writes consecutive bytes starting at `at` and returns *this so calls chain. The caller keeps
    // every index below kParamSize, because the array's operator[] does not check it.
    Report &Bytes(int at, std::initializer_list<quint8> values)
    {
        for (quint8 v : values)
            p_[std::size_t(at++)] = v;
        return *this;
    }
    // Low byte first at `at`, like every multi-byte field in these frames.
    Report &U16(int at, quint16 v)
    {
        zq::WriteLe16(&p_[std::size_t(at)], v);
        return *this;
    }
    Report &U32(int at, quint32 v)
    {
        zq::WriteLe32(&p_[std::size_t(at)], v);
        return *this;
    }
    QByteArray Frame() const { return zq::MakeShortFrame(opcode_, p_.data()); }

private:
    quint16 opcode_;
    std::array<quint8, zq::kParamSize> p_;
};

// Record layouts shared by commands and reports.
constexpr quint8 kCropRecordBytes = 13;
// A signal record is an interlace byte plus five 16-bit fields, 1 + 5 * 2 = 11. A crop record is 1
// + 6 * 2 = 13, and an EDID record is port, channel and five 16-bit fields, 12. A task record is 8
// bytes, a 16-bit period and 2 bytes, 12. A port record is its count, its active id and three
// pairs, 8.
constexpr quint8 kSignalRecordBytes = 11;
constexpr quint8 kPortRecordBytes = 8;
constexpr int kPortsPerReport = 3;
constexpr quint8 kTileRecordBytes = 9;
constexpr quint8 kEdidRecordBytes = 12;
constexpr int kEdidsPerReport = 2;
constexpr quint8 kTaskRecordBytes = 12;
constexpr int kTasksPerReport = 2;
constexpr quint8 kTakePairBytes = 2;
// Four leading parameter bytes that turn a take command into a duration setting; the take-time
// report starts with them too.
constexpr quint8 kTakeTimeMark[4] = {0x00, 0x11, 0x22, 0x33};
// Fills two picture-report bytes that PictureCfg has no field for; ApplyLayerParam skips the same
// two bytes, P7 and P8.
constexpr quint8 kPictureFixed = 0x32;

// Sub-commands of 0x0601.
constexpr quint8 kAllCfgWhole = 0xFF;
constexpr quint8 kAllCfgTestPattern = 5;
constexpr quint8 kAllCfgFreeze = 6;
constexpr quint8 kAllCfgAutoBackup = 7;
// Operations of 0x0603 (P1).
constexpr quint8 kPresetSave = 0;
constexpr quint8 kPresetLoad = 1;
constexpr quint8 kPresetClear = 2;
constexpr quint8 kPresetClearAll = 3;
constexpr quint8 kPresetSource = 4;
// Operations of 0x0605 (P4) and the logo states.
constexpr quint8 kLogoSave = 1;
constexpr quint8 kLogoLoad = 4;
constexpr quint8 kLogoDelete = 7;
constexpr quint8 kLogoNone = 0;
constexpr quint8 kLogoSaving = 2;
constexpr quint8 kLogoSaved = 3;
constexpr quint8 kLogoLoading = 5;
constexpr quint8 kLogoLoaded = 6;
// Operations of 0x0607 (P0).
constexpr quint8 kTaskSet = 0;
constexpr quint8 kTaskClear = 1;
constexpr quint8 kTaskRun = 2;
// Sub-commands of 0x0650.
constexpr quint8 kLayerOnOff = 0;
constexpr quint8 kLayerSource = 1;
constexpr quint8 kLayerLogo = 2;
constexpr quint8 kLayerGeometry = 3;
constexpr quint8 kLayerAlpha = 4;
constexpr quint8 kLayerRotation = 5;
constexpr quint8 kLayerFade = 10;
// Record kinds of 0x0651 and 0x0661.
constexpr quint8 kKindLayer = 0;
constexpr quint8 kKindPicture = 1;
constexpr quint8 kKindZoom = 2;
constexpr quint8 kKindChroma = 3;
// Operations of 0x05F0 (P0).
constexpr quint8 kFactoryReset = 0;
constexpr quint8 kRebuildPatterns = 1;
// Kinds of 0x0710 (P0).
constexpr quint8 kVersionMain = 0;
constexpr quint8 kVersionUi = 1;
constexpr quint8 kVersionVoltage = 2;
constexpr quint8 kVersionEth = 3;

// Upper bounds for the layer commands; a command beyond them is dropped without any report.
constexpr int kMaxAlpha = 64;
constexpr int kMaxRotation = 7;
constexpr int kMaxLayerInput = 7; // ports 0-5, tiles 6-7
// ResoReport marks this resolution id with 2 in its first byte and every other id with 0.
constexpr int kCustomResolution = 27;
// Logo progress goes 0, 20, 40, 60, 80 percent in these steps, kProgressStepMs apart, and the
// pattern rebuild adds a sixth step at 100.
constexpr int kProgressSteps = 5;

bool IsWorkingMode(int mode)
{
    return mode == WORKMODE_MOSAIC || mode == WORKMODE_SWITCH || mode == WORKMODE_BACKUP;
}

// One layer of one set with its zoom, chroma and picture records.
template <typename Data> struct LayerRef {
    using Layer = std::conditional_t<std::is_const_v<Data>, const LayerCfg, LayerCfg>;
    using Zoom = std::conditional_t<std::is_const_v<Data>, const ZoomCfg, ZoomCfg>;
    using Chroma = std::conditional_t<std::is_const_v<Data>, const ChromaCfg, ChromaCfg>;
    using Picture = std::conditional_t<std::is_const_v<Data>, const PictureCfg, PictureCfg>;
    // FindLayer sets all four pointers together or leaves all of them null; null means there is no
    // such layer.
    Layer *layer = nullptr;
    Zoom *zoom = nullptr;
    Chroma *chroma = nullptr;
    Picture *picture = nullptr;
};

// Serves both const and mutable data through the Data parameter. The group matters only in the
// switch set. A mode, group or layer out of range leaves every pointer null.
template <typename Data> LayerRef<Data> FindLayer(Data &m, int mode, int group, int layer)
{
    LayerRef<Data> ref;
    if (mode == WORKMODE_MOSAIC && layer >= 0 && layer < kMosaicLayerCount) {
        auto &set = m.MosaicLayer;
        ref = {&set.Layer[layer], &set.Zoom[layer], &set.Chroma[layer], &set.Picture[layer]};
    } else if (mode == WORKMODE_SWITCH && group >= 0 && group < kSwitchGroupCount && layer >= 0 &&
               layer < kSwitchLayerCount) {
        auto &set = m.SwitchLayer;
        ref = {&set.Layer[group][layer], &set.Zoom[group][layer], &set.Chroma[group][layer],
               &set.Picture[group][layer]};
    } else if (mode == WORKMODE_BACKUP && layer >= 0 && layer < kBackupLayerCount) {
        auto &set = m.BackupLayer;
        ref = {&set.Layer[layer], &set.Zoom[layer], &set.Chroma[layer], &set.Picture[layer]};
    }
    return ref;
}

// Gives 0 for any other mode, so AppendSetReports emits nothing for it.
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

// Gives nullptr for any other mode; ApplyTake then skips the pair or uses a zero-length fade.
quint8 *DurationOf(MachineData &m, int mode)
{
    switch (mode) {
    case WORKMODE_MOSAIC:
        return &m.MosaicLayer.DurationTime;
    case WORKMODE_SWITCH:
        return &m.SwitchLayer.DurationTime;
    case WORKMODE_BACKUP:
        return &m.BackupLayer.DurationTime;
    default:
        return nullptr;
    }
}

// Queues the frame with its delay in milliseconds. ApplyTake, for example, gives 0 to the busy
// status and the fade length to the done status.
void Append(ReportList &out, const QByteArray &frame, int delayMs = 0)
{
    out.push_back(TimedReport{delayMs, frame});
}

// The group the pages address in the switch set: the prepared (second) group.
constexpr int kSwitchEditedGroup = 1;

} // namespace

SimMachine::SimMachine() : SimMachine(BelievableMachineData())
{
}

// Takes snapshots of the preset slots that the initial data flags, so loading one of them restores
// the sets as they were at start.
SimMachine::SimMachine(const MachineData &initial) : data_(initial)
{
    SeedPresets();
}

// Every snapshot is reset before the flagged slots are copied, so a slot that is not in use holds
// a default snapshot. ApplyFactory calls this again after replacing data_.
void SimMachine::SeedPresets()
{
    presets_.assign(std::size_t(kPresetModeCount * kPresetCount), PresetSnapshot{});
    // A slot that is in use when the processor starts holds the sets as they are.
    for (int mode = 0; mode < kPresetModeCount; ++mode) {
        for (int slot = 0; slot < kPresetCount; ++slot) {
            if (data_.PresetValid[mode][slot])
                StorePreset(mode, slot);
        }
    }
}

// Copies all three layer sets whatever the mode, into index mode * kPresetCount + slot; LoadPreset
// restores only the set of that mode.
void SimMachine::StorePreset(int mode, int slot)
{
    PresetSnapshot &s = presets_[std::size_t(mode * kPresetCount + slot)];
    s.mosaic = data_.MosaicLayer;
    s.switcher = data_.SwitchLayer;
    s.backup = data_.BackupLayer;
}

// `p` points at the command's parameter block; handlers read fixed offsets up to kParamSize. An
// empty list means no report follows.
ReportList SimMachine::Apply(quint16 opcode, const quint8 *p)
{
    switch (opcode) {
    case op::Inquire: {
        ReportList out;
        const std::vector<QByteArray> frames = InquiryReports();
        for (const QByteArray &frame : frames)
            Append(out, frame);
        return out;
    }
    case op::PresetInquire: {
        ReportList out;
        for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP})
            Append(out, PresetFlagsReport(mode));
        return out;
    }
    case op::AllCfg:
        return ApplyAllCfg(p);
    case op::Preset:
        return ApplyPreset(p);
    case op::Logo:
        return ApplyLogo(p);
    case op::Task:
        return ApplyTask(p);
    case op::InputAct:
        return ApplyInputAct(p);
    case op::InputCrop:
        return ApplyInputCrop(p);
    case op::InputTile:
        return ApplyInputTile(p);
    case op::InputEdid:
        return ApplyInputEdid(p);
    case op::OutputReso:
        return ApplyOutputReso(p);
    case op::OutputWindow:
        return ApplyOutputWindow(p);
    case op::HdmiCfg:
        return ApplyHdmi(p);
    case op::LayerSet:
        return ApplyLayerSet(p);
    case op::LayerParam:
        return ApplyLayerParam(p);
    case op::Take:
        return ApplyTake(p);
    case op::Factory:
        return ApplyFactory(p);
    case op::VersionInquire:
        return ApplyVersionInquire(p);
    case op::VideoFormat:
        return ApplyVideoFormat(p);
    case op::TimeSync:
        return ApplyTimeSync(p);
    default:
        // The host address (0x0401) is the network side's; anything else is
        // acknowledged and otherwise ignored.
        return {};
    }
}

// p[0] selects the setting. The whole-configuration form takes a new mode only if it is a working
// mode, and a genlock value only up to 2. It copies brightness and gamma as sent and then echoes
// the whole configuration.
ReportList SimMachine::ApplyAllCfg(const quint8 *p)
{
    ReportList out;
    switch (p[0]) {
    case kAllCfgWhole:
        if (IsWorkingMode(p[1]))
            data_.SystemWork = p[1];
        data_.BrightLevel = p[2];
        data_.GammaMode = p[3];
        data_.GammaValue = p[4];
        if (p[5] <= 2)
            data_.GenLock = p[5];
        Append(out, AllCfgReport());
        break;
    case kAllCfgTestPattern:
        // The pattern number lives only in testPattern_ and is echoed with status 1.
        testPattern_ = p[1];
        Append(out, TestPatternReport(1, 0, testPattern_));
        break;
    case kAllCfgFreeze:
        // Freeze ignores its parameter and toggles; the reply carries only the sub-command and the
        // new state.
        data_.Freeze = data_.Freeze ? 0 : 1;
        Append(out, Report(op::AllCfgReport).Bytes(0, {kAllCfgFreeze, data_.Freeze}).Frame());
        break;
    case kAllCfgAutoBackup:
        data_.AutoBackup = p[1] ? 1 : 0;
        Append(out, AllCfgReport());
        break;
    default:
        break;
    }
    return out;
}

// Acts on the current working mode. p[1] is the operation, and p[2] is the slot, the mode for a
// clear-all, or the source choice. Save, clear and source reply with a result report, and save and
// clear add the flag report of the mode. A load replies with the restored set's reports followed
// by the result report.
ReportList SimMachine::ApplyPreset(const quint8 *p)
{
    ReportList out;
    const int mode = data_.SystemWork;
    const quint8 operation = p[1];
    const int slot = p[2];
    // The slot is a byte, so only the upper bound needs a check.
    const bool slotOk = slot < kPresetCount;
    switch (operation) {
    case kPresetSave:
        if (!slotOk)
            return out;
        data_.PresetValid[mode][slot] = 1;
        StorePreset(mode, slot);
        break;
    case kPresetLoad:
        if (!slotOk)
            return out;
        out = LoadPreset(mode, slot);
        break;
    case kPresetClear:
        if (!slotOk)
            return out;
        data_.PresetValid[mode][slot] = 0;
        break;
    case kPresetClearAll: {
        // The page sends no working mode (0x55): then the current one is meant.
        const int target = IsWorkingMode(p[2]) ? p[2] : mode;
        for (int i = 0; i < kPresetCount; ++i)
            data_.PresetValid[target][i] = 0;
        // Clear-all reports the flags of the mode it cleared, which is not always the current one.
        Append(out, Report(op::PresetResult).Bytes(0, {1, operation, p[2]}).Frame());
        Append(out, PresetFlagsReport(target));
        return out;
    }
    case kPresetSource:
        // A p[2] of 1 sends later switcher loads to the prepared group, and any other value sends
        // them to group 0.
        presetToPreview_ = p[2] == 1;
        break;
    default:
        return out;
    }
    Append(out, Report(op::PresetResult).Bytes(0, {1, operation, p[2]}).Frame());
    if (operation != kPresetLoad && operation != kPresetSource)
        Append(out, PresetFlagsReport(mode));
    return out;
}

// Copies the current logo size into every layer of all three sets.
void SimMachine::CopyLogoSize()
{
    const LogoCfgRecord &logo = data_.LogoCfg;
    auto copy = [&logo](LayerCfg &l) {
        l.LogoWidth = logo.Width;
        l.LogoHeight = logo.Height;
    };
    for (LayerCfg &l : data_.MosaicLayer.Layer)
        copy(l);
    for (auto &group : data_.SwitchLayer.Layer)
        for (LayerCfg &l : group)
            copy(l);
    for (LayerCfg &l : data_.BackupLayer.Layer)
        copy(l);
}

// Does nothing for a slot that is not in use. The mosaic and backup sets are replaced whole. A
// switch load copies only the snapshot's prepared group, into either the prepared group or group
// 0, and rewrites BMain to that target so each layer names its new group. Only the layers that
// changed are reported.
ReportList SimMachine::LoadPreset(int mode, int slot)
{
    ReportList out;
    if (!data_.PresetValid[mode][slot])
        return out;
    const PresetSnapshot &s = presets_[std::size_t(mode * kPresetCount + slot)];
    std::vector<QByteArray> frames;
    switch (mode) {
    case WORKMODE_MOSAIC:
        data_.MosaicLayer = s.mosaic;
        AppendSetReports(frames, mode, -1);
        break;
    case WORKMODE_SWITCH: {
        // A switcher preset is taken from the prepared group and goes to the
        // preview or straight to the program group, as chosen.
        const int target = presetToPreview_ ? kSwitchEditedGroup : 0;
        SwitchLayerSet &sw = data_.SwitchLayer;
        for (int l = 0; l < kSwitchLayerCount; ++l) {
            sw.Layer[target][l] = s.switcher.Layer[kSwitchEditedGroup][l];
            sw.Layer[target][l].BMain = quint8(target);
            sw.Zoom[target][l] = s.switcher.Zoom[kSwitchEditedGroup][l];
            sw.Chroma[target][l] = s.switcher.Chroma[kSwitchEditedGroup][l];
            sw.Picture[target][l] = s.switcher.Picture[kSwitchEditedGroup][l];
        }
        AppendSetReports(frames, mode, target);
        break;
    }
    case WORKMODE_BACKUP:
        data_.BackupLayer = s.backup;
        AppendSetReports(frames, mode, -1);
        break;
    default:
        return out;
    }
    // The layers carry the size of the logo stored now, not of the one stored with the preset.
    CopyLogoSize();
    for (const QByteArray &frame : frames)
        Append(out, frame);
    return out;
}

// p[4] is the operation, and p[3] is the layer whose size a save takes. Save and load send
// kProgressSteps busy reports and then a final 100 percent report one step after the last. Delete
// sends one report at once. A load with no logo stored only reports the unchanged state.
ReportList SimMachine::ApplyLogo(const quint8 *p)
{
    ReportList out;
    LogoCfgRecord &logo = data_.LogoCfg;
    const quint8 operation = p[4];
    const int layer = p[3];
    // Each LogoReport is built when it is appended, so every queued frame keeps its own step's
    // state and percentage even though `logo` is shared.
    auto progress = [&](quint8 busyState) {
        for (int step = 0; step < kProgressSteps; ++step) {
            logo.ByteA = busyState;
            logo.ByteB = quint8(step * 100 / kProgressSteps);
            Append(out, LogoReport(), step * kProgressStepMs);
        }
    };
    switch (operation) {
    case kLogoSave: {
        // The size comes from the current mode's layer, taken from the prepared group in the
        // switch set.
        const LayerRef<const MachineData> ref =
            FindLayer(std::as_const(data_), data_.SystemWork, kSwitchEditedGroup, layer);
        if (!ref.layer)
            return out;
        logo.Index = p[0];
        logo.Mode = p[1];
        progress(kLogoSaving);
        logo.ByteA = kLogoSaved;
        // Layer sizes are 32-bit and the logo keeps 16 bits, so a larger size is clamped to 65535.
        logo.Width = quint16(qMin<quint32>(ref.layer->HAct, 0xFFFF));
        logo.Height = quint16(qMin<quint32>(ref.layer->VAct, 0xFFFF));
        logo.PosX = 0;
        logo.PosY = 0;
        break;
    }
    case kLogoLoad:
        if (logo.ByteA != kLogoSaved && logo.ByteA != kLogoLoaded) {
            Append(out, LogoReport());
            return out;
        }
        logo.Mode = p[1];
        progress(kLogoLoading);
        logo.ByteA = kLogoLoaded;
        break;
    case kLogoDelete:
        logo.ByteA = kLogoNone;
        logo.Width = 0;
        logo.Height = 0;
        break;
    default:
        return out;
    }
    logo.ByteB = operation == kLogoDelete ? 0 : 100;
    CopyLogoSize();
    // With kProgressSteps 5, the busy reports go out at 0 to 4 steps and this final one at 5 *
    // kProgressStepMs.
    Append(out, LogoReport(), operation == kLogoDelete ? 0 : kProgressSteps * kProgressStepMs);
    return out;
}

ReportList SimMachine::ApplyTask(const quint8 *p)
{
    ReportList out;
    switch (p[0]) {
    case kTaskSet: {
        // The record stride is fixed (12 bytes from P4); P1 is not the stride.
        const int count = p[2];
        if (count < 1 || count > kTasksPerReport)
            return out;
        int first = -1;
        for (int k = 0; k < count; ++k) {
            // Records start at P4, 12 bytes apart; with count 2 the second record occupies p[16]
            // to p[27].
            const quint8 *r = p + 4 + k * kTaskRecordBytes;
            const int id = r[0];
            // A record with an id at or beyond kTaskCount is skipped. If every record was skipped,
            // the command gets no reply at all, not even the status.
            if (id >= kTaskCount)
                continue;
            TaskRecord &t = data_.Task[id];
            t.Id = r[0];
            t.Year = r[1];
            t.Month = r[2];
            t.Day = r[3];
            t.Hour = r[4];
            t.Min = r[5];
            t.Sec = r[6];
            t.TaskOption = r[7];
            t.TaskPried = ReadLe16(r + 8);
            t.TaskByte10 = r[10];
            t.TaskPresetId = r[11];
            Append(out, TaskReport(id, 1));
            if (first < 0)
                first = id;
        }
        if (first < 0)
            return out;
        Append(out, TaskStatusReport());
        break;
    }
    case kTaskClear:
        // Clearing zeroes only each task's option byte; the other fields stay. All tasks are then
        // reported, kTasksPerReport to a frame.
        for (TaskRecord &t : data_.Task)
            t.TaskOption = 0;
        for (int k = 0; k < kTaskCount; k += kTasksPerReport)
            Append(out, TaskReport(k, kTasksPerReport));
        Append(out, TaskStatusReport());
        break;
    case kTaskRun:
        // Any nonzero P1 starts the task run, and zero stops it.
        data_.TaskStatus = p[1] ? 1 : 0;
        Append(out, TaskStatusReport());
        break;
    default:
        break;
    }
    return out;
}

ReportList SimMachine::ApplyInputAct(const quint8 *p)
{
    ReportList out;
    const int port = p[0];
    const int channel = p[1];
    // Rejects a port out of range or a channel the port does not have, so an empty slot, whose
    // PortNum is 0, accepts none. On success every port is reported, three per frame, followed by
    // the signal of the newly active channel.
    if (port >= kPortCount || channel >= data_.PortCfg[port].PortNum)
        return out;
    data_.PortCfg[port].ActId = quint8(channel);
    for (int first = 0; first < kPortCount; first += kPortsPerReport)
        Append(out, PortReport(first));
    Append(out, SignalReport(port, channel));
    return out;
}

ReportList SimMachine::ApplyInputCrop(const quint8 *p)
{
    ReportList out;
    const int port = p[0];
    const int c = p[3];
    if (port >= kPortCount || c >= kChannelCount)
        return out;
    InputCropRecord &crop = data_.InputCrop[port];
    for (int row = 0; row < kRowCount; ++row) {
        // p[3] names the channel, and two 13-byte row records follow from P4; row 1's record
        // starts at p[17].
        const quint8 *r = p + 4 + row * kCropRecordBytes;
        crop.OnOff[row][c] = r[0];
        crop.HS[row][c] = ReadLe16(r + 1);
        crop.VS[row][c] = ReadLe16(r + 3);
        crop.HAct[row][c] = ReadLe16(r + 5);
        crop.VAct[row][c] = ReadLe16(r + 7);
        crop.CropE[row][c] = ReadLe16(r + 9);
        crop.CropF[row][c] = ReadLe16(r + 11);
    }
    Append(out, CropReport(port, c));
    return out;
}

ReportList SimMachine::ApplyInputTile(const quint8 *p)
{
    ReportList out;
    for (int t = 0; t < kTileCount; ++t) {
        const quint8 *r = p + 4 + t * kTileRecordBytes;
        // Records start at P4, 9 bytes apart. A record whose enable byte exceeds kTileMembers
        // leaves that tile as it was while the others are still applied, and the whole tile table
        // is reported.
        if (r[0] > kTileMembers)
            continue;
        InputTileRecord &tile = data_.InputTile[t];
        tile.Enable = r[0];
        for (int i = 0; i < kTileMembers; ++i) {
            tile.SrcA[i] = r[1 + 2 * i];
            tile.SrcB[i] = r[2 + 2 * i];
        }
    }
    Append(out, TileReport());
    return out;
}

ReportList SimMachine::ApplyInputEdid(const quint8 *p)
{
    ReportList out;
    const int port = p[0];
    const int c = p[3];
    if (port >= kPortCount || c >= kChannelCount)
        return out;
    InputEdidRecord &e = data_.InputEdid[port];
    // A p[4] of 2 sets the five 16-bit EDID fields from P5. A p[4] of 0 restores the channel's
    // values from a freshly built BelievableMachineData. Any other value is dropped without a
    // reply.
    if (p[4] == 2) {
        e.EdidHAct[c] = ReadLe16(p + 5);
        e.EdidVAct[c] = ReadLe16(p + 7);
        e.EdidFps[c] = ReadLe16(p + 9);
        e.EdidHBlank[c] = ReadLe16(p + 11);
        e.EdidVBlank[c] = ReadLe16(p + 13);
    } else if (p[4] == 0) {
        const InputEdidRecord &factory = BelievableMachineData().InputEdid[port];
        e.EdidHAct[c] = factory.EdidHAct[c];
        e.EdidVAct[c] = factory.EdidVAct[c];
        e.EdidFps[c] = factory.EdidFps[c];
        e.EdidHBlank[c] = factory.EdidHBlank[c];
        e.EdidVBlank[c] = factory.EdidVBlank[c];
    } else {
        return out;
    }
    Append(out, EdidReport(port, c, 1));
    return out;
}

ReportList SimMachine::ApplyOutputReso(const quint8 *p)
{
    ReportList out;
    // The output mode must not exceed OUTPUTMODE_TWO; the timing fields are then copied as sent,
    // the resolution id included.
    if (p[2] > OUTPUTMODE_TWO)
        return out;
    ResolutionCfg &r = data_.M_OutputData.ResoCfg;
    data_.M_OutputData.OutputMode = p[2];
    r.ResoId = p[3];
    r.HAct = ReadLe16(p + 4);
    r.VAct = ReadLe16(p + 6);
    r.Fps = ReadLe16(p + 8);
    r.HTotal = ReadLe16(p + 10);
    r.HSync = ReadLe16(p + 12);
    r.HBp = ReadLe16(p + 14);
    r.VTotal = ReadLe16(p + 16);
    r.VSync = ReadLe16(p + 18);
    r.VBp = ReadLe16(p + 20);
    Append(out, ResoReport());
    return out;
}

ReportList SimMachine::ApplyOutputWindow(const quint8 *p)
{
    ReportList out;
    const int id = p[0];
    if (id >= kOutputWindowCount)
        return out;
    OutputWindowCfg &w = data_.M_OutputData.M_OPDisplayCfg[id];
    w.Id = quint8(id);
    w.OnOff = p[1];
    // Position and size within the output are 16-bit, and placement in the mosaic is 32-bit, at
    // the same offsets WindowReport writes.
    w.HS = ReadLe16(p + 2);
    w.VS = ReadLe16(p + 4);
    w.HAct = ReadLe16(p + 6);
    w.VAct = ReadLe16(p + 8);
    w.MosaicHS = ReadLe32(p + 10);
    w.MosaicVS = ReadLe32(p + 14);
    w.MosaicHAct = ReadLe32(p + 18);
    w.MosaicVAct = ReadLe32(p + 22);
    Append(out, WindowReport(id));
    return out;
}

ReportList SimMachine::ApplyHdmi(const quint8 *p)
{
    ReportList out;
    // Only a p[0] of 0xFF or 0 is accepted; the report always carries 0xFF there.
    if (p[0] != 0xFF && p[0] != 0)
        return out;
    HdmiCfgRecord &h = data_.M_OutputData.HdmiCfg;
    h.ColorSpace = p[1];
    h.RgbRange = p[2];
    h.ColorDepth = p[3];
    h.HdrOnOff = p[4];
    h.SignalType = p[5];
    h.OutputPort = p[6];
    Append(out, HdmiReport());
    return out;
}

// Edits one field, chosen by p[0], of layer p[2] in the current mode; in the switch set it always
// edits the prepared group. A value out of range, an unknown layer and an unknown sub-command all
// produce no report.
ReportList SimMachine::ApplyLayerSet(const quint8 *p)
{
    ReportList out;
    const int mode = data_.SystemWork;
    const quint8 sub = p[0];
    if (sub == kLayerFade) {
        // Up to four (layer, in/out, duration) triples from P2; 0x55 marks an unused one.
        if (mode != WORKMODE_MOSAIC)
            return out;
        for (int k = 0; k < kMosaicLayerCount; ++k) {
            // Triple k starts at p[2 + 3k], so triple 1 is p[5] to p[7]. A fade in (1) sets full
            // alpha at once and anything else sets alpha 0.
            const quint8 *t = p + 2 + 3 * k;
            if (t[0] >= kMosaicLayerCount)
                continue;
            data_.MosaicLayer.Layer[t[0]].Alpha = t[1] == 1 ? kMaxAlpha : 0;
            Append(out, LayerReport(mode, 0, t[0], kKindLayer));
        }
        return out;
    }
    const int group = mode == WORKMODE_SWITCH ? kSwitchEditedGroup : 0;
    const int index = p[2];
    const LayerRef<MachineData> ref = FindLayer(data_, mode, group, index);
    if (!ref.layer)
        return out;
    LayerCfg &l = *ref.layer;
    switch (sub) {
    case kLayerOnOff:
        l.OnOff = p[3] ? 1 : 0;
        break;
    case kLayerSource:
        // p[5] is the input, a port or tile up to kMaxLayerInput, and p[4] the tile id; either out
        // of range drops the command.
        if (p[5] > kMaxLayerInput || p[4] >= kTileCount)
            return out;
        l.TileEnable = p[3] ? 1 : 0;
        l.TId = p[4];
        l.GId = p[5];
        l.AId = p[6];
        break;
    case kLayerLogo:
        l.LogoOnOff = p[3] ? 1 : 0;
        break;
    case kLayerGeometry:
        l.HS = ReadLe32(p + 4);
        l.VS = ReadLe32(p + 8);
        l.HAct = ReadLe32(p + 12);
        l.VAct = ReadLe32(p + 16);
        break;
    case kLayerAlpha:
        if (p[3] > kMaxAlpha)
            return out;
        l.Alpha = p[3];
        break;
    case kLayerRotation:
        if (p[3] > kMaxRotation)
            return out;
        l.Rotation = p[3];
        break;
    default:
        return out;
    }
    Append(out, LayerReport(mode, group, index, kKindLayer));
    return out;
}

// Unlike ApplyLayerSet, the command names mode, group and layer in P0 to P2 for any set, not only
// the current mode's, and replaces a whole record of the kind given in P3.
ReportList SimMachine::ApplyLayerParam(const quint8 *p)
{
    ReportList out;
    const int mode = p[0];
    const int group = p[1];
    const int index = p[2];
    const quint8 kind = p[3];
    // The group byte is the group in the switch set and the layer's role in
    // the backup set; in the mosaic set it means nothing.
    const LayerRef<MachineData> ref = FindLayer(data_, mode, mode == WORKMODE_SWITCH ? group : 0, index);
    if (!ref.layer)
        return out;
    switch (kind) {
    case kKindLayer: {
        // Alpha, rotation and input are checked before any field is written, so a rejected record
        // changes nothing.
        if (p[10] > kMaxAlpha || p[11] > kMaxRotation || p[7] > kMaxLayerInput)
            return out;
        LayerCfg &l = *ref.layer;
        l.OnOff = p[4];
        l.TileEnable = p[5];
        l.TId = p[6];
        l.GId = p[7];
        l.AId = p[8];
        l.LogoOnOff = p[9];
        l.Alpha = p[10];
        l.Rotation = p[11];
        l.HS = ReadLe32(p + 16);
        l.VS = ReadLe32(p + 20);
        l.HAct = ReadLe32(p + 24);
        l.VAct = ReadLe32(p + 28);
        // BMain takes the group byte only when it is a valid switch group index, which also covers
        // a backup layer's role.
        if (group < kSwitchGroupCount)
            l.BMain = quint8(group);
        break;
    }
    case kKindPicture: {
        PictureCfg &pic = *ref.picture;
        // P7 and P8 are skipped; the report fills them with kPictureFixed.
        pic.Brightness = p[4];
        pic.Contrast = p[5];
        pic.Saturation = p[6];
        pic.ColorTempMode = p[9];
        pic.ColorTempR = p[10];
        pic.ColorTempG = p[11];
        pic.ColorTempB = p[12];
        break;
    }
    case kKindZoom: {
        ZoomCfg &z = *ref.zoom;
        z.OnOff = p[4] ? 1 : 0;
        z.HS = ReadLe16(p + 5);
        z.VS = ReadLe16(p + 7);
        z.HAct = ReadLe16(p + 9);
        z.VAct = ReadLe16(p + 11);
        z.HRang = ReadLe16(p + 13);
        z.VRang = ReadLe16(p + 15);
        break;
    }
    case kKindChroma: {
        // The command carries each colour's maximum first.
        ChromaCfg &c = *ref.chroma;
        c.OnOff = p[4];
        c.MaxR = p[5];
        c.MinR = p[6];
        c.MaxG = p[7];
        c.MinG = p[8];
        c.MaxB = p[9];
        c.MinB = p[10];
        break;
    }
    default:
        return out;
    }
    Append(out, LayerReport(mode, mode == WORKMODE_SWITCH ? group : 0, index, kind));
    return out;
}

ReportList SimMachine::ApplyTake(const quint8 *p)
{
    ReportList out;
    if (std::equal(kTakeTimeMark, kTakeTimeMark + 4, p)) {
        const int stride = p[4];
        const int pairs = p[5];
        // After the mark, p[4] is the pair stride and p[5] the pair count, with pairs from P6.
        // With stride 2 and 3 pairs the last pair ends at p[11]. A stride below 2, or pairs
        // running past kParamSize, drop the command. A pair whose mode has no duration is skipped.
        if (stride < kTakePairBytes || 6 + pairs * stride > zq::kParamSize)
            return out;
        for (int i = 0; i < pairs; ++i) {
            const quint8 *pair = p + 6 + i * stride;
            if (quint8 *duration = DurationOf(data_, pair[0]))
                *duration = pair[1];
        }
        Append(out, TakeTimeReport());
        return out;
    }
    // The take itself: on air at once, done when the fade has run.
    const quint8 *duration = DurationOf(data_, data_.SystemWork);
    // With a switch duration of 2, the done report follows the busy one by 2 * kTakeFadeStepMs; a
    // mode without a duration gives no gap.
    const int fadeMs = duration ? *duration * kTakeFadeStepMs : 0;
    Append(out, TakeStatusReport(1));
    Append(out, TakeStatusReport(0), fadeMs);
    return out;
}

ReportList SimMachine::ApplyFactory(const quint8 *p)
{
    ReportList out;
    if (p[0] == kFactoryReset) {
        // Names live only in the application; a reset keeps what the record holds.
        MachineData fresh = BelievableMachineData();
        for (int i = 0; i < kPortCount; ++i)
            fresh.PortCfg[i].Name = data_.PortCfg[i].Name;
        for (int i = 0; i < kTileCount; ++i)
            fresh.InputTile[i].Name = data_.InputTile[i].Name;
        for (int m = 0; m < kPresetModeCount; ++m)
            for (int s = 0; s < kPresetCount; ++s)
                fresh.PresetName[m][s] = data_.PresetName[m][s];
        data_ = fresh;
        SeedPresets();
        presetToPreview_ = true;
        testPattern_ = 0;
        Append(out, Report(op::FactoryReport).Bytes(0, {kFactoryReset, 0}).Frame());
        Append(out, Report(op::FactoryReport).Bytes(0, {kFactoryReset, 1}).Frame(), kFactoryResetMs);
    } else if (p[0] == kRebuildPatterns) {
        // In progress: status 0 with the busy byte set, the progress in P3.
        for (int step = 0; step <= kProgressSteps; ++step)
            Append(out, TestPatternReport(0, 1, quint8(step * 100 / kProgressSteps)), step * kProgressStepMs);
        testPattern_ = 0;
        Append(out, TestPatternReport(1, 0, 0), (kProgressSteps + 1) * kProgressStepMs);
    }
    return out;
}

ReportList SimMachine::ApplyVersionInquire(const quint8 *p) const
{
    ReportList out;
    // Voltages share the version report's opcode, and an unknown kind gets no reply.
    switch (p[0]) {
    case kVersionMain:
    case kVersionUi:
    case kVersionEth:
        Append(out, VersionReport(p[0]));
        break;
    case kVersionVoltage:
        Append(out, VoltageReport());
        break;
    default:
        break;
    }
    return out;
}

ReportList SimMachine::ApplyVideoFormat(const quint8 *p)
{
    ReportList out;
    // Any value is stored and echoed back unchecked.
    videoFormat_ = p[0];
    Append(out, Report(op::VideoFormatReport).Bytes(0, {videoFormat_}).Frame());
    return out;
}

ReportList SimMachine::ApplyTimeSync(const quint8 *p)
{
    // The year is 16-bit at P0, followed by month, day, hour, minute and second. An invalid date
    // or time leaves the offset unchanged. The command never gets a reply.
    const QDate date(ReadLe16(p), p[2], p[3]);
    const QTime time(p[4], p[5], p[6]);
    const QDateTime pcTime(date, time);
    if (pcTime.isValid()) {
        // The offset is in seconds from the local clock, positive when the host's time is ahead.
        clockOffsetSecs_ = QDateTime::currentDateTime().secsTo(pcTime);
        qCDebug(lcSim, "clock set to %s", qPrintable(pcTime.toString(Qt::ISODate)));
    }
    return {};
}

// Sends the configuration, ports, and then signal and crop for every port and channel. Tiles and
// EDIDs follow, channels 0 and 1 in one frame and channel 2 in another, then output settings.
// After those come the layers of all three modes, take times, preset flags, tasks, logo, versions
// and voltages. The end marker comes last.
std::vector<QByteArray> SimMachine::InquiryReports() const
{
    std::vector<QByteArray> out;
    out.push_back(AllCfgReport());
    for (int first = 0; first < kPortCount; first += kPortsPerReport)
        out.push_back(PortReport(first));
    for (int port = 0; port < kPortCount; ++port)
        for (int c = 0; c < kChannelCount; ++c)
            out.push_back(SignalReport(port, c));
    for (int port = 0; port < kPortCount; ++port)
        for (int c = 0; c < kChannelCount; ++c)
            out.push_back(CropReport(port, c));
    out.push_back(TileReport());
    for (int port = 0; port < kPortCount; ++port) {
        out.push_back(EdidReport(port, 0, kEdidsPerReport));
        out.push_back(EdidReport(port, 2, 1));
    }
    out.push_back(ResoReport());
    for (int w = 0; w < kOutputWindowCount; ++w)
        out.push_back(WindowReport(w));
    out.push_back(HdmiReport());
    for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP})
        AppendSetReports(out, mode, -1);
    out.push_back(TakeTimeReport());
    for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP})
        out.push_back(PresetFlagsReport(mode));
    for (int k = 0; k < kTaskCount; k += kTasksPerReport)
        out.push_back(TaskReport(k, kTasksPerReport));
    out.push_back(TaskStatusReport());
    out.push_back(LogoReport());
    for (int kind : {kVersionMain, kVersionUi, kVersionEth})
        out.push_back(VersionReport(kind));
    out.push_back(VoltageReport());
    // The end frame carries kInquireEndMark at P2, with every other byte left at the fill value.
    out.push_back(Report(op::InquireEnd).Bytes(2, {kInquireEndMark}).Frame());
    return out;
}

// A group of -1 covers every group of the mode; otherwise only that group is reported. Each layer
// yields four frames, one per record kind, so a mosaic set of four layers gives 16.
void SimMachine::AppendSetReports(std::vector<QByteArray> &out, int mode, int group) const
{
    const int groups = mode == WORKMODE_SWITCH ? kSwitchGroupCount : 1;
    for (int g = 0; g < groups; ++g) {
        if (group >= 0 && g != group)
            continue;
        for (int l = 0; l < LayerCountOf(mode); ++l)
            for (quint8 kind : {kKindLayer, kKindPicture, kKindZoom, kKindChroma})
                out.push_back(LayerReport(mode, g, l, kind));
    }
}

// Only genlock at P6 and the HDR flag at P7 are written; every other byte keeps the fill value.
QByteArray SimMachine::HeartbeatFrame() const
{
    return Report(op::Heartbeat)
        .Bytes(6, {quint8(data_.GenLock), quint8(data_.M_OutputData.HdmiCfg.HdrOnOff ? 1 : 0)})
        .Frame();
}

// The same layout as the whole-configuration command, with byte 6 always 0 and freeze and
// auto-backup at P7 and P8.
QByteArray SimMachine::AllCfgReport() const
{
    return Report(op::AllCfgReport)
        .Bytes(0, {kAllCfgWhole, quint8(data_.SystemWork), quint8(data_.BrightLevel), quint8(data_.GammaMode),
                   data_.GammaValue, quint8(data_.GenLock), 0, data_.Freeze, data_.AutoBackup})
        .Frame();
}

// P0 is 1 and P1 the mode, then one 0/1 byte per slot from P2.
QByteArray SimMachine::PresetFlagsReport(int mode) const
{
    Report r(op::PresetFlags);
    r.Bytes(0, {1, quint8(mode)});
    for (int i = 0; i < kPresetCount; ++i)
        r.Bytes(2 + i, {data_.PresetValid[mode][i] ? quint8(1) : quint8(0)});
    return r.Frame();
}

QByteArray SimMachine::PortReport(int firstPort) const
{
    Report r(op::PortReport);
    // qMin shortens the last block, so a report never reads past the last port.
    const int count = qMin(kPortsPerReport, kPortCount - firstPort);
    r.Bytes(0, {quint8(firstPort), kPortRecordBytes, quint8(count)});
    for (int k = 0; k < count; ++k) {
        const PortCfgRecord &port = data_.PortCfg[firstPort + k];
        r.Bytes(4 + k * kPortRecordBytes,
                {port.PortNum, port.ActId, port.ChnlId[0], quint8(port.InputType[0]), port.ChnlId[1],
                 quint8(port.InputType[1]), port.ChnlId[2], quint8(port.InputType[2])});
    }
    return r.Frame();
}

QByteArray SimMachine::SignalReport(int port, int c) const
{
    Report r(op::SignalReport);
    // The header gives port, record length 22 (two rows), count 1 and channel. Row records start
    // at P5, 11 bytes apart, each with a 16-bit field that is always 0 at offset 5.
    r.Bytes(0, {quint8(port), quint8(2 * kSignalRecordBytes), 1, quint8(c), 0});
    const InputSignalRecord &s = data_.InputSignal[port];
    for (int row = 0; row < kRowCount; ++row) {
        const int at = 5 + row * kSignalRecordBytes;
        r.Bytes(at, {s.Interlaced[row][c] ? quint8(1) : quint8(0)});
        r.U16(at + 1, s.SigHAct[row][c]).U16(at + 3, s.SigVAct[row][c]).U16(at + 5, 0);
        r.U16(at + 7, s.SigC[row][c]).U16(at + 9, s.SigD[row][c]);
    }
    return r.Frame();
}

QByteArray SimMachine::CropReport(int port, int c) const
{
    Report r(op::CropReport);
    // Same header as the signal report, but the rows start at P4, 13 bytes apart.
    r.Bytes(0, {quint8(port), quint8(2 * kCropRecordBytes), 1, quint8(c)});
    const InputCropRecord &crop = data_.InputCrop[port];
    for (int row = 0; row < kRowCount; ++row) {
        const int at = 4 + row * kCropRecordBytes;
        r.Bytes(at, {crop.OnOff[row][c]});
        r.U16(at + 1, crop.HS[row][c]).U16(at + 3, crop.VS[row][c]);
        r.U16(at + 5, crop.HAct[row][c]).U16(at + 7, crop.VAct[row][c]);
        r.U16(at + 9, crop.CropE[row][c]).U16(at + 11, crop.CropF[row][c]);
    }
    return r.Frame();
}

QByteArray SimMachine::TileReport() const
{
    Report r(op::TileReport);
    r.Bytes(0, {0, kTileRecordBytes, quint8(kTileCount)});
    for (int t = 0; t < kTileCount; ++t) {
        const InputTileRecord &tile = data_.InputTile[t];
        const int at = 4 + t * kTileRecordBytes;
        r.Bytes(at, {quint8(tile.Enable)});
        for (int i = 0; i < kTileMembers; ++i)
            r.Bytes(at + 1 + 2 * i, {quint8(tile.SrcA[i]), quint8(tile.SrcB[i])});
    }
    return r.Frame();
}

QByteArray SimMachine::EdidReport(int port, int firstChannel, int count) const
{
    Report r(op::EdidReport);
    // Each 12-byte record repeats its port and channel; firstChannel + count must stay within
    // kChannelCount.
    r.Bytes(0, {0, kEdidRecordBytes, quint8(count)});
    const InputEdidRecord &e = data_.InputEdid[port];
    for (int k = 0; k < count; ++k) {
        const int c = firstChannel + k;
        const int at = 4 + k * kEdidRecordBytes;
        r.Bytes(at, {quint8(port), quint8(c)});
        r.U16(at + 2, e.EdidHAct[c]).U16(at + 4, e.EdidVAct[c]).U16(at + 6, e.EdidFps[c]);
        r.U16(at + 8, e.EdidHBlank[c]).U16(at + 10, e.EdidVBlank[c]);
    }
    return r.Frame();
}

QByteArray SimMachine::ResoReport() const
{
    const ResolutionCfg &c = data_.M_OutputData.ResoCfg;
    Report r(op::ResoReport);
    // The first byte is 2 for the custom resolution id and 0 otherwise, and the second is always
    // 0xFF.
    r.Bytes(0, {quint8(c.ResoId == kCustomResolution ? 2 : 0), 0xFF, quint8(data_.M_OutputData.OutputMode),
                quint8(c.ResoId)});
    r.U16(4, c.HAct).U16(6, c.VAct).U16(8, c.Fps).U16(10, c.HTotal).U16(12, c.HSync).U16(14, c.HBp);
    r.U16(16, c.VTotal).U16(18, c.VSync).U16(20, c.VBp);
    return r.Frame();
}

QByteArray SimMachine::WindowReport(int window) const
{
    const OutputWindowCfg &w = data_.M_OutputData.M_OPDisplayCfg[window];
    Report r(op::WindowReport);
    r.Bytes(0, {quint8(window), w.OnOff});
    r.U16(2, w.HS).U16(4, w.VS).U16(6, w.HAct).U16(8, w.VAct);
    r.U32(10, w.MosaicHS).U32(14, w.MosaicVS).U32(18, w.MosaicHAct).U32(22, w.MosaicVAct);
    return r.Frame();
}

QByteArray SimMachine::HdmiReport() const
{
    const HdmiCfgRecord &h = data_.M_OutputData.HdmiCfg;
    return Report(op::HdmiReport)
        .Bytes(0, {0xFF, quint8(h.ColorSpace), quint8(h.RgbRange), quint8(h.ColorDepth), h.HdrOnOff,
                   h.SignalType, h.OutputPort})
        .Frame();
}

// Needs an existing layer, since ref.layer is read directly. Mosaic and backup layers send their
// own BMain as the group byte, while switch layers send the group asked for. P3 names the kind,
// whose record fills the bytes from P4; a layer record's geometry is at P16 to P31.
QByteArray SimMachine::LayerReport(int mode, int group, int layer, quint8 kind) const
{
    const LayerRef<const MachineData> ref = FindLayer(data_, mode, group, layer);
    Report r(op::LayerReport);
    // The group byte of a layer record is its BMain (the group in the switch
    // set, the role in the backup set).
    const quint8 groupByte = mode == WORKMODE_SWITCH ? quint8(group) : ref.layer->BMain;
    r.Bytes(0, {quint8(mode), groupByte, quint8(layer), kind});
    switch (kind) {
    case kKindLayer: {
        const LayerCfg &l = *ref.layer;
        r.Bytes(4, {l.OnOff, l.TileEnable, l.TId, l.GId, l.AId, l.LogoOnOff, l.Alpha, quint8(l.Rotation)});
        r.U32(16, l.HS).U32(20, l.VS).U32(24, l.HAct).U32(28, l.VAct);
        break;
    }
    case kKindPicture: {
        const PictureCfg &p = *ref.picture;
        r.Bytes(4, {p.Brightness, p.Contrast, p.Saturation, kPictureFixed, kPictureFixed,
                    quint8(p.ColorTempMode), p.ColorTempR, p.ColorTempG, p.ColorTempB});
        break;
    }
    case kKindZoom: {
        const ZoomCfg &z = *ref.zoom;
        r.Bytes(4, {z.OnOff});
        r.U16(5, z.HS).U16(7, z.VS).U16(9, z.HAct).U16(11, z.VAct).U16(13, z.HRang).U16(15, z.VRang);
        break;
    }
    case kKindChroma: {
        // The report carries each colour's minimum first.
        const ChromaCfg &c = *ref.chroma;
        // Minimum before maximum here, the reverse of the command's order in ApplyLayerParam.
        r.Bytes(4, {c.OnOff, c.MinR, c.MaxR, c.MinG, c.MaxG, c.MinB, c.MaxB});
        break;
    }
    default:
        break;
    }
    return r.Frame();
}

QByteArray SimMachine::TakeTimeReport() const
{
    Report r(op::TakeReport);
    // Stride 2 and three pairs, one per working mode: the layout ApplyTake parses from a command.
    r.Bytes(0, {kTakeTimeMark[0], kTakeTimeMark[1], kTakeTimeMark[2], kTakeTimeMark[3], kTakePairBytes, 3});
    r.Bytes(6, {WORKMODE_MOSAIC, data_.MosaicLayer.DurationTime, WORKMODE_SWITCH,
                data_.SwitchLayer.DurationTime, WORKMODE_BACKUP, data_.BackupLayer.DurationTime});
    return r.Frame();
}

QByteArray SimMachine::TakeStatusReport(int status) const
{
    // Status 1 while a take runs and 0 when it is done. Unlike the time report, P0 to P3 keep the
    // fill value.
    return Report(op::TakeReport).Bytes(4, {quint8(status)}).Frame();
}

QByteArray SimMachine::TaskReport(int firstTask, int count) const
{
    Report r(op::TaskReport);
    // P0 is kTaskSet and P1 the record length, then the records from P4; the status report uses
    // the same opcode with kTaskRun in P0.
    r.Bytes(0, {kTaskSet, kTaskRecordBytes, quint8(count)});
    for (int k = 0; k < count; ++k) {
        const TaskRecord &t = data_.Task[firstTask + k];
        const int at = 4 + k * kTaskRecordBytes;
        r.Bytes(at, {t.Id, t.Year, t.Month, t.Day, t.Hour, t.Min, t.Sec, t.TaskOption});
        r.U16(at + 8, t.TaskPried);
        r.Bytes(at + 10, {t.TaskByte10, t.TaskPresetId});
    }
    return r.Frame();
}

QByteArray SimMachine::TaskStatusReport() const
{
    return Report(op::TaskReport).Bytes(0, {kTaskRun, data_.TaskStatus}).Frame();
}

QByteArray SimMachine::LogoReport() const
{
    const LogoCfgRecord &l = data_.LogoCfg;
    Report r(op::LogoReport);
    // P2 and P3 are always 0; the state and progress at P4 and P5 are what ApplyLogo steps
    // through.
    r.Bytes(0, {l.Index, quint8(l.Mode), 0, 0, l.ByteA, l.ByteB});
    r.U16(6, l.PosX).U16(8, l.PosY).U16(10, l.Width).U16(12, l.Height);
    return r.Frame();
}

QByteArray SimMachine::VersionReport(int kind) const
{
    Report r(op::VersionReport);
    r.Bytes(0, {quint8(kind), 0});
    // The Ethernet kind carries only Version3. Main and UI carry two 16-bit versions and the text
    // from P6, cut or zero-padded to kVersionTextLength bytes. Only the main kind adds BoardFlag
    // at P31.
    if (kind == kVersionEth) {
        r.U16(2, data_.Version3);
        return r.Frame();
    }
    const VersionRecord &v = data_.Version[kind];
    r.U16(2, v.VerA).U16(4, v.VerB);
    const QByteArray text = v.Text.toLatin1().left(kVersionTextLength);
    for (int i = 0; i < kVersionTextLength; ++i)
        r.Bytes(6 + i, {i < text.size() ? quint8(text[i]) : quint8(0)});
    if (kind == kVersionMain)
        r.Bytes(31, {data_.BoardFlag});
    return r.Frame();
}

QByteArray SimMachine::VoltageReport() const
{
    Report r(op::VersionReport);
    r.Bytes(0, {kVersionVoltage, 0});
    for (int i = 0; i < kVoltageCount; ++i) {
        // Nominal values start at P2 and measured ones at P16, two bytes each; each signed value
        // goes out as its 16-bit pattern.
        r.U16(2 + 2 * i, quint16(data_.StdVoltage[i]));
        r.U16(16 + 2 * i, quint16(data_.Voltage[i]));
    }
    return r.Frame();
}

QByteArray SimMachine::TestPatternReport(quint8 status, quint8 busy, quint8 progress) const
{
    // Shares the factory opcode under kRebuildPatterns, so a reset report and a pattern report
    // differ in P0.
    return Report(op::FactoryReport).Bytes(0, {kRebuildPatterns, status, busy, progress}).Frame();
}

} // namespace sim
