#include "SendsLayout.h"

#include "Core.h"

namespace zq {

SendResult SendOutputResolution(Core &core, const OutputData &output, ResolutionFlag flag)
{
    const quint8 x[1] = {quint8(flag)};
    return core.Send(SEND_OUTPUTRESOCMD, &output, x);
}

SendResult SendHdmiConfig(Core &core, const HdmiCfgRecord &hdmi)
{
    return core.Send(SEND_HDMICFGCMD, &hdmi);
}

} // namespace zq
