// zq770-sim: a headless simulated ZQ770 processor for the application's
// default run and for the end-to-end tests.

#include "SimLog.h"
#include "SimOptions.h"
#include "SimProcessor.h"
#include "UnixSignalBridge.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>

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
    QLoggingCategory::setFilterRules(options.log ? "zq.sim.debug=true" : "zq.sim.debug=false");

    sim::SimProcessor processor(options, MachineData());
    if (!processor.Start())
        return 1;

    sim::UnixSignalBridge unixSignals;
    for (int number : {SIGUSR1, SIGHUP, SIGTERM, SIGINT})
        unixSignals.Watch(number);
    QObject::connect(&unixSignals, &sim::UnixSignalBridge::received, &processor, [&processor](int number) {
        switch (number) {
        case SIGUSR1:
            processor.ToggleSilent();
            break;
        case SIGHUP:
            processor.ReloadControl();
            break;
        default:
            QCoreApplication::quit();
            break;
        }
    });
    return app.exec();
}
