#pragma once

// The four destination groups of the browser and the one the group take uses.
// A group holds the last address number of each processor whose check button
// is on, on that group's page, in the order the buttons were switched on.
// Every change hands the current group's numbers to the command context, so
// that the multi-take frames carry them. GUI thread only.

#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace zq {

class CommandContext;

class DestinationGroups
{
public:
    static constexpr int kNoGroup = -1; // the all-destinations tab: ordinary takes
    static constexpr int kGroupCount = 4;

    explicit DestinationGroups(CommandContext &context) : context_(context) {}

    // kNoGroup or 1-4.
    int CurrentGroup() const { return current_; }
    // Any other value than 1-4 means no group.
    void SetCurrentGroup(int group);

    // The numbers of group 1-4; empty for any other group.
    QVector<quint8> Group(int group) const;
    // Appends `number` to group 1-4 when `checked` and it is not there yet;
    // otherwise removes its first occurrence. Other groups are ignored.
    void Check(int group, quint8 number, bool checked);
    // Empties the four groups (their tiles are gone); the current group stays.
    void ClearGroups();

    // For each of `numbers` in turn, the first of `addresses` that ends in it.
    static QStringList AddressesOf(const QVector<quint8> &numbers, const QStringList &addresses);

private:
    void Publish() const;

    CommandContext &context_;

    int current_ = kNoGroup;
    QVector<quint8> groups_[kGroupCount];
};

} // namespace zq
