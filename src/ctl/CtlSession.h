#pragma once

// A headless session with processors on the protocol core: discovery, read-back
// and sending, each as a blocking call that runs the event loop until its
// answer or its time-out.

#include "Core.h"
#include "MiddleHandler.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct ListedMachine {
    QString ip;
    QString mac;
    QString boardIp;
};

class CtlSession
{
public:
    CtlSession(zq::Core &core, int timeoutMs);

    // Searches every local IPv4 address (or only `localAddress`) in turn and
    // returns the processors of the first address that found any.
    QVector<ListedMachine> Discover(const QString &localAddress);

    // Makes `ip` the current machine, bound on the local address of its
    // subnet, and reads its whole state back. False on time-out.
    bool Readback(const QString &ip, const QString &localAddress, QString *error);

    // Sends every queued frame and waits for the acknowledgements. False when
    // the processor stopped acknowledging (the send rings were flushed).
    bool WaitForAcknowledgements(QString *error);

    MachineData *Current() { return handler_.GetMachineData(); }
    MiddleHandler &Handler() { return handler_; }
    zq::Core &GetCore() { return core_; }

private:
    bool Attach(const QString &ip, const QString &localAddress, QString *error);
    bool RunUntil(const std::function<bool()> &done, int timeoutMs);

    zq::Core &core_;
    MiddleHandler &handler_;
    int timeoutMs_;
};

// The local address sharing the first three numbers with `ip`, else the first.
QString LocalAddressFor(const QString &ip);
