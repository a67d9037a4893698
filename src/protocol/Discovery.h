#pragma once

// The machine list's side of discovery: discovery replies and announcements
// become entries, processors outside the PC's subnet or on a taken address are
// renumbered (0x8100), and each machine is reported to the pages once per
// listing pass.
//
// Anyone on the network can send an announcement, or a discovery reply that
// no search of ours asked for. One that would move a processor heard from at
// its known address, or (an announcement) put a processor on the address of
// another one heard from there, is not applied: it is held and reported as a
// conflict, and the operator accepts or dismisses it.

#include "MachineList.h"

#include <QByteArray>
#include <QMap>

#include <functional>
#include <vector>

namespace zq {

constexpr const char *kDefaultNetmask = "255.255.255.0";

class Discovery
{
public:
    struct Hooks {
        std::function<QString()> localAddress; // the PC's own address
        // Each PC interface address with its netmask; read once per listing pass.
        std::function<QMap<QString, QString>()> localNetmasks;
        std::function<void(const quint8 *params)> broadcastAssign; // sends 0x8100 with these parameters
        // Sends 0x8080 (P0 = 0xFF) to `to` alone, or, with `to` empty, where
        // the broadcast link is aimed; the link is left aimed as it was.
        std::function<void(const QString &to, const quint8 *params)> sendDiscoveryRequest;
        std::function<void(const QString &ip, quint8 *mac, const QString &ethIp)> machineListed;
        // The PC's subnet (its address with the last number 0) had no free
        // address left for `unplaced` devices; they stay unlisted. May be empty.
        std::function<void(const QString &subnet, int unplaced)> subnetFull;
        // The time now, for whether a processor is on line. Without it none is.
        std::function<qint64()> nowMs;
        // Whether a search of ours waits for answers: a discovery reply then
        // is one asked for, and a processor that moved answers from its new
        // address before it was missed at the old one. May be empty (none is).
        std::function<bool()> searching;
        // An announcement of `mac` at `claimedAt` was held: the processor is
        // on line at `knownAt` (empty when it was not listed or is silent), or
        // another processor is on line at `claimedAt`. May be empty.
        std::function<void(const QString &knownAt, const quint8 *mac, const QString &claimedAt)>
            addressConflict;
    };

    // A processor heard from within this time is on line: the destination
    // browser's two heartbeat windows.
    static constexpr qint64 kOnLineMs = 12000;
    // Conflicting announcements held for the operator at once; further ones
    // are dropped (the first drop logged) until some are decided.
    static constexpr int kMaxHeldClaims = 16;

    // The last number a device gets when its subnet has none left.
    static constexpr int kNoRoom = -1;

    Discovery(MachineList &machines, Hooks hooks);

    // Handles 0x8080, 0x8081 and 0x8100 frames; other opcodes are ignored.
    void OnFrame(const quint8 *p, quint16 opcode);

    // Renumbers colliding or foreign addresses, then runs the listing pass.
    void AddressCheck();

    // The operator's decision on the held announcement of `mac`: accepted, it
    // is applied as if it had not conflicted; dismissed, it is dropped, and
    // the same announcement again is not reported again. False when none is
    // held for that MAC.
    bool AcceptClaim(const quint8 *mac);
    bool DismissClaim(const quint8 *mac);
    int HeldClaims() const;
    // A new search: held announcements are forgotten.
    void ForgetClaims()
    {
        claims_.clear();
        claimsFullLogged_ = false;
    }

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
    struct Claim {
        QByteArray params; // the frame's 32 parameter bytes
        quint16 opcode = 0;
        bool dismissed = false;
    };

    void AddCandidates(const quint8 *p, quint16 opcode);
    void ApplyAnnouncement(const quint8 *p);
    void Apply(const Claim &claim);
    // Whether the reply or announcement `p` would move a processor that is on
    // line at its known address, or (an announcement) put a processor on the
    // address of another one that is on line there. `knownAt`: where the
    // processor it names is on line, if it is.
    bool Conflicts(const quint8 *p, quint16 opcode, QString *knownAt) const;
    bool OnLine(const MachineEntry &entry) const;
    bool InPcSubnet(const QString &address) const;
    void Hold(const quint8 *p, quint16 opcode, const QString &knownAt);
    void AddMachine(MachineEntry candidate);
    void ListingPass();
    void ReportOnce(MachineEntry &entry);
    MachineEntry *BoardOf(const MachineEntry &processor) const;
    MachineEntry *ProcessorOf(const MachineEntry &board) const;
    void Confirm(const quint8 *p);
    bool AddressTaken(const QString &address, const MachineEntry *except) const;

    MachineList &machines_;
    Hooks hooks_;
    // Held announcements by MAC (6 bytes).
    QMap<QByteArray, Claim> claims_;
    bool claimsFullLogged_ = false;
};

} // namespace zq
