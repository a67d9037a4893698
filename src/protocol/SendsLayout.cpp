#include "SendsLayout.h"

#include "CommandGate.h"
#include "Core.h"

namespace zq {

SendResult SendOutputResolution(Core &core, const OutputData &output, ResolutionFlag flag)
{
    const quint8 x[1] = {quint8(flag)};
    return CommandGate::Send(core, SEND_OUTPUTRESOCMD, &output, x);
}

SendResult SendHdmiConfig(Core &core, const HdmiCfgRecord &hdmi)
{
    return CommandGate::Send(core, SEND_HDMICFGCMD, &hdmi);
}

} // namespace zq
