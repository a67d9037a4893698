#include "SendsLink.h"

#include "Core.h"

namespace zq {

namespace {
constexpr quint8 kUsbHello = 1;
} // namespace

SendResult SendDiscovery(Core &core, const quint8 *octets)
{
    return core.Send(SEND_DISCOVERCMD, octets);
}

SendResult SendHostIp(Core &core, const QString &address)
{
    return core.Send(SEND_HOSTIPCMD, nullptr, nullptr, address);
}

SendResult SendGroupHostIp(Core &core, const QStringList &members)
{
    return core.SendToGroup(SEND_HOSTIPCMD, nullptr, nullptr, members);
}

SendResult SendTimeSync(Core &core, const QString &address)
{
    return core.Send(SEND_TIMESYNCCMD, nullptr, nullptr, address);
}

SendResult SendUsbHello(Core &core)
{
    const quint8 hello = kUsbHello;
    return core.Send(SEND_USBHELLOCMD, &hello);
}

} // namespace zq
