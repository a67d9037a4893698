// Round trips of acknowledged short frames between the protocol core and the
// simulated processor on loopback, the same with a sender that only polls
// every 10 ms, and the core's CPU use while idle.

#include "Core.h"
#include "CoreNetWorkUDP.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Starts the simulator on loopback, told to answer to kCorePort, and binds the core there with the
// simulator's processor port as remote. It measures acknowledged frames per second twice, first
// with the sender's normal waiting and then with plain polling switched on. It then measures the
// process's CPU share while the event loop sits idle for kIdleSeconds. The frame counts are
// printed and flushed first; the rates, speedup and idle share come at the end.
constexpr int kFrames = 10000;
constexpr int kPollFrames = 500;
constexpr int kIdleSeconds = 10;
constexpr quint16 kCorePort = 61299;
constexpr quint16 kOpFreeze = 0x0601;

// User plus system CPU time used by the whole process so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sends `frames` frames, keeping the short ring topped up, and returns the
// acknowledged frames per second.
double Run(MiddleHandler &handler, int frames)
{
    zq::SendRings &rings = zq::CoreTestAccess::Rings(handler);
    quint8 params[zq::kParamSize];
    std::fill(std::begin(params), std::end(params), zq::kFill);

    int pushed = 0;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // Each 1 ms tick does one of two things: it ends the run once every frame was pushed and
        // no short slot is busy, or it fills the free slots.
        const int busy = rings.BusyShortSlots();
        if (pushed == frames && busy == 0) {
            loop.quit();
            return;
        }
        for (int free = zq::kShortRingSlots - busy; free > 0 && pushed < frames; --free, ++pushed) {
            params[0] = 6;
            params[1] = quint8(pushed); // a different checksum for consecutive frames
            handler.PushCommand(kOpFreeze, params, QStringLiteral("127.0.0.1"));
        }
    });
    tick.start(1);
    loop.exec();
    // The elapsed time includes the wait for the last slots to empty; for example, 10000 frames in
    // 2.5 s give 4000 frames per second.
    return frames / (clock.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zq_bench_roundtrip PATH_TO_ZQ770_SIM\n");
        return 1;
    }

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QString::fromLocal8Bit(argv[1]), {QStringLiteral("--ip"), QStringLiteral("127.0.0.1"),
                                                QStringLiteral("--pc-port"), QString::number(kCorePort)});
    if (!sim.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    zq::Core core;
    MiddleHandler &handler = core.Handler();
    (&zq::CoreTestAccess::Unicast(handler))->SetRemote(QStringLiteral("127.0.0.1"), zq::kProcessorPort);
    if (!handler.BindUnicast(QStringLiteral("127.0.0.1"), kCorePort)) {
        std::fprintf(stderr, "cannot bind 127.0.0.1:%d\n", kCorePort);
        return 1;
    }

    const double fast = Run(handler, kFrames);
    std::printf("frames: %d\n", kFrames);
    std::printf("poll_frames: %d\n", kPollFrames);
    std::fflush(stdout);
    // Switched back afterwards so the idle measurement uses the normal sender.
    zq::CoreTestAccess::Sender(handler).SetPlainPolling(true);
    const double polled = Run(handler, kPollFrames);
    zq::CoreTestAccess::Sender(handler).SetPlainPolling(false);
    std::printf("acked_frames_per_s_10ms_poll: %.0f\n", polled);
    std::fflush(stdout);

    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = CpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    // CPU seconds per wall second as a percentage: 0.05 s of CPU over 10 s of wall time gives
    // 0.50.
    const double idleCpu = 100.0 * (CpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);

    sim.terminate();
    sim.waitForFinished(2000);

    std::printf("acked_frames_per_s: %.0f\n", fast);
    // How many times the normal sender's rate exceeds the polling one's; 5000 against 500 frames
    // per second prints 10.0.
    std::printf("speedup_vs_10ms_poll: %.1f\n", fast / polled);
    std::printf("idle_cpu_percent: %.2f\n", idleCpu);
    return 0;
}
