#include "Core.h"
#include "LocalTimeZone.h"
#include "MainWindow.h"
#include "ProgramDirectory.h"
#include "ResourcePaths.h"
#include "StallMeter.h"
#include "StyleLoader.h"
#include "ZqVersion.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// The start-up benchmark's probe: with ZQ_REPORT_SHOWN=1 the moment the
// window is first shown is printed as "shown_at_ms: <ms since the epoch>".
class ShownReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            std::printf("shown_at_ms: %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

// The name of the desktop entry (and of the AppStream component): on Wayland
// the window's application id, so that the desktop shows the entry's icon.
constexpr char kDesktopFileName[] = "org.zq770.zq770";

constexpr char kHelpText[] =
    "Usage: zq770 [Qt options]\n"
    "Controls ZQ770 LED video processors on the LAN and the ZQ770 USB control keyboard.\n"
    "\n"
    "The application has no options of its own; the toolkit's options (-platform,\n"
    "-display, -style ...) are accepted.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "Environment:\n"
    "  ZQ_DEBUG=1        Write the debug output (every frame, every state change)\n"
    "                    on standard error; without it only warnings are written.\n"
    "  QT_LOGGING_RULES  Finer choice of that output, e.g. \"default.debug=true\".\n";

// The logging rules: the debug output of the default category and of ours
// (zq.*), or none at all.
constexpr char kDebugOn[] = "default.debug=true\nzq.*.debug=true";
constexpr char kDebugOff[] = "*.debug=false";

// --help and --version answer before the toolkit starts, so that they work
// without a display.
bool AnswerInformationOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("zq770 %s\n", ZQ_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelpText, stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (AnswerInformationOption(argc, argv))
        return 0;
    zq::PinLocalTimeZone();
    // The debug output (frames, state changes: some 150 lines a start) is for
    // whoever asks for it, with ZQ_DEBUG=1 or QT_LOGGING_RULES, which wins over
    // these rules; warnings, that is what is wrong, always reach stderr and the
    // journal. docs/linux.md says how.
    QLoggingCategory::setFilterRules(
        QString::fromLatin1(qEnvironmentVariableIntValue("ZQ_DEBUG") == 1 ? kDebugOn : kDebugOff));
    // The application name is the window's class (StartupWMClass of the
    // desktop entry) and names the per-user folders (~/.config/zq770).
    QCoreApplication::setApplicationName(QStringLiteral("zq770"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // Every widget paints with the raster engine (the canvas cells too), so
    // windows need no OpenGL surface; offering one would load the GL driver at
    // the first show (on Linux without a GPU, Mesa with its LLVM: about 50 MB).
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    zq::InitWidgetResources();
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(zq::res::kAppIcon)));
    // An installed program (/usr/bin) opens and saves projects in the user's
    // documents folder: the file dialogs start in the working directory.
    if (!UserFilesBesideProgram())
        QDir::setCurrent(ProjectDirectory());
    int code = 0;
    // The core outlives the window; its links stop and join their threads
    // when it goes, after the window.
    zq::Core core;
    // How late the event loop runs over the whole run, when asked for: with
    // ZQ_STALL_REPORT=1 printed for the benchmarks, with ZQ_STALL_LOG=1 each
    // late tick logged where it happens. Nobody asking, nothing ticks.
    const bool stallReport = qEnvironmentVariableIntValue("ZQ_STALL_REPORT") == 1;
    const bool measureStalls = stallReport || qEnvironmentVariableIntValue("ZQ_STALL_LOG") == 1;
    zq::StallMeter stalls;
    {
        QScreen *screen = QGuiApplication::screens().first();
        MainWindow window(core);
        ShownReporter reporter;
        if (qEnvironmentVariableIntValue("ZQ_REPORT_SHOWN") == 1)
            window.installEventFilter(&reporter);
        const QRect area = screen->geometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
        window.show();
        // Changes an earlier session did not save are offered once the window
        // stands, so the question has its parent on screen.
        QTimer::singleShot(0, &window, &MainWindow::OfferRecovery);
        // Measured from the first turn of the event loop: building the window
        // before it is start-up time, which bench/startup measures.
        if (measureStalls)
            QTimer::singleShot(0, &stalls, &zq::StallMeter::Start);
        // Benchmarks end a run after a fixed time, without the exit question.
        if (const int runForMs = qEnvironmentVariableIntValue("ZQ_RUN_FOR_MS"); runForMs > 0)
            QTimer::singleShot(runForMs, &app, &QCoreApplication::quit);
        code = app.exec();
    }
    stalls.Stop();
    if (measureStalls)
        qInfo("%s", qPrintable(stalls.Summary()));
    if (stallReport) {
        std::printf("max_busy_ms: %lld\nmax_stall_ms: %lld\np99_stall_ms: %lld\n",
                    static_cast<long long>(stalls.MaxBusyMs()), static_cast<long long>(stalls.MaxDelayMs()),
                    static_cast<long long>(stalls.PercentileDelayMs(99.0)));
        std::fflush(stdout);
    }
    return code;
}
