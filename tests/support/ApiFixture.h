#pragma once

// The scene the API's tests and docs/api.md's examples share: a core with its
// sender stopped and one current processor, 192.168.1.5, in the mosaic
// working mode, whose preset 3 is in use and whose layer 2 sits at (100, 50)
// 640 x 360 with a fade time of 2; and the processor's reports, as bytes.

#include "QueuedFrames.h"

#include <array>
#include <memory>

namespace zq::api::test {

inline const QString kProcessor = QStringLiteral("192.168.1.5");

inline std::unique_ptr<Core> MakeCoreWithRecord()
{
    std::unique_ptr<Core> core = MakeTestCore();
    MachineEntry e;
    e.IpAddr = kProcessor;
    e.IsCurrent = 1;
    e.MacAddr[5] = 0x15;
    MachineData &d = e.Data;
    d.SystemWork = WORKMODE_MOSAIC;
    d.PresetValid[WORKMODE_MOSAIC][2] = 1;
    LayerCfg &l = d.MosaicLayer.Layer[1];
    l.OnOff = 1;
    l.HS = 100;
    l.VS = 50;
    l.HAct = 640;
    l.VAct = 360;
    d.MosaicLayer.DurationTime = 2;
    CoreTestAccess::Machines(*core).Append(e);
    return core;
}

using Params = std::array<quint8, kParamSize>;

// The report of mosaic layer `layer` (0-3) at `x`, the rest as MakeCoreWithRecord has it.
inline Params LayerReport(int layer, quint32 x)
{
    Params p{};
    p[2] = quint8(layer);
    p[4] = 1;
    WriteLe32(p.data() + 16, x);
    WriteLe32(p.data() + 20, 50);
    WriteLe32(p.data() + 24, 640);
    WriteLe32(p.data() + 28, 360);
    return p;
}

inline void Report(Core &core, quint16 opcode, const Params &p, const QString &from = kProcessor)
{
    core.Handler().DispatchReply(p.data(), opcode, kParamSize, from);
}

} // namespace zq::api::test
