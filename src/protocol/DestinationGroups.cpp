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
    return IsGroup(group) ? groups_[group - 1] : QVector<quint8>();
}

void DestinationGroups::Check(int group, quint8 number, bool checked)
{
    if (!IsGroup(group))
        return;
    QVector<quint8> &list = groups_[group - 1];
    const int at = list.indexOf(number);
    if (checked && at < 0)
        list.append(number);
    else if (!checked && at >= 0)
        list.remove(at);
    Publish();
}

void DestinationGroups::ClearGroups()
{
    for (QVector<quint8> &list : groups_)
        list.clear();
    Publish();
}

void DestinationGroups::Publish() const
{
    context_.SetDestinationGroup(Group(current_));
}

} // namespace zq

namespace zq {

QStringList DestinationGroups::AddressesOf(const QVector<quint8> &numbers, const QStringList &addresses)
{
    QStringList out;
    for (quint8 n : numbers) {
        const QString suffix = QLatin1Char('.') + QString::number(n);
        for (const QString &a : addresses) {
            if (a.endsWith(suffix)) {
                out << a;
                break;
            }
        }
    }
    return out;
}

} // namespace zq
