// A take for a group of simulated processors: the time between the first and
// the last arrival of its frame at the processors, and from the request to the
// last arrival. Runs in the "pc" host (192.168.1.7/24) of a lab made by
// tools/netlab, whose hosts s1 ... sN hold the processors at the addresses
// given on the command line. Each simulator writes the arrival time of every
// frame on the machine's monotonic clock, which all namespaces share.

#include "CommandCatalogue.h"
#include "Core.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Times a group take across simulated processors. One simulator per address on the command line is
// started through the netlab tool in hosts s1 to sN, and each writes a line per arriving frame to
// its own arrivals file. Once every file exists and the unicast link is bound, kTakes group takes
// are sent one after another. After each take the bench waits until the send rings hold no group
// frames. It then reads that take's arrival from every file and keeps two figures: the spread
// between the first and last arrival, and the time from the request to the last arrival.
const QString kPc = QStringLiteral("192.168.1.7");
constexpr int kTakes = 20;
constexpr int kStartTimeoutMs = 60000;
constexpr int kTakeTimeoutMs = 15000;
constexpr int kPauseMs = 300;
// A line of an arrivals file counts as a take arrival only when its second word equals this text
// byte for byte.
const QByteArray kTakeOpcode = "0700";

struct Sim {
    QString host;
    QString ip;
    QString arrivals;
    std::unique_ptr<QProcess> process;
};

// askedUs from this clock is subtracted from the simulators' arrival times, so both must come from
// the same monotonic clock.
qint64 NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Returns true as soon as done holds. Each round processes events for up to 2 ms, and it returns
// false once timeoutMs has passed.
bool RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    }
    return true;
}

// The arrival times of take frames in a simulator's file, in order.
std::vector<qint64> TakeArrivals(const QString &path)
{
    std::vector<qint64> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The empty piece after the final newline splits into a single word, so the size check skips
    // it.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[1] == kTakeOpcode)
            out.push_back(words[0].toLongLong());
    }
    return out;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString netlab = qEnvironmentVariable("NETLAB_TOOL");
    const QString lab = qEnvironmentVariable("NETLAB");
    if (argc < 3 || netlab.isEmpty() || lab.isEmpty()) {
        std::fprintf(stderr,
                     "usage (inside a netlab lab): zq_bench_group_take PATH_TO_ZQ770_SIM ADDRESS...\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString simPath = QString::fromLocal8Bit(argv[1]);
    std::vector<Sim> sims;
    QStringList members;
    // Simulator n is argv[n + 1]. The last two MAC bytes come from n; for example, n = 300 gives
    // 01:2c.
    for (int i = 2; i < argc; ++i) {
        Sim s;
        const int n = i - 1;
        s.host = QStringLiteral("s%1").arg(n);
        s.ip = QString::fromLatin1(argv[i]);
        s.arrivals = dir.filePath(s.host + ".arrivals");
        s.process = std::make_unique<QProcess>();
        s.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s.process->start(netlab, {"exec", lab, s.host, "--", simPath, "--ip", s.ip, "--mac",
                                  QString::asprintf("02:00:00:01:%02x:%02x", n >> 8, n & 0xFF), "--arrivals",
                                  s.arrivals, "--heartbeat-ms", "600000"});
        members << s.ip;
        sims.push_back(std::move(s));
    }
    const int count = int(sims.size());
    // A simulator counts as started once its arrivals file exists.
    if (!RunUntil(
            [&] {
                return std::all_of(sims.begin(), sims.end(),
                                   [](const Sim &s) { return QFile::exists(s.arrivals); });
            },
            kStartTimeoutMs)) {
        std::fprintf(stderr, "not every simulator started within %d ms\n", kStartTimeoutMs);
        return 1;
    }

    zq::Core core;
    MiddleHandler &handler = core.Handler();
    if (!handler.BindUnicast(kPc, zq::kProcessorPort)) {
        std::fprintf(stderr, "cannot bind the unicast link to %s\n", qPrintable(kPc));
        return 1;
    }
    zq::SendRings &rings = zq::CoreTestAccess::Rings(handler);
    // done is never true, so this only runs the event loop for 500 ms before the first take.
    RunUntil([] { return false; }, 500);

    std::vector<double> spreads;
    std::vector<double> toLast;
    int reachedAll = 0;
    for (int take = 1; take <= kTakes; ++take) {
        const qint64 askedUs = NowUs();
        // Any result other than Queued ends the run with exit code 1.
        if (zq::SendGroupTake(core, members) != zq::SendResult::Queued) {
            std::fprintf(stderr, "take %d not queued\n", take);
            return 1;
        }
        // Every member acknowledged: every frame arrived.
        const bool acked = RunUntil([&] { return rings.WaitingGroupFrames() == 0; }, kTakeTimeoutMs);
        // The two bounds start at the extremes, so the first arrival found replaces both.
        qint64 first = std::numeric_limits<qint64>::max();
        qint64 last = std::numeric_limits<qint64>::min();
        int arrived = 0;
        for (const Sim &s : sims) {
            const std::vector<qint64> times = TakeArrivals(s.arrivals);
            // The take-th take line is read as this take's arrival. A simulator with fewer lines
            // is left out of arrived.
            if (int(times.size()) < take)
                continue;
            ++arrived;
            first = std::min(first, times[std::size_t(take - 1)]);
            last = std::max(last, times[std::size_t(take - 1)]);
        }
        // A take that timed out or missed any simulator is reported and kept out of both figures.
        // It also skips the pause before the next take.
        if (!acked || arrived != count) {
            std::fprintf(stderr, "take %d reached %d of %d\n", take, arrived, count);
            continue;
        }
        ++reachedAll;
        // Converts microseconds to milliseconds; a spread of 1500 us prints as 1.50.
        spreads.push_back((last - first) / 1000.0);
        toLast.push_back((last - askedUs) / 1000.0);
        RunUntil([] { return false; }, kPauseMs);
    }
    for (Sim &s : sims)
        s.process->terminate();
    for (Sim &s : sims)
        s.process->waitForFinished(3000);

    std::printf("processors: %d\n", count);
    std::printf("takes_reaching_all: %d of %d\n", reachedAll, kTakes);
    // Prints -1 when no take reached every simulator; Median also gives -1 for an empty list.
    std::printf("group_spread_max_ms: %.2f\n",
                spreads.empty() ? -1.0 : *std::max_element(spreads.begin(), spreads.end()));
    std::printf("click_to_last_arrival_ms: %.2f\n", Median(toLast));
    std::printf("group_spread_ms: %.2f\n", Median(spreads));
    // The exit code is 0 only when every take reached every simulator.
    return reachedAll == kTakes ? 0 : 1;
}
