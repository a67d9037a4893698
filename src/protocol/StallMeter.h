#pragma once

// How late the GUI thread's event loop runs: a short repeating timer notes by
// how much each tick came after it was due. The longest delay and the 99th
// percentile say whether the window ever stalled; the CPU time the thread
// used between two ticks says how much of a delay was the loop's own work
// rather than waiting for a processor the machine gave to someone else.
//
// The delays are counted in a histogram of whole milliseconds, so a meter
// left running for a week holds as much memory as one that ran a second.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

namespace zq {

// Counts of delays by whole millisecond; delays past the last bucket are
// counted there and their exact maximum kept.
class DelayHistogram
{
public:
    static constexpr int kBuckets = 1024;

    void Add(qint64 delayMs);
    void Clear();
    qint64 Count() const { return count_; }
    qint64 Max() const { return max_; }
    // The smallest delay that at least `percentile` per cent of the delays do
    // not exceed; 0 when nothing was counted.
    qint64 Percentile(double percentile) const;

private:
    std::array<std::uint32_t, kBuckets> counts_{};
    qint64 count_ = 0;
    qint64 max_ = 0;
};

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

    qint64 MaxDelayMs() const { return delays_.Max(); }
    // The most CPU time the thread used between two ticks.
    qint64 MaxBusyMs() const { return maxBusyUs_ / 1000; }
    qint64 PercentileDelayMs(double percentile) const { return delays_.Percentile(percentile); }
    qint64 Ticks() const { return delays_.Count(); }
    // "stall max_ms: N p99_ms: N busy_max_ms: N ticks: N".
    QString Summary() const;

private:
    void OnTick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
    qint64 lastCpuUs_ = 0;
    qint64 maxBusyUs_ = 0;
    DelayHistogram delays_;
};

} // namespace zq
