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
    MachineEntry *At(int index) const { return entries_.at(std::size_t(index)).get(); }
    // Entries keep their address in memory until Clear.
    MachineEntry *Append(const MachineEntry &entry);
    void Clear() { entries_.clear(); }

private:
    std::vector<std::unique_ptr<MachineEntry>> entries_;
    MachineData default_;
};

} // namespace zq
