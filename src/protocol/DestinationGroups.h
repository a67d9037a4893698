#pragma once

// The four destination groups of the browser and the one the group take uses.
// A group holds each processor whose check button is on, on that group's
// page, in the order the buttons were switched on: by its MAC (two processors
// on two subnets may share the last address number) and by that number, which
// is what the backup mode's multi-take frames carry.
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
    // Appends the processor (`mac`, last address number `number`) to group
    // 1-4 when `checked` and it is not there yet (a member that moved takes
    // its new number); otherwise removes it. A member is the same processor
    // by its MAC, or by its number when no MAC is given. Other groups are
    // ignored.
    void Check(int group, quint8 number, bool checked, const QString &mac = QString());
    // The MACs of group 1-4's members, in order (empty where none was given).
    QStringList Macs(int group) const;
    // Empties the four groups (their tiles are gone); the current group stays.
    void ClearGroups();

    // For each member of `group` in turn, its address among the listed
    // processors (`addresses`, with their `macs`): the one with its MAC, or
    // without a MAC the first address that ends in its number.
    QStringList AddressesOf(int group, const QStringList &addresses, const QStringList &macs) const;

private:
    void Publish() const;

    CommandContext &context_;

    struct Member {
        quint8 number;
        QString mac;
    };
    int current_ = kNoGroup;
    QVector<Member> groups_[kGroupCount];
};

} // namespace zq
