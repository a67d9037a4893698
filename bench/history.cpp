// What keeping a show costs: a save of a full project with 50 versions kept
// already (the save keeps one more and prunes the oldest), listing the history
// (every version read and compared), and the longest the event loop waits
// while unsaved changes are written for recovery every 50 ms. Prints key:
// value lines; targets: save_ms under 50, history_list_ms under 200,
// autosave_max_stall_ms under 10.

#include "Core.h"
#include "ProjectFile.h"
#include "ProjectHistory.h"
#include "ProjectKeeper.h"
#include "SimDefaults.h"
#include "StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVersions = 50;
constexpr int kRuns = 11;
constexpr int kAutosaveMs = 50;
constexpr int kAutosaveRunMs = 5000;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    zq::Core::Options options;
    options.startSender = false;
    zq::Core core(options);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("show.OPrj"));
    MachineData show = sim::BelievableMachineData();
    for (int n = 0; n <= kVersions; ++n) {
        show.MosaicLayer.Layer[n % kMosaicLayerCount].HS = quint32(n);
        if (!SaveProjectKeepingHistory(project, show, kVersions).saved)
            return 1;
    }

    std::vector<double> saves;
    for (int run = 0; run < kRuns; ++run) {
        show.BrightLevel = quint8(run + 1);
        QElapsedTimer t;
        t.start();
        const SaveOutcome o = SaveProjectKeepingHistory(project, show, kVersions);
        saves.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!o.saved || !o.versionKept)
            return 1;
    }
    std::vector<double> lists;
    int listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        listed = ListHistory(project).size();
        lists.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // A change before every write, so that every write compares and writes
    // the whole record.
    core.Data() = show;
    ProjectKeeper keeper(core, dir.filePath(QStringLiteral("recovery")));
    keeper.Opened(project);
    if (!keeper.Start(kAutosaveMs, nullptr))
        return 1;
    QTimer edits;
    edits.setInterval(kAutosaveMs / 2);
    QObject::connect(&edits, &QTimer::timeout, [&] { ++core.Data().MosaicLayer.Layer[0].VS; });
    edits.start();
    zq::StallMeter stalls;
    stalls.Start();
    QTimer::singleShot(kAutosaveRunMs, &app, &QCoreApplication::quit);
    app.exec();
    stalls.Stop();
    keeper.Flush();

    std::printf("versions_kept: %d\n", listed);
    // The loop's own work between two ticks: a late tick with little behind
    // it is the machine's doing (two cores shared with everything else).
    std::printf("autosave_max_busy_ms: %lld\n", static_cast<long long>(stalls.MaxBusyMs()));
    std::printf("autosave_p99_stall_ms: %lld\n", static_cast<long long>(stalls.PercentileDelayMs(99.0)));
    std::printf("save_ms: %.1f\n", Median(saves));
    std::printf("history_list_ms: %.1f\n", Median(lists));
    std::printf("autosave_max_stall_ms: %lld\n", static_cast<long long>(stalls.MaxDelayMs()));
    return 0;
}
