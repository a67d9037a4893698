#include "SendsSystem.h"

#include "Core.h"
#include "SendsLink.h"
#include "TypedSends.h"

namespace zq {

SendResult SendTestPattern(Core &core, qint32 number)
{
    return core.Send(SEND_TESTPATTERNCMD, &number);
}

SendResult SendRebuildTestPattern(Core &core)
{
    return core.Send(SEND_REBUILDPATTERNCMD, nullptr);
}

SendResult SendFactoryReset(Core &core)
{
    return core.Send(SEND_FACTORYRESETCMD, nullptr);
}

SendResult SendVersionInquire(Core &core, quint8 kind)
{
    return core.Send(SEND_VERINQUIRECMD, &kind);
}

SendResult SendLogo(Core &core, const LogoCfgRecord &logo, quint8 layer, quint8 view, quint8 operation)
{
    const quint8 x[3] = {layer, view, operation};
    return core.Send(SEND_LOGOCMD, &logo, x);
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
        return core.Send(SEND_ALLCFGCMD, &data, nullptr, address);
    case ProjectPart::InputCrops:
        return core.SendLong(SEND_LONGCROPCMD, &data, address);
    case ProjectPart::Outputs:
        return core.SendLong(SEND_LONGOUTPUTCMD, &data, address);
    case ProjectPart::Layers:
        return core.SendLong(SEND_LONGLAYERCMD, &data, address);
    case ProjectPart::Tasks:
        return core.SendLong(SEND_LONGTASKCMD, &data, address);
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
