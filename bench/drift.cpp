// The drift watch against zq770-sim in a lab host: another PC (zq770ctl in a
// host of its own) moves a layer on the processor, and the window's edit path
// with a drift watch of a short interval tells it. Measured from the other
// PC's change acknowledged to the notice (target: the interval + 1 s), over
// several changes. Prints key: value lines, headline last.
//
//   zq_bench_drift SIM_PROGRAM CTL_PROGRAM   runs in the "pc" host of a lab
//                                            made by tools/netlab; the
//                                            processor runs in "sim", the
//                                            other PC in "other"

#include "Lab.h"

#include "BenchWindow.h"
#include "Core.h"
#include "DriftWatch.h"
#include "EditPath.h"
#include "MachineData.h"
#include "MiddleHandler.h"
#include "ProgramDirectory.h"
#include "StallMeter.h"
#include "TypedSends.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim = QStringLiteral("192.168.1.5");
constexpr int kAnswerMs = 10000;
constexpr int kIntervalSeconds = 5;
constexpr int kChanges = 5;

bool RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
    return done();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Fail(const char *what)
{
    std::fprintf(stderr, "bench/drift: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc < 3)
        return Fail("usage: zq_bench_drift SIM_PROGRAM CTL_PROGRAM");
    Lab lab;
    if (!lab.IsUp())
        return Fail("not inside a lab");
    QTemporaryDir programDir;
    SetProgramDirectory(programDir.path());
    lab.Start(QStringLiteral("sim"), QString::fromLocal8Bit(argv[1]),
              {QStringLiteral("--ip"), kSim, QStringLiteral("--mac"), QStringLiteral("02:00:00:00:00:31")});
    RunUntil([] { return false; }, 500);

    zq::Core core;
    MainWindow window(core, BenchWindowOptions());
    window.show();
    if (!core.Handler().AttachMachine(kSim, kPc))
        return Fail("the processor could not be attached");
    bool readBack = false;
    QObject::connect(&core.Events(), &zq::RecordEvents::ReadBackEnded, [&] { readBack = true; });
    zq::SendInquire(core);
    if (!RunUntil([&] { return readBack; }, kAnswerMs))
        return Fail("no read-back");

    zq::DriftWatch watch(window.Edits());
    watch.SetIntervalSeconds(kIntervalSeconds);
    QElapsedTimer sinceChange;
    std::vector<double> delays;
    bool told = false;
    QObject::connect(&watch, &zq::DriftWatch::SigDrifted, [&] { told = true; });
    // The window's stalls while it watches, compares and tells; the start of
    // the other PC's process (a fork on this thread) is the bench's own and
    // left out.
    zq::StallMeter stall;
    qint64 maxStall = 0;
    qint64 maxBusy = 0;

    const QString ctl = QString::fromLocal8Bit(argv[2]);
    for (int k = 0; k < kChanges; ++k) {
        told = false;
        const int x = 100 + 37 * k;
        QProcess *other =
            lab.Start(QStringLiteral("other"), ctl,
                      {QStringLiteral("send"), QStringLiteral("--ip"), kSim, QStringLiteral("layer-geometry"),
                       QStringLiteral("0"), QString::number(x), QStringLiteral("0"), QStringLiteral("960"),
                       QStringLiteral("540")});
        if (!RunUntil([other] { return other->state() == QProcess::NotRunning; }, kAnswerMs))
            return Fail("the other PC's change did not end");
        if (other->exitCode() != 0)
            return Fail("the other PC's change was refused");
        sinceChange.start();
        stall.Start();
        if (!RunUntil([&] { return told; }, (kIntervalSeconds + 5) * 1000))
            return Fail("no notice");
        delays.push_back(double(sinceChange.elapsed()));
        // The notice is built in the turn after.
        RunUntil([] { return false; }, 200);
        stall.Stop();
        maxStall = std::max(maxStall, stall.MaxDelayMs());
        maxBusy = std::max(maxBusy, stall.MaxBusyMs());
    }
    std::printf("interval_s: %d\n", kIntervalSeconds);
    std::printf("changes: %d\n", kChanges);
    std::printf("max_change_to_notice_ms: %.0f\n", *std::max_element(delays.begin(), delays.end()));
    std::printf("max_stall_ms: %lld\n", static_cast<long long>(maxStall));
    std::printf("max_busy_ms: %lld\n", static_cast<long long>(maxBusy));
    std::printf("change_to_notice_ms: %.0f\n", Median(delays));
    return 0;
}
