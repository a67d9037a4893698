#include "StallMeter.h"

#include "ThreadCpuTime.h"

#include <QDebug>

#include <algorithm>

namespace zq {

StallMeter::StallMeter(QObject *parent) : QObject(parent)
{
    timer_.setInterval(kTickMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallMeter::OnTick);
}

void StallMeter::Start()
{
    delays_.clear();
    maxDelayMs_ = 0;
    maxBusyUs_ = 0;
    lastCpuUs_ = ThreadCpuTimeUs();
    clock_.start();
    lastMs_ = 0;
    timer_.start();
}

void StallMeter::Stop()
{
    timer_.stop();
}

void StallMeter::OnTick()
{
    const qint64 now = clock_.elapsed();
    const qint64 delay = std::max<qint64>(0, now - lastMs_ - kTickMs);
    const qint64 cpu = ThreadCpuTimeUs();
    const qint64 busyUs = cpu - lastCpuUs_;
    lastMs_ = now;
    lastCpuUs_ = cpu;
    delays_.push_back(delay);
    maxDelayMs_ = std::max(maxDelayMs_, delay);
    maxBusyUs_ = std::max(maxBusyUs_, busyUs);
    if (delay >= kReportedStallMs) {
        qWarning().noquote()
            << QStringLiteral("stall %1 ms at %2 ms (busy %3 ms)").arg(delay).arg(now).arg(busyUs / 1000);
    }
}

qint64 StallMeter::PercentileDelayMs(double percentile) const
{
    if (delays_.empty())
        return 0;
    std::vector<qint64> sorted = delays_;
    const auto at =
        std::size_t(std::min<double>(double(sorted.size() - 1), percentile / 100.0 * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    return sorted[at];
}

QString StallMeter::Summary() const
{
    return QStringLiteral("stall max_ms: %1 p99_ms: %2 busy_max_ms: %3 ticks: %4")
        .arg(maxDelayMs_)
        .arg(PercentileDelayMs(99.0))
        .arg(MaxBusyMs())
        .arg(delays_.size());
}

} // namespace zq
