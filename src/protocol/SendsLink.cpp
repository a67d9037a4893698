#include "SendsLink.h"

#include "CommandGate.h"
#include "Core.h"

namespace zq {

namespace {
constexpr quint8 kUsbHello = 1;
} // namespace

SendResult SendDiscovery(Core &core, const quint8 *octets)
{
    return CommandGate::Send(core, SEND_DISCOVERCMD, octets);
}

SendResult SendHostIp(Core &core, const QString &address)
{
    return CommandGate::Send(core, SEND_HOSTIPCMD, nullptr, nullptr, address);
}

SendResult SendGroupHostIp(Core &core, const QStringList &members)
{
    return CommandGate::SendToGroup(core, SEND_HOSTIPCMD, nullptr, nullptr, members);
}

SendResult SendTimeSync(Core &core, const QString &address)
{
    return CommandGate::Send(core, SEND_TIMESYNCCMD, nullptr, nullptr, address);
}

SendResult SendUsbHello(Core &core)
{
    const quint8 hello = kUsbHello;
    return CommandGate::Send(core, SEND_USBHELLOCMD, &hello);
}

} // namespace zq
