/*
 * Keeps discovered devices as owned entries in insertion order and answers each lookup by a linear
 * scan: by address, by the IsCurrent flag, or by shared MAC for a processor's video board. Beside
 * each entry it stores when a frame last came and from which address, so a later change of the
 * entry's address voids that record.
 */
#include "MachineList.h"

#include <QDebug>

#include <cstring>

namespace zq {

MachineList::MachineList() = default;

MachineEntry *MachineList::CurrentEntry() const
{
    // Returns the first entry flagged current; SetCurrentMachine flags every entry with a matching
    // address, so with duplicate addresses the first one wins.
    for (const Listed &l : entries_)
        if (l.entry->IsCurrent)
            return l.entry.get();
    return nullptr;
}

MachineEntry *MachineList::Find(const QString &address) const
{
    for (const Listed &l : entries_)
        if (l.entry->IpAddr == address)
            return l.entry.get();
    return nullptr;
}

MachineData *MachineList::GetMachineData()
{
    MachineEntry *current = CurrentEntry();
    // With no current entry, callers get the default record instead, so the result is never null.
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
    // Any entry with the current entry's MAC and IsEthBoard set is taken, the first in list order.
    for (const Listed &l : entries_)
        if (l.entry->IsEthBoard &&
            std::memcmp(l.entry->MacAddr, current->MacAddr, sizeof l.entry->MacAddr) == 0)
            return l.entry->IpAddr;
    return QString();
}

void MachineList::SetCurrentMachine(const QString &address)
{
    for (const Listed &l : entries_)
        l.entry->IsCurrent = l.entry->IpAddr == address ? 1 : 0;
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
    if (int(entries_.size()) >= kMaxEntries) {
        if (dropped_++ == 0)
            qDebug("Machine list full (%d entries): %s and any further device are not listed", kMaxEntries,
                   qPrintable(entry.IpAddr));
        return nullptr;
    }
    // Each entry is held behind a unique_ptr, so returned pointers survive the vector's
    // reallocation.
    entries_.push_back({std::make_unique<MachineEntry>(entry), -1, QString()});
    return entries_.back().entry.get();
}

void MachineList::Clear()
{
    entries_.clear();
    dropped_ = 0;
}

void MachineList::Heard(const QString &address, qint64 nowMs)
{
    for (Listed &l : entries_) {
        if (l.entry->IpAddr == address) {
            l.heardAtMs = nowMs;
            l.heardFrom = address;
        }
    }
}

qint64 MachineList::HeardAtMs(const MachineEntry &entry) const
{
    for (const Listed &l : entries_)
        if (l.entry.get() == &entry)
            return l.heardFrom == entry.IpAddr ? l.heardAtMs : -1;
    return -1;
}

} // namespace zq
