// zq770-sim: a headless simulated ZQ770 processor for the application's
// default run and for the end-to-end tests.

#include "SimDefaults.h"
#include "SimLog.h"
#include "SimOptions.h"
#include "SimProcessor.h"
#include "SimState.h"
#include "UnixSignalBridge.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>

#ifdef __SANITIZE_THREAD__
// The simulated video board runs GStreamer's RTSP server, test source, text
// overlays, ORC and x264, none of them built with the thread checker, and
// they hand buffers between their threads through GLib's locks, which the
// checker cannot see. In this test peer the checker looks only at calls made
// from our own code; the libraries the application itself loads are named one
// by one in tests/support/tsan.supp.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zq770-sim");

    sim::SimOptions options;
    QString error;
    bool helpRequested = false;
    if (!sim::ParseSimOptions(QCoreApplication::arguments(), options, error, helpRequested)) {
        std::fprintf(helpRequested ? stdout : stderr, "%s\n", qPrintable(error));
        return helpRequested ? 0 : 2;
    }
    // Debug output only when asked for: --log (the simulator's trace, with the
    // protocol code's), ZQ_DEBUG=1 as for every program of the package, or
    // QT_LOGGING_RULES, which wins over these rules. Warnings always.
    const bool debug = options.log || qEnvironmentVariableIntValue("ZQ_DEBUG") == 1;
    QLoggingCategory::setFilterRules(debug ? "default.debug=true\nzq.*.debug=true" : "*.debug=false");

    MachineData initial = sim::BelievableMachineData();
    if (!options.statePath.isEmpty() && !sim::LoadInitialState(options.statePath, initial, error)) {
        std::fprintf(stderr, "zq770-sim: %s\n", qPrintable(error));
        return 2;
    }

    sim::SimProcessor processor(options, initial);
    // The signals are watched before the processor starts: it says it is
    // listening as it starts, and a SIGTERM that came before the watch killed
    // it without its dump.
    sim::UnixSignalBridge unixSignals;
    for (int number : {SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGINT})
        unixSignals.Watch(number);
    QObject::connect(&unixSignals, &sim::UnixSignalBridge::received, &processor, [&processor](int number) {
        switch (number) {
        case SIGUSR1:
            processor.ToggleSilent();
            break;
        case SIGUSR2:
            processor.DumpState();
            break;
        case SIGHUP:
            processor.ReloadControl();
            break;
        default:
            QCoreApplication::quit();
            break;
        }
    });
    if (!processor.Start())
        return 1;
    const int rc = app.exec();
    processor.DumpState();
    return rc;
}
