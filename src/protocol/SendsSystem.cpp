#include "SendsSystem.h"

#include "CommandGate.h"
#include "Core.h"
#include "SendsLink.h"
#include "TypedSends.h"

namespace zq {

SendResult SendTestPattern(Core &core, qint32 number)
{
    return CommandGate::Send(core, SEND_TESTPATTERNCMD, &number);
}

SendResult SendRebuildTestPattern(Core &core)
{
    return CommandGate::Send(core, SEND_REBUILDPATTERNCMD, nullptr);
}

SendResult SendFactoryReset(Core &core)
{
    return CommandGate::Send(core, SEND_FACTORYRESETCMD, nullptr);
}

SendResult SendVersionInquire(Core &core, quint8 kind)
{
    return CommandGate::Send(core, SEND_VERINQUIRECMD, &kind);
}

SendResult SendLogo(Core &core, const LogoCfgRecord &logo, quint8 layer, quint8 view, quint8 operation)
{
    const quint8 x[3] = {layer, view, operation};
    return CommandGate::Send(core, SEND_LOGOCMD, &logo, x);
}

SendResult SendReadBack(Core &core, const QString &address)
{
    // The PC's address is known only after a search; a processor attached by
    // address alone is still asked for its state.
    const SendResult host = SendHostIp(core, address);
    if (!Sent(host) && host != SendResult::Refused)
        return host;
    return SendInquire(core, address);
}

SendResult SendProjectPart(Core &core, ProjectPart part, const MachineData &data, const QString &address)
{
    switch (part) {
    case ProjectPart::SystemSettings:
        return CommandGate::Send(core, SEND_ALLCFGCMD, &data, nullptr, address);
    case ProjectPart::InputCrops:
        return CommandGate::SendLong(core, SEND_LONGCROPCMD, data, address);
    case ProjectPart::Outputs:
        return CommandGate::SendLong(core, SEND_LONGOUTPUTCMD, data, address);
    case ProjectPart::Layers:
        return CommandGate::SendLong(core, SEND_LONGLAYERCMD, data, address);
    case ProjectPart::Tasks:
        return CommandGate::SendLong(core, SEND_LONGTASKCMD, data, address);
    }
    return SendResult::Refused;
}

ProjectSendReport SendProject(Core &core, const MachineData &data, const QString &address)
{
    ProjectSendReport report;
    for (int part = 0; part < kProjectPartCount; ++part) {
        report.result = SendProjectPart(core, ProjectPart(part), data, address);
        if (!Sent(report.result))
            return report;
        ++report.partsSent;
    }
    return report;
}

} // namespace zq
