// A drag over the layout canvas on the offscreen platform: 1,000 mouse-move
// steps of one layer across a canvas with four outputs and four layers, each
// step timed from the event to the end of the repaint it causes. Prints
// key: value lines, headline last.

#include "PaintCellCtrl.h"
#include "StyleLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kSteps = 1000;
constexpr int kSweep = 200; // widget pixels travelled before turning back

// CPU time of this thread: the step's own cost, apart from the time the
// machine gave to other processes (wall time is printed as the headline).
double ThreadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void Send(QWidget *cell, QEvent::Type type, const QPoint &canvasPos, Qt::MouseButtons buttons)
{
    QWidget *canvas = cell->parentWidget();
    const QPoint global = canvas->mapToGlobal(canvasPos);
    QMouseEvent e(type, cell->mapFromGlobal(global), global,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(cell, &e);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zq::LoadApplicationStyle(&app);

    QWidget window;
    window.resize(1366, 768);
    auto *canvas = new PaintCellCtrl(&window);
    canvas->setGeometry(0, 0, 1366, 768);
    for (int i = 0; i < 4; ++i) {
        const int x = 1920 * (i % 2);
        const int y = 1080 * (i / 2);
        canvas->SetOutputCell(QRect(x, y, 1920, 1080), i, true);
    }
    for (int i = 0; i < 4; ++i)
        canvas->SetLayerCell(QRect(400 * i, 300 * i, 1920, 1080), i, true, i, 0, false, 2, false);
    canvas->EnterLayerView();
    canvas->ShowLayerCells();
    window.show();
    QApplication::processEvents();

    PicVideoCell *cell = canvas->LayerCell(1);
    const QPoint start = cell->geometry().center();
    Send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QApplication::processEvents();

    std::vector<double> us;
    std::vector<double> cpu;
    us.reserve(kSteps);
    cpu.reserve(kSteps);
    QElapsedTimer clock;
    for (int i = 1; i <= kSteps; ++i) {
        // Back and forth diagonally, through the other cells and their edges.
        const int phase = i % (2 * kSweep);
        const int d = phase < kSweep ? phase : 2 * kSweep - phase;
        const double cpuStart = ThreadCpuUs();
        clock.start();
        Send(cell, QEvent::MouseMove, start + QPoint(d, d / 2), Qt::LeftButton);
        QApplication::processEvents();
        us.push_back(clock.nsecsElapsed() / 1000.0);
        cpu.push_back(ThreadCpuUs() - cpuStart);
    }
    Send(cell, QEvent::MouseButtonRelease, start, Qt::NoButton);

    std::sort(us.begin(), us.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    std::printf("steps: %d\n", kSteps);
    std::printf("drag_step_cpu_us: %.0f\n", cpu[cpu.size() / 2]);
    std::printf("drag_step_cpu_p99_us: %.0f\n", cpu[std::min(cpu.size() - 1, cpu.size() * 99 / 100)]);
    std::printf("drag_step_max_us: %.0f\n", us.back());
    std::printf("drag_step_p99_us: %.0f\n", p99);
    std::printf("drag_step_us: %.0f\n", median);
    return 0;
}
