#pragma once

// How late the GUI thread's event loop runs: a short repeating timer notes by
// how much each tick came after it was due. The longest delay and the 99th
// percentile say whether the window ever stalled; the CPU time the thread
// used between two ticks says how much of a delay was the loop's own work
// rather than waiting for a processor the machine gave to someone else.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace zq {

class StallMeter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 10;
    // A late tick this long is written to the log where it happened.
    static constexpr qint64 kReportedStallMs = 50;

    explicit StallMeter(QObject *parent = nullptr);

    void Start();
    void Stop();

    qint64 MaxDelayMs() const { return maxDelayMs_; }
    // The most CPU time the thread used between two ticks.
    qint64 MaxBusyMs() const { return maxBusyUs_ / 1000; }
    qint64 PercentileDelayMs(double percentile) const;
    int Ticks() const { return int(delays_.size()); }
    // "stall max_ms: N p99_ms: N busy_max_ms: N ticks: N".
    QString Summary() const;

private:
    void OnTick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
    qint64 maxDelayMs_ = 0;
    qint64 lastCpuUs_ = 0;
    qint64 maxBusyUs_ = 0;
    std::vector<qint64> delays_;
};

} // namespace zq
