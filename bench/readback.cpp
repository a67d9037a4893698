// Full read-back of a simulated processor in a lab: the time from the
// inquiry (SendInquire) to SigUIRefreshRequstCmdEnd, repeated. Runs in the
// "pc" host of a lab made by tools/netlab (NETLAB and NETLAB_TOOL set),
// starting the simulator in host "sim1".

#include "CommandCatalogue.h"
#include "Core.h"
#include "CoreNetWorkUDP.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLink.h"
#include "TypedSends.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Starts the simulator in lab host sim1 through the netlab tool, makes it the core's current
// machine with the unicast link bound to the PC address, then times repeated full read-backs. A
// first, uncounted read-back sets how many simulator reports every later run must also bring. A
// run that times out or counts differently ends the program with status 1. The runs are sorted and
// printed as minimum, maximum and median.
constexpr int kRuns = 20;
constexpr int kReadbackTimeoutMs = 10000;
constexpr int kSimStartMs = 500;
const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim = QStringLiteral("192.168.1.5");

// Result of one inquiry: whether the end signal came before the timeout, the elapsed milliseconds,
// and how many SigHpsEvent signals carried the simulator's address.
struct Readback {
    bool ended = false;
    double ms = 0;
    int reports = 0;
};

// One inquiry; the reports are counted by their sign of life.
Readback ReadOnce(zq::Core &core)
{
    MiddleHandler &handler = core.Handler();
    Readback r;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Either this timeout or the end signal quits the loop; on timeout `ended` stays false and
    // `ms` is about kReadbackTimeoutMs.
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection end =
        QObject::connect(&handler, &MiddleHandler::SigUIRefreshRequstCmdEnd, &loop, [&] {
            r.ended = true;
            loop.quit();
        });
    // The comparison adds one per event from the simulator's address and zero for any other
    // address.
    const QMetaObject::Connection life = QObject::connect(
        &handler, &MiddleHandler::SigHpsEvent, &loop, [&](const QString &ip) { r.reports += ip == kSim; });
    QElapsedTimer clock;
    timeout.start(kReadbackTimeoutMs);
    clock.start();
    zq::SendInquire(core, kSim);
    loop.exec();
    r.ms = clock.nsecsElapsed() / 1e6;
    // Both connections are dropped so that signals arriving after this call no longer touch `r` or
    // `loop`, which go out of scope on return.
    QObject::disconnect(end);
    QObject::disconnect(life);
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString netlab = qEnvironmentVariable("NETLAB_TOOL");
    const QString lab = qEnvironmentVariable("NETLAB");
    if (argc < 2 || netlab.isEmpty() || lab.isEmpty()) {
        std::fprintf(stderr, "usage (inside a netlab lab): zq_bench_readback PATH_TO_ZQ770_SIM\n");
        return 1;
    }

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(netlab, {"exec", lab, "sim1", "--", QString::fromLocal8Bit(argv[1]), "--ip", kSim});
    if (!sim.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    // Gives the simulator kSimStartMs to start listening before the first frame; waitForStarted
    // only confirms that the netlab process was launched.
    QEventLoop settle;
    QTimer::singleShot(kSimStartMs, &settle, &QEventLoop::quit);
    settle.exec();

    // Made current as the destination browser makes the first processor found.
    zq::Core core;
    MiddleHandler &handler = core.Handler();
    MachineEntry entry;
    entry.IpAddr = kSim;
    entry.Notified = 1;
    zq::CoreTestAccess::Machines(handler).Append(entry);
    handler.SetCurrentMachine(kSim);
    (&zq::CoreTestAccess::Unicast(handler))->SetRemote(kSim, zq::kProcessorPort);
    // Without this bound socket no answer can arrive, so a failed bind ends the run.
    if (!handler.BindUnicast(kPc, zq::kProcessorPort)) {
        std::fprintf(stderr, "cannot bind %s:%d\n", qPrintable(kPc), zq::kProcessorPort);
        return 1;
    }
    core.Context().SetDiscoveryLocalAddress(kPc);
    zq::SendHostIp(core, kSim);

    // The first read-back warms the caches and the ARP entry; it is not counted.
    const Readback warm = ReadOnce(core);
    if (!warm.ended) {
        std::fprintf(stderr, "no end of inquiry from %s within %d ms\n", qPrintable(kSim),
                     kReadbackTimeoutMs);
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const Readback r = ReadOnce(core);
        // The report count must equal the warm run's, so a read-back that ended with reports lost
        // fails instead of counting as fast.
        if (!r.ended || r.reports != warm.reports) {
            std::fprintf(stderr, "read-back %d: %s, %d of %d reports\n", i + 1, r.ended ? "ended" : "no end",
                         r.reports, warm.reports);
            return 1;
        }
        ms.push_back(r.ms);
    }
    sim.terminate();
    sim.waitForFinished(3000);

    std::sort(ms.begin(), ms.end());
    // kRuns is even, so the median is the mean of the two middle entries: with 20 runs, indices 9
    // and 10.
    const double median = (ms[kRuns / 2 - 1] + ms[kRuns / 2]) / 2;
    std::printf("runs: %d\n", kRuns);
    std::printf("reports_per_readback: %d\n", warm.reports);
    std::printf("readback_min_ms: %.2f\n", ms.front());
    std::printf("readback_max_ms: %.2f\n", ms.back());
    std::printf("readback_ms: %.2f\n", median);
    return 0;
}
