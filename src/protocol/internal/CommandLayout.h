#pragma once

// What the command builders of every family share: the parameter area and
// the writers of little-endian values into it, the request a builder reads,
// each family's table of commands (Commands<Family>.cpp), and the layouts that
// a single command and a batch both lay out.

#include "CommandCatalogue.h"

#include <array>
#include <initializer_list>

namespace zq {
namespace build {

using Params = std::array<quint8, kParamSize>;

// Writes consecutive values from `at`, one byte each; returns the next offset.
inline int Put8(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values)
        p[std::size_t(at++)] = quint8(v);
    return at;
}

// Writes consecutive little-endian 16-bit values from `at`; returns the next offset.
inline int Put16(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values) {
        WriteLe16(p.data() + at, quint16(v));
        at += 2;
    }
    return at;
}

// Writes consecutive little-endian 32-bit values from `at`; returns the next offset.
inline int Put32(Params &p, int at, std::initializer_list<quint32> values)
{
    for (quint32 v : values) {
        WriteLe32(p.data() + at, v);
        at += 4;
    }
    return at;
}

// Nothing is sent, for the reason `why` (the log says it).
BuiltCommand Refuse(const char *why);
// Command `opcode` on `route`, its parameters filled with kFill.
BuiltCommand Routed(quint16 opcode, CommandRoute route);
// The same through the send ring, as most are.
inline BuiltCommand Ring(quint16 opcode)
{
    return Routed(opcode, CommandRoute::Ring);
}

// What one command is built from: its record, its extra bytes and the PC-side
// facts. The command's table entry says whether `obj` and `X` must be given.
struct Request {
    const void *obj;
    const quint8 *X;
    const CommandInputs &inputs;

    const quint8 *Bytes() const { return static_cast<const quint8 *>(obj); }
    template <class Record> const Record &As() const { return *static_cast<const Record *>(obj); }
};

// What a command needs given before it is laid out.
enum Needs : unsigned {
    kNeedsNothing = 0,
    kNeedsRecord = 1,
    kNeedsExtraBytes = 2,
};

struct CommandEntry {
    int type;
    unsigned needs; // Needs
    BuiltCommand (*build)(const Request &);
};

struct CommandTable {
    const CommandEntry *entries;
    int count;
};

// The commands of each family.
CommandTable SystemCommands();     // inquiries, whole configuration, test patterns, freeze, logo …
CommandTable PresetTaskCommands(); // presets and scheduled tasks
CommandTable InputCommands();      // input ports: channel, crop, tiles, EDID
CommandTable OutputCommands();     // output resolution, windows, HDMI
CommandTable LayerCommands();      // layer set, zoom, picture, chroma, take
CommandTable LinkCommands();       // time, host address, discovery, group take, USB hello

// Layouts a single command and a batch share.
constexpr quint8 kTaskSet = 0;
constexpr quint8 kTaskRecordBytes = 0x0E;
constexpr int kTaskRecordSize = 12;
constexpr quint8 kResoPresetFlag = 0;
constexpr quint8 kResoCustomFlag = 2;

// Channel `c` of the crop of port `port`, both rows.
void LayoutCrop(Params &p, const InputCropRecord &crop, quint8 port, int c);
void LayoutResolution(Params &p, const OutputData &out, quint8 flag);
void LayoutOutputWindow(Params &p, const OutputWindowCfg &w);
// The 0x0651 layer records, addressed by working mode, group and layer.
void LayoutZoom(Params &p, const ZoomCfg &z, quint8 mode, quint8 group, quint8 layer);
void LayoutPicture(Params &p, const PictureCfg &pic, quint8 mode, quint8 group, quint8 layer);
void LayoutChroma(Params &p, const ChromaCfg &c, quint8 mode, quint8 group, quint8 layer);
void LayoutWholeLayer(Params &p, const LayerCfg &l, quint8 mode, quint8 group, quint8 layer);
// The 12-byte task record at `at`, filed under `id`.
void LayoutTask(Params &p, int at, const TaskRecord &t, quint8 id);

} // namespace build
} // namespace zq
