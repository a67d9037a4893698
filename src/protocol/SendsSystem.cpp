#include "SendsSystem.h"

#include "Core.h"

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
    const SendResult host = core.Send(SEND_HOSTIPCMD, nullptr, nullptr, address);
    if (!Sent(host) && host != SendResult::Refused)
        return host;
    return core.Send(SEND_INQUIRECMD, nullptr, nullptr, address);
}

ProjectSendReport SendProject(Core &core, const MachineData &data, const QString &address)
{
    ProjectSendReport report;
    report.result = core.Send(SEND_ALLCFGCMD, &data, nullptr, address);
    if (!Sent(report.result))
        return report;
    report.partsSent = 1;
    for (int batch : {SEND_LONGCROPCMD, SEND_LONGOUTPUTCMD, SEND_LONGLAYERCMD, SEND_LONGTASKCMD}) {
        report.result = core.SendLong(batch, &data, address);
        if (!Sent(report.result))
            return report;
        ++report.partsSent;
    }
    return report;
}

} // namespace zq
