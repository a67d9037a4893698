#pragma once

// The machine list's side of discovery: discovery replies and announcements
// become entries, processors outside the PC's subnet or on a taken address are
// renumbered (0x8100), and each machine is reported to the pages once per
// listing pass.

#include "MachineList.h"

#include <functional>

namespace zq {

constexpr const char *kDefaultNetmask = "255.255.255.0";

class Discovery
{
public:
    struct Hooks {
        std::function<QString()> localAddress;                     // the PC's own address
        std::function<QString(const QString &)> netmaskOf;         // netmask of a PC interface address, or ""
        std::function<void(const quint8 *params)> broadcastAssign; // sends 0x8100 with these parameters
        std::function<void(const QString &address)> pointBroadcastAt;
        std::function<void(const quint8 *params)> sendDiscoveryRequest; // 0x8080, P0 = 0xFF
        std::function<void(const QString &ip, quint8 *mac, const QString &ethIp)> machineListed;
    };

    Discovery(MachineList &machines, Hooks hooks);

    // Handles 0x8080, 0x8081 and 0x8100 frames; other opcodes are ignored.
    void OnFrame(const quint8 *p, quint16 opcode);

    // Renumbers colliding or foreign addresses, then runs the listing pass.
    void AddressCheck();

    // Helpers on dotted addresses, public for tests.
    static int LastNumber(const QString &address); // -1 when not a number
    static QString WithLastNumber(const QString &address, int n);
    static int Successor(int n);

private:
    void AddMachine(MachineEntry candidate);
    void ListingPass();
    void ReportOnce(MachineEntry &entry);
    MachineEntry *BoardOf(const MachineEntry &processor) const;
    MachineEntry *ProcessorOf(const MachineEntry &board) const;
    void Confirm(const quint8 *p);
    bool AddressTaken(const QString &address, const MachineEntry *except) const;

    MachineList &machines_;
    Hooks hooks_;
};

} // namespace zq
