#include "CtlSession.h"

#include "CommandCatalogue.h"
#include "CoreBroadcastUdp.h"
#include "CoreNetWorkUDP.h"
#include "DiscoveryReply.h"
#include "FrameScanner.h"
#include "Ipv4Text.h"
#include "LocalAddresses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QTimer>

namespace {

constexpr int kDiscoveryDelayMs = 500;
// The address check runs 3 s after the request; renumbered processors confirm
// shortly after it.
constexpr int kDiscoveryWindowMs = 4000;
constexpr int kConfirmWindowMs = 1500;

QString MacText(const quint8 *mac)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

QString Prefix(const QString &ip)
{
    return ip.left(ip.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

QString LocalAddressFor(const QString &ip)
{
    const QStringList locals = zq::LocalIpv4Addresses();
    for (const QString &local : locals)
        if (Prefix(local) == Prefix(ip))
            return local;
    return locals.value(0);
}

CtlSession::CtlSession(int timeoutMs) : handler_(*MiddleHandler::GetInstance()), timeoutMs_(timeoutMs)
{
}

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
    QMap<QString, QString> answeredFrom; // by MAC text
    QObject guard;
    QObject::connect(&handler_, &MiddleHandler::SigMachineIPEvent, &guard,
                     [&found](QString ip, BYTE *mac, QString ethIp) {
                         if (!ip.isEmpty() && mac)
                             found.append({ip, MacText(mac), ethIp});
                     });
    // The machine list keeps only the address it gives a processor; the one the
    // processor answered from is read here, before the renumbering.
    QObject::connect(handler_.BroadcastLink(), &CoreBroadcastUdp::sigBroadcastReadData, &guard,
                     [&answeredFrom](QByteArray data, QString source) {
                         zq::ScanNetDatagram(
                             reinterpret_cast<const quint8 *>(data.constData()), data.size(), source,
                             [&answeredFrom](const quint8 *p, quint16 opcode, int, const QString &) {
                                 zq::DiscoveryReplyAddress reply;
                                 if (zq::ReadDiscoveryReply(p, opcode, &reply) &&
                                     !answeredFrom.contains(MacText(reply.mac)))
                                     answeredFrom.insert(MacText(reply.mac), reply.processorAddress);
                             });
                     });

    const QStringList locals = localAddress.isEmpty() ? zq::LocalIpv4Addresses() : QStringList{localAddress};
    for (const QString &local : locals) {
        if (!handler_.BindBroadcast(local, zq::kBroadcastLocalPort)) {
            qWarning("Cannot bind the broadcast link to %s", qPrintable(local));
            continue;
        }
        RunUntil([] { return false; }, kDiscoveryDelayMs);
        zq::CommandContext::Instance().SetDiscoveryLocalAddress(local);
        quint8 octets[4] = {};
        zq::Ipv4Octets(local, octets);
        SendCommand(octets, SEND_DISCOVERCMD, nullptr, QString());
        RunUntil([] { return false; }, kDiscoveryWindowMs);
        if (handler_.GetMachineCount() > 0) {
            // Give renumbered processors the time to confirm their new address.
            RunUntil([] { return false; }, kConfirmWindowMs);
            break;
        }
    }
    zq::MachineList &machines = handler_.Machines();
    for (int i = 0; i < machines.GetMachineCount(); ++i) {
        const MachineEntry *e = machines.At(i);
        if (e->IsEthBoard || !e->IpChanged)
            continue;
        const QString mac = MacText(e->MacAddr);
        result.unconfirmed.append({answeredFrom.value(mac), e->IpAddr, mac});
    }
    return result;
}

bool CtlSession::Attach(const QString &ip, const QString &localAddress, QString *error)
{
    const QString local = localAddress.isEmpty() ? LocalAddressFor(ip) : localAddress;
    zq::MachineList &machines = handler_.Machines();
    if (!machines.Find(ip)) {
        MachineEntry entry;
        entry.IpAddr = ip;
        entry.Notified = 1;
        machines.Append(entry);
    }
    handler_.SetCurrentMachine(ip);
    if (!attached_) {
        handler_.UnicastLink()->SetRemote(ip, zq::kProcessorPort);
        if (!handler_.BindUnicast(local, zq::kProcessorPort)) {
            *error = QStringLiteral("cannot bind %1:%2").arg(local).arg(zq::kProcessorPort);
            return false;
        }
        attached_ = true;
    }
    zq::CommandContext::Instance().SetDiscoveryLocalAddress(local);
    return true;
}

bool CtlSession::Readback(const QString &ip, const QString &localAddress, QString *error)
{
    if (!Attach(ip, localAddress, error))
        return false;
    bool ended = false;
    QObject guard;
    QObject::connect(&handler_, &MiddleHandler::SigUIRefreshRequstCmdEnd, &guard, [&ended] { ended = true; });
    SendCommand(nullptr, SEND_HOSTIPCMD, nullptr, ip);
    SendCommand(nullptr, SEND_INQUIRECMD, nullptr, ip);
    if (!RunUntil([&ended] { return ended; }, timeoutMs_)) {
        *error = QStringLiteral("no answer from %1 within %2 s").arg(ip).arg(timeoutMs_ / 1000);
        return false;
    }
    return true;
}

bool CtlSession::WaitForAcknowledgements(QString *error)
{
    zq::SendRings &rings = handler_.Rings();
    const bool done = RunUntil(
        [&rings] {
            return rings.IsFlushPending() ||
                   (rings.BusyShortSlots() == 0 && rings.BusyLongSlots() == 0 && rings.IsReady());
        },
        timeoutMs_);
    if (!done || rings.IsFlushPending()) {
        *error = QStringLiteral("the processor did not acknowledge");
        return false;
    }
    return true;
}
