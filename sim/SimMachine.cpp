#include "SimMachine.h"

#include "FrameCodec.h"
#include "SimProtocol.h"

#include <array>

namespace sim {

namespace {

using Params = std::array<quint8, zq::kParamSize>;

Params Blank()
{
    Params p;
    p.fill(zq::kFill);
    return p;
}

} // namespace

SimMachine::SimMachine() = default;

SimMachine::SimMachine(const MachineData &initial) : data_(initial)
{
}

ReportList SimMachine::Apply(quint16 opcode, const quint8 *params)
{
    Q_UNUSED(opcode);
    Q_UNUSED(params);
    return {};
}

QByteArray SimMachine::HeartbeatFrame() const
{
    Params p = Blank();
    p[6] = quint8(data_.GenLock);
    p[7] = quint8(data_.M_OutputData.HdmiCfg.HdrOnOff ? 1 : 0);
    return zq::MakeShortFrame(op::Heartbeat, p.data());
}

} // namespace sim
