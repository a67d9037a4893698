// The output family's commands: the output mode and resolution, the output
// windows and the HDMI output.

#include "CommandLayout.h"

#include <iterator>

namespace zq {
namespace build {

namespace {

constexpr quint8 kResoSelector = 0xFF;
constexpr quint8 kHdmiSelector = 0xFF;

// X: the preset flag (a resolution of the table, a simple or an advanced timing).
BuiltCommand OutputResolution(const Request &r)
{
    BuiltCommand c = Ring(op::OutputReso);
    LayoutResolution(c.params, r.As<OutputData>(), r.X[0]);
    return c;
}

BuiltCommand OutputWindow(const Request &r)
{
    BuiltCommand c = Ring(op::OutputWindow);
    LayoutOutputWindow(c.params, r.As<OutputWindowCfg>());
    return c;
}

BuiltCommand Hdmi(const Request &r)
{
    const auto &h = r.As<HdmiCfgRecord>();
    BuiltCommand c = Ring(op::HdmiCfg);
    Put8(c.params, 0,
         {kHdmiSelector, quint8(h.ColorSpace), quint8(h.RgbRange), quint8(h.ColorDepth), h.HdrOnOff,
          h.SignalType, h.OutputPort});
    return c;
}

const CommandEntry kCommands[] = {
    {SEND_OUTPUTRESOCMD, kNeedsRecord | kNeedsExtraBytes, OutputResolution},
    {SEND_OUTPUTWINCMD, kNeedsRecord, OutputWindow},
    {SEND_HDMICFGCMD, kNeedsRecord, Hdmi},
};

} // namespace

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

CommandTable OutputCommands()
{
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
