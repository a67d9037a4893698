#pragma once

// How late the GUI thread's event loop runs: a short repeating timer notes by
// how much each tick came after it was due. The longest delay and the 99th
// percentile say whether the window ever stalled.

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
    qint64 PercentileDelayMs(double percentile) const;
    int Ticks() const { return int(delays_.size()); }
    // "stall max_ms: N p99_ms: N ticks: N".
    QString Summary() const;

private:
    void OnTick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
    qint64 maxDelayMs_ = 0;
    std::vector<qint64> delays_;
};

} // namespace zq
