// Preset loads from the USB control keyboard against zq770-sim in a lab host:
// from the preset key's report to the layout page's canvas and the picture
// page both showing what the processor reported of the loaded preset.
// The processor is first given 20 presets that differ in the position of
// layer 1 and in its brightness; the keys then load them in an order where
// every load changes both. Prints key: value lines, headline last.
//
//   zq_bench_preset SIM_PROGRAM     runs in the "pc" host of a lab made by
//                                   tools/netlab; the processor runs in "sim"

#include "Lab.h"

#include "BenchWindow.h"
#include "Core.h"
#include "LayerPicSetTabDlg.h"
#include "MachineData.h"
#include "MiddleHandler.h"
#include "NeoSliderComb.h"
#include "ORQ_OpSetDlg.h"
#include "ORQ_PicSetDlg.h"
#include "PaintCellCtrl.h"
#include "PicVideoCell.h"
#include "ProgramDirectory.h"
#include "SendsInput.h"
#include "TypedSends.h"
#include "UsbKeyHandler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
constexpr int kLayer = 0;
constexpr int kQuietMs = 300; // between loads, for the last reports to settle

// What preset `slot` holds: layer 1's rectangle and brightness.
QRect PresetRect(int slot)
{
    return {64 * slot, 32 * slot, 960, 540};
}
int PresetBrightness(int slot)
{
    return 20 + 3 * slot;
}

// Runs the event loop until `done` holds, looking every millisecond; false
// after `timeoutMs`.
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

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray KeyDown(int key)
{
    QByteArray bitmap(zq::kKeyReportSize, '\0');
    bitmap[key / 8] = char(1 << (key % 8));
    return bitmap;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Fail(const char *what)
{
    std::fprintf(stderr, "bench/preset: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc < 2)
        return Fail("usage: zq_bench_preset SIM_PROGRAM");
    Lab lab;
    if (!lab.IsUp())
        return Fail("not inside a lab");
    QTemporaryDir programDir;
    if (!programDir.isValid())
        return Fail("no temporary folder");
    SetProgramDirectory(programDir.path());

    lab.Start(QStringLiteral("sim"), QString::fromLocal8Bit(argv[1]),
              {QStringLiteral("--ip"), kSim, QStringLiteral("--mac"), QStringLiteral("02:00:00:00:00:21")});
    Pause(500);

    zq::Core core;
    MainWindow window(core, BenchWindowOptions());
    window.show();
    if (!core.Handler().AttachMachine(kSim, kPc))
        return Fail("the processor could not be attached");

    bool readBack = false;
    QObject::connect(&core.Handler(), &MiddleHandler::SigUIRefreshRequstCmdEnd, [&] { readBack = true; });
    zq::SendInquire(core);
    if (!RunUntil([&] { return readBack; }, kAnswerMs))
        return Fail("no read-back");
    if (core.Data().SystemWork != WORKMODE_MOSAIC)
        return Fail("the processor is not in the mosaic working mode");

    // Twenty presets, each stored from the state the processor was just given.
    for (int slot = 0; slot < kPresetCount; ++slot) {
        MachineData &data = core.Data();
        LayerCfg &layer = data.MosaicLayer.Layer[kLayer];
        const QRect r = PresetRect(slot);
        layer.OnOff = 1;
        layer.HS = quint16(r.x());
        layer.VS = quint16(r.y());
        layer.HAct = quint16(r.width());
        layer.VAct = quint16(r.height());
        data.MosaicLayer.Picture[kLayer].Brightness = quint8(PresetBrightness(slot));
        zq::SendLayerSet(core, LAYERSET_ONOFF, kLayer, layer);
        zq::SendLayerGeometry(core, kLayer, layer);
        zq::SendLayerPicture(core, data, WORKMODE_MOSAIC, kLayer);
        zq::SendPresetSave(core, slot);
        if (!RunUntil([&] { return core.Data().PresetValid[0][slot] == 1; }, kAnswerMs))
            return Fail("a preset was not stored");
    }

    auto *layout = static_cast<ORQ_OpSetDlg *>(window.Page(zq::LayoutPage));
    auto *picture = static_cast<ORQ_PicSetDlg *>(window.Page(zq::PicturePage));
    PicVideoCell *cell = layout->Canvas()->LayerCell(kLayer);
    NeoSliderComb *brightness = picture->Tab(kLayer)->Slider(PICSLIDER_BRIGHTNESS);
    Pause(kQuietMs);

    std::vector<double> loads;
    for (int k = 0; k < kPresetCount; ++k) {
        const int slot = (7 * k + 3) % kPresetCount; // every load moves the layer
        const QRect want = PresetRect(slot);
        auto shown = [&] {
            return cell->RealRect() == want && brightness->SliderValue() == PresetBrightness(slot);
        };
        if (shown())
            return Fail("the pages already show the preset to be loaded");
        QElapsedTimer clock;
        clock.start();
        window.KeyHandler()->HandleKeyReport(KeyDown(zq::kFirstPresetKey + slot));
        window.KeyHandler()->HandleKeyReport(QByteArray(zq::kKeyReportSize, '\0'));
        if (!RunUntil(shown, kAnswerMs))
            return Fail("the pages did not show a loaded preset");
        loads.push_back(double(clock.nsecsElapsed()) / 1e6);
        Pause(kQuietMs);
    }
    SetProgramDirectory(QString());

    std::printf("preset_loads: %d\n", int(loads.size()));
    std::printf("preset_runs_ms:");
    for (const double ms : loads)
        std::printf(" %.1f", ms);
    std::printf("\n");
    std::printf("preset_max_ms: %.1f\n", *std::max_element(loads.begin(), loads.end()));
    std::printf("preset_to_redrawn_ms: %.1f\n", Median(loads));
    return 0;
}
