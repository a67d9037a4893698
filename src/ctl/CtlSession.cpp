/*
 * Runs the protocol core without a window, turning its asynchronous answers into blocking calls.
 * Every wait goes through RunUntil, a local event loop that polls a condition until it holds or
 * time runs out. Handler signals are connected to lambdas with a QObject on the stack as context,
 * so the connection ends when the call returns. Discover binds the broadcast link on each local
 * address in turn; Attach binds the unicast link; Readback attaches and waits for a full state
 * inquiry; WaitForAcknowledgements waits on the handler's pending frames.
 */
#include "CtlSession.h"

#include "CommandCatalogue.h"
#include "Ipv4Text.h"
#include "SendsLink.h"
#include "TypedSends.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// The pause between binding the broadcast link and sending the discovery request.
constexpr int kDiscoveryDelayMs = 500;
// The address check runs 3 s after the request; renumbered processors confirm
// shortly after it.
constexpr int kDiscoveryWindowMs = 4000;
constexpr int kConfirmWindowMs = 1500;

// Reads exactly six bytes and formats them as upper-case hex pairs joined by dashes, for example
// 00-1A-2B-3C-4D-5E.
QString MacText(const quint8 *mac)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

QString Prefix(const QString &ip)
{
    return ip.left(ip.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

// Matches on the first three numbers as text. With no match it returns the first local address,
// and with no local addresses an empty string, since value(0) on an empty list gives one.
QString LocalAddressFor(const QString &ip)
{
    const QStringList locals = MiddleHandler::LocalAddresses();
    for (const QString &local : locals)
        if (Prefix(local) == Prefix(ip))
            return local;
    return locals.value(0);
}

CtlSession::CtlSession(zq::Core &core, int timeoutMs)
    : core_(core), handler_(core.Handler()), timeoutMs_(timeoutMs)
{
}

// The condition is checked once before any loop, so one that already holds costs no wait. The
// time-out is only checked on 5 ms ticks, so a wait may overrun by up to one tick. The result is
// whether `done` held, not whether time ran out; with a `done` that is always false the call is a
// sleep that keeps events flowing.
bool CtlSession::RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    bool finished = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        finished = done();
        if (finished || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    tick.start(5);
    loop.exec();
    return finished;
}

DiscoveryResult CtlSession::Discover(const QString &localAddress)
{
    DiscoveryResult result;
    QVector<ListedMachine> &found = result.listed;
    // `guard` is destroyed when Discover returns, which disconnects the lambda before `result`
    // goes out of scope.
    QObject guard;
    QObject::connect(&handler_, &MiddleHandler::SigMachineIPEvent, &guard,
                     [&found](QString ip, BYTE *mac, QString ethIp) {
                         // Only answers carrying both an address and a MAC are listed; a processor
                         // that answers twice is appended twice.
                         if (!ip.isEmpty() && mac)
                             found.append({ip, MacText(mac), ethIp});
                     });

    const QStringList locals =
        localAddress.isEmpty() ? MiddleHandler::LocalAddresses() : QStringList{localAddress};
    // An address that cannot be bound is skipped with a warning. The loop stops at the first
    // address after which the handler holds any machine, so later addresses are never searched.
    for (const QString &local : locals) {
        if (!handler_.BindBroadcast(local, zq::kBroadcastLocalPort)) {
            qWarning("Cannot bind the broadcast link to %s", qPrintable(local));
            continue;
        }
        RunUntil([] { return false; }, kDiscoveryDelayMs);
        // Set before the request goes out, so the core knows which local address it was sent from.
        core_.Context().SetDiscoveryLocalAddress(local);
        quint8 octets[4] = {};
        zq::Ipv4Octets(local, octets);
        zq::SendDiscovery(core_, octets);
        RunUntil([] { return false; }, kDiscoveryWindowMs);
        if (handler_.GetMachineCount() > 0) {
            // Give renumbered processors the time to confirm their new address.
            RunUntil([] { return false; }, kConfirmWindowMs);
            break;
        }
    }
    // Walks every machine the handler holds. A non-Ethernet-board entry still flagged IpChanged
    // was given a new address that it has not yet confirmed.
    for (int i = 0; i < handler_.GetMachineCount(); ++i) {
        const MachineEntry *e = handler_.MachineAt(i);
        if (!e->IsEthBoard && e->IpChanged)
            result.unconfirmed.append({e->FoundAt, e->IpAddr, MacText(e->MacAddr)});
    }
    return result;
}

bool CtlSession::Attach(const QString &ip, const QString &localAddress, QString *error)
{
    // With no address given, the local one in the processor's subnet is used.
    const QString local = localAddress.isEmpty() ? LocalAddressFor(ip) : localAddress;
    if (!handler_.AttachMachine(ip, local)) {
        *error = QStringLiteral("cannot bind %1:%2").arg(local).arg(zq::kProcessorPort);
        return false;
    }
    return true;
}

bool CtlSession::Readback(const QString &ip, const QString &localAddress, QString *error)
{
    if (!Attach(ip, localAddress, error))
        return false;
    bool ended = false;
    QObject guard;
    // The host address goes first, then the inquiry; the call waits for the handler's refresh-end
    // signal. The error gives whole seconds by integer division, so 1500 ms reads "1 s".
    QObject::connect(&handler_, &MiddleHandler::SigUIRefreshRequstCmdEnd, &guard, [&ended] { ended = true; });
    zq::SendHostIp(core_, ip);
    zq::SendInquire(core_, ip);
    if (!RunUntil([&ended] { return ended; }, timeoutMs_)) {
        *error = QStringLiteral("no answer from %1 within %2 s").arg(ip).arg(timeoutMs_ / 1000);
        return false;
    }
    return true;
}

bool CtlSession::WaitForAcknowledgements(QString *error)
{
    MiddleHandler &h = handler_;
    // The wait ends as soon as the rings were flushed or nothing is pending. The flush is checked
    // again afterwards, because a wait that ended on a flush is a failure even though it finished
    // in time.
    const bool done = RunUntil([&h] { return h.WasFlushed() || !h.HasPendingFrames(); }, timeoutMs_);
    if (!done || h.WasFlushed()) {
        *error = QStringLiteral("the processor did not acknowledge");
        return false;
    }
    return true;
}
