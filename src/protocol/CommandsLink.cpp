// The link family's commands: the PC's clock and address, the search, the
// take by a destination group, and the USB keyboard's hello.

#include "CommandLayout.h"
#include "Ipv4Text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zq {
namespace build {

namespace {

constexpr quint8 kDiscoverSelector = 0xFF;
constexpr quint8 kMultiTakeFill = 0xFF;

BuiltCommand TimeSync(const Request &r)
{
    // The core fills the time only for SEND_TIMESYNCCMD, so an invalid time means no clock was
    // supplied.
    if (!r.inputs.now.isValid())
        return Refuse("no valid time");
    const QDate d = r.inputs.now.date();
    const QTime t = r.inputs.now.time();
    BuiltCommand c = Ring(op::TimeSync);
    // The year takes bytes 0-1, and month, day, hour, minute and second take bytes 2-6. For
    // example, 14:05:09 puts 14, 5 and 9 into bytes 4, 5 and 6.
    Put16(c.params, 0, {quint32(d.year())});
    Put8(c.params, 2,
         {quint32(d.month()), quint32(d.day()), quint32(t.hour()), quint32(t.minute()), quint32(t.second())});
    return c;
}

BuiltCommand HostIp(const Request &r)
{
    quint8 octets[4];
    // Refused when the stored address does not parse, as before any discovery has stored one.
    if (!Ipv4Octets(r.inputs.discoveryLocalAddress, octets))
        return Refuse("no host address from a discovery");
    BuiltCommand c = Ring(op::HostIp);
    std::memcpy(c.params.data(), octets, sizeof octets);
    return c;
}

// The record: the four address bytes searched from.
BuiltCommand Discover(const Request &r)
{
    // Broadcast at once rather than queued. After the selector byte, four bytes are copied from
    // obj, which must hold at least four.
    BuiltCommand c = Routed(op::Discover, CommandRoute::Discovery);
    c.params[0] = kDiscoverSelector;
    std::memcpy(c.params.data() + 1, r.obj, 4);
    return c;
}

// Broadcast, naming the destination group's members by their last octets.
BuiltCommand MultiTake(const Request &r, quint16 opcode)
{
    BuiltCommand c = Routed(opcode, CommandRoute::Discovery);
    // Unused slots stay 0xFF. Members past kParamSize are dropped. For example, last octets 10, 11
    // and 12 fill bytes 0-2 and the rest stay 0xFF.
    c.params.fill(kMultiTakeFill);
    const int n = std::min(int(r.inputs.destinationGroup.size()), kParamSize);
    for (int i = 0; i < n; ++i)
        c.params[std::size_t(i)] = r.inputs.destinationGroup[i];
    return c;
}

BuiltCommand MultiTake1(const Request &r)
{
    return MultiTake(r, op::MultiTake1);
}

BuiltCommand MultiTake2(const Request &r)
{
    return MultiTake(r, op::MultiTake2);
}

BuiltCommand UsbHello(const Request &r)
{
    BuiltCommand c = Routed(op::UsbHello, CommandRoute::Usb);
    c.params[0] = r.Bytes()[0];
    // Only the first byte is handed to the USB keyboard.
    c.dataLength = 1;
    return c;
}

// Only the hello needs a record; the others take their inputs from the context.
const CommandEntry kCommands[] = {
    {SEND_TIMESYNCCMD, kNeedsNothing, TimeSync},     {SEND_HOSTIPCMD, kNeedsNothing, HostIp},
    {SEND_DISCOVERCMD, kNeedsRecord, Discover},      {SEND_MULTITAKE1CMD, kNeedsNothing, MultiTake1},
    {SEND_MULTITAKE2CMD, kNeedsNothing, MultiTake2}, {SEND_USBHELLOCMD, kNeedsRecord, UsbHello},
};

} // namespace

CommandTable LinkCommands()
{
    // The dispatcher reads this family's entries and their count through this.
    return {kCommands, int(std::size(kCommands))};
}

} // namespace build
} // namespace zq
