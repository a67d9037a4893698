#pragma once

// The one object that ties the application to its processors. The program
// makes one in main() and hands it to the window, every page, the command-line
// client and the tests through their constructors; a test makes one of its
// own. It holds MiddleHandler (machine list, send rings, sender, links) and the
// few tables that every request may need: the keyboard's lamps, the command
// context and the destination groups.

#include "CommandCatalogue.h"
#include "DestinationGroups.h"
#include "KeyLamps.h"
#include "SendResult.h"

#include <QObject>
#include <QStringList>

#include <memory>

class MiddleHandler;
struct MachineData;

namespace zq {

class Core : public QObject
{
    Q_OBJECT
public:
    struct Options {
        // Without the sender thread, queued frames stay in the rings, where a
        // test reads them; nothing is sent.
        bool startSender = true;
    };

    Core();
    explicit Core(Options options, QObject *parent = nullptr);
    ~Core() override;
    Core(const Core &) = delete;
    Core &operator=(const Core &) = delete;

    // The core the program made (the one alive; null when none is). Only the
    // old free entry points (MiddleHandler::GetInstance, SendCommand,
    // RefreshKeyLamps) use it: new code uses the core it was handed.
    static Core *Current();

    MiddleHandler &Handler() { return *handler_; }
    KeyLampTable &KeyLamps() { return keyLamps_; }
    CommandContext &Context() { return context_; }
    DestinationGroups &Groups() { return groups_; }

    // The current processor's record, or the default record while none is current.
    MachineData &Data();
    QString CurrentIp() const;

    // Queues command `type` (0-37) built from record `obj` and extra bytes `X`
    // for `address` (empty: the current processor).
    SendResult Send(int type, const void *obj, const quint8 *X = nullptr, const QString &address = {});
    // Queues command `type` for every processor in `members` as one group
    // change: every member's frame is built first and all of them go out back
    // to back, beside the send rings, each member acknowledging and being
    // resent on its own. Only commands of the rings can go to a group.
    SendResult SendToGroup(int type, const void *obj, const quint8 *X, const QStringList &members);
    // The addresses of the processors in destination group 1-4, in the
    // group's order; numbers of no listed processor are left out.
    QStringList GroupAddresses(int group) const;

    // Queues batch `type` (40-43) of the whole record `data`.
    SendResult SendLong(int type, const MachineData *data, const QString &address = {});

private:
    KeyLampTable keyLamps_;
    CommandContext context_;
    DestinationGroups groups_;
    std::unique_ptr<MiddleHandler> handler_;
};

} // namespace zq
