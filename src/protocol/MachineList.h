#pragma once

// The machines found on the network, each with its own record, and the
// default record used while none is current. GUI thread only.

#include "MachineData.h"

#include <memory>
#include <vector>

namespace zq {

class MachineList
{
public:
    // Entries the list holds at most: a processor and its video board for
    // every number of a subnet, more than the address check can ever place.
    // Whatever announces itself beyond that (a flood of made-up MACs) is not
    // listed.
    static constexpr int kMaxEntries = 2 * 256;

    MachineList();

    MachineData *GetMachineData();
    MachineData &DefaultData() { return default_; }
    QString GetCurrentIp() const;
    QString GetCurrentEthIp() const;
    void SetCurrentMachine(const QString &address);
    MachineData *FindMachineData(const QString &address, bool *isCurrent = nullptr);
    int GetMachineCount() const { return int(entries_.size()); }

    MachineEntry *CurrentEntry() const;
    MachineEntry *Find(const QString &address) const;
    MachineEntry *At(int index) const { return entries_.at(std::size_t(index)).entry.get(); }
    // Entries keep their address in memory until Clear. Null when the list
    // is full: the entry is dropped, and the first drop until the next Clear
    // is logged.
    MachineEntry *Append(const MachineEntry &entry);
    void Clear();
    // Entries dropped because the list was full, since the last Clear.
    int Dropped() const { return dropped_; }

    // A frame came from `address` at `nowMs`: the entry there is on line.
    void Heard(const QString &address, qint64 nowMs);
    // When a frame last came from the entry's address; -1 when none did since
    // it was listed or given that address.
    qint64 HeardAtMs(const MachineEntry &entry) const;

private:
    struct Listed {
        std::unique_ptr<MachineEntry> entry;
        qint64 heardAtMs = -1;
        QString heardFrom;
    };
    std::vector<Listed> entries_;
    MachineData default_;
    int dropped_ = 0;
};

} // namespace zq
