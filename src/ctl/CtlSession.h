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

// A processor that answered the search and was asked to move into the PC's
// subnet, but never confirmed its new address.
struct UnconfirmedMachine {
    QString foundAt; // the address it answered from (empty if unknown)
    QString asked;   // the address it was given
    QString mac;
};

struct DiscoveryResult {
    QVector<ListedMachine> listed;
    QVector<UnconfirmedMachine> unconfirmed;
};

class CtlSession
{
public:
    CtlSession(zq::Core &core, int timeoutMs);

    // Searches every local IPv4 address (or only `localAddress`) in turn and
    // returns the processors of the first address that found any.
    DiscoveryResult Discover(const QString &localAddress);

    // Binds the unicast link for `ip` without sending anything: false (with
    // `error`) when the local address cannot be bound.
    bool Attach(const QString &ip, const QString &localAddress, QString *error);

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
    bool RunUntil(const std::function<bool()> &done, int timeoutMs);

    zq::Core &core_;
    MiddleHandler &handler_;
    int timeoutMs_;
};

// The local address sharing the first three numbers with `ip`, else the first.
QString LocalAddressFor(const QString &ip);
