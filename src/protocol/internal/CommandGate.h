#pragma once

// The protocol layer's own door to the core's numbered requests. The typed
// sends (TypedSends.cpp, Sends<Family>.cpp) and the keyboard's state go
// through it. Its folder is on the protocol library's private include path
// only: a page, the application, zq770ctl, the API, a bench, the simulator or
// a test cannot include it, and so asks for a request by its typed send,
// never by command number.

#include "Core.h"

#include <QString>
#include <QStringList>

namespace zq {

class CommandGate
{
public:
    // Core::Send: command `type` (0-37) for `address` (empty: the current processor).
    static SendResult Send(Core &core, int type, const void *obj, const quint8 *X = nullptr,
                           const QString &address = {})
    {
        return core.Send(type, obj, X, address);
    }
    // Core::SendToGroup: command `type` for every processor in `members`.
    static SendResult SendToGroup(Core &core, int type, const void *obj, const quint8 *X,
                                  const QStringList &members)
    {
        return core.SendToGroup(type, obj, X, members);
    }
    // Core::SendLong: batch `type` (40-43) of the whole record `data`.
    static SendResult SendLong(Core &core, int type, const MachineData &data, const QString &address = {})
    {
        return core.SendLong(type, &data, address);
    }
};

} // namespace zq
