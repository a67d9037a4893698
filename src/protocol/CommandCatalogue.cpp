/*
 * Turns the record into protocol commands. A single command is looked up by type in one index
 * merged from every command family, checked for the inputs its entry says it needs, and then built
 * by that entry's own function. A batch is laid out by one builder per batch type, which appends
 * short frames through BatchWriter into long-frame data areas. Both results report a refusal as
 * text instead of commands.
 */
#include "CommandCatalogue.h"

#include "CommandLayout.h"
#include "LayerCounts.h"

#include <QStringList>

namespace zq {

namespace build {

// The result carries only the reason; its other fields keep the values a BuiltCommand starts with.
BuiltCommand Refuse(const char *why)
{
    BuiltCommand c;
    c.refusal = QString::fromLatin1(why);
    return c;
}

// No refusal is set, so the command counts as built with this route and opcode.
BuiltCommand Routed(quint16 opcode, CommandRoute route)
{
    BuiltCommand c;
    c.route = route;
    c.opcode = opcode;
    return c;
}

} // namespace build

namespace {

using namespace build;

constexpr int kTasksPerFrame = 2;
// Integer division: the 20 tasks that TaskBatch sends make 10 frames of two.
constexpr int kTaskFrames = kTaskCount / kTasksPerFrame;

using CommandIndex = std::array<const CommandEntry *, kLastCommandType + 1>;

// Every family's entries by command type.
CommandIndex MakeIndex()
{
    // Value-initialised to null pointers, so a type that no family lists gives null from EntryOf.
    // When two families list the same type, the family later in this list wins.
    CommandIndex index{};
    for (CommandTable (*family)() :
         {SystemCommands, PresetTaskCommands, InputCommands, OutputCommands, LayerCommands, LinkCommands}) {
        const CommandTable table = family();
        for (int i = 0; i < table.count; ++i)
            index[std::size_t(table.entries[i].type)] = &table.entries[i];
    }
    return index;
}

const CommandEntry *EntryOf(int type)
{
    // Built once, on the first call. The range check comes before the index is used, so a type
    // outside the table is never read from it.
    static const CommandIndex index = MakeIndex();
    if (type < kFirstCommandType || type > kLastCommandType)
        return nullptr;
    return index[std::size_t(type)];
}

} // namespace

BuiltCommand BuildCommand(const void *obj, int type, const quint8 *X, const CommandInputs &inputs)
{
    const CommandEntry *entry = EntryOf(type);
    if (!entry)
        return Refuse("unknown command type");
    // The checks run only for the flags an entry sets; any other entry gets obj and X passed on as
    // they are, null or not.
    if ((entry->needs & kNeedsRecord) && !obj)
        return Refuse("no record given");
    if ((entry->needs & kNeedsExtraBytes) && !X)
        return Refuse("no extra bytes given");
    return entry->build(Request{obj, X, inputs});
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
        // Unused short-frame slots keep the fill byte, so a partly used area is still sent at full
        // length.
        f.data = QByteArray(kLongDataSize, char(kFill));
        out_.frames.push_back(f);
    }

