#include "DestinationGroups.h"

#include "CommandCatalogue.h"

namespace zq {

namespace {

bool IsGroup(int group)
{
    return group >= 1 && group <= DestinationGroups::kGroupCount;
}

} // namespace

void DestinationGroups::SetCurrentGroup(int group)
{
    current_ = IsGroup(group) ? group : kNoGroup;
    Publish();
}

QVector<quint8> DestinationGroups::Group(int group) const
{
    QVector<quint8> numbers;
    if (IsGroup(group)) {
        for (const Member &m : groups_[group - 1])
            numbers << m.number;
    }
    return numbers;
}

QStringList DestinationGroups::Macs(int group) const
{
    QStringList macs;
    if (IsGroup(group)) {
        for (const Member &m : groups_[group - 1])
            macs << m.mac;
    }
    return macs;
}

void DestinationGroups::Check(int group, quint8 number, bool checked, const QString &mac)
{
    if (!IsGroup(group))
        return;
    QVector<Member> &list = groups_[group - 1];
    int at = -1;
    for (int i = 0; i < list.size() && at < 0; ++i) {
        const bool same =
            mac.isEmpty() ? list[i].number == number : list[i].mac.compare(mac, Qt::CaseInsensitive) == 0;
        if (same)
            at = i;
    }
    if (checked && at < 0)
        list.append(Member{number, mac});
    else if (checked)
        list[at].number = number; // the same processor, moved to another address
    else if (at >= 0)
        list.remove(at);
    Publish();
}

void DestinationGroups::ClearGroups()
{
    for (QVector<Member> &list : groups_)
        list.clear();
    Publish();
}

void DestinationGroups::Publish() const
{
    context_.SetDestinationGroup(Group(current_));
}

} // namespace zq

namespace zq {

QStringList DestinationGroups::AddressesOf(int group, const QStringList &addresses,
                                           const QStringList &macs) const
{
    QStringList out;
    if (!IsGroup(group))
        return out;
    for (const Member &m : groups_[group - 1]) {
        const QString suffix = QLatin1Char('.') + QString::number(m.number);
        for (int i = 0; i < addresses.size(); ++i) {
            const bool same = m.mac.isEmpty() ? addresses[i].endsWith(suffix)
                                              : macs.value(i).compare(m.mac, Qt::CaseInsensitive) == 0;
            if (same) {
                out << addresses[i];
                break;
            }
        }
    }
    return out;
}

} // namespace zq
