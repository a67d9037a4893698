#pragma once

// The simulated processor's state and what it does with each command: pure
// (no sockets, no timers), so that every answer is a function of the state
// and the frame received.

#include "MachineData.h"

#include <QByteArray>
#include <QDateTime>

#include <vector>

namespace sim {

// A report frame (39 bytes) and how long after the command it goes out.
struct TimedReport {
    int delayMs = 0;
    QByteArray frame;
};

using ReportList = std::vector<TimedReport>;

// Milliseconds between the progress reports of the slow operations (logo,
// test pattern rebuild), and how long a factory reset takes.
constexpr int kProgressStepMs = 200;
constexpr int kFactoryResetMs = 3000;
// Fade time of a take per step of DurationTime.
constexpr int kTakeFadeStepMs = 1000;

class SimMachine
{
public:
    SimMachine();
    explicit SimMachine(const MachineData &initial);

    const MachineData &Data() const { return data_; }

    // Applies one received short frame (opcode and its 32 parameter bytes)
    // and returns the reports that answer it, in the order they are sent.
    ReportList Apply(quint16 opcode, const quint8 *params);

    // Every report of the whole state, ending with the end-of-inquiry report.
    std::vector<QByteArray> InquiryReports() const;

    // The video board's stream quality (0, 1, 2), as last commanded.
    int VideoFormat() const { return videoFormat_; }

    // Heartbeat report: sync lock and HDR state.
    QByteArray HeartbeatFrame() const;

private:
    // The layer sets a preset slot holds; only the set of its working mode is used.
    struct PresetSnapshot {
        MosaicLayerSet mosaic;
        SwitchLayerSet switcher;
        BackupLayerSet backup;
    };

    ReportList ApplyAllCfg(const quint8 *p);
    ReportList ApplyPreset(const quint8 *p);
    ReportList ApplyLogo(const quint8 *p);
    ReportList ApplyTask(const quint8 *p);
    ReportList ApplyInputAct(const quint8 *p);
    ReportList ApplyInputCrop(const quint8 *p);
    ReportList ApplyInputTile(const quint8 *p);
    ReportList ApplyInputEdid(const quint8 *p);
    ReportList ApplyOutputReso(const quint8 *p);
    ReportList ApplyOutputWindow(const quint8 *p);
    ReportList ApplyHdmi(const quint8 *p);
    ReportList ApplyLayerSet(const quint8 *p);
    ReportList ApplyLayerParam(const quint8 *p);
    ReportList ApplyTake(const quint8 *p);
    ReportList ApplyFactory(const quint8 *p);
    ReportList ApplyVersionInquire(const quint8 *p) const;
    ReportList ApplyVideoFormat(const quint8 *p);
    ReportList ApplyTimeSync(const quint8 *p);

    void SeedPresets();
    // Every layer carries the size of the stored logo.
    void CopyLogoSize();
    void StorePreset(int mode, int slot);
    // Loads a preset into the working set; returns the layer reports.
    ReportList LoadPreset(int mode, int slot);

    QByteArray AllCfgReport() const;
    QByteArray PresetFlagsReport(int mode) const;
    QByteArray PortReport(int firstPort) const;
    QByteArray SignalReport(int port, int channel) const;
    QByteArray CropReport(int port, int channel) const;
    QByteArray TileReport() const;
    QByteArray EdidReport(int port, int firstChannel, int count) const;
    QByteArray ResoReport() const;
    QByteArray WindowReport(int window) const;
    QByteArray HdmiReport() const;
    QByteArray LayerReport(int mode, int group, int layer, quint8 kind) const;
    QByteArray TakeTimeReport() const;
    QByteArray TakeStatusReport(int status) const;
    QByteArray TaskReport(int firstTask, int count) const;
    QByteArray TaskStatusReport() const;
    QByteArray LogoReport() const;
    QByteArray VersionReport(int kind) const;
    QByteArray VoltageReport() const;
    QByteArray TestPatternReport(quint8 status, quint8 busy, quint8 progress) const;

    // Appends the four reports (layer, picture, zoom, chroma) of every layer
    // of one set; `group` -1 means every group of the switch set.
    void AppendSetReports(std::vector<QByteArray> &out, int mode, int group) const;

    MachineData data_;
    std::vector<PresetSnapshot> presets_; // [mode * kPresetCount + slot]
    bool presetToPreview_ = true;
    quint8 testPattern_ = 0;
    quint8 videoFormat_ = 0;
    qint64 clockOffsetSecs_ = 0;
};

} // namespace sim
