#include "MachineList.h"

#include <cstring>

namespace zq {

MachineList::MachineList() = default;

MachineEntry *MachineList::CurrentEntry() const
{
    for (const auto &e : entries_)
        if (e->IsCurrent)
            return e.get();
    return nullptr;
}

MachineEntry *MachineList::Find(const QString &address) const
{
    for (const auto &e : entries_)
        if (e->IpAddr == address)
            return e.get();
    return nullptr;
}

MachineData *MachineList::GetMachineData()
{
    MachineEntry *current = CurrentEntry();
    return current ? &current->Data : &default_;
}

QString MachineList::GetCurrentIp() const
{
    const MachineEntry *current = CurrentEntry();
    return current ? current->IpAddr : QString();
}

QString MachineList::GetCurrentEthIp() const
{
    const MachineEntry *current = CurrentEntry();
    if (!current)
        return QString();
    for (const auto &e : entries_)
        if (e->IsEthBoard && std::memcmp(e->MacAddr, current->MacAddr, sizeof e->MacAddr) == 0)
            return e->IpAddr;
    return QString();
}

void MachineList::SetCurrentMachine(const QString &address)
{
    for (const auto &e : entries_)
        e->IsCurrent = e->IpAddr == address ? 1 : 0;
}

MachineData *MachineList::FindMachineData(const QString &address, bool *isCurrent)
{
    MachineEntry *entry = Find(address);
    if (isCurrent)
        *isCurrent = entry && entry->IsCurrent;
    return entry ? &entry->Data : nullptr;
}

MachineEntry *MachineList::Append(const MachineEntry &entry)
{
    entries_.push_back(std::make_unique<MachineEntry>(entry));
    return entries_.back().get();
}

} // namespace zq
