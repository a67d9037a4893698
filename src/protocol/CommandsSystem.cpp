// The system family's commands: inquiries, the whole configuration and the
// switches it carries (test pattern, freeze, automatic backup), factory
// reset, logos and the video board's stream quality.

#include "CommandLayout.h"

#include <iterator>

namespace zq {
namespace build {

namespace {

// Several switches share the AllCfg opcode, and byte 0 tells them apart. The factory frames
// likewise differ only by byte 0.
constexpr quint8 kAllCfgSelector = 0xFF;
constexpr quint8 kAllCfgTestPattern = 5;
constexpr quint8 kAllCfgFreeze = 6;
constexpr quint8 kAllCfgAutoBackup = 7;
constexpr quint8 kFactoryReset = 0;
constexpr quint8 kRebuildPattern = 1;

BuiltCommand Inquire(const Request &)
{
    return Ring(op::Inquire);
}

BuiltCommand VersionInquire(const Request &r)
{
    BuiltCommand c = Ring(op::VersionInquire);
    // The record's byte 0 is copied unchecked into byte 0.
    Put8(c.params, 0, {r.Bytes()[0]});
    return c;
}

BuiltCommand AllConfig(const Request &r)
{
    const auto &m = r.As<MachineData>();
    BuiltCommand c = Ring(op::AllCfg);
    // The 0xFF selector marks the whole configuration, and bytes 6 and 7 are sent as zero.
    Put8(c.params, 0,
         {kAllCfgSelector, quint8(m.SystemWork), quint8(m.BrightLevel), quint8(m.GammaMode), m.GammaValue,
          quint8(m.GenLock), 0, 0});
    return c;
}

BuiltCommand TestPattern(const Request &r)
{
    BuiltCommand c = Ring(op::AllCfg);
    // Byte 1 carries the record's byte 0 as the switch value.
    Put8(c.params, 0, {kAllCfgTestPattern, r.Bytes()[0]});
    return c;
}

BuiltCommand Freeze(const Request &)
{
    BuiltCommand c = Ring(op::AllCfg);
    // Only the selector is set; every other byte keeps the fill.
    c.params[0] = kAllCfgFreeze;
    return c;
}

BuiltCommand AutoBackup(const Request &r)
{
    BuiltCommand c = Ring(op::AllCfg);
    // Byte 1 carries the record's byte 0 as the switch value.
    Put8(c.params, 0, {kAllCfgAutoBackup, r.Bytes()[0]});
    return c;
}

BuiltCommand FactoryReset(const Request &)
{
    BuiltCommand c = Ring(op::Factory);
    // Rebuilding the pattern below uses the same opcode and differs only in this byte.
    c.params[0] = kFactoryReset;
    return c;
}

BuiltCommand RebuildPattern(const Request &)
{
    BuiltCommand c = Ring(op::Factory);
    c.params[0] = kRebuildPattern;
    return c;
}

// X: layer, view, operation; the frame has the view before the layer.
BuiltCommand Logo(const Request &r)
{
    const auto &logo = r.As<LogoCfgRecord>();
    BuiltCommand c = Ring(op::Logo);
    // X[1] and X[0] are swapped so the view comes before the layer. None of the three extra bytes
    // is range-checked.
    Put8(c.params, 0, {logo.Index, quint8(logo.Mode), r.X[1], r.X[0], r.X[2]});
    return c;
}

BuiltCommand VideoFormat(const Request &r)
{
    BuiltCommand c = Ring(op::VideoFormat);
    // The record's byte 0 goes out as it stands.
    c.params[0] = r.Bytes()[0];
    return c;
}

// Entries flagged kNeedsRecord always get a non-null obj, since the builders dereference it
// without checking.
const CommandEntry kCommands[] = {
    {SEND_INQUIRECMD, kNeedsNothing, Inquire},
    {SEND_VERINQUIRECMD, kNeedsRecord, VersionInquire},
    {SEND_ALLCFGCMD, kNeedsRecord, AllConfig},
    {SEND_TESTPATTERNCMD, kNeedsRecord, TestPattern},
    {SEND_FREEZECMD, kNeedsNothing, Freeze},
    {SEND_AUTOBACKUPCMD, kNeedsRecord, AutoBackup},
    {SEND_FACTORYRESETCMD, kNeedsNothing, FactoryReset},
    {SEND_REBUILDPATTERNCMD, kNeedsNothing, RebuildPattern},
    {SEND_LOGOCMD, kNeedsRecord | kNeedsExtraBytes, Logo},
    {SEND_VIDEOFORMATCMD, kNeedsRecord, VideoFormat},
};

} // namespace

CommandTable SystemCommands()
{
    // The dispatcher reads this family's entries and their count through this.
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