    void Append(quint16 opcode, const Params &p)
    {
        // The first Append with no area yet opens one, so a batch that never calls NewFrame still
        // gets its first area here.
        if (out_.frames.empty() || out_.frames.back().count >= kMaxFramesPerLong)
            NewFrame();
        BatchFrame &f = out_.frames.back();
        // Each short frame sits at its count times the short-frame size: the third one (count 2)
        // starts at twice kShortFrameSize.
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

// 18 crop frames: ports 0-5, channels 0-2.
void CropBatch(BatchWriter &w, const MachineData &m)
{
    for (int port = 0; port < kPortCount; ++port)
        for (int ch = 0; ch < kChannelCount; ++ch) {
            Params p = Blank();
            LayoutCrop(p, m.InputCrop[port], quint8(port), ch);
            w.Append(op::InputCrop, p);
        }
}

// The resolution, then output windows 0-5.
void OutputBatch(BatchWriter &w, const MachineData &m)
{
    const OutputData &out = m.M_OutputData;
    Params p = Blank();
    // The flag follows the resolution id: only kCustomResolutionId is sent as custom, and every
    // other id is sent as a preset.
    LayoutResolution(p, out, out.ResoCfg.ResoId == kCustomResolutionId ? kResoCustomFlag : kResoPresetFlag);
    w.Append(op::OutputReso, p);
    for (int i = 0; i < kOutputWindowCount; ++i) {
        // Each window is addressed by its place in the record.
        OutputWindowCfg win = out.M_OPDisplayCfg[i];
        // The window is a copy, so the record keeps its own Id; the frame carries the window's
        // index instead.
        win.Id = quint8(i);
        p = Blank();
        LayoutOutputWindow(p, win);
        w.Append(op::OutputWindow, p);
    }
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

// One long frame per set. The group byte is the one the pages send for that
// set: the group index in the switch set, the layer's BMain (its role) in the
// others.
void LayerBatch(BatchWriter &w, const MachineData &m)
{
    // Each set opens a fresh area even when the one before has room, so no area mixes two sets. A
    // set too large for one area spills into more through Append.
    w.NewFrame();
    const MosaicLayerSet &mo = m.MosaicLayer;
    for (int l = 0; l < kMosaicLayerCount; ++l)
        AppendLayer(w, WORKMODE_MOSAIC, mo.Layer[l].BMain, quint8(l), mo.Layer[l], mo.Picture[l], mo.Zoom[l],
                    mo.Chroma[l]);
    w.NewFrame();
    const SwitchLayerSet &sw = m.SwitchLayer;
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int l = 0; l < kSwitchLayerCount; ++l)
            AppendLayer(w, WORKMODE_SWITCH, quint8(g), quint8(l), sw.Layer[g][l], sw.Picture[g][l],
                        sw.Zoom[g][l], sw.Chroma[g][l]);
    w.NewFrame();
    const BackupLayerSet &bk = m.BackupLayer;
    for (int l = 0; l < kBackupLayerCount; ++l)
        AppendLayer(w, WORKMODE_BACKUP, bk.Layer[l].BMain, quint8(l), bk.Layer[l], bk.Picture[l], bk.Zoom[l],
                    bk.Chroma[l]);
}

// 20 tasks, two per frame, each filed under its place in the record.
void TaskBatch(BatchWriter &w, const MachineData &m)
{
    for (int k = 0; k < kTaskFrames; ++k) {
        Params p = Blank();
        // The header fills bytes 0-2 and the tasks follow from byte 4; frame k carries tasks 2k
        // and 2k+1, so frame 3 carries tasks 6 and 7.
        Put8(p, 0, {kTaskSet, kTaskRecordBytes, kTasksPerFrame});
        const int first = kTasksPerFrame * k;
        LayoutTask(p, 4, m.Task[first], quint8(first));
        LayoutTask(p, 4 + kTaskRecordSize, m.Task[first + 1], quint8(first + 1));
        w.Append(op::Task, p);
    }
}

} // namespace

BuiltBatch BuildLongCommand(const MachineData *data, int type)
{
    BuiltBatch batch;
    // Refused before any area is made, so frames stay empty.
    if (!data) {
        batch.refusal = QStringLiteral("no record given");
        return batch;
    }
    BatchWriter w(batch);
    switch (type) {
    case SEND_LONGCROPCMD:
        CropBatch(w, *data);
        break;
    case SEND_LONGOUTPUTCMD:
        OutputBatch(w, *data);
        break;
    case SEND_LONGLAYERCMD:
        LayerBatch(w, *data);
        break;
    case SEND_LONGTASKCMD:
        TaskBatch(w, *data);
        break;
    default:
        // Frames stay empty here too, since no builder ran.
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
    // The time comes from the caller rather than being read here, so every command built with
    // these inputs shares it.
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
        // An unknown mode has no layers, so it gives a count of 0.
        return 0;
    }
}

} // namespace zq
