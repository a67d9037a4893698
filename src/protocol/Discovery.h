#pragma once

// The machine list's side of discovery: discovery replies and announcements
// become entries, processors outside the PC's subnet or on a taken address are
// renumbered (0x8100), and each machine is reported to the pages once per
// listing pass.

#include "MachineList.h"

#include <QMap>

#include <functional>
#include <vector>

namespace zq {

constexpr const char *kDefaultNetmask = "255.255.255.0";

class Discovery
{
public:
    struct Hooks {
        std::function<QString()> localAddress;                     // the PC's own address
        // Each PC interface address with its netmask; read once per listing pass.
        std::function<QMap<QString, QString>()> localNetmasks;
        std::function<void(const quint8 *params)> broadcastAssign; // sends 0x8100 with these parameters
        std::function<void(const QString &address)> pointBroadcastAt;
        std::function<void(const quint8 *params)> sendDiscoveryRequest; // 0x8080, P0 = 0xFF
        std::function<void(const QString &ip, quint8 *mac, const QString &ethIp)> machineListed;
        // The PC's subnet (its address with the last number 0) had no free
        // address left for `unplaced` devices; they stay unlisted. May be empty.
        std::function<void(const QString &subnet, int unplaced)> subnetFull;
    };

    // The last number a device gets when its subnet has none left.
    static constexpr int kNoRoom = -1;

    Discovery(MachineList &machines, Hooks hooks);

    // Handles 0x8080, 0x8081 and 0x8100 frames; other opcodes are ignored.
    void OnFrame(const quint8 *p, quint16 opcode);

    // Renumbers colliding or foreign addresses, then runs the listing pass.
    void AddressCheck();

    // Helpers on dotted addresses, public for tests.
    static int LastNumber(const QString &address); // -1 when not a number
    static QString WithLastNumber(const QString &address, int n);
    static int Successor(int n);
    // The address check on last numbers alone: `numbers` are the entries'
    // last numbers in the PC's subnet, in list order, an entry on the PC's own
    // number being one still to be given a number. Returns the numbers after
    // the check, all distinct and none the PC's; kNoRoom for an entry that
    // found no free number.
    static std::vector<int> PlanNumbers(std::vector<int> numbers, int pcNumber);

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
