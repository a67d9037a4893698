#pragma once

// The API's events, from the core's existing signals: processors coming on
// and going off line, the health of the link to each, read-backs, the record's
// changes area by area (in the "A → B" form of the project comparison),
// presets loaded and takes done. One adapter, so that when the core grows
// record events of its own only this class changes.

#include "ConnectionHealth.h"
#include "MachineData.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zq {
class Core;
}

namespace zq::api {

// The changes between the layer records (position, size, input, on/off …) of
// two records, worded as the project comparison words them ("Layer 2 Hpos
// 100 → 1920"), without its walk over the whole record: a layer report is the
// most frequent report by far, and the full comparison takes milliseconds.
QStringList LayerRecordChanges(const MachineData &before, const MachineData &after);

class ApiEvents : public QObject
{
    Q_OBJECT
public:
    // A processor that sent nothing (reports, heartbeats) for this long is off line.
    static constexpr int kSilentMs = 6000;
    // Health changes reach clients at most this often per processor.
    static constexpr int kHealthPeriodMs = 1000;
    // Changes listed per area in a RecordChanged event.
    static constexpr int kChangesListed = 20;

    explicit ApiEvents(Core &core, QObject *parent = nullptr);

    struct Health {
        bool onLine = false;
        int roundTripMs = -1;
        int resends = 0;
        int timeouts = 0;
    };
    Health HealthOf(const QString &address) const;
    // Slot (0-19) of the preset the processor last reported loaded, or -1.
    int LivePreset(const QString &address) const;
    // A load of `slot` was asked of the current processor: its result report
    // is the preset loaded.
    void ExpectPresetLoad(int slot);

signals:
    // `bit` is the subscription bit the event belongs to (EventBit).
    void SigEvent(quint32 bit, const QString &type, const QJsonObject &data);

private:
    struct Processor {
        ConnectionHealth health;
        qint64 lastSeenMs = -1;
        bool healthDirty = false;
        int livePreset = -1;
    };
    Processor &At(const QString &address);
    void SeenAlive(const QString &address);
    void GoOffLine(const QString &address, const QString &reason);
    void CheckSilence();
    void PublishHealth();
    // What the reports since the last comparison touched.
    enum Touched { TouchedLayers = 1, TouchedOther = 2 };
    void ScheduleCompare(int touched);
    void Compare();
    void CompareLayers();
    QJsonObject HealthJson(const QString &address, Processor &p) const;

    Core &core_;
    QElapsedTimer clock_;
    QHash<QString, Processor> processors_;
    QTimer silenceTimer_;
    QTimer healthTimer_;
    MachineData snapshot_;
    QString snapshotOf_;
    bool comparePending_ = false;
    int touched_ = 0;
    int expectedLoad_ = -1;
    qint64 readBackStartMs_ = 0;
};

} // namespace zq::api
