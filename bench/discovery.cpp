// Discovery of many simulated processors, all outside the PC's subnet: the time
// from the discovery broadcast to the listing of the last one, renumbered and
// confirmed. Runs in the "pc" host (192.168.1.7/24) of a lab made by
// tools/netlab, whose hosts s1 ... sN hold the processors at the addresses
// given on the command line.

#include "CommandCatalogue.h"
#include "Core.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"
#include "SendsLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
constexpr int kBindSettleMs = 500;
constexpr int kStartTimeoutMs = 30000;
constexpr int kDiscoveryTimeoutMs = 60000;
// Long enough for the three resends and the flush of a processor that is silent.
constexpr int kAckTimeoutMs = 15000;

struct Sim {
    QString host;
    QString ip;
    QString mac;
    QString record;
    std::unique_ptr<QProcess> process;
};

QString MacText(const BYTE *mac)
{
    return QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` or `timeoutMs`.
bool RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The IPv4 address (without prefix) of a lab host's eth0.
QString HostAddress(const QString &lab, const QString &host)
{
    QProcess ip;
    ip.start("ip", {"-n", lab + "-" + host, "-4", "-o", "addr", "show", "dev", "eth0"});
    ip.waitForFinished(5000);
    const QStringList words = QString::fromLatin1(ip.readAllStandardOutput()).simplified().split(' ');
    const int at = words.indexOf("inet");
    return at >= 0 && at + 1 < words.size() ? words[at + 1].section('/', 0, 0) : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString netlab = qEnvironmentVariable("NETLAB_TOOL");
    const QString lab = qEnvironmentVariable("NETLAB");
    if (argc < 3 || netlab.isEmpty() || lab.isEmpty()) {
        std::fprintf(stderr,
                     "usage (inside a netlab lab): zq_bench_discovery PATH_TO_ZQ770_SIM ADDRESS...\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString simPath = QString::fromLocal8Bit(argv[1]);

    // ZQ_SIM_NO_READDRESS=1: the simulators answer a new address without
    // moving their interfaces to it, which 200 of them on two cores do one
    // after another where processors do it side by side. The figure is then
    // nearer the application's part alone, and nothing can be sent to the
    // new addresses afterwards.
    // --ignore-others: each simulator wakes only for the frames meant for
    // it, as a processor's own CPU would sort them; otherwise every
    // broadcast of the search wakes all 200 on the same two cores.
    const bool leaveInterfaces = qEnvironmentVariableIntValue("ZQ_SIM_NO_READDRESS") == 1;
    std::vector<Sim> sims;
    for (int i = 2; i < argc; ++i) {
        Sim s;
        const int n = i - 1;
        s.host = QStringLiteral("s%1").arg(n);
        s.ip = QString::fromLatin1(argv[i]);
        s.mac = QString::asprintf("02:00:00:00:%02x:%02x", n >> 8, n & 0xFF);
        s.record = dir.filePath(s.host + ".rec");
        s.process = std::make_unique<QProcess>();
        s.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"exec", lab, s.host, "--", simPath, "--ip", s.ip, "--mac", s.mac,
                         "--record", s.record, "--heartbeat-ms", "600000", "--ignore-others"};
        if (leaveInterfaces)
            args << "--no-readdress";
        s.process->start(netlab, args);
        sims.push_back(std::move(s));
    }
    const int count = int(sims.size());
    // A simulator opens its record file just before it binds its socket.
    QElapsedTimer startClock;
    startClock.start();
    if (!RunUntil(
            [&] {
                return std::all_of(sims.begin(), sims.end(),
                                   [](const Sim &s) { return QFile::exists(s.record); });
            },
            kStartTimeoutMs)) {
        std::fprintf(stderr, "not every simulator started within %d ms\n", kStartTimeoutMs);
        return 1;
    }
    Wait(200);
    const qint64 startMs = startClock.elapsed();

    zq::Core core;
    MiddleHandler &handler = core.Handler();
    if (!handler.BindUnicast(kPc, zq::kProcessorPort) ||
        !handler.BindBroadcast(kPc, zq::kBroadcastLocalPort)) {
        std::fprintf(stderr, "cannot bind the links to %s\n", qPrintable(kPc));
        return 1;
    }
    std::map<QString, QString> listed; // MAC -> address
    qint64 passEndMs = -1;
    qint64 lastMs = -1;
    QElapsedTimer clock;
    QObject::connect(&handler, &MiddleHandler::SigMachineIPEvent, &app, [&](QString ip, BYTE *mac, QString) {
        if (!mac) {
            if (passEndMs < 0)
                passEndMs = clock.elapsed();
            return;
        }
        listed[MacText(mac)] = ip;
        lastMs = clock.elapsed();
    });
    auto allConfirmed = [&] {
        zq::MachineList &machines = zq::CoreTestAccess::Machines(handler);
        for (int i = 0; i < machines.GetMachineCount(); ++i)
            if (machines.At(i)->IpChanged)
                return false;
        return int(listed.size()) == count;
    };

    Wait(kBindSettleMs);
    core.Context().SetDiscoveryLocalAddress(kPc);
    const quint32 v = QHostAddress(kPc).toIPv4Address();
    quint8 octets[4] = {quint8(v >> 24), quint8(v >> 16), quint8(v >> 8), quint8(v)};
    clock.start();
    zq::SendDiscovery(core, octets);
    const bool done = RunUntil(allConfirmed, kDiscoveryTimeoutMs);
    const qint64 discoveryMs = lastMs;
    if (!done)
        std::fprintf(stderr, "only %d of %d processors listed within %d ms\n", int(listed.size()), count,
                     kDiscoveryTimeoutMs);

    // Outside the timer: every processor holds the address it was listed
    // with and acknowledges a command sent there.
    QSet<QString> distinct;
    int taken = 0;
    int answering = 0;
    zq::SendRings &rings = zq::CoreTestAccess::Rings(handler);
    for (const Sim &s : sims) {
        const auto it = listed.find(s.mac);
        if (it == listed.end())
            continue;
        distinct.insert(it->second);
        if (leaveInterfaces)
            continue;
        taken += HostAddress(lab, s.host) == it->second;
        zq::SendFreeze(core, it->second);
        answering +=
            RunUntil(
                [&] { return rings.IsFlushPending() || (rings.BusyShortSlots() == 0 && rings.IsReady()); },
                kAckTimeoutMs) &&
            !rings.IsFlushPending();
    }
    for (Sim &s : sims)
        s.process->terminate();
    for (Sim &s : sims)
        s.process->waitForFinished(3000);

    std::printf("processors: %d\n", count);
    if (leaveInterfaces)
        std::printf("interfaces_left_alone: 1\n");
    std::printf("simulators_start_ms: %lld\n", startMs);
    std::printf("address_check_ms: %lld\n", passEndMs);
    std::printf("listed: %d\n", int(listed.size()));
    std::printf("holding_listed_address: %d\n", taken);
    std::printf("answering_at_listed_address: %d\n", answering);
    std::printf("distinct_addresses: %d\n", int(distinct.size()));
    std::printf("discovery_%d_ms: %lld\n", count, done ? discoveryMs : -1);
    return done && int(distinct.size()) == count ? 0 : 1;
}
